// SPDX-License-Identifier: Apache-2.0
#include "reports/FamilyTreeLayout.h"

#include "TreeChecks.h"
#include "patients/PatientFile.h"
#include "patients/PatientFileIO.h"
#include "reports/FamilyTree.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Where trees are drawn: the form's picture at its usual sizes in every screen class, the
// "Family View" and preview frames, the printed page's tree band and the tree's own printout at
// 600 dots per inch, and the clipboard picture's tree band.
struct Place {
    std::string name;
    FamilyTreeGeometry g;
    TreeRect area;
};

std::vector<Place> Places(const PatientRecord& rec)
{
    std::vector<Place> places;
    for (int screenClass = 0; screenClass <= 4; ++screenClass)
        for (const auto& [W, H] : {std::pair{300, 200}, std::pair{460, 260}})
            places.push_back({"form picture " + std::to_string(W) + "x" + std::to_string(H) + ", class "
                                  + std::to_string(screenClass),
                              FormTreeGeometry(rec, W, H, *ScreenClass::FromNumber(screenClass)),
                              {0, 0, W, H}});
    places.push_back({"Family View", FamilyViewTreeGeometry(rec, 800, 600), {0, 0, 800, 600}});
    places.push_back({"preview", PreviewTreeGeometry(rec, 760, 300, ScreenClass()), {0, 0, 760, 300}});
    places.push_back({"printed page", PreviewPrintTreeGeometry(4960, 600, 600), {300, 1860, 4660, 3510}});
    places.push_back({"tree printout", FamilyViewPrintTreeGeometry(4960, 600, 600), {300, 300, 4660, 6700}});
    places.push_back({"clipboard page", PreviewClipboardTreeGeometry(), {10, 284, 590, 604}});
    return places;
}

int Floor(const FamilyTreeGeometry& g)
{
    return g.minLabelHeight > 0 ? g.minLabelHeight : 6 * g.screenDpi / 72;
}

// Circles and squares the record asks for: grandparents, parents, every aunt and uncle with her
// or his daughters, half-sisters, a family for each sister and each nieces' group, the woman and
// her daughters.
int PeopleIn(const PatientRecord& r)
{
    const auto n = [](int count) { return std::clamp(count, 0, kGroupCapacity); };
    int people = 6 + n(r.sisters.count) + 1 + n(r.daughters.count);
    people += n(r.paternalHalfSisters.count) + n(r.maternalHalfSisters.count);
    people += std::max(n(r.nieces.count), n(r.sisters.count)) - n(r.sisters.count);
    for (int i = 0; i < n(r.nieces.count); ++i)
        people += n(r.nieces.groups[static_cast<std::size_t>(i)].count);
    for (const auto& [aunts, cousins] :
         {std::pair{&r.maternalAunts, &r.maternalCousins}, std::pair{&r.paternalAunts, &r.paternalCousins}}) {
        people += n(aunts->count);
        for (int i = 0; i < std::min(n(aunts->count), n(cousins->count)); ++i)
            people += n(cousins->groups[static_cast<std::size_t>(i)].count);
    }
    for (const RelativeGroupSet* uncles : {&r.maternalUncleDaughters, &r.paternalUncleDaughters}) {
        people += n(uncles->count);
        for (int k = 0; k < n(uncles->count); ++k)
            people += n(uncles->groups[static_cast<std::size_t>(k)].count);
    }
    return people;
}

// Draws the tree and checks it from the recording: every relative there, nothing overlapping,
// no line through a label, everything inside the area; the area grows only at the readable label
// size, to the right and down.
FamilyTreeLayout ExpectCleanTree(const PatientRecord& rec, const Place& place)
{
    SCOPED_TRACE(place.name);
    RecordingSurface s;
    const FamilyTreeLayout layout = DrawFamilyTree(s, rec, place.g, place.area);
    const std::vector<std::string> faults = TreeFaults(TreeFromRecording(s), layout.area);
    EXPECT_TRUE(faults.empty()) << FirstFaults(faults);
    const std::vector<std::string> conflicts = FamilyTreeConflicts(layout);
    EXPECT_TRUE(conflicts.empty()) << FirstFaults(conflicts);
    EXPECT_EQ(
        static_cast<int>(s.Of(RecordingSurface::Kind::Ellipse).size() + s.Of(RecordingSurface::Kind::Rectangle).size()),
        PeopleIn(rec));
    EXPECT_EQ(layout.area.left, place.area.left);
    EXPECT_EQ(layout.area.top, place.area.top);
    if (layout.grown) {
        EXPECT_EQ(layout.labelFontHeight, -Floor(place.g)) << "grown before the labels reached the readable size";
        EXPECT_TRUE(layout.area.right > place.area.right || layout.area.bottom > place.area.bottom);
    } else {
        EXPECT_EQ(layout.area, place.area);
    }
    for (const auto& t : s.Of(RecordingSurface::Kind::Text))
        EXPECT_GE(-t.state.font.height, Floor(place.g)) << t.text;
    EXPECT_TRUE(s.Balanced());
    return layout;
}

RelativeRecord Person(int age, int breast = 0, int ovary = 0, int ovAge = kUnknownInt, int test = kTestNone)
{
    RelativeRecord r;
    r.age = age;
    r.affectedBreast = breast;
    r.affectedOvary = ovary;
    r.ageAtOvarianCancer = ovAge;
    r.geneticTest = test;
    return r;
}

void Set(RelativeGroup& g, std::initializer_list<RelativeRecord> members)
{
    g.count = static_cast<int>(members.size());
    std::copy(members.begin(), members.end(), g.members.begin());
}

PatientRecord ExamplePatient(int number)
{
    PatientFile file;
    const auto message = OpenPatientFile(file, std::string(CORVANE_SOURCE_DIR) + "/examples/families.txt");
    EXPECT_FALSE(message.has_value()) << *message;
    return file.Record(number - 1);
}

} // namespace

// The largest families the record holds, in every place a tree is drawn.
TEST(FamilyTreeLayout, LargestFamiliesAreCleanEverywhere)
{
    for (const int uncles : {1, 7}) {
        SCOPED_TRACE(::testing::Message() << uncles << " uncles a side");
        const PatientRecord rec = LargestFamily(uncles);
        for (const Place& place : Places(rec))
            ExpectCleanTree(rec, place);
    }
}

// Families of every shape within the record's limits: counts from 0 to 7, unknown ages, "u",
// every combination of label lines.
TEST(FamilyTreeLayout, GeneratedFamiliesAreCleanEverywhere)
{
    for (std::uint32_t seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        FamilyGenerator generate(seed);
        const PatientRecord rec = generate.Family();
        const std::vector<Place> places = Places(rec);
        ExpectCleanTree(rec, places[static_cast<std::size_t>(generate.Below(static_cast<int>(places.size())))]);
    }
}

// The faults seen in use, each in the place it was seen.
TEST(FamilyTreeLayout, FamiliesThatRanTogether)
{
    struct Row {
        const char* name;
        PatientRecord rec;
    };
    std::vector<Row> rows;

    rows.push_back({"example patient 2: the mother's Ov 52 and the aunt's BRCA1", ExamplePatient(2)});

    PatientRecord halfSisters;
    halfSisters.age = 38;
    halfSisters.mother = Person(45, 1, 1, 61, kTestBrca1);
    Set(halfSisters.maternalHalfSisters, {Person(40, 1), Person(36)});
    Set(halfSisters.paternalHalfSisters, {Person(50, 1)});
    rows.push_back({"a maternal half-sister under the mother's Ov 61 and BRCA1", halfSisters});

    PatientRecord cousins;
    cousins.age = 45;
    Set(cousins.maternalAunts, {Person(60, 1, 1, 48), Person(55, 1), Person(58, 0, 1, 58)});
    cousins.maternalAunts.members[1].bilateral = 1;
    cousins.maternalAunts.members[1].ageAtSecondBreast = 50;
    cousins.maternalAunts.members[0].geneticTest = kTestBrca2;
    cousins.maternalCousins.count = 3;
    Set(cousins.maternalCousins.groups[0], {Person(35, 1), Person(33, 1, 1, 48)});
    Set(cousins.maternalCousins.groups[1], {Person(30, 1), Person(28)});
    Set(cousins.maternalCousins.groups[2], {Person(25, 1)});
    Set(cousins.sisters, {Person(50, 1), Person(47), Person(43, 1)});
    cousins.nieces.count = 3;
    rows.push_back({"cousins on the aunts' ages and under the sibship line", cousins});

    PatientRecord big;
    big.age = 44;
    big.mother = Person(70, 1, 1, 66, kTestBrca1);
    Set(big.maternalAunts, {Person(61, 1), Person(55), Person(72, 0, 1, 60), Person(49, 1), Person(66)});
    Set(big.paternalAunts,
        {Person(68), Person(52, 1), Person(75), Person(58, 1, 0, kUnknownInt, kTestNegative), Person(80)});
    big.maternalCousins.count = 5;
    big.paternalCousins.count = 5;
    for (std::size_t i = 0; i < 5; ++i) {
        Set(big.maternalCousins.groups[i], {Person(40, 1), Person(38)});
        Set(big.paternalCousins.groups[i], {Person(42), Person(39, 1)});
    }
    big.maternalUncleDaughters.count = 1;
    Set(big.maternalUncleDaughters.groups[0], {Person(35, 1), Person(33)});
    big.paternalUncleDaughters.count = 1;
    Set(big.paternalUncleDaughters.groups[0], {Person(31, 1)});
    Set(big.sisters, {Person(50, 1), Person(47), Person(46, 1, 1, 44), Person(41)});
    big.nieces.count = 4;
    for (std::size_t i = 0; i < 4; ++i)
        Set(big.nieces.groups[i], {Person(25, 1), Person(22, 1)});
    Set(big.daughters, {Person(20), Person(18), Person(16, 1), Person(14), Person(12)});
    Set(big.maternalHalfSisters, {Person(30, 1), Person(28)});
    Set(big.paternalHalfSisters, {Person(33), Person(29, 1)});
    rows.push_back({"five aunts a side, uncles with daughters, four sisters with nieces, five daughters", big});

    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        for (const Place& place : Places(r.rec))
            ExpectCleanTree(r.rec, place);
    }
}

// A tree that is clean at its nominal positions is drawn there; one that is not keeps its
// arrangement: generations top to bottom, the father's side left of the mother's.
TEST(FamilyTreeLayout, NominalPositionsAreKeptWhenClean)
{
    PatientRecord alone;
    alone.age = 45;
    RecordingSurface s;
    const FamilyTreeLayout kept = LayoutFamilyTree(s, alone, PreviewClipboardTreeGeometry(), {0, 0, 600, 1000});
    EXPECT_TRUE(kept.nominal);
    EXPECT_DOUBLE_EQ(kept.scale, 1.0);

    const PatientRecord largest = LargestFamily(1);
    const FamilyTreeLayout widened = LayoutFamilyTree(s, largest, PreviewClipboardTreeGeometry(), {0, 0, 600, 1000});
    EXPECT_FALSE(widened.nominal);
    // Five rows, as many as nominally: grandparents, parents' generation, their daughters, the
    // woman's generation, her daughters and nieces.
    std::set<int> rows;
    for (const TreeSymbol& sym : widened.symbols)
        rows.insert(sym.y);
    EXPECT_EQ(rows.size(), 5u);
}

TEST(FamilyTreeLayout, ConflictsAreFound)
{
    FamilyTreeLayout layout;
    layout.area = {0, 0, 100, 100};
    layout.symbols.push_back({TreeShape::Circle, 20, 20, 10});
    layout.symbols.push_back({TreeShape::Square, 40, 20, 10}); // touches the first: no conflict
    EXPECT_TRUE(FamilyTreeConflicts(layout).empty());
    layout.labels.push_back({"45", 20, 25, false, {10, 25, 30, 40}});
    layout.lines.push_back({50, 0, 50, 100});
    layout.lines.push_back({0, 35, 100, 35});
    layout.symbols.push_back({TreeShape::Circle, 95, 90, 10});
    const std::vector<std::string> conflicts = FamilyTreeConflicts(layout);
    ASSERT_EQ(conflicts.size(), 3u) << FirstFaults(conflicts);
    EXPECT_EQ(conflicts[0], "circle at (20, 20) overlaps label '45' at (20, 25)");
    EXPECT_EQ(conflicts[1], "circle at (95, 90) lies outside the area");
    EXPECT_EQ(conflicts[2], "line (0, 35)-(100, 35) crosses label '45' at (20, 25)");

    EXPECT_TRUE(SegmentCrossesRect({0, 0, 10, 10}, {4, 4, 6, 6}));
    EXPECT_FALSE(SegmentCrossesRect({0, 10, 10, 0}, {0, 0, 4, 4}));
    EXPECT_FALSE(SegmentCrossesRect({4, 0, 4, 10}, {4, 4, 6, 6})) << "along an edge";
}
