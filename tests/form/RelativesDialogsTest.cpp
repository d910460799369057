// SPDX-License-Identifier: Apache-2.0
#include "FakeDialogScreen.h"
#include "form/AgeEntryController.h"
#include "form/CousinController.h"
#include "form/ExtraRelativesController.h"
#include "form/GeneticTestController.h"
#include "form/HalfSistersController.h"
#include "form/NieceController.h"
#include "form/ValueEntry.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using Messages = std::vector<std::string>;

// ---- "Extra relatives" ----

class ExtraRelativesTest : public ::testing::Test {
protected:
    using C = ExtraRelativesController;

    // Sets up a group whose count is 5 while all seven members hold data, so the tests can tell
    // whether the dialog touches members beyond the count. The members are declared group, screen,
    // dialog, and C++ constructs members in declaration order, so the dialog is built after both
    // of the objects it is given.
    ExtraRelativesTest()
    {
        group.count = 5;
        // Member i gets age 40 + i, so members 5 and 6 hold 45 and 46 even though the group count
        // leaves them out.
        for (std::size_t i = 0; i < 7; ++i) {
            group.members[i].age = 40 + static_cast<int>(i);
            // Every member is marked bilateral so that the OK test can show that the dialog leaves
            // this flag alone.
            group.members[i].bilateral = 1;
        }
        // Only the fifth member is affected, which gives StartShowsTheGroup a 1 at index 4 and a 0
        // at index 3 to check.
        group.members[4].affectedBreast = 1;
        // Start puts the group on the screen, so every test begins from the shown state rather
        // than from empty fields.
        dialog.Start();
    }

    // Typing alone does not make the dialog re-read anything; this helper also sends the
    // count-edited notification that the real window sends.
    void TypeCount(const std::string& text)
    {
        screen.Type(C::kCountField, text);
        dialog.OnCountEdited();
    }

    RelativeGroup group;
    FakeDialogScreen screen{C::kFieldCount};
    ExtraRelativesController dialog{group, screen};
};

TEST_F(ExtraRelativesTest, StartShowsTheGroup)
{
    // The count is shown as plain text, and member 0 shows age 40 + 0.
    EXPECT_EQ(screen.Text(C::kCountField), "5");
    EXPECT_EQ(screen.Text(C::AgeField(0)), "40");
    EXPECT_EQ(screen.Choice(C::BreastField(4)), 1);
    EXPECT_EQ(screen.Choice(C::BreastField(3)), 0);
}

// Each row types a count and expects the first count breast and age fields to be enabled. For
// example, "4" enables indices 0 to 3 and disables 4 to 6. The re-read also writes the count into
// the group at once, which this dialog does and the niece dialog does not.
TEST_F(ExtraRelativesTest, TypedCountEnablesItsMembersAndIsWrittenAtOnce)
{
    struct Row {
        const char* count;
        std::array<bool, 7> enabled;
    };
    const Row rows[] = {
        {"0", {false, false, false, false, false, false, false}},
        {"1", {true, false, false, false, false, false, false}},
        {"4", {true, true, true, true, false, false, false}},
        {"5", {true, true, true, true, true, false, false}},
        {"7", {true, true, true, true, true, true, true}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.count);
        TypeCount(r.count);
        // The count is stored by the re-read itself, with no Accept: for example, "0" leaves
        // group.count at 0.
        EXPECT_EQ(group.count, std::stoi(r.count));
        for (int k = 0; k < 7; ++k) {
            EXPECT_EQ(screen.Enabled(C::BreastField(k)), r.enabled[static_cast<std::size_t>(k)]) << k;
            EXPECT_EQ(screen.Enabled(C::AgeField(k)), r.enabled[static_cast<std::size_t>(k)]) << k;
        }
    }
    // No message is shown for any count in the table, including 0 and 7.
    EXPECT_TRUE(screen.messages.empty());
}

// The age typed for the fifth member while it was still enabled is stored by the re-read that
// lowers the count to 4. The age typed for member 0 after that re-read, with no Accept, never
// reaches the group.
TEST_F(ExtraRelativesTest, FifthSisterTypedBeforeLoweringTheCountStaysWithoutOk)
{
    screen.Type(C::AgeField(4), "61");
    TypeCount("4");
    EXPECT_FALSE(screen.Enabled(C::AgeField(4)));
    screen.Type(C::AgeField(0), "30"); // typed after the last re-read; the dialog is then closed

    EXPECT_EQ(group.count, 4);
    // Lowering the count leaves the data of the member now past the count in place, including her
    // affected flag.
    EXPECT_EQ(group.members[4].age, 61);
    EXPECT_EQ(group.members[4].affectedBreast, 1);
    EXPECT_EQ(group.members[0].age, 40);
}

// On OK the breast tick becomes 1, "u" becomes 0 and "?" becomes kUnknownInt. Members past the
// count and every bilateral flag stay as they were.
TEST_F(ExtraRelativesTest, OkWritesShownFieldsAndLeavesTheRestOfEachRelative)
{
    RelativeGroup expected = group;
    screen.Tick(C::BreastField(1), true);
    screen.Type(C::AgeField(1), "u");
    screen.Type(C::AgeField(2), "?");
    EXPECT_TRUE(dialog.Accept());

    expected.members[1].affectedBreast = 1;
    expected.members[1].age = 0;
    expected.members[2].age = kUnknownInt;
    // The whole group is compared, so any change to members 5 and 6 or to a bilateral flag would
    // fail the test.
    EXPECT_EQ(group, expected); // bilateral flags untouched
}

// Fields are read in order, breast before age for each member, and reading stops at the first bad
// entry. Member 0's age and member 1's tick are already stored, member 1 keeps 41, and member 2 is
// never reached, so it keeps 42 and not the typed 55.
TEST_F(ExtraRelativesTest, InvalidEntryStopsTheReadWithEarlierFieldsStored)
{
    screen.Type(C::AgeField(0), "33");
    screen.Tick(C::BreastField(1), true);
    screen.Type(C::AgeField(1), "3x");
    screen.Type(C::AgeField(2), "55");
    EXPECT_FALSE(dialog.Accept());

    // The bad field gets the integer-entry message and the focus, and its text is left as typed so
    // the user can correct it.
    EXPECT_EQ(screen.messages, Messages{kIntEntryMessage});
    EXPECT_EQ(screen.focus, C::AgeField(1));
    EXPECT_EQ(screen.Text(C::AgeField(1)), "3x");
    EXPECT_EQ(group.members[0].age, 33);
    EXPECT_EQ(group.members[1].affectedBreast, 1);
    EXPECT_EQ(group.members[1].age, 41);
    EXPECT_EQ(group.members[2].age, 42);
}

// An empty count re-reads nothing, so the typed 31 is not stored. "x" fails at the count with the
// plain-integer message and stores neither the count nor the ages. A later valid "2" stores both,
// including the 31 typed before.
TEST_F(ExtraRelativesTest, EmptyCountReadsNothingAndAnInvalidOneStopsAtTheCount)
{
    screen.Type(C::AgeField(0), "31");
    TypeCount("");
    EXPECT_EQ(group.members[0].age, 40);
    TypeCount("x");
    EXPECT_EQ(screen.messages, Messages{kPlainIntMessage});
    EXPECT_EQ(group.count, 5);
    EXPECT_EQ(group.members[0].age, 40);
    TypeCount("2");
    EXPECT_EQ(group.count, 2);
    EXPECT_EQ(group.members[0].age, 31);
}

// ---- "Niece data" ----

class NieceTest : public ::testing::Test {
protected:
    using C = NieceController;

    // Sister s gets count s + 1 and ages 50 and 51. The brother has one child, whose second age is
    // unknown. No Load is done here, so each test loads the data it needs.
    NieceTest()
    {
        for (std::size_t s = 0; s < 3; ++s)
            nieces.sisters[s] = {static_cast<int>(s) + 1, {50, 51}};
        nieces.brother = {1, {60, kUnknownInt}};
    }

    // Builds the sisters' side of the dialog. The ages 45, kUnknownInt and 0 are shown as "45",
    // "?" and "u", which is the entry format the dialogs read back.
    static NieceDialogSisters Sisters(int count)
    {
        NieceDialogSisters sisters;
        sisters.sistersCount = count;
        sisters.affectedBreast = {1, 0, 1};
        sisters.ages = {45, kUnknownInt, 0};
        return sisters;
    }

    void TypeCount(int column, const std::string& text)
    {
        screen.Type(C::CountField(column), text);
        dialog.OnCountEdited(column);
    }

    NieceData nieces;
    FakeDialogScreen screen{C::kFieldCount};
    // Unlike the other controllers, this one is built from the screen only and gets its data
    // through Load.
    NieceController dialog{screen};
};

TEST_F(NieceTest, ShowsTheSistersAndTheNieceData)
{
    // The sisters count shows as typed, and the ages show all three formats, even though the count
    // of 2 leaves the third sister out.
    dialog.Load(Sisters(2), nieces);
    EXPECT_EQ(screen.Text(C::kSistersCountField), "2");
    EXPECT_EQ(screen.Choice(C::SisterBreastField(0)), 1);
    EXPECT_EQ(screen.Choice(C::SisterBreastField(1)), 0);
    EXPECT_EQ((std::array{screen.Text(C::SisterAgeField(0)), screen.Text(C::SisterAgeField(1)),
                          screen.Text(C::SisterAgeField(2))}),
              (std::array<std::string, 3>{"45", "?", "u"}));
    EXPECT_EQ(screen.Text(C::CountField(C::kBrother)), "1");
    // The brother's unknown second age shows as "?".
    EXPECT_EQ(screen.Text(C::AgeField(C::kBrother, 1)), "?");
}

// Sister columns past the sisters count are disabled, and OK sets their counts to 0 both in the
// data and on the screen. For example, with 1 sister, column 0 keeps count 1 and columns 1 and 2
// become 0. A count of 5 or -1 enables all three columns, like 3. The brother's column is always
// enabled.
TEST_F(NieceTest, AbsentSistersHaveTheirCountsDisabledAndZeroed)
{
    struct Row {
        int sisters;
        std::array<bool, 3> enabled;
    };
    const Row rows[] = {{0, {false, false, false}}, {1, {true, false, false}}, {2, {true, true, false}},
                        {3, {true, true, true}},    {5, {true, true, true}},   {-1, {true, true, true}}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.sisters);
        NieceData data = nieces;
        dialog.Load(Sisters(r.sisters), data);
        EXPECT_TRUE(dialog.Accept());
        for (int s = 0; s < 3; ++s) {
            const auto i = static_cast<std::size_t>(s);
            EXPECT_EQ(screen.Enabled(C::CountField(s)), r.enabled[i]) << s;
            // s + 1 is the count each sister's column got in the fixture constructor.
            EXPECT_EQ(data.sisters[i].count, r.enabled[i] ? s + 1 : 0) << s;
            EXPECT_EQ(screen.Text(C::CountField(s)), std::to_string(data.sisters[i].count)) << s;
        }
        EXPECT_TRUE(screen.Enabled(C::CountField(C::kBrother)));
        EXPECT_EQ(data.brother.count, 1);
    }
    EXPECT_TRUE(screen.messages.empty());
}

// A count of 0 enables no age entries, 1 enables the first, and 2 or more enables both. The last
// row, "1", goes back down to show that an entry is disabled again. Only Accept stores, so the
// brother's count stays at its loaded value throughout.
TEST_F(NieceTest, ASiblingsCountDecidesItsAgeEntriesAndIsStoredAsTyped)
{
    struct Row {
        const char* count;
        bool first;
        bool second;
    };
    const Row rows[] = {
        {"0", false, false}, {"1", true, false}, {"2", true, true}, {"3", true, true}, {"1", true, false}};
    dialog.Load(Sisters(3), nieces);
    const int before = nieces.brother.count;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.count);
        TypeCount(C::kBrother, r.count);
        EXPECT_EQ(nieces.brother.count, before); // only OK stores
        EXPECT_EQ(screen.Enabled(C::AgeField(C::kBrother, 0)), r.first);
        EXPECT_EQ(screen.Enabled(C::AgeField(C::kBrother, 1)), r.second);
    }
    // A count of 3 is stored as typed even though only two ages can be entered. The first age
    // keeps its stored 60.
    TypeCount(C::kBrother, "3");
    screen.Type(C::AgeField(C::kBrother, 1), "62");
    EXPECT_TRUE(dialog.Accept());
    EXPECT_EQ(nieces.brother.count, 3);
    EXPECT_EQ(nieces.brother.ages, (std::array<int, 2>{60, 62}));
}

// The counts are read before any age, and here the count typed for column 2 is never re-read
// before OK. The empty age in column 1 stops the read, and unlike the extra-relatives and cousin
// dialogs, this dialog stores nothing on a failed OK.
TEST_F(NieceTest, InvalidAgeStopsTheReadAfterTheCounts)
{
    dialog.Load(Sisters(3), nieces);
    const NieceData before = nieces;
    screen.Type(C::AgeField(0, 0), "41");
    screen.Type(C::AgeField(1, 0), "");
    screen.Type(C::AgeField(2, 0), "43");
    screen.Type(C::CountField(2), "2"); // no re-read: OK is what reads it
    EXPECT_FALSE(dialog.Accept());

    EXPECT_EQ(screen.messages, Messages{kIntEntryMessage});
    EXPECT_EQ(screen.focus, C::AgeField(1, 0));
    EXPECT_EQ(nieces, before); // nothing is stored without a successful OK

    // Once the age is corrected, one OK stores all the ages and the count of 2 typed earlier.
    screen.Type(C::AgeField(1, 0), "42");
    EXPECT_TRUE(dialog.Accept());
    EXPECT_EQ(nieces.sisters[2].count, 2);
    EXPECT_EQ(nieces.sisters[0].ages[0], 41);
    EXPECT_EQ(nieces.sisters[1].ages[0], 42);
    EXPECT_EQ(nieces.sisters[2].ages[0], 43);
}

// A count above 7 is refused with a message that gives the range, the focus goes to the count, and
// nothing is stored.
TEST_F(NieceTest, CountsBeyondAGroupAreRefused)
{
    dialog.Load(Sisters(3), nieces);
    const NieceData before = nieces;
    screen.Type(C::CountField(0), "8");
    EXPECT_FALSE(dialog.Accept());
    EXPECT_EQ(screen.messages, Messages{"Please enter an integer between 0 and 7."});
    EXPECT_EQ(screen.focus, C::CountField(0));
    EXPECT_EQ(nieces, before);
}

// Once the dialog is finished, Accept returns false and nothing typed afterwards reaches the data.
TEST_F(NieceTest, AfterFinishNothingIsStored)
{
    dialog.Load(Sisters(3), nieces);
    dialog.Finish();
    const NieceData before = nieces;
    TypeCount(C::kBrother, "2");
    EXPECT_FALSE(dialog.Accept());
    EXPECT_EQ(nieces.brother.count, before.brother.count);
}

// ---- "Cousin data" ----

class CousinTest : public ::testing::Test {
protected:
    using C = CousinController;
    // Index of the father's side in the controller's side-indexed fields.
    static constexpr int kPaternal = 0;
    // Index of the mother's side in the same fields.
    static constexpr int kMaternal = 1;

    // Each side has two aunts. Each of the four cousin sets has two families of two cousins, aged
    // 30 and 31. The uncles' daughters are then cut to one family per side.
    CousinTest()
    {
        record.paternalAunts.count = 2;
        record.maternalAunts.count = 2;
        for (RelativeGroupSet* set : {&record.paternalCousins, &record.maternalCousins, &record.paternalUncleDaughters,
                                      &record.maternalUncleDaughters}) {
            set->count = 2;
            for (std::size_t g = 0; g < 2; ++g) {
                set->groups[g].count = 2;
                set->groups[g].members[0].age = 30;
                set->groups[g].members[1].age = 31;
            }
        }
        record.paternalUncleDaughters.count = 1;
        record.maternalUncleDaughters.count = 1;
    }

    PatientRecord record;
    FakeDialogScreen screen{C::kFieldCount};
};

// The single field for uncles' daughters holds the count of the first family. On OK, a typed "0"
// over one stored family gives no families, and "2" over none gives one family of 2. When two
// families are stored, the second one, which the dialog does not show, keeps the family count at 2
// and only the first family becomes 0.
TEST_F(CousinTest, UnclesDaughtersCountBecomesOneFamilyOrNone)
{
    struct Row {
        const char* typed;
        int storedBefore; // families of uncles' daughters in the record
        int families;
        int firstFamilyCount;
    };
    const Row rows[] = {
        {"0", 1, 0, 0},
        {"2", 0, 1, 2},
        {"1", 1, 1, 1},
        {"0", 2, 2, 0}, // a second uncle's family, not shown here, is kept
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << r.typed << " with " << r.storedBefore);
        PatientRecord edited = record;
        edited.maternalUncleDaughters.count = r.storedBefore;
        const RelativeGroupSet paternalBefore = edited.paternalUncleDaughters;
        CousinController dialog(edited, screen);
        dialog.Start();
        screen.Type(C::CountField(kMaternal, C::kUncle), r.typed);
        dialog.OnCountEdited(kMaternal, C::kUncle);
        // The re-read works on copies, so the record is unchanged until Accept.
        EXPECT_EQ(edited.maternalUncleDaughters.count, r.storedBefore); // a re-read works on copies
        EXPECT_TRUE(dialog.Accept());
        EXPECT_EQ(edited.maternalUncleDaughters.count, r.families);
        EXPECT_EQ(edited.maternalUncleDaughters.groups[0].count, r.firstFamilyCount);
        // Editing the mother's side leaves the father's uncles' daughters exactly as they were.
        EXPECT_EQ(edited.paternalUncleDaughters, paternalBefore);
    }
}

// The number of aunts enables at most two family fields: 0 enables none, 1 enables the first, and
// 4 or -1 enables both. The uncles' field stays enabled whatever the count. OK sets a disabled
// family's count to 0 but leaves the counts of aunts and of families as they were.
TEST_F(CousinTest, NumberOfAuntsEnablesAndZeroesTheirFamilies)
{
    struct Row {
        int aunts;
        bool first;
        bool second;
    };
    const Row rows[] = {{0, false, false}, {1, true, false}, {2, true, true}, {4, true, true}, {-1, true, true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.aunts);
        PatientRecord edited = record;
        edited.paternalAunts.count = r.aunts;
        CousinController dialog(edited, screen);
        dialog.Start();
        EXPECT_EQ(screen.Text(C::AuntsCountField(kPaternal)), std::to_string(r.aunts));
        EXPECT_EQ(screen.Enabled(C::CountField(kPaternal, 0)), r.first);
        EXPECT_EQ(screen.Enabled(C::CountField(kPaternal, 1)), r.second);
        EXPECT_TRUE(screen.Enabled(C::CountField(kPaternal, C::kUncle)));
        EXPECT_TRUE(dialog.Accept());
        EXPECT_EQ(edited.paternalCousins.groups[0].count, r.first ? 2 : 0);
        EXPECT_EQ(edited.paternalCousins.groups[1].count, r.second ? 2 : 0);
        EXPECT_EQ(edited.maternalCousins, record.maternalCousins);
        // The numbers of aunts and of their families are the form's to write.
        EXPECT_EQ(edited.paternalAunts.count, r.aunts);
        EXPECT_EQ(edited.paternalCousins.count, 2);
    }
}

// A family count enables at most two cousins, so "7" enables the same fields as "2". Every family,
// including the uncles' daughters at kUncle, behaves alike.
TEST_F(CousinTest, FamilyCountEnablesItsCousins)
{
    struct Row {
        const char* count;
        int enabled;
    };
    const Row rows[] = {{"0", 0}, {"1", 1}, {"2", 2}, {"7", 2}};
    CousinController dialog(record, screen);
    dialog.Start();
    for (int family = 0; family < C::kFamilies; ++family) {
        for (const Row& r : rows) {
            SCOPED_TRACE(::testing::Message() << "family " << family << " count " << r.count);
            screen.Type(C::CountField(kMaternal, family), r.count);
            dialog.OnCountEdited(kMaternal, family);
            for (int k = 0; k < 2; ++k) {
                EXPECT_EQ(screen.Enabled(C::CousinBreastField(kMaternal, family, k)), k < r.enabled);
                EXPECT_EQ(screen.Enabled(C::CousinAgeField(kMaternal, family, k)), k < r.enabled);
            }
        }
    }
    EXPECT_TRUE(screen.messages.empty());
}

// A typed age followed by a re-read of a count stores nothing; only a successful Accept would
// write.
TEST_F(CousinTest, RereadsWithoutOkStoreNothing)
{
    const PatientRecord before = record;
    CousinController dialog(record, screen);
    dialog.Start();
    screen.Type(C::CousinAgeField(kPaternal, 0, 0), "44");
    screen.Type(C::CountField(kPaternal, 0), "1");
    dialog.OnCountEdited(kPaternal, 0);
    EXPECT_EQ(record, before);
}

// The read stores the counts first, then the father's side, then the mother's, and it stops at "U"
// for the mother's first family. Entries read before that point are stored: the count of 1 for the
// mother's second family, and the tick and the age of 25 for a paternal uncle's daughter. The 27
// after the bad entry is never read.
TEST_F(CousinTest, InvalidAgeStopsTheReadWithEarlierFieldsWritten)
{
    CousinController dialog(record, screen);
    dialog.Start();
    screen.Type(C::CountField(kMaternal, 1), "1");
    screen.Tick(C::CousinBreastField(kPaternal, C::kUncle, 1), true);
    screen.Type(C::CousinAgeField(kPaternal, C::kUncle, 1), "25");
    screen.Type(C::CousinAgeField(kMaternal, 0, 0), "U");
    screen.Type(C::CousinAgeField(kMaternal, 1, 0), "27");
    EXPECT_FALSE(dialog.Accept());

    EXPECT_EQ(screen.messages, Messages{kIntEntryMessage});
    EXPECT_EQ(screen.focus, C::CousinAgeField(kMaternal, 0, 0));
    EXPECT_EQ(record.maternalCousins.groups[1].count, 1);
    EXPECT_EQ(record.paternalUncleDaughters.groups[0].members[1].affectedBreast, 1);
    EXPECT_EQ(record.paternalUncleDaughters.groups[0].members[1].age, 25);
    EXPECT_EQ(record.maternalCousins.groups[0].members[0].age, 30);
    EXPECT_EQ(record.maternalCousins.groups[1].members[0].age, 30);
}

// Counts are read before any cousin. "two" stops the read after the first paternal count is
// stored, so the maternal count keeps 2 and the typed cousin age of 50 is not stored.
TEST_F(CousinTest, InvalidCountStopsBeforeTheCousins)
{
    CousinController dialog(record, screen);
    dialog.Start();
    screen.Type(C::CountField(kPaternal, 0), "1");
    screen.Type(C::CountField(kPaternal, 1), "two");
    screen.Type(C::CountField(kMaternal, 0), "0");
    screen.Type(C::CousinAgeField(kPaternal, 0, 0), "50");
    EXPECT_FALSE(dialog.Accept());

    EXPECT_EQ(screen.messages, Messages{kPlainIntMessage});
    EXPECT_EQ(screen.focus, C::CountField(kPaternal, 1));
    EXPECT_EQ(record.paternalCousins.groups[0].count, 1);
    EXPECT_EQ(record.maternalCousins.groups[0].count, 2);
    EXPECT_EQ(record.paternalCousins.groups[0].members[0].age, 30);
}

// ---- "Half-sisters data" ----

class HalfSistersTest : public ::testing::Test {
protected:
    using C = HalfSistersController;

    // Three half-sisters per side, aged 20, 21 and 22, while the dialog shows only two per side.
    HalfSistersTest()
    {
        for (RelativeGroup* g : {&record.paternalHalfSisters, &record.maternalHalfSisters}) {
            g->count = 3;
            for (std::size_t i = 0; i < 3; ++i)
                g->members[i].age = 20 + static_cast<int>(i);
        }
    }

    PatientRecord record;
    FakeDialogScreen screen{C::kFieldCount};
};

// A count enables at most two half-sisters on its own side and leaves the other side's fields
// enabled. After each side's rows, the count is set back to 3 so that the other side starts from
// the stored state.
TEST_F(HalfSistersTest, CountEnablesHalfSistersOnItsSide)
{
    struct Row {
        const char* count;
        int enabled;
    };
    const Row rows[] = {{"0", 0}, {"1", 1}, {"2", 2}, {"6", 2}};
    HalfSistersController dialog(record, screen);
    dialog.Start();
    for (int side = 0; side < C::kSides; ++side) {
        for (const Row& r : rows) {
            SCOPED_TRACE(::testing::Message() << "side " << side << " count " << r.count);
            screen.Type(C::CountField(side), r.count);
            dialog.OnCountEdited(side);
            for (int k = 0; k < 2; ++k) {
                EXPECT_EQ(screen.Enabled(C::BreastField(side, k)), k < r.enabled);
                EXPECT_EQ(screen.Enabled(C::AgeField(side, k)), k < r.enabled);
            }
            EXPECT_TRUE(screen.Enabled(C::BreastField(1 - side, 0)));
        }
        screen.Type(C::CountField(side), "3");
        dialog.OnCountEdited(side);
    }
}

// Lowering the mother's side to 1 would drop half-sister 3, who is not shown. The first OK
// therefore only warns and stores nothing, and the second OK stores. "?" becomes kUnknownInt, "u"
// becomes 0, and the third half-sisters' data stays as it was.
TEST_F(HalfSistersTest, OkWritesBothSidesAndRereadsAloneNothing)
{
    PatientRecord expected = record;
    HalfSistersController dialog(record, screen);
    dialog.Start();
    EXPECT_EQ(screen.Text(C::AgeField(1, 1)), "21");
    screen.Type(C::CountField(1), "1");
    dialog.OnCountEdited(1);
    screen.Tick(C::BreastField(1, 0), true);
    screen.Type(C::AgeField(1, 0), "?");
    screen.Type(C::AgeField(0, 1), "u");
    EXPECT_EQ(record, expected);

    // The third half-sisters are not shown: OK first says what becomes of them.
    EXPECT_FALSE(dialog.Accept());
    EXPECT_EQ(record, expected);
    ASSERT_EQ(screen.messages.size(), 1u);
    EXPECT_NE(screen.messages[0].find("Half-sisters on the mother's side: half-sister 3, not shown here, will no "
                                      "longer be counted."),
              std::string::npos)
        << screen.messages[0];
    EXPECT_TRUE(dialog.Accept());
    expected.maternalHalfSisters.count = 1;
    expected.maternalHalfSisters.members[0].affectedBreast = 1;
    expected.maternalHalfSisters.members[0].age = kUnknownInt;
    expected.paternalHalfSisters.members[1].age = 0;
    EXPECT_EQ(record, expected); // the third half-sisters untouched
}

// The read stores the father's side first. The bad count on the mother's side then stops it, so
// that side keeps its count of 3 and its age of 20.
TEST_F(HalfSistersTest, InvalidEntryStopsTheReadWithEarlierFieldsWritten)
{
    HalfSistersController dialog(record, screen);
    dialog.Start();
    screen.Type(C::AgeField(0, 0), "44");
    screen.Type(C::CountField(1), "two");
    screen.Type(C::AgeField(1, 0), "45");
    EXPECT_FALSE(dialog.Accept());

    EXPECT_EQ(screen.messages, Messages{kPlainIntMessage});
    EXPECT_EQ(screen.focus, C::CountField(1));
    EXPECT_EQ(record.paternalHalfSisters.members[0].age, 44);
    EXPECT_EQ(record.maternalHalfSisters.count, 3);
    EXPECT_EQ(record.maternalHalfSisters.members[0].age, 20);
}

// ---- "Genetic testing results" ----

class GeneticTestTest : public ::testing::Test {
protected:
    using C = GeneticTestController;

    // Gives some relatives distinct result codes, so the tests can tell which ones are shown and
    // which are written back. The group counts are left as the record sets them.
    GeneticTestTest()
    {
        record.geneticTest = kTestNegative;
        record.fatherGeneticTest = kTestBrca2;
        record.mother.geneticTest = kTestBrca1;
        record.daughters.members[0].geneticTest = kTestBrca1;
        record.daughters.members[1].geneticTest = kTestBrca2;
        record.sisters.members[2].geneticTest = kTestNegative;
        record.maternalAunts.members[1].geneticTest = kTestBrca2;
    }

    PatientRecord record;
    // The screen has one field per person, indexed by the controller's person constants.
    FakeDialogScreen screen{C::kPeople};
};

// The woman, her parents and both grandmothers are always enabled. The sister fields follow the
// count up to 3, and the daughter and aunt fields up to 2. Unlike the niece and cousin dialogs, a
// count of -1 here disables every entry.
TEST_F(GeneticTestTest, RelativesAreEnabledUpToTheirGroupsCount)
{
    struct Row {
        int count;
        std::array<bool, 3> sisters;
        std::array<bool, 2> others;
    };
    const Row rows[] = {{0, {false, false, false}, {false, false}}, {1, {true, false, false}, {true, false}},
                        {2, {true, true, false}, {true, true}},     {3, {true, true, true}, {true, true}},
                        {6, {true, true, true}, {true, true}},      {-1, {false, false, false}, {false, false}}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.count);
        PatientRecord edited = record;
        edited.sisters.count = edited.daughters.count = r.count;
        edited.paternalAunts.count = edited.maternalAunts.count = r.count;
        GeneticTestController dialog(edited, screen);
        dialog.Start();
        for (int p : {C::kWoman, C::kMother, C::kFather, C::kPaternalGran, C::kMaternalGran})
            EXPECT_TRUE(screen.Enabled(p)) << p;
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(screen.Enabled(C::kSister1 + k), r.sisters[static_cast<std::size_t>(k)]) << k;
        for (int first : {C::kDaughter1, C::kPaternalAunt1, C::kMaternalAunt1})
            for (int k = 0; k < 2; ++k)
                EXPECT_EQ(screen.Enabled(first + k), r.others[static_cast<std::size_t>(k)]) << first + k;
    }
}

// With the record's counts as built, daughter 1 is disabled, yet it still shows its stored code.
// OK writes every shown choice back, so only the two choices changed on the screen differ from
// before.
TEST_F(GeneticTestTest, DisabledGroupsShowTheStoredResultsAndOkStoresThemBack)
{
    const PatientRecord before = record;
    GeneticTestController dialog(record, screen);
    dialog.Start();
    EXPECT_EQ(screen.Choice(C::kDaughter1), kTestBrca1);
    EXPECT_EQ(screen.Choice(C::kDaughter2), kTestBrca2);
    EXPECT_EQ(screen.Choice(C::kFather), kTestBrca2);
    EXPECT_FALSE(screen.Enabled(C::kDaughter1));
    // The screen's choices are set directly, since a result is a choice and not a typed entry.
    screen.choices[C::kWoman] = kTestBrca1;
    screen.choices[C::kMaternalGran] = kTestNegative;
    EXPECT_TRUE(dialog.Accept());

    PatientRecord expected = before;
    expected.geneticTest = kTestBrca1;
    expected.maternalGrandmother.geneticTest = kTestNegative;
    EXPECT_EQ(record, expected);
}

// A stored code that is not one of the results selects nothing, shown as -1. Because nothing was
// chosen, OK leaves the 7 in place.
TEST_F(GeneticTestTest, AStoredCodeOutsideTheResultsChoosesNothingAndIsKept)
{
    record.paternalGrandmother.geneticTest = 7;
    const PatientRecord before = record;
    GeneticTestController dialog(record, screen);
    dialog.Start();
    EXPECT_EQ(screen.Choice(C::kPaternalGran), -1);
    EXPECT_TRUE(dialog.Accept());
    EXPECT_EQ(record, before);
}

// ---- "Age at ovarian cancer", "Age at which second breast affected" ----

TEST(AgeEntryController, OkTakesTheTypedAgeAndAnInvalidOneKeepsTheStoredAge)
{
    // The stored age is shown through FormatIntEntry. "u" gives 0 and "?" gives kUnknownInt. An
    // entry with a space, or an empty one, keeps the dialog open with the integer-entry message,
    // and Value stays at the stored age.
    struct Row {
        int stored;
        const char* typed;
        bool closes;
        int value;
    };
    const Row rows[] = {{48, "51", true, 51},
                        {kUnknownInt, "u", true, 0},
                        {48, "?", true, kUnknownInt},
                        {52, "5 2", false, 52},
                        {52, "", false, 52}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.typed);
        FakeDialogScreen screen(AgeEntryController::kFieldCount);
        AgeEntryController dialog(r.stored, screen);
        dialog.Start();
        EXPECT_EQ(screen.Text(AgeEntryController::kAgeField), FormatIntEntry(r.stored));
        screen.Type(AgeEntryController::kAgeField, r.typed);
        EXPECT_EQ(dialog.Accept(), r.closes);
        EXPECT_EQ(dialog.Value(), r.value);
        EXPECT_EQ(screen.messages, r.closes ? Messages{} : Messages{kIntEntryMessage});
    }
}

} // namespace
