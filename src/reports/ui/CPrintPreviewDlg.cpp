// SPDX-License-Identifier: Apache-2.0
#include "reports/ui/CPrintPreviewDlg.h"

#include "form/ui/Prompts.h"
#include "form/ui/ScreenFit.h"
#include "reports/ui/DrawingFrame.h"
#include "reports/ui/QPainterSurface.h"
#include "reports/ui/ReportOutput.h"

#include <QDir>
#include <QHBoxLayout>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The preferred width and the least heights of the tree frame and the chart frame.
struct PreviewLayout {
    int width, treeHeight, chartHeight;
};
constexpr PreviewLayout kMainLayout{760, 300, 240};
constexpr PreviewLayout kCompactLayout{600, 230, 180};

// The summary band holds up to ten lines of the summary placement's line height.
constexpr int kSummaryLines = 10;

// Room between the parts of the page.
constexpr int kGap = 6;

// The header, the legend and the footer: Arial at 8 point, 7 point on the smaller screens.
int NotesPoints(ScreenClass screenClass)
{
    // Full-width screens get 8 point; others get 7.
    return screenClass.IsFullWidth() ? 8 : 7;
}

// The patient's id as a file name in folder (the home folder when folder is empty).
QString SuggestedPdfName(const ReportInputs& in, const QString& folder)
{
    // Any character other than a letter, digit, underscore, dot or hyphen becomes an underscore.
    // An id of " AB 12/3 " gives AB_12_3.pdf, and an empty id gives report.pdf.
    QString id = QString::fromStdString(in.record.id).trimmed();
    id.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.-]")), QStringLiteral("_"));
    const QDir dir(folder.isEmpty() ? QDir::homePath() : folder);
    return dir.filePath((id.isEmpty() ? QStringLiteral("report") : id) + QStringLiteral(".pdf"));
}

} // namespace

CPrintPreviewDlg::CPrintPreviewDlg(ReportInputs inputs, ScreenClass screenClass, Prompts& prompts, QWidget* parent)
    : QDialog(parent), m_inputs(std::move(inputs)), m_screenClass(screenClass),
      m_compact(screenClass.UsesCompactLayout()), m_prompts(prompts)
{
    setWindowTitle(tr("Print Preview"));
    setModal(true);
    // The wide large-fonts screen and small screens get their own dialog font; other screens keep
    // the inherited one.
    if (screenClass == ScreenClass::kWideLargeFonts)
        setFont(QFont(QStringLiteral("Arial"), 6));
    else if (screenClass.IsSmall())
        setFont(QFont(QStringLiteral("Small Fonts"), 5));

    const PreviewLayout& size = m_compact ? kCompactLayout : kMainLayout;
    // Both callbacks lay out the tree and legend for the given size. The measuring one reports the
    // tree's right edge and the height including the legend.
    m_tree = new DrawingFrame(
        [this](DrawingSurface& s, int W, int H) {
            const PreviewTree tree = LayoutTree(s, W, H);
            DrawFamilyTreeLayout(s, tree.layout);
            DrawTreeLegend(s, tree.legend);
        },
        this,
        [this](int W, int H) {
            QSize size(W, H);
            MeasureForPicture([&](DrawingSurface& s) {
                const PreviewTree tree = LayoutTree(s, W, H);
                size = QSize(tree.layout.area.right, tree.height);
            });
            return size;
        });
    m_tree->setMinimumHeight(size.treeHeight);
    // A chart frame too small for the chart's labels and legend draws the chart at the least size
    // that keeps them apart and scrolls over it.
    m_chart = new DrawingFrame(
        [this](DrawingSurface& s, int W, int H) {
            // Draws at the size CleanPreviewChartSize picks for W by H. The measuring callback
            // reports the same size, so drawing and measuring agree.
            const ChartSize at = CleanPreviewChartSize(s, W, H, m_screenClass, m_inputs.chart);
            DrawRiskChart(s, PreviewChartGeometry(at.width, at.height, m_screenClass), m_inputs.chart);
        },
        this,
        [this](int W, int H) {
            ChartSize at{W, H};
            MeasureForPicture(
                [&](DrawingSurface& s) { at = CleanPreviewChartSize(s, W, H, m_screenClass, m_inputs.chart); });
            return QSize(at.width, at.height);
        });
    m_chart->setMinimumHeight(size.chartHeight);

    auto* copy = new QPushButton(tr("Copy to Clipboard"), this);
    auto* printButton = new QPushButton(tr("Print"), this);
    auto* pdf = new QPushButton(tr("Save as PDF..."), this);
    auto* close = new QPushButton(tr("Close"), this);
    // Only Close acts on Enter.
    for (QPushButton* b : {copy, printButton, pdf})
        b->setAutoDefault(false);
    printButton->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    close->setDefault(true);
    connect(copy, &QPushButton::clicked, this, &CPrintPreviewDlg::copyToClipboard);
    connect(printButton, &QPushButton::clicked, this, &CPrintPreviewDlg::print);
    connect(pdf, &QPushButton::clicked, this, &CPrintPreviewDlg::saveAsPdf);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {copy, printButton, pdf, close})
        buttons->addWidget(b);

    const SummaryPlacement summary = SummaryAt(size.width);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, kGap);
    layout->setSpacing(0);
    // paintEvent draws the header and the summary band directly on the dialog, so the layout only
    // reserves their height above the tree. The footer's room is reserved below the chart in the
    // same way.
    layout->addSpacing(summary.y + kSummaryLines * summary.lineHeight);
    layout->addWidget(m_tree, 3);
    layout->addWidget(m_chart, 2);
    layout->addSpacing(FooterHeight() + kGap);
    layout->addLayout(buttons);

    // On a screen too short for it, the tree and the chart give up height (the chart two parts in
    // five, but not below the least height its labels and legend need), the tree down to
    // kMinDrawingHeight; only then the chart too. Each scrolls its drawing.
    const int excess = sizeHint().height() - AvailableClientSize(*this).height();
    if (excess > 0) {
        constexpr int kMinDrawingHeight = 60;
        int chartLeast = size.chartHeight;
        MeasureForPicture([&](DrawingSurface& s) {
            // The least chart height is what the chart needs at the minimum drawing height, then
            // clamped between kMinDrawingHeight and the preferred chart height.
            chartLeast = CleanPreviewChartSize(s, size.width, kMinDrawingHeight, m_screenClass, m_inputs.chart).height;
        });
        chartLeast = std::clamp(chartLeast, kMinDrawingHeight, size.chartHeight);
        // With the main sizes (tree 300, chart 240) and a least chart height of 150, an excess of
        // 100 gives a chart of 200 and a tree of 300 - 60 = 240. An excess of 400 gives a chart of
        // 160, then the tree falls to its floor of 60, and the chart takes the remaining shortfall
        // and ends at 80.
        int chart = std::max(size.chartHeight - excess * 2 / 5, chartLeast);
        const int tree = std::max(size.treeHeight - (excess - (size.chartHeight - chart)), kMinDrawingHeight);
        chart = std::max(size.chartHeight - (excess - (size.treeHeight - tree)), kMinDrawingHeight);
        m_tree->setMinimumHeight(tree);
        m_chart->setMinimumHeight(chart);
        // Activating the layout makes sizeHint reflect the new minimum heights before the final
        // resize.
        layout->activate();
    }
    ResizeWithinScreen(*this, QSize(size.width, sizeHint().height()));
}

QFont CPrintPreviewDlg::SummaryFont() const
{
    if (m_screenClass.IsStandard())
        return font();
    return QFont(QStringLiteral("Arial"), m_screenClass.IsSmall() ? 8 : 9);
}

int CPrintPreviewDlg::NotesFontHeight() const
{
    // Negative, so it is an em height in pixels: 8 points at 96 dpi gives -10.
    return -(NotesPoints(m_screenClass) * logicalDpiY() / 72);
}

int CPrintPreviewDlg::NotesLineHeight() const
{
    // About 1.3 em plus one pixel, so an em of 10 gives 14.
    return -NotesFontHeight() * 13 / 10 + 1;
}

int CPrintPreviewDlg::HeaderHeight() const
{
    // A line of notes with a gap above and below, which comes to 26 at an em of 10.
    return kGap + NotesLineHeight() + kGap;
}

int CPrintPreviewDlg::FooterHeight() const
{
    return kGap + static_cast<int>(m_inputs.footer.size()) * NotesLineHeight();
}

// Moves the summary placement down below the header.
SummaryPlacement CPrintPreviewDlg::SummaryAt(int width) const
{
    SummaryPlacement at = PreviewSummaryPlacement(width, m_screenClass);
    at.y += HeaderHeight();
    return at;
}

// The legend is measured first so the tree gets the rest of H. The legend is then placed under the
// tree's actual bounds, not at the bottom of H, and height records where the legend ends. The
// legend's symbol half-size is 0.45 em, at least 2.
CPrintPreviewDlg::PreviewTree CPrintPreviewDlg::LayoutTree(DrawingSurface& s, int W, int H) const
{
    PreviewTree tree;
    tree.legend.x = 10;
    tree.legend.width = std::max(W - 20, 1);
    tree.legend.fontHeight = NotesFontHeight();
    tree.legend.labelFontHeight = NotesFontHeight();
    tree.legend.symbolHalf = std::max(-NotesFontHeight() * 9 / 20, 2);
    const int legendHeight = TreeLegendHeight(s, tree.legend);
    const int treeHeight = std::max(H - legendHeight - kGap, 1);
    FamilyTreeGeometry g = PreviewTreeGeometry(m_inputs.record, W, treeHeight, m_screenClass);
    g.screenDpi = logicalDpiY();
    tree.layout = LayoutFamilyTree(s, m_inputs.record, g, {0, 0, W, treeHeight});
    tree.legend.y = tree.layout.Bounds().bottom + kGap;
    tree.height = tree.legend.y + legendHeight + kGap / 2;
    return tree;
}

void CPrintPreviewDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(Qt::black);
    QPainterSurface surface(painter);
    {
        // The guard's scope restores the surface state before the summary is drawn.
        SurfaceStateGuard guard(surface);
        surface.SelectFont("Arial", NotesFontHeight(), kFontWeightNormal);
        surface.Text(10, kGap, ReportHeaderLeft(m_inputs.header), TextAlign::Left);
        surface.Text(width() - 10, kGap, ReportHeaderRight(m_inputs.header), TextAlign::Right);
        surface.SelectPen(PenStyle::Solid, 1, kBlack);
        // The rule sits midway in the header's bottom gap.
        surface.MoveTo(10, HeaderHeight() - kGap / 2);
        surface.LineTo(width() - 10, HeaderHeight() - kGap / 2);
        // Follows the chart frame's current position, which changes when the dialog is resized.
        const int footerTop = m_chart->geometry().bottom() + kGap;
        for (std::size_t k = 0; k < m_inputs.footer.size(); ++k)
            surface.Text(10, footerTop + static_cast<int>(k) * NotesLineHeight(), m_inputs.footer[k], TextAlign::Left);
    }
    const SummaryPlacement at = SummaryAt(width());
    // Fits the font so the left-hand lines fit the summary's width less a quarter line, then sets
    // that font on the painter.
    painter.setFont(FitFontToWidth(SummaryFont(), SummaryLeftLines(m_inputs.summary),
                                   at.xRight - at.x - at.lineHeight / 4.0, this));
    DrawPatientSummary(surface, m_inputs.summary, at.x, at.y, at.xRight, at.lineHeight);
}

void CPrintPreviewDlg::copyToClipboard()
{
    CopyReportToClipboard(m_inputs);
}

void CPrintPreviewDlg::print()
{
    QPrinter printer(QPrinter::HighResolution);
    if (!m_prompts.ConfirmPrint(printer))
        return;
    if (const auto message = PrintReport(printer, m_inputs))
        m_prompts.ShowMessage(message->toStdString(), MessageKind::Warning);
}

void CPrintPreviewDlg::saveAsPdf()
{
    // The suggested name uses m_pdfFolder, or the home folder when that is empty. An empty path
    // ends the call with nothing saved.
    const QString path = m_prompts.AskPdfPath(SuggestedPdfName(m_inputs, m_pdfFolder));
    if (path.isEmpty())
        return;
    // A returned message reports a failed export and is shown as a warning.
    if (const auto message = ExportReportPdf(path.toStdString(), m_inputs))
        m_prompts.ShowMessage(*message, MessageKind::Warning);
}
