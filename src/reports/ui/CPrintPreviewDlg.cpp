#include "reports/ui/CPrintPreviewDlg.h"

#include <QDir>
#include <QHBoxLayout>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "reports/ui/DrawingFrame.h"
#include "reports/ui/QPainterSurface.h"
#include "reports/ui/ReportOutput.h"
#include "reports/ui/ReportPrompts.h"

namespace {

struct PreviewLayout {
    int width, treeHeight, chartHeight;
};
constexpr PreviewLayout kMainLayout{760, 300, 240};
constexpr PreviewLayout kCompactLayout{600, 230, 180};

// The summary band holds up to ten lines of the summary placement's line height.
constexpr int kSummaryLines = 10;

// The patient's id as a file name in folder (the home folder when folder is empty).
QString SuggestedPdfName(const ReportInputs& in, const QString& folder)
{
    QString id = QString::fromStdString(in.record.id).trimmed();
    id.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.-]")), QStringLiteral("_"));
    const QDir dir(folder.isEmpty() ? QDir::homePath() : folder);
    return dir.filePath((id.isEmpty() ? QStringLiteral("report") : id) + QStringLiteral(".pdf"));
}

} // namespace

CPrintPreviewDlg::CPrintPreviewDlg(ReportInputs inputs, ScreenClass screenClass, QWidget* parent, ReportPrompts* prompts)
    : QDialog(parent), m_inputs(std::move(inputs)), m_screenClass(screenClass), m_compact(screenClass.UsesCompactLayout()),
      m_prompts(prompts)
{
    setWindowTitle(tr("Print Preview"));
    setModal(true);
    if (screenClass == ScreenClass::kWideLargeFonts)
        setFont(QFont(QStringLiteral("Arial"), 6));
    else if (screenClass.IsSmall())
        setFont(QFont(QStringLiteral("Small Fonts"), 5));

    const PreviewLayout& size = m_compact ? kCompactLayout : kMainLayout;
    m_tree = new DrawingFrame(
        [this](DrawingSurface& s, int W, int H) {
            DrawFamilyTree(s, m_inputs.record, PreviewTreeGeometry(m_inputs.record, W, H, m_screenClass));
        },
        this);
    m_tree->setMinimumHeight(size.treeHeight);
    m_chart = new DrawingFrame(
        [this](DrawingSurface& s, int W, int H) { DrawRiskChart(s, PreviewChartGeometry(W, H, m_screenClass), m_inputs.chart); },
        this);
    m_chart->setMinimumHeight(size.chartHeight);

    auto* copy = new QPushButton(tr("Copy to Clipboard"), this);
    auto* printButton = new QPushButton(tr("Print"), this);
    auto* pdf = new QPushButton(tr("Save as PDF..."), this);
    auto* close = new QPushButton(tr("Close"), this);
    for (QPushButton* b : {copy, printButton, pdf})
        b->setAutoDefault(false);
    close->setDefault(true);
    connect(copy, &QPushButton::clicked, this, &CPrintPreviewDlg::copyToClipboard);
    connect(printButton, &QPushButton::clicked, this, &CPrintPreviewDlg::print);
    connect(pdf, &QPushButton::clicked, this, &CPrintPreviewDlg::saveAsPdf);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {copy, printButton, pdf, close})
        buttons->addWidget(b);

    const SummaryPlacement summary = PreviewSummaryPlacement(size.width, screenClass);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 6);
    layout->setSpacing(0);
    layout->addSpacing(summary.y + kSummaryLines * summary.lineHeight);
    layout->addWidget(m_tree, 3);
    layout->addWidget(m_chart, 2);
    layout->addSpacing(6);
    layout->addLayout(buttons);
    resize(size.width, sizeHint().height());
}

QFont CPrintPreviewDlg::SummaryFont() const
{
    if (m_screenClass.IsStandard())
        return font();
    return QFont(QStringLiteral("Arial"), m_screenClass.IsSmall() ? 8 : 9);
}

void CPrintPreviewDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const SummaryPlacement at = PreviewSummaryPlacement(width(), m_screenClass);
    painter.setFont(FitFontToWidth(SummaryFont(), SummaryLeftLines(m_inputs.summary), at.xRight - at.x - at.lineHeight / 4.0, this));
    painter.setPen(Qt::black);
    QPainterSurface surface(painter);
    DrawPatientSummary(surface, m_inputs.summary, at.x, at.y, at.xRight, at.lineHeight);
}

ReportPrompts& CPrintPreviewDlg::Prompts() const { return m_prompts ? *m_prompts : DefaultReportPrompts(); }

void CPrintPreviewDlg::copyToClipboard() { CopyReportToClipboard(m_inputs); }

void CPrintPreviewDlg::print()
{
    QPrinter printer(QPrinter::HighResolution);
    if (!Prompts().ConfirmPrint(printer, this))
        return;
    if (const auto message = PrintReport(printer, m_inputs))
        Prompts().ShowMessage(this, *message);
}

void CPrintPreviewDlg::saveAsPdf()
{
    const QString path = Prompts().AskPdfPath(this, SuggestedPdfName(m_inputs, m_pdfFolder));
    if (path.isEmpty())
        return;
    if (const auto message = ExportReportPdf(path.toStdString(), m_inputs))
        Prompts().ShowMessage(this, QString::fromStdString(*message));
}
