#include "reports/ui/ReportPage.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "RecordingSurface.h"
#include "ReportTestSupport.h"

namespace {

using Kind = RecordingSurface::Kind;

bool HasText(const RecordingSurface& s, const std::string& text)
{
    for (const auto& item : s.Of(Kind::Text))
        if (item.text == text)
            return true;
    return false;
}

} // namespace

// The page is laid out in inches: the parents' line 4 inches down, the chart's axis 10 inches
// down, the summary a quarter inch down and half an inch in, whatever the printer's resolution.
TEST(ReportPageTest, PrintedPageKeepsItsProportionsAtAnyResolution)
{
    struct Row {
        int X, Y, pageWidth;
        int treeMiddleY, axisY, summaryX, summaryY, rightColumnX;
    };
    const Row rows[] = {
        {300, 300, 2480, 1200, 3000, 150, 75, 1240},
        {600, 600, 4960, 2400, 6000, 300, 150, 2480},
        {600, 300, 4960, 1200, 3000, 300, 75, 2480},
    };
    const ReportInputs in = MakeReportInputs(EvaluatedResults(40), SamplePatient("P1"));
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << r.X << " x " << r.Y << " dpi");
        RecordingSurface s;
        DrawReportPage(s, PrintedReportPageGeometry(r.pageWidth, r.X, r.Y), in);

        const int cx = r.pageWidth / 2;
        EXPECT_TRUE(s.HasLine(cx, r.treeMiddleY, cx - r.X, r.treeMiddleY)) << "line from the parents' middle to the father";
        EXPECT_TRUE(s.HasLine(r.X, r.axisY, 5 * r.X, r.axisY)) << "the chart's horizontal axis";
        EXPECT_EQ(s.TextsAt(r.summaryX).front(), "Woman's age is 40 years.");
        EXPECT_EQ(s.TextsAt(r.rightColumnX).front(), "Risk after 10 years is 12.35%.");
        const auto texts = s.Of(Kind::Text);
        const auto first = std::find_if(texts.begin(), texts.end(), [](const auto& t) { return t.text == "Woman's age is 40 years."; });
        ASSERT_NE(first, texts.end());
        EXPECT_EQ(first->y1, r.summaryY);
        EXPECT_EQ(first->state.font.height, -(11 * r.Y / 72)) << "an 11 point em";
        EXPECT_TRUE(s.Balanced());
    }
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
        {"printed", PrintedReportPageGeometry(4960, 600, 600)},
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

TEST(ReportPageTest, PictureIsOnAWhiteGroundOfSixHundredByThousand)
{
    RecordingSurface s;
    DrawReportPage(s, ClipboardReportPageGeometry(false), MakeReportInputs(EvaluatedResults(40), SamplePatient("P1")));
    ASSERT_FALSE(s.Items().empty());
    const auto& ground = s.Items().front();
    EXPECT_EQ(ground.kind, Kind::FillRect);
    EXPECT_EQ(ground.x2, 600);
    EXPECT_EQ(ground.y2, 1000);
    EXPECT_EQ(ground.colour, kWhite);
    EXPECT_EQ(s.TextsAt(30).front(), "Woman's age is 40 years.");
    EXPECT_TRUE(s.HasLine(60, 950, 420, 950)) << "the chart's horizontal axis";
}

// The preview reports what the "Risks" dialog showed, with its rounding, and the patient it was
// given.
TEST(ReportPageTest, InputsCarryTheShownFiguresAndThePatient)
{
    const ReportInputs in = MakeReportInputs(EvaluatedResults(40), SamplePatient("P1"));
    EXPECT_DOUBLE_EQ(in.summary.results.risk10, 12.346);
    EXPECT_DOUBLE_EQ(in.summary.results.brca2, 1.77);
    EXPECT_EQ(in.summary.results.age, 40);
    EXPECT_EQ(in.chart.intervals, 4);
    EXPECT_EQ(in.record.id, "P1");
    EXPECT_DOUBLE_EQ(in.summary.record.heightM, 1.62);
    EXPECT_EQ(in.summary.form.ageAtMenarche, 13);
}
