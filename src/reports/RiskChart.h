// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "evaluation/RiskResults.h"
#include "reports/DrawingSurface.h"
#include "reports/ScreenClass.h"

#include <array>
#include <string>
#include <vector>

// The chart's data: n intervals of step years from startAge; the series hold cumulative risks as
// fractions for indices 0 to n. n below 1 means no chart; n above 9 is taken as 9 (the series
// hold ten values).
struct RiskChartData {
    int intervals = 0;
    int step = 0;
    int startAge = 0;
    RiskCurve curve;
};

RiskChartData ChartDataFrom(const RiskResults& results);

struct ChartPen {
    PenStyle style = PenStyle::Solid;
    int width = 1; // 0 is the thinnest
    Rgb colour = kBlack;
};

struct HorizontalLine {
    int x1 = 0, x2 = 0, y = 0;
};

struct TextPoint {
    int x = 0, y = 0;
};

// Everything that differs between the dialog, the preview and the page, in surface units.
struct RiskChartGeometry {
    int xL = 0, xR = 0, yT = 0, yB = 0;  // plot rectangle
    bool fillBackground = false;         // on-screen geometries fill the whole frame white
    int frameWidth = 0, frameHeight = 0; // the frame, from (0, 0)
    int fontHeight = 16;                 // "Arial" bold, cell height
    ChartPen axisPen{PenStyle::Solid, 3, kBlack};
    ChartPen gridPen{PenStyle::Dot, 1, kBlack};
    ChartPen populationPen{PenStyle::Solid, 1, kBlue};
    ChartPen personalPen{PenStyle::Solid, 1, kRed};
    // Value label j is placed at (xL - valueLabelGap, y_j - valueLabelLift) with valueAlign;
    // age label i at (x_i - ageLabelShift, yB + ageLabelGap) with ageAlign.
    int valueLabelGap = 40, valueLabelLift = 8;
    TextAlign valueAlign = TextAlign::Left;
    int ageLabelShift = 5, ageLabelGap = 5;
    TextAlign ageAlign = TextAlign::Left;
    int legendLeft = 0, legendTop = 0, legendRight = 0, legendBottom = 0;
    int legendBorderWidth = 1;
    HorizontalLine personalLegendLine, populationLegendLine;
    TextPoint personalLegendText, populationLegendText;
};

// The axis top t: the next multiple of 0.005 strictly above the largest value m of both series
// (m = 1 when every value is 0): t = 0.005 (1 + floor(floor(1000 m) / 5)).
double ChartAxisTop(const RiskChartData& data);
// The six value labels, j 20 t per cent for j = 0 to 5, each "%4.1lf%%".
std::array<std::string, 6> ChartValueLabels(double axisTop);

// Draws the axes, the dotted grid, the value and age labels, the population and then the
// personal curve and the legend. Draws nothing at all when intervals < 1. Selects "Arial" bold
// and its pens and fills and restores the surface's previous selection.
void DrawRiskChart(DrawingSurface& surface, const RiskChartGeometry& g, const RiskChartData& data);

// What DrawRiskChart would draw badly with g, one sentence each ("'Population risk' overlaps
// 'Personal risk'"): two labels overlapping (the age and value labels, the legend's texts), an
// age or value label over the legend box, a legend text outside its box, and on the screen's
// geometries (frameWidth above 0) any label or the legend box outside the frame. A text's box is
// its advance width by the cell height of the chart's font, placed by its alignment; boxes that
// only touch do not overlap. Empty when the chart is clean, and when there is no chart
// (intervals < 1). Selects nothing it does not restore.
std::vector<std::string> RiskChartConflicts(DrawingSurface& surface, const RiskChartGeometry& g,
                                            const RiskChartData& data);

// The "Risks" dialog's chart frame of W by H pixels.
RiskChartGeometry RisksDialogChartGeometry(int W, int H);
// The preview dialog's chart frame; the font height and legend sizes follow the screen class.
RiskChartGeometry PreviewChartGeometry(int W, int H, ScreenClass screenClass);
// The size the preview's chart is drawn at in a frame of W by H: W by H itself where the preview
// geometry draws data without a conflict (RiskChartConflicts) that a larger frame would remove,
// otherwise the smallest width and then height above them without one, searched up to four
// times the frame's size plus 400 units. A frame smaller than its chart scrolls over it. W by H
// when there is no chart.
struct ChartSize {
    int width = 0, height = 0;
    bool operator==(const ChartSize&) const = default;
};
ChartSize CleanPreviewChartSize(DrawingSurface& surface, int W, int H, ScreenClass screenClass,
                                const RiskChartData& data);
// The printed or copied page: plot rectangle, personal-curve and axis pen widths, value-label
// gap and lift, age-label gap and font height given. The grid and the dashed population curve
// use the thinnest pen.
struct PageChartPlacement {
    int xL = 0, xR = 0, yT = 0, yB = 0;
    int personalPenWidth = 1, axisPenWidth = 1;
    int valueLabelGap = 0, ageLabelGap = 0, valueLabelLift = 0;
    int fontHeight = 16;
};
RiskChartGeometry PageChartGeometry(const PageChartPlacement& p);
// The printed report page at X by Y printer dots per inch, and the clipboard picture.
PageChartPlacement PrintedPageChartPlacement(int X, int Y);
PageChartPlacement ClipboardPageChartPlacement();
