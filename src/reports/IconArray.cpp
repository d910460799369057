// SPDX-License-Identifier: Apache-2.0
#include "reports/IconArray.h"

#include <algorithm>
#include <string>

namespace {

// Columns and rows of one grid; each cell holds one woman.
struct GridShape {
    int columns, rows;
};

// Any outOf above 100 gets the 40 by 25 grid of 1,000 cells. 100 or less gets 10 by 10.
GridShape ShapeOf(int outOf)
{
    return outOf > 100 ? GridShape{40, 25} : GridShape{10, 10};
}

// Each grid gets 9/20 of the array's width, so about a tenth is left between the two. For example,
// width 400 gives 180 per grid.
int GridWidth(const IconArrayGeometry& g)
{
    return std::max(g.width * 9 / 20, 1);
}

// The side of one square cell, rounded down and at least 1. With width 400 this is 180 / 10 = 18
// for 100 women and 180 / 40 = 4 for 1,000. Because of the rounding, a drawn grid can be narrower
// than GridWidth: width 300 gives 135, cell 13, and a grid 130 wide.
int Cell(const IconArrayGeometry& g, int outOf)
{
    return std::max(GridWidth(g) / ShapeOf(outOf).columns, 1);
}

// Two caption lines (the words and the count) plus half a line before the grid: fontHeight 12
// gives 30.
int CaptionHeight(const IconArrayGeometry& g)
{
    return 2 * g.fontHeight + g.fontHeight / 2;
}

enum class Mark { Hers, Population, Other };

// Her women and the others are filled in their own colour under a zero-width pen. The population's
// women are white inside an outline cell / 10 wide (at least 1), so fill and outline tell them
// apart.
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
    // With 1,000 women, squares of 4 units or more keep a 1-unit margin on each side so neighbours
    // stay apart. Smaller squares touch.
    if (!figure) {
        const int gap = cell >= 4 ? 1 : 0;
        s.Rectangle(x + gap, y + gap, x + cell - gap, y + cell - gap);
        return;
    }
    // Head and body as fractions of the cell. With cell 18, the head spans x 5 to 12 and y 0 to 8,
    // and the body spans x 3 to 15 and y 9 to 17.
    s.Ellipse(x + cell * 3 / 10, y + cell / 20, x + cell * 7 / 10, y + cell * 9 / 20);
    s.Rectangle(x + cell / 6, y + cell / 2, x + cell * 5 / 6, y + cell * 19 / 20);
}

void DrawGrid(DrawingSurface& s, int left, int top, int outOf, int marked, Mark mark, int cell)
{
    const GridShape shape = ShapeOf(outOf);
    // The first `marked` cells take the given mark and the rest are grey. A `marked` past the cell
    // count fills them all. In a 10 by 10 grid, i = 12 lands in row 8 (second from the bottom),
    // column 2.
    for (int i = 0; i < shape.columns * shape.rows; ++i) {
        // Filled from the bottom left, row by row, as the eye counts up.
        const int row = shape.rows - 1 - i / shape.columns;
        const int column = i % shape.columns;
        SelectMark(s, i < marked ? mark : Mark::Other, cell);
        DrawWoman(s, left + column * cell, top + row * cell, cell, outOf <= 100);
    }
}

} // namespace

// Captions plus the grid's rows. Width 400, font 12 and outOf 100 give 30 + 10 * 18 = 210.
int IconArrayHeight(const IconArrayGeometry& g, int outOf)
{
    return CaptionHeight(g) + Cell(g, outOf) * ShapeOf(outOf).rows;
}

void DrawIconArray(DrawingSurface& s, const IconArrayGeometry& g, const ExplainedFigure& figure)
{
    SurfaceStateGuard guard(s);
    const int cell = Cell(g, figure.outOf);
    const int gridTop = g.top + CaptionHeight(g);
    // The right grid stands flush with the array's right edge, so the gap between the grids
    // absorbs the rounding of Cell.
    const int rightLeft = g.left + g.width - cell * ShapeOf(figure.outOf).columns;
    const bool woman = g.voice == Voice::Woman;
    const std::string out = GroupedNumber(figure.outOf);
    // Fills the first "{n}" and "{out}" in the count wording with grouped numbers.
    const auto count = [&](int n) {
        std::string words(PlainWords(PlainText::ArrayCount));
        words.replace(words.find("{n}"), 3, GroupedNumber(n));
        words.replace(words.find("{out}"), 5, out);
        return words;
    };

    // The captions keep within their grid: the font is made smaller until the longer one fits.
    const std::string hers(PlainWords(woman ? PlainText::ArrayWithYourHistory : PlainText::ArrayWithHistory));
    const std::string theirs(PlainWords(woman ? PlainText::ArrayPopulationYour : PlainText::ArrayPopulation));
    // A caption may run to one cell short of the right grid and never wider than its own grid.
    // Width 400 and cell 18 give min(220 - 18, 180) = 180.
    const int room = std::min(rightLeft - g.left - cell, cell * ShapeOf(figure.outOf).columns);
    int fontHeight = g.fontHeight;
    // Shrinks one unit at a time and stops at 1 even if the captions still do not fit.
    for (; fontHeight > 1; --fontHeight) {
        s.SelectFont("Arial", fontHeight, kFontWeightNormal);
        if (std::max(s.TextWidth(hers), s.TextWidth(theirs)) <= room)
            break;
    }
    // Drawn in the normal-weight font the loop left selected.
    s.Text(g.left, g.top, hers, TextAlign::Left);
    s.Text(rightLeft, g.top, theirs, TextAlign::Left);
    s.SelectFont("Arial", fontHeight, kFontWeightBold);
    // The counts use the shrunken height in bold, but are placed one full nominal line down, so
    // the spacing matches CaptionHeight.
    s.Text(g.left, g.top + g.fontHeight, count(figure.count), TextAlign::Left);
    s.Text(rightLeft, g.top + g.fontHeight, count(figure.populationCount), TextAlign::Left);

    DrawGrid(s, g.left, gridTop, figure.outOf, figure.count, Mark::Hers, cell);
    DrawGrid(s, rightLeft, gridTop, figure.outOf, figure.populationCount, Mark::Population, cell);
}

// Words are the spans between single spaces. Each word joins the line while the joined line fits;
// otherwise the line is closed and the word starts the next. Empty text gives no lines.
std::vector<std::string> WrapText(DrawingSurface& s, const std::string& text, int width)
{
    std::vector<std::string> lines;
    std::string line;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find(' ', at);
        if (end == std::string::npos)
            end = text.size();
        const std::string word = text.substr(at, end - at);
        const std::string longer = line.empty() ? word : line + " " + word;
        // The first word of a line is always taken, which is why an overlong word stands alone.
        if (!line.empty() && s.TextWidth(longer) > width) {
            lines.push_back(line);
            line = word;
        } else {
            line = longer;
        }
        // Steps past the space. After the last word, end is text.size(), so at passes the end and
        // the loop stops.
        at = end + 1;
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

int DrawExplainedRisk(DrawingSurface& s, int left, int top, int width, int fontHeight, const ExplainedRisk& explained,
                      bool draw, int columns)
{
    SurfaceStateGuard guard(s);
    // Text from y down within a column; returns the y under it.
    const auto paragraph = [&](const std::string& text, int weight, int x, int y, int w) {
        s.SelectFont("Arial", fontHeight, weight);
        const int lineHeight = s.FontHeight();
        for (const std::string& line : WrapText(s, text, w)) {
            if (draw)
                s.Text(x, y, line, TextAlign::Left);
            y += lineHeight;
        }
        return y + lineHeight / 2;
    };
    // A message replaces the figures: only it is laid out, and its height is returned.
    if (explained.message)
        return paragraph(*explained.message, kFontWeightNormal, left, top, width) - top;

    // The rows refer to explained's figures and live only for this call.
    const struct {
        std::string heading;
        const ExplainedFigure& figure;
    } rows[] = {
        {std::string(PlainWords(PlainText::ExplainedNext10Years)), explained.risk10},
        {Fill(PlainText::ExplainedToAge, {{"age", std::to_string(explained.lifetimeAge)}}), explained.lifetime}};
    // One column: the arrays take two thirds of the width, wide enough to count and leaving room.
    // Two: side by side, each in its half.
    const bool sideBySide = columns >= 2;
    // Width 640 gives a 40 gap and two columns of 300, or arrays 426 wide in one column.
    const int gap = width / 16;
    const int columnWidth = sideBySide ? (width - gap) / 2 : width;
    const int arrayWidth = sideBySide ? columnWidth : width * 2 / 3;
    int y = top, bottom = top;
    for (int i = 0; i < 2; ++i) {
        const auto& row = rows[i];
        const int x = sideBySide ? left + i * (columnWidth + gap) : left;
        // Side by side, both rows start at the top; in one column each row continues under the
        // last.
        int rowY = sideBySide ? top : y;
        rowY = paragraph(row.heading, kFontWeightBold, x, rowY, columnWidth);
        // The array's captions use four fifths of the sentence font, for example 15 gives 12.
        const IconArrayGeometry g{x, rowY, arrayWidth, fontHeight * 4 / 5, Voice::Clinician};
        if (draw)
            DrawIconArray(s, g, row.figure);
        rowY += IconArrayHeight(g, row.figure.outOf) + fontHeight / 2;
        rowY = paragraph(row.figure.sentence, kFontWeightNormal, x, rowY, columnWidth);
        y = rowY;
        // bottom is the lower of the two columns, so the carrier sentence runs under the taller
        // one across the full width.
        bottom = std::max(bottom, rowY);
    }
    return paragraph(explained.carrierSentence, kFontWeightNormal, left, bottom, width) - top;
}
