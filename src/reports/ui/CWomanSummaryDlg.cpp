// SPDX-License-Identifier: Apache-2.0
#include "reports/ui/CWomanSummaryDlg.h"

#include "form/ui/Prompts.h"
#include "form/ui/ScreenFit.h"
#include "reports/WomanSummaryPage.h"
#include "reports/ui/DrawingFrame.h"
#include "reports/ui/ReportOutput.h"

#include <QDir>
#include <QHBoxLayout>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

// A4's height over its width.
constexpr double kPageRatio = 297.0 / 210.0;

// The page drawn at width W, as if W were 8.27 inches.
WomanSummaryGeometry PreviewGeometry(int W)
{
    // For example, a width of 827 gives 100 dpi and a page 1169 high, and a width of 600 gives 72
    // dpi and a page 848 high. The floor of 1 keeps widths under 9 pixels from giving 0 dpi.
    const int dpi = std::max(static_cast<int>(W / 8.27), 1);
    return PrintedWomanSummaryGeometry(W, static_cast<int>(W * kPageRatio), dpi, dpi);
}

} // namespace

CWomanSummaryDlg::CWomanSummaryDlg(WomanSummary summary, const std::string& id, std::string patientFile,
                                   QString pdfFolder, Prompts& prompts, QWidget* parent)
    : QDialog(parent), m_summary(std::move(summary)), m_id(QString::fromStdString(id).trimmed()),
      m_patientFile(std::move(patientFile)), m_pdfFolder(std::move(pdfFolder)), m_prompts(prompts)
{
    setWindowTitle(tr("Summary for the Woman"));
    setModal(true);
    m_preview = new DrawingFrame(
        [this](DrawingSurface& s, int W, int) {
            const WomanSummaryGeometry g = PreviewGeometry(W);
            const int pages = WomanSummaryPageCount(s, g, m_summary);
            // One white fill covers the height of every page, because the frame paints no ground
            // of its own.
            s.FillRect(0, 0, W, g.height * pages, kWhite);
            for (int page = 0; page < pages; ++page) {
                // Each page under the one before, as the printer would give them.
                WomanSummaryGeometry at = g;
                // Each page's top moves down by one page height per page, so page 1 starts where
                // page 0's height ends.
                at.top += page * g.height;
                at.bottom -= page * g.height;
                DrawWomanSummaryPage(s, at, m_summary, page);
            }
        },
        this,
        [this](int W, int) {
            // The page count starts at 1, so the extent is at least one page high.
            int pages = 1;
            MeasureForPicture(
                [&](DrawingSurface& s) { pages = WomanSummaryPageCount(s, PreviewGeometry(W), m_summary); });
            // This height must match the pages the drawing lays out; for example, a width of 600
            // with 2 pages gives 1696, so the scroll bar reaches the last page.
            return QSize(W, static_cast<int>(W * kPageRatio) * pages);
        });
    m_preview->setMinimumSize(480, 420);
    m_preview->setAccessibleName(tr("Summary for the Woman"));
    // A screen reader gets the summary's text rather than the picture.
    m_preview->setAccessibleDescription(QString::fromStdString(WomanSummaryText(m_summary)));

    auto* printButton = new QPushButton(tr("Print"), this);
    auto* pdf = new QPushButton(tr("Save as PDF..."), this);
    auto* close = new QPushButton(tr("Close"), this);
    // Print and Save as PDF never take Enter, so Enter goes to Close, the default button, which
    // rejects the dialog.
    for (QPushButton* b : {printButton, pdf})
        b->setAutoDefault(false);
    close->setDefault(true);
    connect(printButton, &QPushButton::clicked, this, &CWomanSummaryDlg::print);
    connect(pdf, &QPushButton::clicked, this, &CWomanSummaryDlg::saveAsPdf);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {printButton, pdf, close})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_preview, 1);
    layout->addLayout(buttons);
    ResizeWithinScreen(*this, QSize(640, 860));
}

void CWomanSummaryDlg::print()
{
    QPrinter printer(QPrinter::HighResolution);
    // If the print prompt is declined, nothing is printed.
    if (!m_prompts.ConfirmPrint(printer))
        return;
    // A failure returns a message, which is shown as a warning; a success returns nothing.
    if (const auto message = PrintWomanSummary(printer, m_summary, m_patientFile))
        m_prompts.ShowMessage(message->toStdString(), MessageKind::Warning);
}

void CWomanSummaryDlg::saveAsPdf()
{
    QString id = m_id;
    // Every character other than a letter, digit, underscore, dot or hyphen becomes an underscore;
    // for example, "12 34/5" becomes "12_34_5", which gives "12_34_5-summary.pdf". The id was
    // already trimmed in the constructor.
    id.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.-]")), QStringLiteral("_"));
    const QDir dir(m_pdfFolder.isEmpty() ? QDir::homePath() : m_pdfFolder);
    // An empty id gives "summary.pdf", and an empty folder means the home folder.
    const QString suggested = dir.filePath((id.isEmpty() ? QStringLiteral("summary") : id + QStringLiteral("-summary"))
                                           + QStringLiteral(".pdf"));
    const QString path = m_prompts.AskPdfPath(suggested);
    // An empty path means the prompt was cancelled, so nothing is written.
    if (path.isEmpty())
        return;
    if (const auto message = ExportWomanSummaryPdf(path.toStdString(), m_summary, m_patientFile))
        m_prompts.ShowMessage(*message, MessageKind::Warning);
}
