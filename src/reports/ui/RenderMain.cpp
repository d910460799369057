// corvane-render: draws each patient's family tree (as "Family View" and the form's picture
// show it), risk chart and report page into PNG, SVG and PDF files without a display.

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <cstdio>
#include <functional>

#include "evaluation/Version.h"
#include "reports/FamilyTree.h"
#include "reports/PatientSummary.h"
#include "reports/RiskChart.h"
#include "reports/ui/ReportCommand.h"
#include "reports/ui/ReportOutput.h"
#include "reports/ui/ReportPage.h"
#include "reports/ui/RenderSources.h"

namespace {

// Holds one patient for drawing: the record as read, the risk results worked out for it, and the
// summary inputs whose three parts the loop fills from the record and the results.
struct Patient {
    PatientRecord record;
    RiskResults results;
    SummaryInputs summary;
};

using Drawing = PictureDrawing;

// Paints the drawing onto a white width×height image at the pictures' resolution and reports
// whether Qt could save it as PNG at path.
bool SavePng(const QString& path, int width, int height, const Drawing& draw)
{
    return PaintPicture(width, height, draw).save(path, "PNG");
}

// The SVG is built in memory first and checked for emptiness before the file is opened. PaintSvg
// returns empty bytes when its painter cannot begin or end, so that case fails without truncating
// an existing file. A short write or a failed flush also counts as failure.
bool SaveSvg(const QString& path, int width, int height, const Drawing& draw)
{
    const QByteArray svg = PaintSvg(width, height, draw);
    QFile file(path);
    return !svg.isEmpty() && file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(svg) == svg.size()
           && file.flush();
}

// The size a tree takes: the area it was asked to fit, or the larger one it grew to.
FamilyTreeLayout MeasuredTree(const PatientRecord& record, const FamilyTreeGeometry& g, int width, int height)
{
    // The layout is copied out of the lambda. The caller sizes its pictures from layout.area,
    // whose origin stays at 0,0, so right and bottom are the width and height.
    FamilyTreeLayout layout;
    // The measuring surface is a 1×1 reference image at the pictures' resolution, so text widths
    // match the later drawing.
    MeasureForPicture([&](DrawingSurface& s) { layout = LayoutFamilyTree(s, record, g, {0, 0, width, height}); });
    return layout;
}

} // namespace

int main(int argc, char* argv[])
{
    // Drawing needs a Qt platform but no display: offscreen is chosen only when the caller has not
    // named a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName("corvane-render");

    QCommandLineParser parser;
    parser.setApplicationDescription("Draws family trees, risk charts and report pages into PNG, SVG and PDF files.");
    parser.addHelpOption();
    const QCommandLineOption versionOption({"v", "version"}, "Displays version and licence information.");
    parser.addOption(versionOption);
    parser.addPositionalArgument("directory", "Where the pictures are written (created if missing).");
    const QCommandLineOption patientsOption(
        "patients", "Draws the patients of this patient file instead of the example file's.", "file");
    parser.addOption(patientsOption);
    parser.process(app);
    // --version prints and exits before any directory is created or file read.
    if (parser.isSet(versionOption)) {
        std::printf("corvane-render %s\n%s\n", CorvaneVersion().c_str(), kCorvaneLicenseLine);
        // The exit status is 1 when the version text could not be written out completely.
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    }
    const QStringList args = parser.positionalArguments();
    // Only the first positional argument is used. Without one, the pictures go to "corvane-render"
    // under the current directory.
    const QDir dir(args.isEmpty() ? QStringLiteral("corvane-render") : args.first());
    // mkpath also succeeds when the directory already exists; it fails only when it cannot be
    // created.
    if (!QDir().mkpath(dir.path())) {
        std::fprintf(stderr, "corvane-render: cannot create the directory %s\n", qPrintable(dir.path()));
        return 1;
    }

    // Without a file, the example file's patients.
    const QString path = parser.isSet(patientsOption) ? parser.value(patientsOption) : ExamplePatientsPath();
    // Only the file's name, not its directory, goes into each report as the patient file's name.
    const std::string fileName = QFileInfo(path).fileName().toStdString();
    std::vector<RenderPatient> patients;
    // On failure the reader's message is printed. The hint to use --patients is added only when
    // the example file was being read.
    if (const auto message = ReadRenderPatients(path, patients)) {
        std::fprintf(stderr, "corvane-render: %s%s\n", message->c_str(),
                     parser.isSet(patientsOption) ? "" : " (name a patient file with --patients)");
        return 1;
    }

    int failures = 0;
    // The 1-based count doubles as the patient's number in the report, with patients.size() as the
    // total: the third of five is reported as 3 of 5.
    for (std::size_t number = 1; number <= patients.size(); ++number) {
        const RenderPatient& rp = patients[number - 1];
        // The summary is left empty here and its three parts are filled just below from the record
        // and the freshly evaluated results.
        Patient p{rp.record, RenderResults(rp.record), {}};
        p.summary.form = SummaryFormPartOfRecord(p.record);
        p.summary.record = SummaryRecordPart(p.record);
        p.summary.results = SummaryResultsPart(p.results);

        // The stem joins the output directory and the patient's "<position>-<id>" name, for
        // example "out/3-Ashk-03", to which each picture adds its own suffix.
        const QString stem = dir.filePath(QString::fromStdString(rp.name));
        // The tree as "Family View" and the form's picture show it, each on a white ground as
        // large as the tree needs.
        const FamilyTreeLayout view = MeasuredTree(p.record, FamilyViewTreeGeometry(p.record, 800, 600), 800, 600);
        // These lambdas capture this iteration's locals by reference. They are called only inside
        // the outputs initialiser below, while those locals still exist.
        const Drawing tree = [&](DrawingSurface& s) { DrawFamilyTreeLayout(s, view); };
        const FamilyTreeLayout form =
            MeasuredTree(p.record, FormTreeGeometry(p.record, 460, 260, ScreenClass()), 460, 260);
        const Drawing formTree = [&](DrawingSurface& s) { DrawFamilyTreeLayout(s, form); };
        const Drawing chart = [&](DrawingSurface& s) {
            // The chart keeps its fixed 500×350 size; nothing is measured for it.
            DrawRiskChart(s, RisksDialogChartGeometry(500, 350), ChartDataFrom(p.results));
        };
        const ReportPatient patient{p.record, p.summary.form, static_cast<int>(number),
                                    static_cast<int>(patients.size()), fileName};
        // The PDF is built from these report inputs directly. Only the PNG and SVG of the page use
        // the planned sheet below.
        const ReportInputs report = MakeReportInputs(p.results, patient);
        const ReportPageGeometry pageGeometry = ClipboardReportPageGeometry(false);
        ReportSheet sheet;
        MeasureForPicture([&](DrawingSurface& s) {
            // With GrowSheet only the first planned sheet is kept. Its width and height size the
            // page's PNG and SVG.
            sheet = PlanReportSheets(s, pageGeometry, report, TreeOverflow::GrowSheet).front();
        });
        const Drawing page = [&](DrawingSurface& s) { DrawReportSheet(s, pageGeometry, report, sheet); };

        // Every save runs while the array is initialised, in the order listed, so one failed file
        // does not stop the others. Each entry keeps the path for the report that follows.
        const struct {
            QString path;
            bool ok;
        } outputs[] = {
            {stem + "-tree.png", SavePng(stem + "-tree.png", view.area.right, view.area.bottom, tree)},
            {stem + "-tree.svg", SaveSvg(stem + "-tree.svg", view.area.right, view.area.bottom, tree)},
            {stem + "-form.png", SavePng(stem + "-form.png", form.area.right, form.area.bottom, formTree)},
            {stem + "-chart.png", SavePng(stem + "-chart.png", 500, 350, chart)},
            {stem + "-page.png", SavePng(stem + "-page.png", sheet.width, sheet.height, page)},
            {stem + "-page.svg", SaveSvg(stem + "-page.svg", sheet.width, sheet.height, page)},
            {stem + "-page.pdf", !ExportReportPdf((stem + "-page.pdf").toStdString(), report)},
        };
        // Each written path goes to standard output and each failure to standard error. Failures
        // are counted, not fatal, so the remaining files and patients are still drawn.
        for (const auto& out : outputs) {
            if (out.ok) {
                std::printf("%s\n", qPrintable(out.path));
            } else {
                std::fprintf(stderr, "corvane-render: could not write %s\n", qPrintable(out.path));
                ++failures;
            }
        }
    }
    // The list of written files is the program's answer: losing it is a failure too.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        // The written files are still on disk, but the run fails because the listing of them is
        // incomplete.
        std::fprintf(stderr, "corvane-render: standard output could not be written completely\n");
        return 1;
    }
    // A single unwritten file among many is enough to make the exit status 1.
    return failures == 0 ? 0 : 1;
}
