#include "app/FamilyTreePicture.h"

#include "patients/PatientRecord.h"
#include "reports/FamilyTree.h"
#include "reports/ui/QPainterSurface.h"

#include <QPainter>

#include <utility>

FamilyTreePicture::FamilyTreePicture(std::function<const PatientRecord&()> record, ScreenClass screenClass, QWidget* parent)
    : QFrame(parent), m_record(std::move(record)), m_screenClass(screenClass)
{
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QSize FamilyTreePicture::sizeHint() const { return {300, 200}; }

QSize FamilyTreePicture::minimumSizeHint() const { return {160, 120}; }

void FamilyTreePicture::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    const QRect area = contentsRect();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(area);
    painter.translate(area.topLeft());
    QPainterSurface surface(painter);
    const PatientRecord& record = m_record();
    FamilyTreeGeometry g = FormTreeGeometry(record, area.width(), area.height(), m_screenClass);
    g.screenDpi = logicalDpiY();
    DrawFamilyTree(surface, record, g);
}
