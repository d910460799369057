// SPDX-License-Identifier: Apache-2.0
#include "reports/RiskChart.h"

#include <algorithm>
#include <cstdio>

namespace {

// Truncates toward zero, which for the non-negative values used here is the floor: 0.2 * 333 =
// 66.6 gives 66.
int Trunc(double v)
{
    return static_cast<int>(v);
}

// Caps n at kCapacity - 1 so indices 0..n stay inside the series arrays. It does not raise n below
// 1; the callers check for that.
int ClampedIntervals(int n)
{
    return std::min(n, RiskCurve::kCapacity - 1);
}

// x of age i and y of value label j (whole-number divisions).
int AgeX(const RiskChartGeometry& g, int i, int n)
{
    // Multiplies before dividing so the integer division rounds once. With xL 100, xR 420, n 9 and
    // i 1 this gives 100 + 320 / 9 = 135.
    return g.xL + (i * (g.xR - g.xL)) / n;
}

int ValueY(const RiskChartGeometry& g, int j)
{
    // j 0 gives yB, the 0% line, and j 5 gives yT. With yB 180 and yT 30, j 1 gives 150.
    return g.yB - (j * (g.yB - g.yT)) / 5;
}

void Select(DrawingSurface& s, const ChartPen& pen)
{
    s.SelectPen(pen.style, pen.width, pen.colour);
}

void DrawLine(DrawingSurface& s, const HorizontalLine& line)
{
    s.MoveTo(line.x1, line.y);
    s.LineTo(line.x2, line.y);
}

void DrawCurve(DrawingSurface& s, const RiskChartGeometry& g, const std::array<double, RiskCurve::kCapacity>& values,
               int n, double axisTop)
{
    // Needs n of at least 1 as a divisor. x matches AgeX so each point sits above its age label,
    // and a value equal to axisTop would reach yT.
    for (int i = 0; i <= n; ++i) {
        const int x = g.xL + (i * (g.xR - g.xL)) / n;
        const int y = Trunc(g.yB - (g.yB - g.yT) * values[static_cast<std::size_t>(i)] / axisTop);
        if (i == 0)
            s.MoveTo(x, y);
        else
            s.LineTo(x, y);
    }
}

} // namespace

RiskChartData ChartDataFrom(const RiskResults& results)
{
    return RiskChartData{results.intervals, results.step, results.startAge, results.curve};
}

double ChartAxisTop(const RiskChartData& data)
{
    // Only the n + 1 points the chart draws count toward the maximum.
    const int n = ClampedIntervals(data.intervals);
    double m = 0.0;
    for (int i = 0; i <= n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        m = std::max({m, data.curve.personal[k], data.curve.population[k]});
    }
    if (m == 0.0)
        m = 1.0;
    // Worked through: m 0.123 gives 123, then 24, then t 0.125. m 0.125 gives 0.13, strictly above
    // it. All-zero series give 1000 / 5 = 200 and t 1.005.
    const int q = Trunc(1000.0 * m) / 5;
    return 0.005 * (1 + q);
}

std::array<std::string, 6> ChartValueLabels(double axisTop)
{
    std::array<std::string, 6> labels;
    for (int j = 0; j < 6; ++j) {
        char text[64];
        // 20 j t is j fifths of t in per cent. With t 0.125, j 5 gives "12.5%" and j 0 gives "
        // 0.0%", padded to four characters.
        std::snprintf(text, sizeof text, "%4.1lf%%", j * 20 * axisTop);
        labels[static_cast<std::size_t>(j)] = text;
    }
    return labels;
}

void DrawRiskChart(DrawingSurface& s, const RiskChartGeometry& g, const RiskChartData& data)
{
    // Returns before n is used as a divisor, and before the guard, so an empty chart touches
    // nothing.
    if (data.intervals < 1)
        return;
    const int n = ClampedIntervals(data.intervals);
    const double t = ChartAxisTop(data);
    const std::array<std::string, 6> valueLabels = ChartValueLabels(t);

    SurfaceStateGuard guard(s);
    s.SelectFont("Arial", g.fontHeight, kFontWeightBold);
    if (g.fillBackground)
        s.FillRect(0, 0, g.frameWidth, g.frameHeight, kWhite);

    // Age label i reads startAge + i * step; for example, 30 with step 5 gives 30, 35 and so on.
    for (int i = 0; i <= n; ++i)
        s.Text(AgeX(g, i, n) - g.ageLabelShift, g.yB + g.ageLabelGap, std::to_string(data.startAge + i * data.step),
               g.ageAlign);
    for (int j = 0; j < 6; ++j)
        s.Text(g.xL - g.valueLabelGap, ValueY(g, j) - g.valueLabelLift, valueLabels[static_cast<std::size_t>(j)],
               g.valueAlign);

    Select(s, g.axisPen);
    s.MoveTo(g.xL, g.yT);
    s.LineTo(g.xL, g.yB);
    s.LineTo(g.xR, g.yB);

    Select(s, g.gridPen);
    // Starts at j 1 because the 0% line is the x axis, already drawn with the axis pen.
    for (int j = 1; j <= 5; ++j) {
        s.MoveTo(g.xL, ValueY(g, j));
        s.LineTo(g.xR, ValueY(g, j));
    }

    // The population curve goes first, so the personal curve lies on top where they cross.
    Select(s, g.populationPen);
    DrawCurve(s, g, data.curve.population, n, t);
    Select(s, g.personalPen);
    DrawCurve(s, g, data.curve.personal, n, t);

    // The white-filled box is drawn after the curves, so it covers any part of a curve running
    // beneath it.
    s.SelectPen(PenStyle::Solid, g.legendBorderWidth, kBlack);
    s.SelectFill(FillStyle::Solid, kWhite);
    s.Rectangle(g.legendLeft, g.legendTop, g.legendRight, g.legendBottom);
    Select(s, g.personalPen);
    DrawLine(s, g.personalLegendLine);
    s.Text(g.personalLegendText.x, g.personalLegendText.y, "Personal risk", TextAlign::Left);
    Select(s, g.populationPen);
    DrawLine(s, g.populationLegendLine);
    s.Text(g.populationLegendText.x, g.populationLegendText.y, "Population risk", TextAlign::Left);
}

namespace {

struct ChartBox {
    int left = 0, top = 0, right = 0, bottom = 0;
    std::string what;
};

bool Overlap(const ChartBox& a, const ChartBox& b)
{
    // Strict comparisons make boxes that only share an edge, such as a right of 50 and a left of
    // 50, not overlap; Inside below accepts shared edges.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool Inside(const ChartBox& inner, const ChartBox& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right
           && inner.bottom <= outer.bottom;
}

// The box of a text of the selected font as DrawingSurface::Text places it.
ChartBox TextBox(DrawingSurface& s, int x, int y, const std::string& text, TextAlign align)
{
    // Measures with whatever font is selected, so callers select the chart font first. Any
    // alignment other than Left or Right is taken as centred.
    const int width = s.TextWidth(text);
    const int left = align == TextAlign::Left ? x : align == TextAlign::Right ? x - width : x - width / 2;
    return {left, y, left + width, y + s.FontHeight(),
            "'" + text + "' at (" + std::to_string(x) + ", " + std::to_string(y) + ")"};
}

} // namespace

// Repeats DrawRiskChart's placements box by box, so a change to where DrawRiskChart puts a label
// needs the same change here to stay accurate.
std::vector<std::string> RiskChartConflicts(DrawingSurface& s, const RiskChartGeometry& g, const RiskChartData& data)
{
    std::vector<std::string> conflicts;
    if (data.intervals < 1)
        return conflicts;
    const int n = ClampedIntervals(data.intervals);
    const std::array<std::string, 6> valueLabels = ChartValueLabels(ChartAxisTop(data));

    SurfaceStateGuard guard(s);
    s.SelectFont("Arial", g.fontHeight, kFontWeightBold);
    std::vector<ChartBox> labels;
    for (int i = 0; i <= n; ++i)
        labels.push_back(TextBox(s, AgeX(g, i, n) - g.ageLabelShift, g.yB + g.ageLabelGap,
                                 std::to_string(data.startAge + i * data.step), g.ageAlign));
    for (int j = 0; j < 6; ++j)
        labels.push_back(TextBox(s, g.xL - g.valueLabelGap, ValueY(g, j) - g.valueLabelLift,
                                 valueLabels[static_cast<std::size_t>(j)], g.valueAlign));
    const ChartBox legend{g.legendLeft, g.legendTop, g.legendRight, g.legendBottom, "the legend"};
    const ChartBox legendTexts[] = {
        TextBox(s, g.personalLegendText.x, g.personalLegendText.y, "Personal risk", TextAlign::Left),
        TextBox(s, g.populationLegendText.x, g.populationLegendText.y, "Population risk", TextAlign::Left),
    };

    // Each pair of labels is tested once, with a before b.
    for (std::size_t a = 0; a < labels.size(); ++a) {
        for (std::size_t b = a + 1; b < labels.size(); ++b)
            if (Overlap(labels[a], labels[b]))
                conflicts.push_back(labels[a].what + " overlaps " + labels[b].what);
        if (Overlap(labels[a], legend))
            conflicts.push_back(labels[a].what + " overlaps the legend");
    }
    if (Overlap(legendTexts[0], legendTexts[1]))
        conflicts.push_back(legendTexts[1].what + " overlaps " + legendTexts[0].what);
    // The legend texts are checked against their box only; the frame test covers the labels and
    // the box.
    for (const ChartBox& text : legendTexts)
        if (!Inside(text, legend))
            conflicts.push_back(text.what + " sticks out of the legend");
    // Page geometries leave frameWidth at 0, so only the on-screen ones get the frame test.
    if (g.frameWidth > 0) {
        const ChartBox frame{0, 0, g.frameWidth, g.frameHeight, "the frame"};
        // The pointers into labels stay valid because labels no longer grows.
        std::vector<const ChartBox*> all;
        for (const ChartBox& b : labels)
            all.push_back(&b);
        all.push_back(&legend);
        for (const ChartBox* b : all)
            if (!Inside(*b, frame))
                conflicts.push_back(b->what + " lies outside the frame");
    }
    return conflicts;
}

// With W 400 and H 300 the plot spans 80..336 by 30..180 and the legend 116..280 by 225..270.
RiskChartGeometry RisksDialogChartGeometry(int W, int H)
{
    RiskChartGeometry g;
    g.xL = Trunc(0.2 * W);
    g.xR = Trunc(0.84 * W);
    g.yT = Trunc(0.1 * H);
    g.yB = Trunc(0.6 * H);
    g.fillBackground = true;
    g.frameWidth = W;
    g.frameHeight = H;
    g.legendLeft = Trunc(0.29 * W);
    g.legendTop = Trunc(0.75 * H);
    g.legendRight = Trunc(0.7 * W);
    g.legendBottom = Trunc(0.9 * H);
    const int L = g.legendLeft, T = g.legendTop, B = g.legendBottom;
    // The legend's lines and texts sit at fixed offsets from its corners and don't scale with W or
    // H.
    g.personalLegendLine = {L + 5, L + 35, T + 10};
    g.personalLegendText = {L + 40, T + 2};
    g.populationLegendLine = {L + 5, L + 35, B - 15};
    g.populationLegendText = {L + 40, B - 23};
    return g;
}

RiskChartGeometry PreviewChartGeometry(int W, int H, ScreenClass screenClass)
{
    RiskChartGeometry g;
    g.xL = Trunc(0.2 * W);
    g.xR = Trunc(0.84 * W);
    g.yT = Trunc(0.05 * H);
    g.yB = Trunc(0.65 * H);
    g.fillBackground = true;
    g.frameWidth = W;
    g.frameHeight = H;
    // The font is 16 for classes 0 and 2, 14 for class 1, and 12 for classes 3 and 4.
    g.fontHeight = screenClass.IsFullWidth() ? 16 : (screenClass == ScreenClass::kNarrow ? 14 : 12);
    g.legendLeft = Trunc(0.29 * W);
    g.legendTop = Trunc(0.8 * H);
    g.legendRight = Trunc(0.7 * W);
    g.legendBottom = Trunc(0.99 * H);
    // These defaults serve classes 1, 2 and 4; class 0 widens them and class 3 narrows them.
    int d1 = 8, s = 30, d2 = 12;
    if (screenClass.IsStandard()) {
        d1 = 10;
        s = 35;
        d2 = 15;
    } else if (screenClass == ScreenClass::kSmall) {
        d1 = 6;
        s = 20;
        d2 = 10;
    }
    const int L = g.legendLeft, T = g.legendTop, B = g.legendBottom;
    g.personalLegendLine = {L + 5, L + s, T + d1};
    g.personalLegendText = {L + s + 5, T + 2};
    g.populationLegendLine = {L + 5, L + s, B - d2};
    // With d2 12 the population text sits at B - 18, its line at B - 12.
    g.populationLegendText = {L + s + 5, Trunc(B - 1.5 * d2)};
    return g;
}

ChartSize CleanPreviewChartSize(DrawingSurface& surface, int W, int H, ScreenClass screenClass,
                                const RiskChartData& data)
{
    const auto conflicts = [&](int w, int h) {
        return RiskChartConflicts(surface, PreviewChartGeometry(w, h, screenClass), data).size();
    };
    // The search bounds: W 300 gives a widest width of 1600.
    const int widest = 4 * std::max(W, 0) + 400, tallest = 4 * std::max(H, 0) + 400;
    // What no size removes (two labels placed by fixed offsets from the axis' corner may touch
    // with a wide font) does not count.
    const std::size_t fixed = conflicts(widest, tallest);
    const auto clean = [&](int w, int h) { return conflicts(w, h) <= fixed; };
    // With no chart both sizes give no conflicts, but the test also avoids the search.
    if (data.intervals < 1 || clean(W, H))
        return {W, H};
    // The width first, at the tallest height tried, so that the height found then is the least
    // the width allows.
    int w = std::max(W, 1);
    // A linear search with one RiskChartConflicts call per step. If no width is clean, it stops at
    // widest.
    while (w < widest && !clean(w, tallest))
        ++w;
    int h = std::max(H, 1);
    while (h < tallest && !clean(w, h))
        ++h;
    return {w, h};
}

RiskChartGeometry PageChartGeometry(const PageChartPlacement& p)
{
    RiskChartGeometry g;
    g.xL = p.xL;
    g.xR = p.xR;
    g.yT = p.yT;
    g.yB = p.yB;
    g.fontHeight = p.fontHeight;
    g.axisPen = {PenStyle::Solid, p.axisPenWidth, kBlack};
    g.gridPen = {PenStyle::Dot, 0, kBlack};
    g.populationPen = {PenStyle::Dash, 0, kBlue};
    g.personalPen = {PenStyle::Solid, p.personalPenWidth, kRed};
    g.valueLabelGap = p.valueLabelGap;
    g.valueLabelLift = p.valueLabelLift;
    g.valueAlign = TextAlign::Right;
    g.ageLabelShift = 0;
    g.ageLabelGap = p.ageLabelGap;
    g.ageAlign = TextAlign::Centre;
    // The legend sits right of the plot, over its middle 30% in height. With the clipboard numbers
    // it spans 445..588 by 765..850.
    g.legendLeft = Trunc(1.06 * p.xR);
    g.legendTop = Trunc(0.65 * p.yT + 0.35 * p.yB);
    g.legendRight = Trunc(1.4 * p.xR);
    g.legendBottom = Trunc(0.35 * p.yT + 0.65 * p.yB);
    g.legendBorderWidth = p.personalPenWidth;
    // yP and yQ lie just above and below the plot's middle (793 and 822 for the clipboard). Each
    // text is raised by half the font height so its cell centres on its line.
    const int yP = Trunc(0.55 * p.yT + 0.45 * p.yB);
    const int yQ = Trunc(0.45 * p.yT + 0.55 * p.yB);
    const int x1 = Trunc(1.09 * p.xR), x2 = Trunc(1.14 * p.xR), xText = Trunc(1.15 * p.xR);
    g.personalLegendLine = {x1, x2, yP};
    g.personalLegendText = {xText, yP - p.fontHeight / 2};
    g.populationLegendLine = {x1, x2, yQ};
    g.populationLegendText = {xText, yQ - p.fontHeight / 2};
    return g;
}

PageChartPlacement PrintedPageChartPlacement(int X, int Y)
{
    PageChartPlacement p;
    p.xL = X;
    p.xR = 5 * X;
    // The plot spans 1 to 5 inches across and 6.5 to 10 inches down. At 600 dpi the personal pen
    // is 5, the axis pen 15 and the font 100.
    p.yT = Trunc(6.5 * Y);
    p.yB = 10 * Y;
    // Below 120 dpi this is 0, which draws the thinnest pen.
    p.personalPenWidth = X / 120;
    p.axisPenWidth = X / 40;
    p.valueLabelGap = X / 10;
    p.ageLabelGap = Y / 10;
    p.valueLabelLift = Y / 12;
    p.fontHeight = Y / 6;
    return p;
}

PageChartPlacement ClipboardPageChartPlacement()
{
    PageChartPlacement p;
    // Fixed units, independent of any device resolution.
    p.xL = 60;
    p.xR = 420;
    p.yT = 666;
    p.yB = 950;
    p.personalPenWidth = 1;
    p.axisPenWidth = 4;
    p.valueLabelGap = 10;
    p.ageLabelGap = 10;
    p.valueLabelLift = 10;
    p.fontHeight = 16;
    return p;
}
