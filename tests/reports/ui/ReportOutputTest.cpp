// SPDX-License-Identifier: Apache-2.0
#include "reports/ui/ReportOutput.h"

#include "ReportTestSupport.h"
#include "TreeChecks.h"
#include "reports/ui/QPainterSurface.h"

#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QMimeData>
#include <QPageSize>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include <sys/stat.h>

namespace {

// Fixture for the report output functions. Each test writes into its own temporary folder.
// m_report is a 40-year-old sample patient's report with a fixed report date, so the header text
// can be matched exactly.
class ReportOutputTest : public ::testing::Test {
protected:
    // Creates the application once for the suite, before fonts, clipboard or printers are used.
    static void SetUpTestSuite() { EnsureApplication(); }

    // Joins a name onto the temporary folder; no file is created.
    QString Path(const QString& name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
    ReportInputs m_report = MakeReportInputs(EvaluatedResults(40), SamplePatient("P1"), "2024-05-06");
};

// Reads the count from pdfinfo's "Pages:" line. It returns -1 when the line is missing, for
// example when the tool failed, so any comparison with a real count fails.
int PdfPages(const QString& path)
{
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(RunPoppler("pdfinfo", {path}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The top of the first word with this text on page 1, in points from the page's top; -1 when
// absent.
double WordTop(const QString& pdf, const QString& word)
{
    // With -bbox, pdftotext writes every word with its box in points from the page's top, and yMin
    // is the word's top. Only the first match is used.
    const QString html = RunPoppler("pdftotext", {"-bbox", pdf, "-"});
    const QRegularExpression re(
        QStringLiteral("<word xMin=\"[^\"]+\" yMin=\"([^\"]+)\"[^>]*>%1</word>").arg(QRegularExpression::escape(word)));
    const QRegularExpressionMatch m = re.match(html);
    return m.hasMatch() ? m.captured(1).toDouble() : -1.0;
}

} // namespace

TEST_F(ReportOutputTest, PdfExportWritesAPageThatTellsTheSummaryAndOneOfHerResultsAsWomen)
{
    // Tests that read the PDF back are skipped where the poppler command-line tools are absent,
    // instead of failing.
    if (!HavePoppler())
        GTEST_SKIP() << "poppler-utils not installed";
    const QString pdf = Path("report.pdf");
    // std::nullopt means success; otherwise the function returns a message.
    ASSERT_EQ(ExportReportPdf(pdf.toStdString(), m_report), std::nullopt);
    // The summary page plus the page that explains her results as women of 100.
    EXPECT_EQ(PdfPages(pdf), 2);
    // -f and -l limit extraction to page 2. simplified() collapses line breaks and runs of spaces,
    // so a sentence wrapped over lines still matches.
    const QString explained = RunPoppler("pdftotext", {"-f", "2", "-l", "2", pdf, "-"}).simplified();
    EXPECT_TRUE(explained.contains(QLatin1String("Her results as women of 100"))) << explained.toStdString();
    EXPECT_TRUE(explained.contains(QLatin1String("about 12 will develop breast cancer in the next 10 years")))
        << explained.toStdString();
    // -layout keeps the two columns apart before the spacing is collapsed.
    const QString text = RunPoppler("pdftotext", {"-f", "1", "-l", "1", "-layout", pdf, "-"}).simplified();
    // "12.35%" shows that the page rounds the evaluated 12.346 to two places.
    for (const char* sentence :
         {"Woman's age is 40 years.", "Age at menarche was 13 years.", "Person is premenopausal.", "Height is 1.62 m.",
          "Risk after 10 years is 12.35%.", "Probability of a BRCA2 gene is 1.77%.", "Personal risk", "Population risk",
          "Report of 2024-05-06, Corvane", "Breast cancer", "Ovarian cancer", "The woman assessed", "Age unknown",
          "Lifetime risk is the risk of breast cancer from her present age (40) to age 80.",
          "for use by qualified health professionals."})
        EXPECT_TRUE(text.contains(QLatin1String(sentence))) << sentence;
}

// A tree too large for the page's band at the readable label size goes to a second page, larger
// than A4 when it must be; its labels stay text.
TEST_F(ReportOutputTest, PdfOfTheLargestFamilyPutsItsTreeOnASecondPage)
{
    if (!HavePoppler())
        GTEST_SKIP() << "poppler-utils not installed";
    ReportPatient largest;
    largest.record = LargestFamily(1);
    const QString pdf = Path("largest.pdf");
    ASSERT_EQ(ExportReportPdf(pdf.toStdString(), MakeReportInputs(EvaluatedResults(60), largest)), std::nullopt);
    // The tree's larger page sits between the summary page and the explanation page.
    EXPECT_EQ(PdfPages(pdf), 3) << "the summary, the tree, her results as women";
    // With -f and -l, pdfinfo prints a size line for each page in the range, and the paper name
    // appears in parentheses when it is a standard one.
    const QString third = RunPoppler("pdfinfo", {"-f", "3", "-l", "3", pdf});
    EXPECT_TRUE(third.contains(QRegularExpression(QStringLiteral("Page\\s+3 size:[^\\n]*\\(A4\\)"))))
        << "A4 again after the tree's larger page:\n"
        << third.toStdString();
    const QString first = RunPoppler("pdftotext", {"-f", "1", "-l", "1", pdf, "-"}).simplified();
    const QString second = RunPoppler("pdftotext", {"-f", "2", "-l", "2", pdf, "-"}).simplified();
    // The first page keeps the chart and carries the note that the tree moved on.
    EXPECT_TRUE(first.contains(QLatin1String(kTreeOnNextPage)));
    EXPECT_TRUE(first.contains(QLatin1String("Personal risk")));
    EXPECT_TRUE(second.contains(QLatin1String("Bil 113"))) << "a relative's label on the tree's page";
    EXPECT_TRUE(second.contains(QLatin1String("The woman assessed")));
    EXPECT_TRUE(RunPoppler("pdfinfo", {"-f", "2", "-l", "2", pdf})
                    .contains(QRegularExpression(QStringLiteral("Page\\s+2 size:\\s+[0-9.]{4,} x"))));
}

TEST_F(ReportOutputTest, PdfExportNamesThePathItCannotWrite)
{
    // Two targets that cannot be written: a file under a missing folder, and an existing folder
    // itself.
    const struct {
        const char* name;
        QString path;
    } rows[] = {
        {"missing folder", Path("no-such-folder/report.pdf")},
        {"a folder", m_dir.path()},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const auto message = ExportReportPdf(r.path.toStdString(), m_report);
        ASSERT_TRUE(message.has_value());
        // The path must appear with native separators, the form a user sees on the platform.
        EXPECT_NE(message->find(QDir::toNativeSeparators(r.path).toStdString()), std::string::npos) << *message;
    }
}

TEST_F(ReportOutputTest, PdfExportWritesIntoAPipeAndThroughALinkWithoutReplacingThem)
{
    const QString fifo = Path("fifo.pdf");
    // Opening a FIFO for writing blocks until a reader opens it, so the reader thread must start
    // before the export.
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    QByteArray received;
    // readAll returns once the writer closes its end, so it collects the whole PDF.
    std::thread reader([&] {
        QFile in(fifo);
        if (in.open(QIODevice::ReadOnly))
            received = in.readAll();
    });
    const auto error = ExportReportPdf(fifo.toStdString(), m_report);
    // received is written on the reader thread, so the thread is joined before it is read.
    reader.join();
    // gtest builds the streamed message only when the expectation fails, so *error is read only
    // when an error exists.
    EXPECT_FALSE(error) << *error;
    EXPECT_TRUE(received.startsWith("%PDF")) << received.left(16).toStdString();
    struct stat info {};
    // lstat looks at the path itself without following links, so this proves the FIFO was not
    // replaced by a regular file.
    ASSERT_EQ(::lstat(fifo.toLocal8Bit().constData(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));

    const QString real = Path("real.pdf"), link = Path("link.pdf");
    // The link points at real.pdf, which does not exist yet, so the export must create the link's
    // target.
    ASSERT_TRUE(QFile::link(real, link));
    EXPECT_FALSE(ExportReportPdf(link.toStdString(), m_report));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    // More than 1000 bytes shows that a whole report reached the target and not an empty file.
    EXPECT_GT(QFileInfo(real).size(), 1000);
}

// Printing lays the page out in inches from the printer's own resolution: on paper the
// summary's lines stand a quarter inch apart from a quarter inch down, and the chart's age labels stand a tenth of an inch under
// the axis, 10 inches down, at 300 and at 600 dots per inch alike.
TEST_F(ReportOutputTest, PrintedPageHasTheSameProportionsAtTwoResolutions)
{
    if (!HavePoppler())
        GTEST_SKIP() << "poppler-utils not installed";
    for (const int dpi : {300, 600}) {
        SCOPED_TRACE(::testing::Message() << dpi << " dpi");
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(Path(QStringLiteral("print-%1.pdf").arg(dpi)));
        // Overrides the resolution the HighResolution mode chose, once for each row.
        printer.setResolution(dpi);
        printer.setPageSize(QPageSize(QPageSize::A4));
        // With a full page, coordinates start at the paper's edge rather than the printable
        // margin, matching distances measured from the page's top.
        printer.setFullPage(true);
        ASSERT_EQ(PrintReport(printer, m_report), std::nullopt);

        const QString pdf = printer.outputFileName();
        EXPECT_EQ(PdfPages(pdf), 2) << "the report and her results as women";
        EXPECT_EQ(RunPoppler("pdfinfo", {pdf}).contains(QRegularExpression(QStringLiteral("Title:\\s+MyPrintJob"))),
                  true);
        // Text tops carry the font's internal leading, a point or two.
        EXPECT_NEAR(WordTop(pdf, QStringLiteral("menarche")), 0.85 * 72, 3.0) << "the summary's second line";
        // The axis is 10 inches down and its labels a tenth of an inch below it: 10.1 × 72 = 727.2
        // points.
        EXPECT_NEAR(WordTop(pdf, QStringLiteral("70")), 10.1 * 72, 3.0) << "age label under the axis";
    }
}

TEST_F(ReportOutputTest, CopyingTwiceLeavesOnlyTheLastPicture)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Text is put on the clipboard first, so the test can show that copying replaces every format
    // rather than adding to them.
    clipboard->setText(QStringLiteral("held before"));

    CopyReportToClipboard(m_report);
    ReportPatient older = SamplePatient("P2");
    older.record.age = 55;
    // A second copy, for age 55, must leave no trace of the first one's age 40.
    CopyReportToClipboard(MakeReportInputs(EvaluatedResults(55), older));

    const QMimeData* mime = clipboard->mimeData();
    ASSERT_NE(mime, nullptr);
    EXPECT_FALSE(mime->hasText()) << "the earlier text was replaced";
    ASSERT_TRUE(mime->hasFormat(QStringLiteral("image/svg+xml")));
    const QString svg = QString::fromUtf8(mime->data(QStringLiteral("image/svg+xml")));
    EXPECT_TRUE(svg.contains(QLatin1String("age is 55 years.")));
    EXPECT_FALSE(svg.contains(QLatin1String("age is 40 years.")));
    EXPECT_TRUE(svg.contains(QLatin1String("viewBox=\"0 0 600 1040\"")));
    ASSERT_TRUE(mime->hasImage());
    const QImage png = qvariant_cast<QImage>(mime->imageData());
    EXPECT_EQ(png.size(), QSize(600, 1040));
    // The bottom-right pixel, (599, 1039), is the picture's last one.
    EXPECT_EQ(png.pixelColor(599, 1039), QColor(Qt::white)) << "a white ground";

    // The largest family's tree widens the picture rather than leave anyone out.
    ReportPatient largest;
    largest.record = LargestFamily(1);
    CopyReportToClipboard(MakeReportInputs(EvaluatedResults(60), largest));
    const QImage wide = qvariant_cast<QImage>(clipboard->mimeData()->imageData());
    EXPECT_GT(wide.width(), 600);
    // The ground must also cover the widened area, up to the last pixel.
    EXPECT_EQ(wide.pixelColor(wide.width() - 1, wide.height() - 1), QColor(Qt::white));
}

TEST_F(ReportOutputTest, FamilyTreePrintsOnOneNamedPage)
{
    if (!HavePoppler())
        GTEST_SKIP() << "poppler-utils not installed";
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(Path(QStringLiteral("tree.pdf")));
    // The tree printout needs only the record, without any results.
    ASSERT_EQ(PrintFamilyTree(printer, m_report.record), std::nullopt);
    EXPECT_EQ(PdfPages(printer.outputFileName()), 1);
    EXPECT_TRUE(RunPoppler("pdfinfo", {printer.outputFileName()})
                    .contains(QRegularExpression(QStringLiteral("Title:\\s+MyPrintJob"))));
    EXPECT_TRUE(RunPoppler("pdftotext", {printer.outputFileName(), "-"}).contains(QLatin1String("45")))
        << "the mother's age";
}

// On a printer a tree larger than the paper at the readable label size is spread over as many
// sheets as it needs, none of it left off: the report's tree after its first page, the tree
// printout from the first.
TEST_F(ReportOutputTest, TreesLargerThanThePaperSpreadOverSheets)
{
    if (!HavePoppler())
        GTEST_SKIP() << "poppler-utils not installed";
    ReportPatient largest;
    largest.record = LargestFamily(1);
    const struct {
        const char* name;
        // std::function lets both lambdas, with their different captures, share one array.
        std::function<std::optional<QString>(QPrinter&)> print;
        int atLeast;
    } rows[] = {
        {"report", [&](QPrinter& p) { return PrintReport(p, MakeReportInputs(EvaluatedResults(60), largest)); }, 3},
        {"tree", [&](QPrinter& p) { return PrintFamilyTree(p, largest.record); }, 2},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(Path(QStringLiteral("%1.pdf").arg(QLatin1String(r.name))));
        printer.setPageSize(QPageSize(QPageSize::A4));
        ASSERT_EQ(r.print(printer), std::nullopt);
        EXPECT_GE(PdfPages(printer.outputFileName()), r.atLeast);
        const QString text = RunPoppler("pdftotext", {printer.outputFileName(), "-"});
        EXPECT_TRUE(text.contains(QLatin1String("Ov 101"))) << "the woman's own label";
        // At least 100 matches in the extracted text show that the relatives' labels stayed text
        // and were all printed on some sheet.
        EXPECT_GE(text.count(QLatin1String("BRCA2")), 100) << "every relative's test";
    }
}

// A long sentence on the left must not run into the results on the right: the summary's font
// shrinks just enough on the page and in the picture, and stays as it is for short sentences.
TEST_F(ReportOutputTest, SummaryFontShrinksOnlyForALongLeftLine)
{
    // 1 × 1 images serve only as paint devices that give font metrics at a set resolution: dots
    // per meter = dpi / 0.0254, about 23622 for 600 dpi.
    QImage page(1, 1, QImage::Format_RGB32);
    page.setDotsPerMeterX(qRound(600 / 0.0254));
    page.setDotsPerMeterY(qRound(600 / 0.0254));
    QImage screen(1, 1, QImage::Format_RGB32);
    screen.setDotsPerMeterX(qRound(96 / 0.0254));
    screen.setDotsPerMeterY(qRound(96 / 0.0254));

    ReportPatient hrt = SamplePatient("HRT");
    // These values produce the long HRT sentence that is measured below.
    hrt.record.hrtUse = kHrtStoppedLessThanFiveYearsAgo;
    hrt.record.hrtYearsSinceUse = 5;
    hrt.record.hrtYearsUsed = 12.5;
    const ReportInputs longLine = MakeReportInputs(EvaluatedResults(40), hrt);

    const struct {
        const char* name;
        ReportPageGeometry geometry;
        QImage* device;
    } rows[] = {
        {"A4 page at 600 dpi", PrintedReportPageGeometry(4960, 7016, 600, 600), &page},
        {"picture", ClipboardReportPageGeometry(false), &screen},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // The short-line report keeps the geometry's height unchanged.
        EXPECT_EQ(FitSummaryFont(r.geometry, m_report, r.device).summaryFontHeight, r.geometry.summaryFontHeight);

        const ReportPageGeometry fitted = FitSummaryFont(r.geometry, longLine, r.device);
        // Heights are negative em sizes, so a fitted height that stays below zero but lies nearer
        // to it is a smaller font.
        EXPECT_LT(fitted.summaryFontHeight, 0);
        EXPECT_GT(fitted.summaryFontHeight, r.geometry.summaryFontHeight) << "a smaller em";
        // The fitted font is rebuilt on the same device, so the sentence is measured as it would
        // be drawn.
        const QFont font =
            QPainterSurface::MakeFont(fitted.summaryFace, fitted.summaryFontHeight, kFontWeightNormal, r.device);
        const double width =
            QFontMetricsF(font, r.device)
                .horizontalAdvance(QStringLiteral("Woman used HRT 5 years ago, for a period of 12.5 years."));
        // The sentence must end before the summary's right edge.
        EXPECT_LT(r.geometry.summary.x + width, r.geometry.summary.xRight);
    }
}
