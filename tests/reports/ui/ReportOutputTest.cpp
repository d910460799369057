#include "reports/ui/ReportOutput.h"

#include <QClipboard>
#include <QFontMetricsF>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMimeData>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>

#include <sys/stat.h>

#include "ReportTestSupport.h"
#include "reports/ui/QPainterSurface.h"

namespace {

class ReportOutputTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureApplication(); }

    QString Path(const QString& name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
    ReportInputs m_report = MakeReportInputs(EvaluatedResults(40), SamplePatient("P1"));
};

int PdfPages(const QString& path)
{
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(RunPoppler("pdfinfo", {path}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The top of the first word with this text on page 1, in points from the page's top; -1 when
// absent.
double WordTop(const QString& pdf, const QString& word)
{
    const QString html = RunPoppler("pdftotext", {"-bbox", pdf, "-"});
    const QRegularExpression re(QStringLiteral("<word xMin=\"[^\"]+\" yMin=\"([^\"]+)\"[^>]*>%1</word>")
                                    .arg(QRegularExpression::escape(word)));
    const QRegularExpressionMatch m = re.match(html);
    return m.hasMatch() ? m.captured(1).toDouble() : -1.0;
}

} // namespace

TEST_F(ReportOutputTest, PdfExportWritesOnePageThatTellsTheSummary)
{
    if (!HavePoppler())
        GTEST_SKIP() << "poppler-utils not installed";
    const QString pdf = Path("report.pdf");
    ASSERT_EQ(ExportReportPdf(pdf.toStdString(), m_report), std::nullopt);
    EXPECT_EQ(PdfPages(pdf), 1);
    const QString text = RunPoppler("pdftotext", {"-layout", pdf, "-"}).simplified();
    for (const char* sentence : {"Woman's age is 40 years.", "Age at menarche was 13 years.", "Person is premenopausal.",
                                 "Height is 1.62 m.", "Risk after 10 years is 12.35%.", "Probability of a BRCA2 gene is 1.77%.",
                                 "Personal risk", "Population risk"})
        EXPECT_TRUE(text.contains(QLatin1String(sentence))) << sentence;
}

TEST_F(ReportOutputTest, PdfExportNamesThePathItCannotWrite)
{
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
        EXPECT_NE(message->find(QDir::toNativeSeparators(r.path).toStdString()), std::string::npos) << *message;
    }
}

TEST_F(ReportOutputTest, PdfExportWritesIntoAPipeAndThroughALinkWithoutReplacingThem)
{
    const QString fifo = Path("fifo.pdf");
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    QByteArray received;
    std::thread reader([&] {
        QFile in(fifo);
        if (in.open(QIODevice::ReadOnly))
            received = in.readAll();
    });
    const auto error = ExportReportPdf(fifo.toStdString(), m_report);
    reader.join();
    EXPECT_FALSE(error) << *error;
    EXPECT_TRUE(received.startsWith("%PDF")) << received.left(16).toStdString();
    struct stat info {};
    ASSERT_EQ(::lstat(fifo.toLocal8Bit().constData(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));

    const QString real = Path("real.pdf"), link = Path("link.pdf");
    ASSERT_TRUE(QFile::link(real, link));
    EXPECT_FALSE(ExportReportPdf(link.toStdString(), m_report));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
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
        printer.setResolution(dpi);
        printer.setFullPage(true);
        ASSERT_EQ(PrintReport(printer, m_report), std::nullopt);

        const QString pdf = printer.outputFileName();
        EXPECT_EQ(PdfPages(pdf), 1);
        EXPECT_EQ(RunPoppler("pdfinfo", {pdf}).contains(QRegularExpression(QStringLiteral("Title:\\s+MyPrintJob"))), true);
        // Text tops carry the font's internal leading, a point or two.
        EXPECT_NEAR(WordTop(pdf, QStringLiteral("menarche")), 0.5 * 72, 3.0) << "the summary's second line";
        EXPECT_NEAR(WordTop(pdf, QStringLiteral("70")), 10.1 * 72, 3.0) << "age label under the axis";
    }
}

TEST_F(ReportOutputTest, CopyingTwiceLeavesOnlyTheLastPicture)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(QStringLiteral("held before"));

    CopyReportToClipboard(m_report);
    ReportPatient older = SamplePatient("P2");
    older.record.age = 55;
    CopyReportToClipboard(MakeReportInputs(EvaluatedResults(55), older));

    const QMimeData* mime = clipboard->mimeData();
    ASSERT_NE(mime, nullptr);
    EXPECT_FALSE(mime->hasText()) << "the earlier text was replaced";
    ASSERT_TRUE(mime->hasFormat(QStringLiteral("image/svg+xml")));
    const QString svg = QString::fromUtf8(mime->data(QStringLiteral("image/svg+xml")));
    EXPECT_TRUE(svg.contains(QLatin1String("age is 55 years.")));
    EXPECT_FALSE(svg.contains(QLatin1String("age is 40 years.")));
    EXPECT_TRUE(svg.contains(QLatin1String("viewBox=\"0 0 600 1000\"")));
    ASSERT_TRUE(mime->hasImage());
    const QImage png = qvariant_cast<QImage>(mime->imageData());
    EXPECT_EQ(png.size(), QSize(600, 1000));
    EXPECT_EQ(png.pixelColor(599, 999), QColor(Qt::white)) << "a white ground";
}

TEST_F(ReportOutputTest, FamilyTreePrintsOnOneNamedPage)
{
    if (!HavePoppler())
        GTEST_SKIP() << "poppler-utils not installed";
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(Path(QStringLiteral("tree.pdf")));
    ASSERT_EQ(PrintFamilyTree(printer, m_report.record), std::nullopt);
    EXPECT_EQ(PdfPages(printer.outputFileName()), 1);
    EXPECT_TRUE(RunPoppler("pdfinfo", {printer.outputFileName()}).contains(QRegularExpression(QStringLiteral("Title:\\s+MyPrintJob"))));
    EXPECT_TRUE(RunPoppler("pdftotext", {printer.outputFileName(), "-"}).contains(QLatin1String("45"))) << "the mother's age";
}

// A long sentence on the left must not run into the results on the right: the summary's font
// shrinks just enough on the page and in the picture, and stays as it is for short sentences.
TEST_F(ReportOutputTest, SummaryFontShrinksOnlyForALongLeftLine)
{
    QImage page(1, 1, QImage::Format_RGB32);
    page.setDotsPerMeterX(qRound(600 / 0.0254));
    page.setDotsPerMeterY(qRound(600 / 0.0254));
    QImage screen(1, 1, QImage::Format_RGB32);
    screen.setDotsPerMeterX(qRound(96 / 0.0254));
    screen.setDotsPerMeterY(qRound(96 / 0.0254));

    ReportPatient hrt = SamplePatient("HRT");
    hrt.record.hrtUse = kHrtStoppedLessThanFiveYearsAgo;
    hrt.record.hrtYearsSinceUse = 5;
    hrt.record.hrtYearsUsed = 12.5;
    const ReportInputs longLine = MakeReportInputs(EvaluatedResults(40), hrt);

    const struct {
        const char* name;
        ReportPageGeometry geometry;
        QImage* device;
    } rows[] = {
        {"A4 page at 600 dpi", PrintedReportPageGeometry(4960, 600, 600), &page},
        {"picture", ClipboardReportPageGeometry(false), &screen},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(FitSummaryFont(r.geometry, m_report, r.device).summaryFontHeight, r.geometry.summaryFontHeight);

        const ReportPageGeometry fitted = FitSummaryFont(r.geometry, longLine, r.device);
        EXPECT_LT(fitted.summaryFontHeight, 0);
        EXPECT_GT(fitted.summaryFontHeight, r.geometry.summaryFontHeight) << "a smaller em";
        const QFont font = QPainterSurface::MakeFont(fitted.summaryFace, fitted.summaryFontHeight, kFontWeightNormal, r.device);
        const double width = QFontMetricsF(font, r.device).horizontalAdvance(
            QStringLiteral("Woman used HRT 5 years ago, for a period of 12.5 years."));
        EXPECT_LT(r.geometry.summary.x + width, r.geometry.summary.xRight);
    }
}
