// SPDX-License-Identifier: Apache-2.0
#include "reports/RiskChart.h"

#include "RecordingSurface.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Kind = RecordingSurface::Kind;

// Every chart built here has a step of 10 and starts at age 40. The given values fill the curves
// from index 0, and later points keep the curve's initial values.
RiskChartData Data(int n, std::vector<double> personal, std::vector<double> population = {})
{
    RiskChartData d;
    d.intervals = n;
    d.step = 10;
    d.startAge = 40;
    for (std::size_t i = 0; i < personal.size(); ++i)
        d.curve.personal[i] = personal[i];
    for (std::size_t i = 0; i < population.size(); ++i)
        d.curve.population[i] = population[i];
    return d;
}

// Points of the polylines drawn in one colour, the legend's sample line excluded.
std::vector<std::pair<int, int>> CurvePoints(const RecordingSurface& s, Rgb colour, int legendTop)
{
    std::vector<std::pair<int, int>> points;
    for (const auto& l : s.Of(Kind::Line)) {
        if (l.state.pen.colour != colour || l.y1 >= legendTop)
            continue;
        if (points.empty())
            points.emplace_back(l.x1, l.y1);
        points.emplace_back(l.x2, l.y2);
    }
    return points;
}

} // namespace

TEST(RiskChart, AxisTopAndValueLabels)
{
    struct Row {
        const char* name;
        double largest;
        double top;
        std::array<std::string, 6> labels;
    };
    // Both curves count toward the axis top: the population curve holds the largest value at index
    // 3, and the personal curve only half of it. 0.0249 rounds up to 0.025, an exact 0.125 gives
    // 0.13, and all zeros give 1.005. The six labels divide 0 to top evenly, with one decimal
    // place and padding to a width of four.
    const Row rows[] = {
        {"all zero", 0.0, 1.005, {" 0.0%", "20.1%", "40.2%", "60.3%", "80.4%", "100.5%"}},
        {"0.0249", 0.0249, 0.025, {" 0.0%", " 0.5%", " 1.0%", " 1.5%", " 2.0%", " 2.5%"}},
        {"12.3 per cent", 0.123, 0.125, {" 0.0%", " 2.5%", " 5.0%", " 7.5%", "10.0%", "12.5%"}},
        {"exactly 12.5 per cent", 0.125, 0.13, {" 0.0%", " 2.6%", " 5.2%", " 7.8%", "10.4%", "13.0%"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const RiskChartData data = Data(3, {0.0, r.largest / 2}, {0.0, 0.0, 0.0, r.largest});
        const double top = ChartAxisTop(data);
        EXPECT_NEAR(top, r.top, 1e-12);
        EXPECT_EQ(ChartValueLabels(top), r.labels);

        RecordingSurface s;
        DrawRiskChart(s, RisksDialogChartGeometry(500, 400), data);
        // Dialog plot: xL 100, yT 40, yB 240; label j top-left at (60, y_j - 8).
        const std::vector<std::string> drawn = s.TextsAt(60);
        ASSERT_EQ(drawn.size(), 6u);
        for (int j = 0; j < 6; ++j)
            EXPECT_EQ(drawn[static_cast<std::size_t>(j)], r.labels[static_cast<std::size_t>(j)]);
    }
}

TEST(RiskChart, NothingForFewerThanOneInterval)
{
    // A zero or negative interval count must draw nothing, select nothing and save nothing.
    for (int n : {0, -1}) {
        SCOPED_TRACE(n);
        RecordingSurface s;
        DrawRiskChart(s, RisksDialogChartGeometry(500, 400), Data(n, {0.0, 0.1}));
        EXPECT_TRUE(s.Items().empty());
        EXPECT_TRUE(s.Selections().empty());
        EXPECT_EQ(s.Saves(), 0);
    }
}

TEST(RiskChart, DialogDrawing)
{
    RecordingSurface s;
    // After drawing, the surface must be balanced and back in this exact state.
    const RecordingSurface::State before = s.Current();
    // m = 0.02 gives t = 0.025; the plot runs from (100, 40) to (420, 240).
    DrawRiskChart(s, RisksDialogChartGeometry(500, 400),
                  Data(4, {0.0, 0.005, 0.01, 0.015, 0.02}, {0.0, 0.0025, 0.005, 0.0075, 0.01}));
    EXPECT_TRUE(s.Balanced());
    EXPECT_EQ(s.Current(), before);

    // The first item is the white background across the full width of 500. Arial 16 bold is
    // already selected by then, so the font is chosen before the background is filled.
    const auto& first = s.Items().front();
    EXPECT_EQ(first.kind, Kind::FillRect);
    EXPECT_EQ(first.x2, 500);
    EXPECT_EQ(first.colour, kWhite);
    EXPECT_EQ(first.state.font, (RecordingSurface::Font{"Arial", 16, kFontWeightBold}));

    // Age labels at (x_i - 5, yB + 5).
    const int ageX[] = {95, 175, 255, 335, 415};
    const char* ages[] = {"40", "50", "60", "70", "80"};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(ages[i]);
        EXPECT_EQ(s.TextsAt(ageX[i]), std::vector<std::string>{ages[i]});
    }

    EXPECT_TRUE(s.HasLine(100, 40, 100, 240));
    EXPECT_TRUE(s.HasLine(100, 240, 420, 240));
    // Gridlines fall at each fifth of the 200-unit height, 40 units apart.
    for (int y : {200, 160, 120, 80, 40}) {
        SCOPED_TRACE(y);
        EXPECT_TRUE(s.HasLine(100, y, 420, y));
    }
    const std::vector<std::pair<int, int>> personal = CurvePoints(s, kRed, 300);
    // Against a top of 0.025 each 0.005 rises 40 units, so point i is at y = 240 - 40i. The
    // personal curve's last point, 0.02, is at y 80; the population curve's last, 0.01, is at 160.
    const std::vector<std::pair<int, int>> expected = {{100, 240}, {180, 200}, {260, 160}, {340, 120}, {420, 80}};
    EXPECT_EQ(personal, expected);
    EXPECT_EQ(CurvePoints(s, kBlue, 300).back(), (std::pair<int, int>{420, 160}));

    // The population curve comes before the personal one; the legend box is white with black
    // border, each sample line in its curve's pen.
    const auto rects = s.Of(Kind::Rectangle);
    // The legend box is the only outlined rectangle. Its two texts share x 185, with the personal
    // risk line drawn first.
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].x1, 145);
    EXPECT_EQ(rects[0].y1, 300);
    EXPECT_EQ(rects[0].state.fill, (RecordingSurface::Fill{FillStyle::Solid, kWhite}));
    EXPECT_EQ(s.TextsAt(185), (std::vector<std::string>{"Personal risk", "Population risk"}));
}

// The page chart draws no background fill. Percentage labels are right-aligned at x 50, and age
// labels are centred at y 960.
TEST(RiskChart, PageGeometry)
{
    RecordingSurface s;
    const RiskChartGeometry g = PageChartGeometry(ClipboardPageChartPlacement());
    DrawRiskChart(s, g, Data(2, {0.0, 0.1, 0.2}));
    EXPECT_TRUE(s.Of(Kind::FillRect).empty());
    for (const auto& t : s.Of(Kind::Text)) {
        if (t.text.find('%') != std::string::npos) {
            EXPECT_EQ(t.align, TextAlign::Right);
            EXPECT_EQ(t.x1, 50);
        } else if (t.text == "40" || t.text == "50" || t.text == "60") {
            EXPECT_EQ(t.align, TextAlign::Centre);
            EXPECT_EQ(t.y1, 960);
        }
    }
    bool dashedBlue = false;
    // Only the last blue line's pen decides the result, and it must be dashed with width 0.
    for (const auto& l : s.Of(Kind::Line))
        if (l.state.pen.colour == kBlue)
            dashedBlue = l.state.pen == RecordingSurface::Pen{PenStyle::Dash, 0, kBlue};
    EXPECT_TRUE(dashedBlue);
    // Legend at 1.06 to 1.4 xR; texts half a font height above their sample lines.
    const auto rects = s.Of(Kind::Rectangle);
    ASSERT_EQ(rects.size(), 1u);
    // 1.06 x 420 = 445.2 truncates to 445, and 1.4 x 420 gives 588.
    EXPECT_EQ(rects[0].x1, 445);
    EXPECT_EQ(rects[0].x2, 588);
    // 1.15 x 420 is just below 483 in binary floating point and truncates to 482.
    EXPECT_EQ(s.TextsAt(482), (std::vector<std::string>{"Personal risk", "Population risk"}));

    // At 600 dots per inch the printed chart's axis lies 6000 dots from the top.
    const PageChartPlacement printed = PrintedPageChartPlacement(600, 600);
    EXPECT_EQ(printed.yB, 6000);
    EXPECT_EQ(printed.yT, 3900);
    EXPECT_EQ(printed.personalPenWidth, 5);
    EXPECT_EQ(printed.fontHeight, 100);
}

TEST(RiskChart, MoreThanNineIntervalsReadOnlyTheTenPoints)
{
    RecordingSurface s;
    // The curve holds ten values. With 40 intervals the red polyline still has ten points, and its
    // last point lands on the right edge at 420.
    RiskChartData d = Data(40, {0.0, 0.01, 0.02, 0.03, 0.04, 0.05, 0.06, 0.07, 0.08, 0.09});
    DrawRiskChart(s, RisksDialogChartGeometry(500, 400), d);
    EXPECT_EQ(CurvePoints(s, kRed, 300).size(), 10u);
    EXPECT_EQ(CurvePoints(s, kRed, 300).back().first, 420);
}

TEST(RiskChart, PreviewGeometryFollowsTheScreenClass)
{
    struct Row {
        int screenClass, font, d1, s, d2;
    };
    // At 400 x 200, yT and yB are the same for every class. d1 is the personal sample line's drop
    // below the legend top, s is the sample line's end measured from the legend's left, and d2 is
    // the population line's height above the legend bottom.
    const Row rows[] = {
        {0, 16, 10, 35, 15}, {1, 14, 8, 30, 12}, {2, 16, 8, 30, 12}, {3, 12, 6, 20, 10}, {4, 12, 8, 30, 12}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.screenClass);
        const RiskChartGeometry g = PreviewChartGeometry(400, 200, *ScreenClass::FromNumber(r.screenClass));
        EXPECT_EQ(g.yT, 10);
        EXPECT_EQ(g.yB, 130);
        EXPECT_EQ(g.fontHeight, r.font);
        EXPECT_EQ(g.personalLegendLine.y - g.legendTop, r.d1);
        EXPECT_EQ(g.personalLegendLine.x2 - g.legendLeft, r.s);
        EXPECT_EQ(g.legendBottom - g.populationLegendLine.y, r.d2);
    }
}

// A preview chart frame too short for its legend (the 640 x 480 screen's) draws the chart at the
// least size that keeps its labels and legend apart and inside the frame, and scrolls; the
// frames of the preview's own layouts keep their geometry.
TEST(RiskChart, PreviewChartGrowsToTheLeastCleanSize)
{
    const RiskChartData data = Data(4, {0.0, 0.05, 0.1, 0.15, 0.2}, {0.0, 0.01, 0.02, 0.03, 0.04});
    RecordingSurface s;
    // Conflicts are strings that begin with the quoted text involved. In the short 600 x 100
    // small-screen frame, the legend's two texts overlap.
    const std::vector<std::string> short640 =
        RiskChartConflicts(s, PreviewChartGeometry(600, 100, ScreenClass::kSmall), data);
    EXPECT_TRUE(std::any_of(short640.begin(), short640.end(), [](const std::string& c) {
        return c.find("'Population risk'") == 0 && c.find("overlaps 'Personal risk'") != std::string::npos;
    })) << "the legend's texts on each other";

    struct Row {
        int screenClass, W, H;
        bool kept;
    };
    // Kept rows are already clean and must come back unchanged. For the other rows the width may
    // not shrink, and width plus height must grow.
    const Row rows[] = {
        {0, 760, 240, true},  {1, 600, 180, true}, {3, 600, 180, true},  {3, 600, 100, false},
        {0, 760, 100, false}, {4, 300, 60, false}, {2, 120, 300, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << "class " << r.screenClass << ", " << r.W << " x " << r.H);
        const ScreenClass screenClass = *ScreenClass::FromNumber(r.screenClass);
        const ChartSize size = CleanPreviewChartSize(s, r.W, r.H, screenClass, data);
        if (r.kept) {
            EXPECT_EQ(size, (ChartSize{r.W, r.H}));
        } else {
            EXPECT_GE(size.width, r.W);
            EXPECT_GT(size.width + size.height, r.W + r.H);
        }
        // What is left at that size is what no size removes: none of it the legend's or the frame's.
        const std::vector<std::string> left =
            RiskChartConflicts(s, PreviewChartGeometry(size.width, size.height, screenClass), data);
        // The conflicts left at the chosen size must equal those that remain even at 4000 x 4000,
        // so only conflicts that no size removes are allowed to stay.
        EXPECT_EQ(left.size(), RiskChartConflicts(s, PreviewChartGeometry(4000, 4000, screenClass), data).size());
        for (const std::string& c : left)
            EXPECT_TRUE(c.find("risk'") == std::string::npos && c.find("legend") == std::string::npos
                        && c.find("frame") == std::string::npos)
                << c;
        // One unit less in height brings a conflict back.
        if (!r.kept && size.height > r.H) {
            EXPECT_GT(
                RiskChartConflicts(s, PreviewChartGeometry(size.width, size.height - 1, screenClass), data).size(),
                left.size());
        }
        EXPECT_TRUE(s.Balanced());
    }
    // With zero intervals there is nothing to lay out, so the requested size is returned
    // unchanged.
    EXPECT_EQ(CleanPreviewChartSize(s, 300, 40, ScreenClass::kSmall, Data(0, {})), (ChartSize{300, 40})) << "no chart";
}
