// SPDX-License-Identifier: Apache-2.0
#include "reports/ui/ReportPage.h"

#include "RecordingSurface.h"
#include "ReportTestSupport.h"
#include "TreeChecks.h"
#include "evaluation/Version.h"
#include "reports/ui/QPainterSurface.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Kind = RecordingSurface::Kind;

bool HasText(const RecordingSurface& s, const std::string& text)
{
    for (const auto& item : s.Of(Kind::Text))
        if (item.text == text)
            return true;
    return false;
}

const RecordingSurface::Item* TextItem(const RecordingSurface& s, const std::string& text)
{
    for (const auto& item : s.Items())
        if (item.kind == Kind::Text && item.text == text)
            return &item;
    return nullptr;
}

ReportPatient NumberedPatient(const std::string& id)
{
    ReportPatient p = SamplePatient(id);
    p.number = 3;
    p.count = 9;
    p.fileName = "families.txt";
    return p;
}

} // namespace

// The page is laid out in inches: the header a quarter inch down, the summary from 0.6 inch and
// half an inch in, the parents' line 4 inches down, the chart's axis 10 inches down, whatever the
// printer's resolution.
TEST(ReportPageTest, PrintedPageKeepsItsProportionsAtAnyResolution)
{
    struct Row {
        int X, Y, pageWidth, pageHeight;
        int treeMiddleY, axisY, summaryX, summaryY, rightColumnX, headerY;
    };
    const Row rows[] = {
        {300, 300, 2480, 3508, 1200, 3000, 150, 180, 1240, 75},
        {600, 600, 4960, 7016, 2400, 6000, 300, 360, 2480, 150},
        {600, 300, 4960, 3508, 1200, 3000, 300, 180, 2480, 75},
    };
    const ReportInputs in = MakeReportInputs(EvaluatedResults(40), NumberedPatient("P1"), "2024-05-06");
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << r.X << " x " << r.Y << " dpi");
        RecordingSurface s;
        const ReportPageGeometry g = PrintedReportPageGeometry(r.pageWidth, r.pageHeight, r.X, r.Y);
        const std::vector<ReportSheet> sheets = PlanReportSheets(s, g, in, TreeOverflow::NextSheet);
        ASSERT_EQ(sheets.size(), 2u);
        EXPECT_TRUE(sheets[1].explained);
        DrawReportSheet(s, g, in, sheets[0]);

        const int cx = r.pageWidth / 2;
        EXPECT_TRUE(s.HasLine(cx, r.treeMiddleY, cx - r.X, r.treeMiddleY))
            << "line from the parents' middle to the father";
        EXPECT_TRUE(s.HasLine(r.X, r.axisY, 5 * r.X, r.axisY)) << "the chart's horizontal axis";
        EXPECT_EQ(s.TextsAt(r.summaryX).at(0), "P1, patient 3 of 9 in families.txt");
        EXPECT_EQ(s.TextsAt(r.summaryX).at(1), "Woman's age is 40 years.");
        EXPECT_EQ(s.TextsAt(r.rightColumnX).front(), "Risk after 10 years is 12.35%.");
        EXPECT_EQ(TextItem(s, "P1, patient 3 of 9 in families.txt")->y1, r.headerY);
        const auto* first = TextItem(s, "Woman's age is 40 years.");
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->y1, r.summaryY);
        EXPECT_EQ(first->state.font.height, -(11 * r.Y / 72)) << "an 11 point em";
        const auto* right = TextItem(s, "Report of 2024-05-06, Corvane " + CorvaneVersion());
        ASSERT_NE(right, nullptr);
        EXPECT_EQ(right->x1, r.pageWidth - r.X / 2);
        EXPECT_EQ(right->align, TextAlign::Right);
        const auto* footer = TextItem(s, in.footer.back());
        ASSERT_NE(footer, nullptr);
        EXPECT_GT(footer->y1, r.axisY);
        EXPECT_LT(footer->y1 + std::abs(footer->state.font.height) * 2, r.pageHeight) << "on the page";
        EXPECT_TRUE(s.Balanced());
    }
}

// On a page too short for the footer under the chart, the chart moves up and the footer stays
// on the paper.
TEST(ReportPageTest, AShortPageMovesTheChartUp)
{
    const ReportPageGeometry a4 = PrintedReportPageGeometry(4960, 7016, 600, 600);
    const ReportPageGeometry letter = PrintedReportPageGeometry(4800, 6300, 600, 600); // 10.5 inches
    EXPECT_LT(letter.chart.yB, a4.chart.yB);
    EXPECT_EQ(a4.chart.yB - letter.chart.yB, a4.footerY - letter.footerY);
    EXPECT_LE(letter.footerY + 3 * letter.footerLineHeight, 6300 - 600 / 4);
    EXPECT_EQ(a4.chart.yB, 6000);
}

// From 80 on the evaluation leaves no chart intervals: the page still tells the summary and
// draws the tree, and nothing of the chart.
TEST(ReportPageTest, WomanOfEightyGetsAPageWithoutAChart)
{
    struct Row {
        const char* name;
        ReportPageGeometry geometry;
    };
    const Row rows[] = {
        {"printed", PrintedReportPageGeometry(4960, 7016, 600, 600)},
        {"picture", ClipboardReportPageGeometry(false)},
    };
    for (const int age : {80, 92}) {
        ReportPatient patient = SamplePatient("Old");
        patient.record.age = age;
        const ReportInputs in = MakeReportInputs(EvaluatedResults(age), patient);
        for (const Row& r : rows) {
            SCOPED_TRACE(::testing::Message() << r.name << ", age " << age);
            RecordingSurface s;
            DrawReportPage(s, r.geometry, in);
            EXPECT_TRUE(HasText(s, "Woman's age is " + std::to_string(age) + " years."));
            EXPECT_TRUE(HasText(s, "Lifetime risk is 28.46%."));
            EXPECT_TRUE(HasText(s, std::to_string(age))) << "the woman's label in the tree";
            EXPECT_FALSE(HasText(s, "Personal risk"));
            for (const auto& item : s.Of(Kind::Text))
                EXPECT_NE(item.state.font.weight, kFontWeightBold) << "a chart label: " << item.text;
            EXPECT_FALSE(s.HasLine(r.geometry.chart.xL, r.geometry.chart.yB, r.geometry.chart.xR, r.geometry.chart.yB));
        }
    }
}

TEST(ReportPageTest, PictureIsOnAWhiteGroundOfSixHundredByTenForty)
{
    RecordingSurface s;
    const ReportSheet sheet = DrawReportPage(s, ClipboardReportPageGeometry(false),
                                             MakeReportInputs(EvaluatedResults(40), SamplePatient("P1")));
    EXPECT_EQ(sheet.width, 600);
    EXPECT_EQ(sheet.height, 1040);
    ASSERT_FALSE(s.Items().empty());
    const auto& ground = s.Items().front();
    EXPECT_EQ(ground.kind, Kind::FillRect);
    EXPECT_EQ(ground.x2, 600);
    EXPECT_EQ(ground.y2, 1040);
    EXPECT_EQ(ground.colour, kWhite);
    EXPECT_EQ(s.TextsAt(30).at(1), "Woman's age is 40 years.");
    EXPECT_TRUE(s.HasLine(60, 950, 420, 950)) << "the chart's horizontal axis";
}

// The preview reports what the "Risks" dialog showed, with its rounding, and the patient it was
// given: where she stands in which file, and what the footer must say about her.
TEST(ReportPageTest, InputsCarryTheShownFiguresAndThePatient)
{
    const ReportInputs in = MakeReportInputs(EvaluatedResults(40), NumberedPatient("P1"), "2024-05-06");
    EXPECT_DOUBLE_EQ(in.summary.results.risk10, 12.346);
    EXPECT_DOUBLE_EQ(in.summary.results.brca2, 1.77);
    EXPECT_EQ(in.summary.results.age, 40);
    EXPECT_EQ(in.chart.intervals, 4);
    EXPECT_EQ(in.record.id, "P1");
    EXPECT_DOUBLE_EQ(in.summary.record.heightM, 1.62);
    EXPECT_EQ(in.summary.form.ageAtMenarche, 13);
    EXPECT_EQ(ReportHeaderLeft(in.header), "P1, patient 3 of 9 in families.txt");
    EXPECT_EQ(ReportHeaderRight(in.header), "Report of 2024-05-06, Corvane " + CorvaneVersion());
    // The sample's grandmothers' ages are unknown: the model estimated them.
    EXPECT_EQ(in.footer,
              (std::vector<std::string>{
                  "Lifetime risk is the risk of breast cancer from her present age (40) to age 80.",
                  "Relatives' ages shown as \"?\" are unknown; the model estimated them.",
                  "These figures are estimates from a risk model, for use by qualified health professionals."}));
}

// The legend under the tree explains its symbols and every kind of label line.
TEST(ReportPageTest, LegendStandsUnderTheTree)
{
    RecordingSurface s;
    const ReportInputs in = MakeReportInputs(EvaluatedResults(40), SamplePatient("P1"));
    const ReportSheet sheet = DrawReportPage(s, ClipboardReportPageGeometry(false), in);
    for (const char* text : {"Breast cancer", "Ovarian cancer", "Both: filled, with an Ov line", "The woman assessed",
                             "Ov 52", "Bil 50", "Neg", "BRCA1", "BRCA2", "?", "Age unknown"})
        EXPECT_TRUE(HasText(s, text)) << text;
    const auto* legend = TextItem(s, "Breast cancer");
    EXPECT_GE(legend->y1, sheet.treeLayout.Bounds().bottom);
    EXPECT_LT(legend->y1, ClipboardReportPageGeometry(false).chart.yT);
}

// A tree too large for its band at the readable label size: the picture widens and the chart and
// footer move down by what the tree grew; on paper the tree takes a page of its own and the first
// page says so.
TEST(ReportPageTest, ALargeTreeGrowsThePictureOrTakesTheNextPage)
{
    ReportPatient largest;
    largest.record = LargestFamily(1);
    const ReportInputs in = MakeReportInputs(EvaluatedResults(60), largest);

    RecordingSurface picture;
    const ReportPageGeometry clip = ClipboardReportPageGeometry(false);
    const ReportSheet grown = DrawReportPage(picture, clip, in);
    EXPECT_TRUE(grown.treeLayout.grown);
    EXPECT_GT(grown.width, 600);
    EXPECT_EQ(grown.height, 1040 + grown.shift);
    EXPECT_TRUE(picture.HasLine(60, 950 + grown.shift, 420, 950 + grown.shift));
    const auto faults = TreeFaults(TreeFromRecording(picture), {0, 0, grown.width, grown.height});
    // The summary, chart and legend are text too; only the tree's own must be clean, and the
    // whole picture must hold everything.
    for (const std::string& f : faults)
        EXPECT_EQ(f.find("outside"), std::string::npos) << f;

    RecordingSurface paper;
    const ReportPageGeometry page = PrintedReportPageGeometry(4960, 7016, 600, 600);
    const std::vector<ReportSheet> sheets = PlanReportSheets(paper, page, in, TreeOverflow::NextSheet);
    ASSERT_EQ(sheets.size(), 3u);
    EXPECT_TRUE(sheets[2].explained);
    EXPECT_FALSE(sheets[0].tree);
    EXPECT_EQ(sheets[0].width, 4960);
    EXPECT_FALSE(sheets[1].first);
    DrawReportSheet(paper, page, in, sheets[0]);
    EXPECT_TRUE(HasText(paper, kTreeOnNextPage));
    EXPECT_TRUE(paper.HasLine(600, 6000, 3000, 6000)) << "the chart stays where it was";
    RecordingSurface second;
    DrawReportSheet(second, page, in, sheets[1]);
    EXPECT_TRUE(HasText(second, "Breast cancer")) << "the legend goes with the tree";
    EXPECT_TRUE(HasText(second, ReportHeaderLeft(in.header)));
    EXPECT_TRUE(FamilyTreeConflicts(sheets[1].treeLayout).empty());
    EXPECT_LE(sheets[1].treeLayout.area.right, sheets[1].width);
    EXPECT_LE(sheets[1].treeLayout.area.bottom, sheets[1].height);
}

// With the fonts the pages are really drawn in, the trees of the largest families and of the
// example file come out clean on the printed page, its second page, and the picture.
TEST(ReportPageTest, TreesAreCleanWithTheRealFonts)
{
    EnsureApplication();
    std::vector<PatientRecord> records = {LargestFamily(1), LargestFamily(7)};
    for (std::uint32_t seed = 1; seed <= 6; ++seed)
        records.push_back(FamilyGenerator(seed).Family());
    QImage page(1, 1, QImage::Format_RGB32);
    page.setDotsPerMeterX(qRound(600 / 0.0254));
    page.setDotsPerMeterY(qRound(600 / 0.0254));
    QImage screen(1, 1, QImage::Format_RGB32);
    for (const PatientRecord& record : records) {
        ReportPatient patient;
        patient.record = record;
        const ReportInputs in = MakeReportInputs(EvaluatedResults(50), patient);
        const struct {
            const char* name;
            QImage* device;
            ReportPageGeometry g;
            TreeOverflow overflow;
        } rows[] = {
            {"paper", &page, PrintedReportPageGeometry(4960, 7016, 600, 600), TreeOverflow::NextSheet},
            {"picture", &screen, ClipboardReportPageGeometry(false), TreeOverflow::GrowSheet},
        };
        for (const auto& r : rows) {
            SCOPED_TRACE(r.name);
            QPainter painter(r.device);
            QPainterSurface surface(painter);
            for (const ReportSheet& sheet : PlanReportSheets(surface, r.g, in, r.overflow)) {
                if (!sheet.tree)
                    continue;
                const std::vector<std::string> conflicts = FamilyTreeConflicts(sheet.treeLayout);
                EXPECT_TRUE(conflicts.empty()) << FirstFaults(conflicts);
                EXPECT_LE(sheet.treeLayout.area.right, sheet.width);
                EXPECT_LE(sheet.legend.y + TreeLegendHeight(surface, sheet.legend), sheet.height);
            }
        }
    }
}
