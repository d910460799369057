// SPDX-License-Identifier: Apache-2.0
#include "reports/FamilyTree.h"

#include <algorithm>
#include <cstdio>

namespace {

// Counts come from files as well as from the form; anything beyond the fixed capacity would
// index past the arrays.
int Clamped(int count)
{
    // Negative counts become 0, and counts above the capacity become the capacity.
    return std::clamp(count, 0, kGroupCapacity);
}

// Coordinates are whole numbers: a product with a fraction truncates toward zero.
int Trunc(double v)
{
    // For example, 0.32 * 601 = 192.32 becomes 192.
    return static_cast<int>(v);
}

std::string AgeText(int age)
{
    // The unknown code is tested before 0, so each code gets its own mark, and any other age is
    // shown in digits.
    if (age == kUnknownInt)
        return "?";
    if (age == 0)
        return "u";
    return std::to_string(age);
}

std::string TestText(int test)
{
    // Any value other than negative or BRCA1 shows as BRCA2, so callers test for kTestNone first,
    // as both label builders do.
    if (test == kTestNegative)
        return "Neg";
    if (test == kTestBrca1)
        return "BRCA1";
    return "BRCA2";
}

int ExtraChildren(const RelativeGroup& group)
{
    // The children of a group beyond the first: a group of 3 gives 2, and an empty group gives 0.
    return std::max(Clamped(group.count) - 1, 0);
}

FamilyTreeGeometry FrameGeometry(const PatientRecord& record, int W, int H, int cy)
{
    // Wide trees get tighter spacing and smaller circles: with W = 1300, dx is 65 when wide and
    // 100 otherwise.
    const bool wide = IsWideFamilyTree(record);
    FamilyTreeGeometry g;
    g.cx = W / 2;
    g.cy = cy;
    g.dx = wide ? W / 20 : W / 13;
    g.dy = H / 8;
    g.r = wide ? H / 40 : H / 30;
    return g;
}

void ApplyScreenClassText(FamilyTreeGeometry& g, ScreenClass screenClass)
{
    // Full width is tested first, so it wins over the small classes.
    g.th = screenClass.IsFullWidth() ? 12 : (screenClass == ScreenClass::kSmall ? 8 : 10);
    g.fontSize = screenClass.IsStandard() ? 90 : (screenClass.IsSmall() ? 60 : 80);
}

FamilyTreeGeometry PrintGeometry(int pageWidth, int X, int Y, int cy, int dy)
{
    // Spacing and text come from the page units X and Y: X = 400 and Y = 80 give dx 200, r 50 and
    // th 10.
    FamilyTreeGeometry g;
    g.cx = pageWidth / 2;
    g.cy = cy;
    g.dx = X / 2;
    g.dy = dy;
    g.r = X / 8;
    g.th = Y / 8;
    g.fontSize = Y;
    g.minLabelHeight = ReadableLabelHeight(Y);
    return g;
}

} // namespace

std::vector<std::string> RelativeLabelLines(const RelativeRecord& rel)
{
    std::vector<std::string> lines;
    // Ovarian cancer alone at her present age folds into one line: age 45 with ovarian cancer at
    // 45 gives just "Ov 45", and adding breast cancer gives "45" then "Ov 45".
    const bool ovarianOnlyAtAge =
        rel.affectedOvary == 1 && rel.ageAtOvarianCancer == rel.age && rel.affectedBreast == 0;
    lines.push_back(ovarianOnlyAtAge ? "Ov " + AgeText(rel.age) : AgeText(rel.age));
    if (rel.affectedOvary == 1 && !ovarianOnlyAtAge)
        lines.push_back("Ov " + AgeText(rel.ageAtOvarianCancer));
    if (rel.bilateral == 1)
        lines.push_back("Bil " + AgeText(rel.ageAtSecondBreast));
    if (rel.geneticTest != kTestNone)
        lines.push_back(TestText(rel.geneticTest));
    return lines;
}

std::vector<std::string> WomanLabelLines(const PatientRecord& record)
{
    // Her own age is written as stored, without the "?" and "u" marks AgeText gives relatives.
    std::vector<std::string> lines{std::to_string(record.age)};
    if (record.ovarianCancer == 1)
        lines.push_back("Ov "
                        + (record.ageAtOvarianCancer == kUnknownInt ? std::string("?")
                                                                    : std::to_string(record.ageAtOvarianCancer)));
    if (record.geneticTest != kTestNone)
        lines.push_back(TestText(record.geneticTest));
    return lines;
}

FamilyTreeLayout DrawFamilyTree(DrawingSurface& surface, const PatientRecord& record, const FamilyTreeGeometry& g,
                                const TreeRect& area)
{
    // The layout is computed first, then drawn, and handed back to the caller too.
    FamilyTreeLayout layout = LayoutFamilyTree(surface, record, g, area);
    DrawFamilyTreeLayout(surface, layout);
    return layout;
}

double FamilyTreeWidthMeasure(const PatientRecord& record)
{
    // Every sister has a family of her own, whether or not the record holds a nieces' group for her.
    const int families = std::max(Clamped(record.nieces.count), Clamped(record.sisters.count));
    const int daughters = Clamped(record.daughters.count);
    // Each side's width is two units per aunt and per uncle's daughters group, plus 4: 2 aunts and
    // 1 group give 10.
    const double maternal =
        2.0 * (Clamped(record.maternalAunts.count) + Clamped(record.maternalUncleDaughters.count)) + 4;
    const double paternal =
        2.0 * (Clamped(record.paternalAunts.count) + Clamped(record.paternalUncleDaughters.count)) + 4;
    // Take 2 daughters, 3 sisters and niece groups of 2, 1 and 0: w = 1 + 3 = 4.
    const int w = std::max(daughters - 1, 0) + families;
    int e = 0;
    // In that example e = 1 + 0 + 0 = 1.
    for (int i = 0; i < Clamped(record.nieces.count); ++i)
        e += ExtraChildren(record.nieces.groups[static_cast<std::size_t>(i)]);
    // That gives 6 + 1 + 0.8 = 7.8.
    double own = 1.5 * w + e + 0.8;
    if (Clamped(record.nieces.count) > 0 && record.nieces.groups[0].count > 0)
        own -= (Clamped(record.nieces.groups[0].count) - 1) * 0.5;
    return std::max({maternal, paternal, own});
}

bool IsWideFamilyTree(const PatientRecord& record)
{
    return FamilyTreeWidthMeasure(record) >= kWideTreeMeasure;
}

FamilyTreeGeometry FormTreeGeometry(const PatientRecord& record, int W, int H, ScreenClass screenClass)
{
    // The form puts the centre at 32% of the height.
    FamilyTreeGeometry g = FrameGeometry(record, W, H, Trunc(0.32 * H));
    ApplyScreenClassText(g, screenClass);
    return g;
}

FamilyTreeGeometry FamilyViewTreeGeometry(const PatientRecord& record, int W, int H)
{
    FamilyTreeGeometry g = FrameGeometry(record, W, H, H / 3);
    // The family view uses fixed text sizes whatever the screen class.
    g.th = 12;
    g.fontSize = 90;
    return g;
}

FamilyTreeGeometry PreviewTreeGeometry(const PatientRecord& record, int W, int H, ScreenClass screenClass)
{
    FamilyTreeGeometry g = FrameGeometry(record, W, H, H / 3);
    ApplyScreenClassText(g, screenClass);
    return g;
}

FamilyTreeGeometry FamilyViewPrintTreeGeometry(int pageWidth, int X, int Y)
{
    return PrintGeometry(pageWidth, X, Y, 2 * Y, Y / 2);
}

FamilyTreeGeometry PreviewPrintTreeGeometry(int pageWidth, int X, int Y)
{
    // The factor is applied before dividing: Y = 100 gives dy 40.
    return PrintGeometry(pageWidth, X, Y, 4 * Y, 2 * Y / 5);
}

FamilyTreeGeometry PreviewClipboardTreeGeometry()
{
    // Fixed sizes that do not depend on the record, so a wide tree gets the same spacing as a
    // narrow one.
    FamilyTreeGeometry g;
    g.cx = 300;
    g.cy = 400;
    g.dx = 40;
    g.dy = 40;
    g.r = 10;
    g.th = 14;
    g.fontSize = 120;
    return g;
}
