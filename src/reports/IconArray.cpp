// SPDX-License-Identifier: Apache-2.0
#include "reports/IconArray.h"

#include <algorithm>
#include <string>

namespace {

struct GridShape {
    int columns, rows;
};

GridShape ShapeOf(int outOf)
{
    return outOf > 100 ? GridShape{40, 25} : GridShape{10, 10};
}

int GridWidth(const IconArrayGeometry& g)
{
    return std::max(g.width * 9 / 20, 1);
}

int Cell(const IconArrayGeometry& g, int outOf)
{
    return std::max(GridWidth(g) / ShapeOf(outOf).columns, 1);
}

int CaptionHeight(const IconArrayGeometry& g)
{
    return 2 * g.fontHeight + g.fontHeight / 2;
}

enum class Mark { Hers, Population, Other };

void SelectMark(DrawingSurface& s, Mark mark, int cell)
{
    switch (mark) {
    case Mark::Hers:
        s.SelectPen(PenStyle::Solid, 0, kIconHers);
        s.SelectFill(FillStyle::Solid, kIconHers);
        break;
    case Mark::Population:
        s.SelectPen(PenStyle::Solid, std::max(cell / 10, 1), kIconPopulation);
        s.SelectFill(FillStyle::Solid, kWhite);
        break;
    case Mark::Other:
        s.SelectPen(PenStyle::Solid, 0, kIconOther);
        s.SelectFill(FillStyle::Solid, kIconOther);
        break;
    }
}

// One woman in the cell at (x, y): a head and a body for 100, a square for 1,000.
void DrawWoman(DrawingSurface& s, int x, int y, int cell, bool figure)
{
    if (!figure) {
        const int gap = cell >= 4 ? 1 : 0;
        s.Rectangle(x + gap, y + gap, x + cell - gap, y + cell - gap);
        return;
    }
    s.Ellipse(x + cell * 3 / 10, y + cell / 20, x + cell * 7 / 10, y + cell * 9 / 20);
    s.Rectangle(x + cell / 6, y + cell / 2, x + cell * 5 / 6, y + cell * 19 / 20);
}

void DrawGrid(DrawingSurface& s, int left, int top, int outOf, int marked, Mark mark, int cell)
{
    const GridShape shape = ShapeOf(outOf);
    for (int i = 0; i < shape.columns * shape.rows; ++i) {
        // Filled from the bottom left, row by row, as the eye counts up.
        const int row = shape.rows - 1 - i / shape.columns;
        const int column = i % shape.columns;
        SelectMark(s, i < marked ? mark : Mark::Other, cell);
        DrawWoman(s, left + column * cell, top + row * cell, cell, outOf <= 100);
    }
}

} // namespace

int IconArrayHeight(const IconArrayGeometry& g, int outOf)
{
    return CaptionHeight(g) + Cell(g, outOf) * ShapeOf(outOf).rows;
}

void DrawIconArray(DrawingSurface& s, const IconArrayGeometry& g, const ExplainedFigure& figure)
{
    SurfaceStateGuard guard(s);
    const int cell = Cell(g, figure.outOf);
    const int gridTop = g.top + CaptionHeight(g);
    const int rightLeft = g.left + g.width - cell * ShapeOf(figure.outOf).columns;
    const bool woman = g.voice == Voice::Woman;
    const std::string out = GroupedNumber(figure.outOf);
    const auto count = [&](int n) {
        std::string words(PlainWords(PlainText::ArrayCount));
        words.replace(words.find("{n}"), 3, GroupedNumber(n));
        words.replace(words.find("{out}"), 5, out);
        return words;
    };

    // The captions keep within their grid: the font is made smaller until the longer one fits.
    const std::string hers(PlainWords(woman ? PlainText::ArrayWithYourHistory : PlainText::ArrayWithHistory));
    const std::string theirs(PlainWords(woman ? PlainText::ArrayPopulationYour : PlainText::ArrayPopulation));
    const int room = std::min(rightLeft - g.left - cell, cell * ShapeOf(figure.outOf).columns);
    int fontHeight = g.fontHeight;
    for (; fontHeight > 1; --fontHeight) {
        s.SelectFont("Arial", fontHeight, kFontWeightNormal);
        if (std::max(s.TextWidth(hers), s.TextWidth(theirs)) <= room)
            break;
    }
    s.Text(g.left, g.top, hers, TextAlign::Left);
    s.Text(rightLeft, g.top, theirs, TextAlign::Left);
    s.SelectFont("Arial", fontHeight, kFontWeightBold);
    s.Text(g.left, g.top + g.fontHeight, count(figure.count), TextAlign::Left);
    s.Text(rightLeft, g.top + g.fontHeight, count(figure.populationCount), TextAlign::Left);

    DrawGrid(s, g.left, gridTop, figure.outOf, figure.count, Mark::Hers, cell);
    DrawGrid(s, rightLeft, gridTop, figure.outOf, figure.populationCount, Mark::Population, cell);
}
