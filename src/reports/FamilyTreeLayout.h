// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "patients/PatientRecord.h"
#include "reports/DrawingSurface.h"

#include <string>
#include <vector>

// Where every symbol, label and line of a pedigree stands, worked out before anything is drawn,
// so that the tree can be checked and fitted to the area it is given.
//
// The arrangement is fixed: grandparents on top; the parents' generation with the father's
// sisters and brothers to the left of the father and the mother's to the right of the mother,
// each woman's daughters (cousins, half-sisters) hanging just right of her; the woman's
// generation under the parents with her sisters and brothers to her left and her daughters and
// nieces below. The nominal geometry (FamilyTreeGeometry) gives the positions of this
// arrangement. They are kept when they give a clean tree inside the area; otherwise the spacing
// is widened where the labels and children need it, and the whole tree is scaled down until it
// fits, never below a readable label size. Past that size the area grows instead.

// Where and how large a pedigree is drawn, in the surface's units.
struct FamilyTreeGeometry {
    int cx = 0, cy = 0; // middle of the parents' marriage line
    int dx = 0;         // width of one position in a row
    int dy = 0;         // height of one generation
    int r = 0;          // half-size of a symbol
    int th = 0;         // height of one label line (at least the font's cell height is used)
    int fontSize = 90;  // label font in tenths of a point
    // The label font's size becomes a height at this vertical resolution (the screen's logical
    // dots per inch), whatever the surface: height = fontSize / 10 * screenDpi / 72.
    int screenDpi = 96;
    // The smallest label font the tree may be scaled down to, 6 point on the device: an em
    // height in surface units, 0 for 6 point at screenDpi (a screen or a picture in screen
    // units). Labels are never drawn smaller, not even those of half-sisters and cousins.
    int minLabelHeight = 0;
};

// The em height of the smallest readable label, 6 point, on a device of dpi dots per inch.
int ReadableLabelHeight(int dpi);

// A rectangle in surface units; right and bottom are the far edges.
struct TreeRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const TreeRect&) const = default;
};

enum class TreeShape { Circle, Square };

struct TreeSymbol {
    TreeShape shape = TreeShape::Circle;
    int x = 0, y = 0; // centre
    int half = 0;     // half the side of the bounding square
    FillStyle fill = FillStyle::Solid;
    Rgb colour = kWhite;
    TreeRect Box() const { return {x - half, y - half, x + half, y + half}; }
};

// One label line, centred on x with its top at y.
struct TreeLabel {
    std::string text;
    int x = 0, y = 0;
    bool small = false; // the smaller font of the daughters hanging from a parent
    TreeRect box;       // the line's advance width by the font's cell height
};

struct TreeLine {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct FamilyTreeLayout {
    std::vector<TreeSymbol> symbols;
    std::vector<TreeLabel> labels;
    std::vector<TreeLine> lines; // the arrow at the woman included
    std::string fontFace = "Times New Roman";
    int labelFontHeight = -12; // classic heights (negative: em) of the two label fonts
    int smallFontHeight = -8;
    // The area the tree stands in: the area asked for, or a larger one with the same top-left
    // corner when the tree does not fit it at the readable label size.
    TreeRect area;
    bool grown = false;
    bool nominal = false; // every position as the nominal geometry gives it
    double scale = 1.0;   // of the nominal spacing and label size

    // Everything drawn: symbols, labels and lines.
    TreeRect Bounds() const;
};

// Works out the tree of record in area with the nominal geometry g. Uses surface only to measure
// the label fonts (selections are restored). Counts outside 0 to 7 are taken as their nearest
// bound. Every relative the record holds is placed: sisters and brothers up to the larger of the
// sister count and the nieces' family count (families past the sisters are brothers'), every
// uncle of a side with his daughters, and every member of a group of half-sisters or cousins.
FamilyTreeLayout LayoutFamilyTree(DrawingSurface& surface, const PatientRecord& record, const FamilyTreeGeometry& g,
                                  const TreeRect& area);

// Draws a laid-out tree: lines, then symbols (1-unit black outline), then labels. Selects its
// font, pen and fill and restores the surface's previous selection.
void DrawFamilyTreeLayout(DrawingSurface& surface, const FamilyTreeLayout& layout);

// What is wrong with a layout, one sentence each: a symbol overlapping a symbol or a label, two
// labels overlapping, a line through a label, anything outside the layout's area. Empty for a
// clean tree. Boxes that only touch do not overlap.
std::vector<std::string> FamilyTreeConflicts(const FamilyTreeLayout& layout);

// True when some part of the segment lies strictly inside the rectangle.
bool SegmentCrossesRect(const TreeLine& line, const TreeRect& rect);
bool RectsOverlap(const TreeRect& a, const TreeRect& b);
