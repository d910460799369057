// SPDX-License-Identifier: Apache-2.0
#include "reports/ui/CFamilyViewDlg.h"

#include "form/ui/Prompts.h"
#include "form/ui/ScreenFit.h"
#include "reports/FamilyTree.h"
#include "reports/ui/DrawingFrame.h"
#include "reports/ui/ReportOutput.h"

#include <QHBoxLayout>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The tree is laid out for the W by H area, with geometry derived from the record and that size.
FamilyTreeLayout FamilyViewLayout(DrawingSurface& s, const PatientRecord& record, int W, int H)
{
    return LayoutFamilyTree(s, record, FamilyViewTreeGeometry(record, W, H), {0, 0, W, H});
}

// The tree on a white ground over its whole area (larger than the frame for a large tree).
void DrawFamilyView(DrawingSurface& s, const FamilyTreeLayout& layout)
{
    // The ground covers the layout's own area, which can reach past W by H for a large tree.
    s.FillRect(0, 0, layout.area.right, layout.area.bottom, kWhite);
    DrawFamilyTreeLayout(s, layout);
}

// Lays the tree out on a measuring surface, without drawing it, to learn the area it needs.
FamilyTreeLayout MeasuredLayout(const PatientRecord& record, int W, int H)
{
    FamilyTreeLayout layout;
    MeasureForPicture([&](DrawingSurface& s) { layout = FamilyViewLayout(s, record, W, H); });
    return layout;
}

} // namespace

CFamilyViewDlg::CFamilyViewDlg(const PatientRecord& record, Prompts& prompts, QString patientFile, QWidget* parent)
    : QDialog(parent), m_record(record), m_prompts(prompts), m_patientFile(std::move(patientFile))
{
    setWindowTitle(tr("Family View"));
    setModal(true);
    // The first callback draws at the frame's size. The second reports the tree's area for a given
    // size.
    m_frame = new DrawingFrame(
        [this](DrawingSurface& s, int W, int H) { DrawFamilyView(s, FamilyViewLayout(s, m_record, W, H)); }, this,
        [this](int W, int H) {
            const TreeRect area = MeasuredLayout(m_record, W, H).area;
            return QSize(area.right, area.bottom);
        });
    m_frame->setMinimumSize(400, 300);

    auto* copy = new QPushButton(tr("Copy to clipboard"), this);
    auto* printButton = new QPushButton(tr("Print"), this);
    auto* close = new QPushButton(tr("Close"), this);
    // Only Close is the default button, so Enter closes the dialog rather than copying.
    copy->setAutoDefault(false);
    printButton->setAutoDefault(false);
    close->setDefault(true);
    connect(copy, &QPushButton::clicked, this, &CFamilyViewDlg::copyToClipboard);
    connect(printButton, &QPushButton::clicked, this, &CFamilyViewDlg::print);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(6, 6, 6, 6);
    buttons->addStretch();
    buttons->addWidget(copy);
    buttons->addWidget(printButton);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_frame, 1);
    layout->addLayout(buttons);
    ResizeWithinScreen(*this, QSize(800, 600));
}

void CFamilyViewDlg::copyToClipboard()
{
    // Lays out at the frame's current drawing size, so the copy matches what is shown. The layout
    // is measured once and used both for the picture's size and for its content.
    const QSize size = m_frame->DrawingSize();
    const FamilyTreeLayout layout = MeasuredLayout(m_record, size.width(), size.height());
    CopyPictureToClipboard(layout.area.right, layout.area.bottom,
                           [&](DrawingSurface& s) { DrawFamilyView(s, layout); });
}

void CFamilyViewDlg::print()
{
    QPrinter printer(QPrinter::HighResolution);
    // Declining the printer choice does nothing. A failed print returns a message, which is shown
    // as a warning.
    if (!m_prompts.ConfirmPrint(printer))
        return;
    if (const auto message = PrintFamilyTree(printer, m_record, m_patientFile.toStdString()))
        m_prompts.ShowMessage(message->toStdString(), MessageKind::Warning);
}
