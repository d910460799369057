// SPDX-License-Identifier: Apache-2.0
#include "app/FamilyTreePicture.h"

#include "patients/PatientRecord.h"
#include "reports/FamilyTree.h"
#include "reports/ui/ReportOutput.h"

#include <utility>

// Painting lays out the tree through the cached Layout and draws it. The size callback reports the
// laid-out area's right and bottom edges, and keeps W by H when MeasureForPicture does not run its
// lambda.
FamilyTreePicture::FamilyTreePicture(std::function<const PatientRecord&()> record, ScreenClass screenClass,
                                     QWidget* parent)
    : DrawingFrame([this](DrawingSurface& s, int W, int H) { DrawFamilyTreeLayout(s, Layout(s, W, H)); }, parent,
                   [this](int W, int H) {
                       QSize size(W, H);
                       MeasureForPicture([&](DrawingSurface& s) {
                           const TreeRect area = Layout(s, W, H).area;
                           size = QSize(area.right, area.bottom);
                       });
                       return size;
                   }),
      m_record(std::move(record)), m_screenClass(screenClass)
{
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setAutoFillBackground(true);
    // A white Window color, with auto-fill on, gives the frame its white background.
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QSize FamilyTreePicture::sizeHint() const
{
    return {300, 200};
}

QSize FamilyTreePicture::minimumSizeHint() const
{
    return {160, 120};
}

const FamilyTreeLayout& FamilyTreePicture::Layout(DrawingSurface& surface, int width, int height) const
{
    const PatientRecord& record = m_record();
    const int dpi = logicalDpiY();
    // The layout is recomputed only when the width, height, logical DPI or the record's contents
    // differ from the last call. The record is compared by value against the copy kept in m_last.
    if (!m_last.valid || m_last.width != width || m_last.height != height || m_last.dpi != dpi
        || !(m_last.record == record)) {
        FamilyTreeGeometry g = FormTreeGeometry(record, width, height, m_screenClass);
        // The widget's own logical DPI replaces the one from the form geometry.
        g.screenDpi = dpi;
        m_last.layout = LayoutFamilyTree(surface, record, g, {0, 0, width, height});
        m_last.record = record;
        m_last.width = width;
        m_last.height = height;
        m_last.dpi = dpi;
        m_last.valid = true;
    }
    // The returned reference stays valid only until a call with different inputs recomputes the
    // layout.
    return m_last.layout;
}
