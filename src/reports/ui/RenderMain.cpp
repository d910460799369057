// corvane-render: draws each patient's family tree, risk chart and report page into PNG, SVG and
// PDF files without a display.

#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <cstdio>
#include <functional>

#include "reports/FamilyTree.h"
#include "reports/PatientSummary.h"
#include "reports/RiskChart.h"
#include "reports/ui/QPainterSurface.h"
#include "reports/ui/RenderSources.h"

namespace {

struct Patient {
    PatientRecord record;
    RiskResults results;
    SummaryInputs summary;
};

using Drawing = std::function<void(DrawingSurface&)>;

bool SavePng(const QString& path, int width, int height, const Drawing& draw)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        QPainterSurface surface(painter);
        draw(surface);
    }
    return image.save(path);
}

bool SaveSvg(const QString& path, int width, int height, const Drawing& draw)
{
    QSvgGenerator svg;
    svg.setFileName(path);
    svg.setSize(QSize(width, height));
    svg.setViewBox(QRect(0, 0, width, height));
    svg.setResolution(96);
    QPainter painter;
    if (!painter.begin(&svg))
        return false;
    painter.fillRect(QRect(0, 0, width, height), Qt::white);
    QPainterSurface surface(painter);
    draw(surface);
    return painter.end();
}

// The report page as the clipboard picture draws it, 600 by 1000 units.
void DrawPictureReport(DrawingSurface& s, const Patient& p)
{
    s.FillRect(0, 0, 600, 1000, kWhite);
    s.Save();
    s.SelectFont("Arial", -(11 * 96 / 72), kFontWeightNormal);
    const SummaryPlacement at = ClipboardSummaryPlacement();
    DrawPatientSummary(s, p.summary, at.x, at.y, at.xRight, at.lineHeight);
    s.Restore();
    DrawFamilyTree(s, p.record, PreviewClipboardTreeGeometry());
    DrawRiskChart(s, PageChartGeometry(ClipboardPageChartPlacement()), ChartDataFrom(p.results));
}

// The printed report page on an A4 PDF at 600 dots per inch.
bool SavePdfReport(const QString& path, const Patient& p)
{
    QPdfWriter pdf(path);
    pdf.setResolution(600);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    pdf.setTitle(QString::fromStdString(p.record.id));
    QPainter painter;
    if (!painter.begin(&pdf))
        return false;
    const int X = pdf.logicalDpiX(), Y = pdf.logicalDpiY(), pageWidth = pdf.width();
    QPainterSurface surface(painter, X / 96.0);
    surface.Save();
    surface.SelectFont("Arial", -(11 * Y / 72), kFontWeightNormal);
    const SummaryPlacement at = PrintedSummaryPlacement(pageWidth, X, Y);
    DrawPatientSummary(surface, p.summary, at.x, at.y, at.xRight, at.lineHeight);
    surface.Restore();
    DrawFamilyTree(surface, p.record, PreviewPrintTreeGeometry(pageWidth, X, Y));
    DrawRiskChart(surface, PageChartGeometry(PrintedPageChartPlacement(X, Y)), ChartDataFrom(p.results));
    return painter.end();
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName("corvane-render");

    QCommandLineParser parser;
    parser.setApplicationDescription("Draws family trees, risk charts and report pages into PNG, SVG and PDF files.");
    parser.addHelpOption();
    parser.addPositionalArgument("directory", "Where the pictures are written (created if missing).");
    parser.process(app);
    const QStringList args = parser.positionalArguments();
    const QDir dir(args.isEmpty() ? QStringLiteral("corvane-render") : args.first());
    if (!QDir().mkpath(dir.path())) {
        std::fprintf(stderr, "corvane-render: cannot create the directory %s\n", qPrintable(dir.path()));
        return 1;
    }

    int failures = 0;
    for (const RenderPatient& rp : RenderPatients()) {
        Patient p{rp.record, RenderResults(rp.record), {}};
        p.summary.form = FormPartFromRecord(p.record);
        p.summary.record = SummaryRecordPart(p.record);
        p.summary.results = SummaryResultsPart(p.results);

        const QString stem = dir.filePath(QString::fromStdString(rp.name));
        const Drawing tree = [&](DrawingSurface& s) {
            DrawFamilyTree(s, p.record, FamilyViewTreeGeometry(p.record, 800, 600));
        };
        const Drawing chart = [&](DrawingSurface& s) {
            DrawRiskChart(s, RisksDialogChartGeometry(500, 350), ChartDataFrom(p.results));
        };
        const Drawing page = [&](DrawingSurface& s) { DrawPictureReport(s, p); };

        const struct {
            QString path;
            bool ok;
        } outputs[] = {
            {stem + "-tree.png", SavePng(stem + "-tree.png", 800, 600, tree)},
            {stem + "-tree.svg", SaveSvg(stem + "-tree.svg", 800, 600, tree)},
            {stem + "-chart.png", SavePng(stem + "-chart.png", 500, 350, chart)},
            {stem + "-page.png", SavePng(stem + "-page.png", 600, 1000, page)},
            {stem + "-page.svg", SaveSvg(stem + "-page.svg", 600, 1000, page)},
            {stem + "-page.pdf", SavePdfReport(stem + "-page.pdf", p)},
        };
        for (const auto& out : outputs) {
            if (out.ok) {
                std::printf("%s\n", qPrintable(out.path));
            } else {
                std::fprintf(stderr, "corvane-render: could not write %s\n", qPrintable(out.path));
                ++failures;
            }
        }
    }
    return failures == 0 ? 0 : 1;
}
