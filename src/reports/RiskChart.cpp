// SPDX-License-Identifier: Apache-2.0
#include "reports/RiskChart.h"

#include <algorithm>
#include <cstdio>

namespace {

int Trunc(double v)
{
    return static_cast<int>(v);
}

int ClampedIntervals(int n)
{
    return std::min(n, RiskCurve::kCapacity - 1);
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
    const int n = ClampedIntervals(data.intervals);
    double m = 0.0;
    for (int i = 0; i <= n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        m = std::max({m, data.curve.personal[k], data.curve.population[k]});
    }
    if (m == 0.0)
        m = 1.0;
    const int q = Trunc(1000.0 * m) / 5;
    return 0.005 * (1 + q);
}

std::array<std::string, 6> ChartValueLabels(double axisTop)
{
    std::array<std::string, 6> labels;
    for (int j = 0; j < 6; ++j) {
        char text[64];
        std::snprintf(text, sizeof text, "%4.1lf%%", j * 20 * axisTop);
        labels[static_cast<std::size_t>(j)] = text;
    }
    return labels;
}

void DrawRiskChart(DrawingSurface& s, const RiskChartGeometry& g, const RiskChartData& data)
{
    if (data.intervals < 1)
        return;
    const int n = ClampedIntervals(data.intervals);
    const double t = ChartAxisTop(data);
    const std::array<std::string, 6> valueLabels = ChartValueLabels(t);

    SurfaceStateGuard guard(s);
    s.SelectFont("Arial", g.fontHeight, kFontWeightBold);
    if (g.fillBackground)
        s.FillRect(0, 0, g.frameWidth, g.frameHeight, kWhite);

    for (int i = 0; i <= n; ++i) {
        const int x = g.xL + (i * (g.xR - g.xL)) / n;
        s.Text(x - g.ageLabelShift, g.yB + g.ageLabelGap, std::to_string(data.startAge + i * data.step), g.ageAlign);
    }
    for (int j = 0; j < 6; ++j) {
        const int y = g.yB - (j * (g.yB - g.yT)) / 5;
        s.Text(g.xL - g.valueLabelGap, y - g.valueLabelLift, valueLabels[static_cast<std::size_t>(j)], g.valueAlign);
    }

    Select(s, g.axisPen);
    s.MoveTo(g.xL, g.yT);
    s.LineTo(g.xL, g.yB);
    s.LineTo(g.xR, g.yB);

    Select(s, g.gridPen);
    for (int j = 1; j <= 5; ++j) {
        const int y = g.yB - (j * (g.yB - g.yT)) / 5;
        s.MoveTo(g.xL, y);
        s.LineTo(g.xR, y);
    }

    Select(s, g.populationPen);
    DrawCurve(s, g, data.curve.population, n, t);
    Select(s, g.personalPen);
    DrawCurve(s, g, data.curve.personal, n, t);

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
    g.fontHeight = screenClass.IsFullWidth() ? 16 : (screenClass == ScreenClass::kNarrow ? 14 : 12);
    g.legendLeft = Trunc(0.29 * W);
    g.legendTop = Trunc(0.8 * H);
    g.legendRight = Trunc(0.7 * W);
    g.legendBottom = Trunc(0.99 * H);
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
    g.populationLegendText = {L + s + 5, Trunc(B - 1.5 * d2)};
    return g;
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
    g.legendLeft = Trunc(1.06 * p.xR);
    g.legendTop = Trunc(0.65 * p.yT + 0.35 * p.yB);
    g.legendRight = Trunc(1.4 * p.xR);
    g.legendBottom = Trunc(0.35 * p.yT + 0.65 * p.yB);
    g.legendBorderWidth = p.personalPenWidth;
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
    p.yT = Trunc(6.5 * Y);
    p.yB = 10 * Y;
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
