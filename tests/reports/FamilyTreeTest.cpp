// SPDX-License-Identifier: Apache-2.0
#include "reports/FamilyTree.h"

#include "RecordingSurface.h"
#include "TreeChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

using Kind = RecordingSurface::Kind;

// The clipboard geometry: cx 300, cy 400, dx 40, dy 40, r 10, th 14, 12 point. The woman's row
// is at yK = 400 + 12 + 80 = 492 and the children's row at 572.
const FamilyTreeGeometry kG = PreviewClipboardTreeGeometry();
// Every test here draws into this 600 by 1000 area with kG, so the geometry's cx of 300 is the
// area's horizontal middle.
const TreeRect kArea{0, 0, 600, 1000};
constexpr int kYK = 492;
// Two dy below the woman's row: 492 + 2 * 40 = 572.
constexpr int kYChild = 572;

// Draws with the clipboard geometry on a fresh recording surface and drops the returned layout;
// tests that need layout.area call DrawFamilyTree themselves.
RecordingSurface Draw(const PatientRecord& rec)
{
    RecordingSurface s;
    DrawFamilyTree(s, rec, kG, kArea);
    return s;
}

// Only breast cancer and the age are set, so the label is just the age and, as the Fills test
// shows, the circle is solid black.
RelativeRecord Affected(int age)
{
    RelativeRecord r;
    r.affectedBreast = 1;
    r.age = age;
    return r;
}

// Keeps only items whose centre y equals y exactly, so the smaller circles drawn on their own rows
// are left out. Sorting ascending lets tests index the row from left to right.
std::vector<int> CentresInRow(const RecordingSurface& s, Kind kind, int y)
{
    std::vector<int> xs;
    for (const auto& i : s.Of(kind))
        if (i.CentreY() == y)
            xs.push_back(i.CentreX());
    std::sort(xs.begin(), xs.end());
    return xs;
}

} // namespace

TEST(FamilyTree, WomanAloneStandsUnderTheMiddleWithHerArrow)
{
    PatientRecord rec;
    rec.age = 45;
    RecordingSurface s = Draw(rec);

    // The woman is at cx and the woman's row, (300, 492).
    const auto* woman = s.ShapeAt(Kind::Ellipse, 300, kYK);
    ASSERT_NE(woman, nullptr);
    // A half size of 10 is kG.r, the full circle size, unlike the 9 of cousins and half-sisters.
    EXPECT_EQ(woman->Half(), 10);
    EXPECT_EQ(woman->state.fill.colour, kWhite);
    EXPECT_EQ(s.TextsAt(300), std::vector<std::string>{"45"});
    // The arrow runs diagonally in from (320, 472), 2r right of and above the centre, to (310,
    // 482), r right of and above it. The next two lines are the short barbs of its head.
    EXPECT_TRUE(s.HasLine(320, 472, 310, 482));
    EXPECT_TRUE(s.HasLine(310, 482, 311, 477));
    EXPECT_TRUE(s.HasLine(310, 482, 315, 481));
    // Father and mother two positions either side, each pair of grandparents centred above.
    EXPECT_NE(s.ShapeAt(Kind::Rectangle, 220, 400), nullptr);
    EXPECT_NE(s.ShapeAt(Kind::Ellipse, 380, 400), nullptr);
    // The grandparents' row is two dy above the parents, 400 - 80 = 320. Each pair sits dx either
    // side of its child: 220 - 40 and 220 + 40 for the father, 380 - 40 and 380 + 40 for the
    // mother.
    EXPECT_NE(s.ShapeAt(Kind::Rectangle, 180, 320), nullptr);
    EXPECT_NE(s.ShapeAt(Kind::Ellipse, 260, 320), nullptr);
    EXPECT_NE(s.ShapeAt(Kind::Rectangle, 340, 320), nullptr);
    EXPECT_NE(s.ShapeAt(Kind::Ellipse, 420, 320), nullptr);
    // Without sisters, the woman is the only circle on her row.
    EXPECT_EQ(CentresInRow(s, Kind::Ellipse, kYK), std::vector<int>{300});
}

// Each niece is drawn as the record holds her: one with breast cancer filled, one without white.
TEST(FamilyTree, TwoNiecesHangDxApartCentredRightOfTheirSister)
{
    PatientRecord rec;
    rec.sisters.count = 1;
    rec.nieces.count = 1;
    rec.nieces.groups[0].count = 2;
    rec.nieces.groups[0].members[0] = Affected(30);
    rec.nieces.groups[0].members[1] = Affected(35);
    // The second niece starts from Affected(35) and has her breast cancer cleared, leaving her
    // unaffected with age 35.
    rec.nieces.groups[0].members[1].affectedBreast = 0;
    RecordingSurface s = Draw(rec);

    const std::vector<int> row = CentresInRow(s, Kind::Ellipse, kYK);
    ASSERT_EQ(row.size(), 2u); // sister, then the woman at the right end
    const int sister = row[0];
    const std::vector<int> nieces = CentresInRow(s, Kind::Ellipse, kYChild);
    ASSERT_EQ(nieces.size(), 2u);
    // The pair is one dx apart.
    EXPECT_EQ(nieces[1] - nieces[0], kG.dx);
    // With this geometry, the pair's midpoint sits 16 units right of the sister's centre.
    EXPECT_EQ((nieces[0] + nieces[1]) / 2, sister + 16);
    EXPECT_EQ(s.ShapeAt(Kind::Ellipse, nieces[0], kYChild)->state.fill.colour, kBlack);
    EXPECT_EQ(s.ShapeAt(Kind::Ellipse, nieces[1], kYChild)->state.fill.colour, kWhite);
    EXPECT_EQ(s.TextsAt(nieces[0]), std::vector<std::string>{"30"});
    EXPECT_EQ(s.TextsAt(nieces[1]), std::vector<std::string>{"35"});
}

// A family past the sisters is a brother's, drawn as a square right of every sister; a sister
// without a nieces' group of her own is drawn all the same.
TEST(FamilyTree, BrothersStandAfterTheSisters)
{
    // families is put into nieces.count, and brothers is the number of squares expected on the
    // woman's row.
    struct Row {
        const char* name;
        int sisters, families;
        std::size_t brothers;
    };
    const Row rows[] = {
        {"two sisters, no brother", 2, 2, 0},     {"one sister and a brother", 1, 2, 1},
        {"three sisters and a brother", 3, 4, 1}, {"three sisters without nieces' groups", 3, 0, 0},
        {"one sister and two brothers", 1, 3, 2},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        PatientRecord rec;
        rec.sisters.count = r.sisters;
        rec.nieces.count = r.families;
        // Only the last family gets a niece, and the earlier groups stay at zero. For "one sister
        // and two brothers" that still gives two brothers, so the brothers are counted as
        // nieces.count minus sisters, not from groups that have members.
        if (r.families > 0)
            rec.nieces.groups[static_cast<std::size_t>(r.families - 1)].count = 1;
        RecordingSurface s = Draw(rec);
        const std::vector<int> men = CentresInRow(s, Kind::Rectangle, kYK);
        const std::vector<int> women = CentresInRow(s, Kind::Ellipse, kYK);
        ASSERT_EQ(men.size(), r.brothers);
        // Every sister plus the woman, including when there are no nieces' groups at all.
        ASSERT_EQ(women.size(), static_cast<std::size_t>(r.sisters + 1));
        for (int man : men) {
            // The woman is the rightmost circle, so women[size - 2] is the rightmost sister.
            EXPECT_GT(man, women[women.size() - 2]); // right of every sister
            EXPECT_LT(man, women.back());            // left of the woman
        }
    }
}

// Every uncle of a side stands outward of the aunts, each with his daughters.
TEST(FamilyTree, EveryUncleIsDrawnWithHisDaughters)
{
    PatientRecord rec;
    rec.maternalAunts.count = 1;
    // Two maternal uncles, and only the second has daughters (two). Three paternal uncles, and
    // only the first has a daughter.
    rec.maternalUncleDaughters.count = 2;
    rec.maternalUncleDaughters.groups[1].count = 2;
    rec.paternalUncleDaughters.count = 3;
    rec.paternalUncleDaughters.groups[0].count = 1;
    RecordingSurface s;
    const FamilyTreeLayout layout = DrawFamilyTree(s, rec, kG, kArea);
    const std::vector<int> men = CentresInRow(s, Kind::Rectangle, 400);
    ASSERT_EQ(men.size(), 6u); // three paternal uncles, the father, two maternal uncles
    const std::vector<int> aunts = CentresInRow(s, Kind::Ellipse, 400);
    ASSERT_EQ(aunts.size(), 2u); // the mother and her sister
    // After sorting, indices 0 to 2 are the paternal uncles and index 3 is the father.
    EXPECT_LT(men[3], 300);      // the father left of the middle
    // aunts[0] is the mother at 380 and aunts[1] her sister, so men[4], the first maternal uncle,
    // stands outward of both.
    EXPECT_GT(men[4], aunts[1]); // the maternal uncles right of the aunt
    // Uncles' daughters are drawn with half size 9, so the count is 2 + 1 = 3.
    int small = 0;
    for (const auto& e : s.Of(Kind::Ellipse))
        small += e.Half() == 9;
    EXPECT_EQ(small, 3);
    // The recording itself must also pass the overlap, label and area checks.
    const std::vector<std::string> faults = TreeFaults(TreeFromRecording(s), layout.area);
    EXPECT_TRUE(faults.empty()) << FirstFaults(faults);
}

TEST(FamilyTree, UnclesStandBesideTheAunts)
{
    PatientRecord rec;
    rec.maternalAunts.count = 2;
    rec.maternalUncleDaughters.count = 1;
    rec.paternalAunts.count = 3;
    rec.paternalUncleDaughters.count = 1;
    RecordingSurface s = Draw(rec);

    const std::vector<int> aunts = CentresInRow(s, Kind::Ellipse, 400);
    const std::vector<int> uncles = CentresInRow(s, Kind::Rectangle, 400);
    // Paternal: uncle, three aunts, the father; maternal: the mother, two aunts, the uncle.
    EXPECT_EQ(uncles, (std::vector<int>{60, 220, 500}));
    // Each step outward from a parent is one dx of 40: 220, 180, 140, 100, 60 on the father's side
    // and 380, 420, 460, 500 on the mother's.
    EXPECT_EQ(aunts, (std::vector<int>{100, 140, 180, 380, 420, 460}));
    // The sibship line is one dy above the row, at 400 - 40 = 360, and spans from the mother to
    // the outermost sibling.
    EXPECT_TRUE(s.HasLine(380, 360, 500, 360)) << "the mother's sibship line reaches the uncle";
}

// Every half-sister is drawn. One or two hang where they always did; more widen the tree and
// still leave every label clear.
TEST(FamilyTree, EveryHalfSisterIsDrawn)
{
    struct Row {
        int count;
        std::vector<int> circles; // x of the small circles on the half-sisters' row, when kept
    };
    // Hanging from the father at 220: xc = 220 + 12, the first of two half a position left.
    const Row rows[] = {{1, {232}}, {2, {212, 232}}, {3, {}}, {7, {}}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.count);
        PatientRecord rec;
        rec.paternalHalfSisters.count = r.count;
        // Each half-sister has breast cancer and a distinct age, 50, 51 and so on, so every one
        // carries a label.
        for (int j = 0; j < r.count; ++j)
            rec.paternalHalfSisters.members[static_cast<std::size_t>(j)] = Affected(50 + j);
        RecordingSurface s;
        const FamilyTreeLayout layout = DrawFamilyTree(s, rec, kG, kArea);
        int small = 0;
        for (const auto& e : s.Of(Kind::Ellipse))
            small += e.Half() == 9;
        // Every half-sister is drawn as a small circle, whatever the count.
        EXPECT_EQ(small, r.count);
        // For three or seven half-sisters the positions are not pinned; only the fault check below
        // applies.
        if (!r.circles.empty()) {
            // The half-sisters' row is at y 432.
            EXPECT_EQ(CentresInRow(s, Kind::Ellipse, 432), r.circles);
        }
        const std::vector<std::string> faults = TreeFaults(TreeFromRecording(s), layout.area);
        EXPECT_TRUE(faults.empty()) << FirstFaults(faults);
    }
}

TEST(FamilyTree, ChildLabelsUseHalfTheTreeFontInPoints)
{
    PatientRecord rec;
    rec.paternalHalfSisters.count = 1;
    rec.paternalHalfSisters.members[0].age = 33;
    RecordingSurface s = Draw(rec);
    // The tree font is 12 point, 16 units at 96 dpi; half of 16 is 8 point, 10 units.
    for (const auto& t : s.Of(Kind::Text)) {
        if (t.text == "33") {
            EXPECT_EQ(t.state.font, (RecordingSurface::Font{"Times New Roman", -10, kFontWeightNormal}));
            // The label is centred on the half-sister at 232 and starts 9 below her row, just
            // under her small circle of half size 9.
            EXPECT_EQ(t.x1, 220 + 12);
            EXPECT_EQ(t.y1, 432 + 9);
        } else {
            // Every other label keeps the full tree font of 16 units.
            EXPECT_EQ(t.state.font.height, -16);
        }
    }
}

TEST(FamilyTree, RelativeLabelLines)
{
    struct Row {
        const char* name;
        RelativeRecord rel;
        std::vector<std::string> lines;
    };
    // The arguments are in RelativeRecord's field order: breast, bilateral, ovary, age, ovarian
    // age, age at second breast cancer, test.
    const auto R = [](int breast, int bil, int ovary, int age, int ovAge, int secondAge, int test) {
        return RelativeRecord{breast, bil, ovary, age, ovAge, secondAge, test};
    };
    // In these rows -99 prints as "?" and 0 as "u". An ovarian age equal to her age replaces the
    // age line. Lines come in the order age, ovarian, bilateral, test. Test codes 1, 2 and 3 print
    // as "Neg", "BRCA1" and "BRCA2".
    const Row rows[] = {
        {"unaffected, unknown age", R(0, 0, 0, -99, -99, -99, 0), {"?"}},
        {"age u", R(0, 0, 0, 0, -99, -99, 0), {"u"}},
        {"ovarian cancer at her age only", R(0, 0, 1, 52, 52, -99, 0), {"Ov 52"}},
        {"breast then ovarian", R(1, 0, 1, 45, 52, -99, 0), {"45", "Ov 52"}},
        {"ovarian at another age", R(0, 0, 1, 60, 52, -99, 0), {"60", "Ov 52"}},
        {"ovarian, both ages unknown", R(0, 0, 1, -99, -99, -99, 0), {"Ov ?"}},
        {"bilateral at u", R(1, 1, 0, 40, -99, 0, 0), {"40", "Bil u"}},
        {"everything", R(1, 1, 1, 40, 0, 48, 3), {"40", "Ov u", "Bil 48", "BRCA2"}},
        {"negative test", R(0, 0, 0, 70, -99, -99, 1), {"70", "Neg"}},
        {"BRCA1", R(0, 0, 0, 70, -99, -99, 2), {"70", "BRCA1"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(RelativeLabelLines(r.rel), r.lines);
        // Drawn under the mother, one line per th, or per cell height of the font when that is
        // more (16 on the recording surface), centred.
        PatientRecord rec;
        rec.mother = r.rel;
        RecordingSurface s = Draw(rec);
        // The mother's centre is at 380, so her labels are the texts there.
        EXPECT_EQ(s.TextsAt(380), r.lines);
        int k = 0;
        for (const auto& t : s.Of(Kind::Text))
            if (t.x1 == 380) {
                // The first line starts at 400 + r = 410, and each further line is 16 lower
                // because the font's cell height exceeds th.
                EXPECT_EQ(t.y1, 410 + 16 * k++);
                EXPECT_EQ(t.align, TextAlign::Centre);
            }
    }
}

TEST(FamilyTree, WomanLabelLines)
{
    struct Row {
        int age, ovarian, ovAge, test;
        std::vector<std::string> lines;
    };
    // Unlike a relative's, the woman's age always prints as the number, even 0 or -99. An ovarian
    // age of 0 prints as "Ov 0", and the ovarian age is ignored when ovarian is 0.
    const Row rows[] = {
        {45, 0, 50, 0, {"45"}},           {45, 1, 0, 0, {"45", "Ov 0"}},
        {45, 1, -99, 0, {"45", "Ov ?"}},  {0, 1, 41, 2, {"0", "Ov 41", "BRCA1"}},
        {-99, 0, -99, 1, {"-99", "Neg"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.age);
        PatientRecord rec;
        rec.age = r.age;
        rec.ovarianCancer = r.ovarian;
        rec.ageAtOvarianCancer = r.ovAge;
        rec.geneticTest = r.test;
        EXPECT_EQ(WomanLabelLines(rec), r.lines);
        // The woman's labels are drawn under her at x 300.
        EXPECT_EQ(Draw(rec).TextsAt(300), r.lines);
    }
}

TEST(FamilyTree, Fills)
{
    RelativeRecord breast = Affected(40);
    RelativeRecord ovary;
    ovary.affectedOvary = 1;
    ovary.ageAtOvarianCancer = 50;
    RelativeRecord both = breast;
    both.affectedOvary = 1;

    struct Row {
        const char* name;
        RelativeRecord rel;
        FillStyle style;
        Rgb colour;
    };
    // Breast cancer wins over ovarian: "both" is solid black. Ovarian cancer alone gives
    // cross-hatching, and the colour is not checked for it.
    const Row rows[] = {
        {"breast", breast, FillStyle::Solid, kBlack},
        {"ovary", ovary, FillStyle::CrossHatch, kWhite},
        {"both", both, FillStyle::Solid, kBlack},
        {"neither", RelativeRecord{}, FillStyle::Solid, kWhite},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        PatientRecord rec;
        rec.mother = r.rel;
        rec.daughters.count = 1;
        rec.daughters.members[0] = r.rel;
        RecordingSurface s = Draw(rec);
        const auto* mother = s.ShapeAt(Kind::Ellipse, 380, 400);
        ASSERT_NE(mother, nullptr);
        EXPECT_EQ(mother->state.fill.style, r.style);
        if (r.style == FillStyle::Solid) {
            EXPECT_EQ(mother->state.fill.colour, r.colour);
        }
        const std::vector<int> daughters = CentresInRow(s, Kind::Ellipse, kYChild);
        ASSERT_EQ(daughters.size(), 1u);
        // The daughter is filled by the same rule as the mother for the same record.
        EXPECT_EQ(s.ShapeAt(Kind::Ellipse, daughters[0], kYChild)->state.fill, mother->state.fill);
    }

    // The woman is hatched for her ovarian cancer and never black; men are always white; a
    // cousin with ovarian cancer only is white.
    PatientRecord rec;
    rec.ovarianCancer = 1;
    rec.maternalAunts.count = 1;
    rec.maternalAunts.members[0] = breast;
    rec.maternalCousins.count = 1;
    rec.maternalCousins.groups[0].count = 1;
    rec.maternalCousins.groups[0].members[0] = ovary;
    // This adds a maternal uncle without daughters, giving another square to check.
    rec.maternalUncleDaughters.count = 1;
    RecordingSurface s = Draw(rec);
    // The woman is the lowest circle; the cousin the small one.
    const auto circles = s.Of(Kind::Ellipse);
    // The woman has no daughters here, so the circle with the greatest centre y is hers.
    const auto woman = std::max_element(circles.begin(), circles.end(),
                                        [](const auto& a, const auto& b) { return a.CentreY() < b.CentreY(); });
    EXPECT_EQ(woman->state.fill.style, FillStyle::CrossHatch);
    for (const auto& m : s.Of(Kind::Rectangle))
        EXPECT_EQ(m.state.fill, (RecordingSurface::Fill{FillStyle::Solid, kWhite}));
    // The only half-size-9 circle in this record is the cousin. Her ovarian-only record leaves her
    // solid white, while the same record cross-hatches the mother.
    const auto cousin = std::find_if(circles.begin(), circles.end(), [](const auto& c) { return c.Half() == 9; });
    ASSERT_NE(cousin, circles.end());
    EXPECT_EQ(cousin->state.fill, (RecordingSurface::Fill{FillStyle::Solid, kWhite}));
}

TEST(FamilyTree, RestoresTheSurfaceAndDrawsInTheTreePen)
{
    PatientRecord rec;
    rec.sisters.count = 2;
    rec.nieces.count = 3;
    rec.nieces.groups[2].count = 2;
    rec.paternalAunts.count = 1;
    rec.paternalCousins.count = 1;
    rec.paternalCousins.groups[0].count = 2;
    RecordingSurface s;
    // The surface state is captured before drawing. It must match afterwards, and every save must
    // be paired with a restore.
    const RecordingSurface::State before = s.Current();
    DrawFamilyTree(s, rec, kG, kArea);
    EXPECT_TRUE(s.Balanced());
    EXPECT_EQ(s.Current(), before);
    for (const auto& i : s.Items()) {
        // Texts are skipped; every other item must use the solid black pen of width 1.
        if (i.kind != Kind::Text) {
            EXPECT_EQ(i.state.pen, (RecordingSurface::Pen{PenStyle::Solid, 1, kBlack}));
        }
    }
}

TEST(FamilyTree, CountsBeyondCapacityStayInsideTheArrays)
{
    PatientRecord rec;
    // Every count is clamped into 0 to 7: 40 sisters become 7, group 0's 1000 nieces become 7, and
    // -5 daughters become none.
    rec.sisters.count = 40;
    rec.nieces.count = 99;
    rec.nieces.groups[0].count = 1000;
    rec.daughters.count = -5;
    rec.maternalAunts.count = 12;
    rec.paternalCousins.count = 8;
    RecordingSurface s;
    DrawFamilyTree(s, rec, kG, kArea);
    std::map<int, int> rows; // circles by height
    for (const auto& e : s.Of(Kind::Ellipse))
        ++rows[e.CentreY()];
    // With no daughters drawn, the lowest row holds the first group's seven nieces.
    EXPECT_EQ(rows.rbegin()->second, 7) << "seven nieces in the lowest row";
    EXPECT_EQ(std::next(rows.rbegin())->second, 8) << "seven sisters and the woman above them";
    // Out-of-range counts still give a positive width measure.
    EXPECT_GT(FamilyTreeWidthMeasure(rec), 0.0);
}

TEST(FamilyTree, WidthMeasurePicksTheGeometry)
{
    struct Row {
        const char* name;
        int maternalAunts, maternalUncle, paternalAunts, paternalUncle, daughters;
        std::vector<int> nieces;
        double measure;
    };
    // In these rows an uncle adds 2 to a side, so four maternal aunts give 12 and one uncle more
    // gives 14.
    const Row rows[] = {
        {"nobody", 0, 0, 0, 0, 0, {}, 4.0},
        {"four maternal aunts", 4, 0, 0, 0, 0, {}, 12.0},
        {"four maternal aunts and an uncle", 4, 1, 0, 0, 0, {}, 14.0},
        {"paternal side", 1, 0, 3, 1, 0, {}, 12.0},
        {"sibling families", 0, 0, 0, 0, 2, {3, 0, 2}, 1.5 * 4 + 3 + 0.8 - 1.0},
        {"first family without nieces", 0, 0, 0, 0, 0, {0, 4}, 1.5 * 2 + 3 + 0.8},
        {"seven daughters", 0, 0, 0, 0, 7, {}, 1.5 * 6 + 0.8},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        PatientRecord rec;
        rec.maternalAunts.count = r.maternalAunts;
        rec.maternalUncleDaughters.count = r.maternalUncle;
        rec.paternalAunts.count = r.paternalAunts;
        rec.paternalUncleDaughters.count = r.paternalUncle;
        rec.daughters.count = r.daughters;
        rec.sisters.count = static_cast<int>(r.nieces.size());
        rec.nieces.count = static_cast<int>(r.nieces.size());
        for (std::size_t i = 0; i < r.nieces.size(); ++i)
            rec.nieces.groups[i].count = r.nieces[i];
        EXPECT_DOUBLE_EQ(FamilyTreeWidthMeasure(rec), r.measure);

        // At 12.9 or more the Family View narrows to dx 32 and r 12; below it, dx 50 and r 16.
        // Only the 14.0 row is wide: the sibling families row gives 6 + 3 + 0.8 - 1 = 8.8, and
        // seven daughters 9.8. cy stays 160 either way.
        const bool wide = r.measure >= 12.9;
        const FamilyTreeGeometry g = FamilyViewTreeGeometry(rec, 650, 480);
        EXPECT_EQ(g.dx, wide ? 32 : 50);
        EXPECT_EQ(g.r, wide ? 12 : 16);
        EXPECT_EQ(g.cy, 160);
    }
}

TEST(FamilyTree, CallerGeometries)
{
    PatientRecord rec;
    const FamilyTreeGeometry form = FormTreeGeometry(rec, 400, 300, ScreenClass::kSmall);
    EXPECT_EQ(form.cy, 96);
    EXPECT_EQ(form.th, 8);
    EXPECT_EQ(form.fontSize, 60);
    const FamilyTreeGeometry preview = PreviewTreeGeometry(rec, 400, 300, ScreenClass::kNarrow);
    EXPECT_EQ(preview.cy, 100);
    EXPECT_EQ(preview.th, 10);
    EXPECT_EQ(preview.fontSize, 80);
    // At 600 dots per inch the printed report's tree middle lies 2400 dots from the top.
    const FamilyTreeGeometry print = PreviewPrintTreeGeometry(4800, 600, 600);
    // cx is half the 4800 width.
    EXPECT_EQ(print.cx, 2400);
    EXPECT_EQ(print.cy, 2400);
    EXPECT_EQ(print.dy, 240);
    EXPECT_EQ(print.r, 75);
    EXPECT_EQ(print.fontSize, 600);
    // The tree printout at 300 dots per inch.
    const FamilyTreeGeometry view = FamilyViewPrintTreeGeometry(4800, 600, 300);
    EXPECT_EQ(view.cy, 600);
    EXPECT_EQ(view.dy, 150);
    EXPECT_EQ(view.th, 37);
}
