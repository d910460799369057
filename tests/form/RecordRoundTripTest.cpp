// SPDX-License-Identifier: Apache-2.0
// Showing a record in the form and in each relatives dialog, and leaving them without an edit,
// gives back the same record bit for bit, whatever the record holds.
#include "FakeDialogScreen.h"
#include "RecordShapes.h"
#include "ScreenValues.h"
#include "ScriptedUserPrompts.h"
#include "form/CousinController.h"
#include "form/ExtraRelativesController.h"
#include "form/FormController.h"
#include "form/GeneticTestController.h"
#include "form/HalfSistersController.h"
#include "form/NieceController.h"
#include "form/UnshownRelatives.h"
#include "form/ValueEntry.h"
#include "patients/PatientFileFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

// The form's dialogs run by their real controllers on plain fields; each is closed with OK and
// no edit (typed, when set, runs first). Every message, the form's and the dialogs', is kept.
class ControllerDialogs : public FormDialogs, public ScriptedUserPrompts {
public:
    // Each dialog records its title here as it opens. The last relatives test searches this list
    // to show that every dialog opened at least once.
    std::vector<std::string> opened;
    bool accepted = true; // every OK closed its dialog

    // The title is the one the form passes, such as "Sisters:". The controller edits the group in
    // place: Start fills the screen from the group, and Accept checks the screen and stores it
    // back.
    void EditExtraRelatives(const std::string& title, RelativeGroup& group) override
    {
        opened.push_back(title);
        FakeDialogScreen screen(ExtraRelativesController::kFieldCount);
        ExtraRelativesController dialog(group, screen);
        dialog.Start();
        Close(dialog.Accept(), screen);
    }
    // The niece dialog is driven by Load, then Accept, then Finish, with Finish running after the
    // result has been recorded.
    void EditNieces(const NieceDialogSisters& sisters, NieceData& nieces) override
    {
        opened.push_back("nieces");
        FakeDialogScreen screen(NieceController::kFieldCount);
        NieceController dialog(screen);
        dialog.Load(sisters, nieces);
        Close(dialog.Accept(), screen);
        dialog.Finish();
    }
    void EditCousins(PatientRecord& record) override
    {
        opened.push_back("cousins");
        FakeDialogScreen screen(CousinController::kFieldCount);
        CousinController dialog(record, screen);
        dialog.Start();
        Close(dialog.Accept(), screen);
    }
    void EditHalfSisters(PatientRecord& record) override
    {
        opened.push_back("half-sisters");
        FakeDialogScreen screen(HalfSistersController::kFieldCount);
        HalfSistersController dialog(record, screen);
        dialog.Start();
        Close(dialog.Accept(), screen);
    }
    // The genetic tests screen is sized by kPeople, unlike the other dialogs, which use
    // kFieldCount.
    void EditGeneticTests(PatientRecord& record) override
    {
        opened.push_back("genetic tests");
        FakeDialogScreen screen(GeneticTestController::kPeople);
        GeneticTestController dialog(record, screen);
        dialog.Start();
        Close(dialog.Accept(), screen);
    }
    // Each age question is answered with the stored age, and the find prompt with no id, so these
    // prompts change nothing in the record.
    int AskOvarianAge(int storedAge) override { return storedAge; }
    int AskSecondBreastAge(int storedAge) override { return storedAge; }
    std::optional<std::string> AskPatientIdToFind() override { return std::nullopt; }
    void ShowFamilyView(const PatientRecord&) override {}

private:
    // The result of every OK is folded in with AND, so a single refusal stays recorded across all
    // later records. The screen's messages join the form's list, which the tests require to stay
    // empty.
    void Close(bool ok, const FakeDialogScreen& screen)
    {
        accepted = accepted && ok;
        messages.insert(messages.end(), screen.messages.begin(), screen.messages.end());
    }
};

// The form is declared after file, screen and dialogs, so those members exist before the form is
// initialised with them. The dialogs object serves both as the form's dialogs and as its prompts.
class RecordRoundTrip : public ::testing::Test {
protected:
    PatientFile file;
    ScreenValues screen;
    ControllerDialogs dialogs;
    FormController form{file, screen, dialogs, dialogs};

    // The file is replaced with just this record, so every check starts from a single fresh
    // patient shown as the first.
    void Show(const PatientRecord& record)
    {
        file.Replace({record});
        form.ShowFirstPatient();
    }
    // Types the shown count again into a group's "Number:", which opens "Extra relatives" from 4
    // sisters or 3 aunts or daughters.
    void RetypeNumber(FormField numberField)
    {
        // Writing the shown text back leaves the count as it was. Any change in the record can
        // then come only from the dialog the edit opens.
        screen.entries.Text(numberField) = screen.entries.Text(numberField);
        form.OnGroupNumberEdited(numberField);
    }
};

// This is the number of generated records each round-trip test takes through the form.
constexpr int kRecords = 3000;

} // namespace

// The generated records are written under a header for 500 records, one per line, and read back.
// Each must come back equal, so every shape the generator makes is one the patient file can hold.
TEST(RecordShapes, GeneratedRecordsAreWhatThePatientFileHolds)
{
    RecordShapeGenerator generator;
    std::vector<PatientRecord> records;
    std::string text;
    AppendPatientFileHeader(text, 500);
    for (int i = 1; i <= 500; ++i) {
        records.push_back(generator.Next(i));
        AppendPatientRecord(text, records.back());
        text += '\n';
    }
    const PatientFileReadResult read = ReadPatientFile(text);
    ASSERT_TRUE(read.error.empty()) << read.error;
    ASSERT_EQ(read.records.size(), records.size());
    for (std::size_t i = 0; i < records.size(); ++i)
        ASSERT_EQ(read.records[i], records[i]) << "record " << i + 1;
}

// Showing a record and committing without an edit must succeed, store the same record and raise no
// message.
TEST_F(RecordRoundTrip, ShowingAndCommittingKeepsEveryRecord)
{
    RecordShapeGenerator generator;
    for (int i = 1; i <= kRecords; ++i) {
        const PatientRecord record = generator.Next(i);
        Show(record);
        ASSERT_TRUE(form.CommitForCommand()) << record.id;
        ASSERT_EQ(file.Current(), record) << record.id;
        // front() is read only when the assertion fails, which is exactly when the list holds a
        // message.
        ASSERT_TRUE(dialogs.messages.empty()) << record.id << ": " << dialogs.messages.front();
    }
}

// The record is checked after each dialog, so any change is pinned to the dialog that made it.
TEST_F(RecordRoundTrip, EveryRelativesDialogClosedWithOkKeepsEveryRecord)
{
    RecordShapeGenerator generator;
    for (int i = 1; i <= kRecords; ++i) {
        const PatientRecord record = generator.Next(i);
        Show(record);
        form.OnAffectedNieces();
        ASSERT_EQ(file.Current(), record) << record.id << " nieces";
        form.OnAffectedCousins();
        ASSERT_EQ(file.Current(), record) << record.id << " cousins";
        form.OnHalfSisters();
        ASSERT_EQ(file.Current(), record) << record.id << " half-sisters";
        form.OnGeneticTesting();
        ASSERT_EQ(file.Current(), record) << record.id << " genetic tests";
        // Retyping the four group counts opens "Extra relatives" only for large enough groups. The
        // search of opened after the loop shows that the generated records reach all four groups.
        for (const FormField number :
             {kFieldSistersNumber, kFieldMaternalAuntsNumber, kFieldPaternalAuntsNumber, kFieldDaughtersNumber}) {
            RetypeNumber(number);
            ASSERT_EQ(file.Current(), record) << record.id << " extra relatives of field " << number;
        }
        ASSERT_TRUE(dialogs.accepted) << record.id;
        ASSERT_TRUE(dialogs.messages.empty()) << record.id << ": " << dialogs.messages.front();
    }
    // Every dialog was opened, "Extra relatives" on each of its four groups.
    for (const char* name : {"nieces", "cousins", "half-sisters", "genetic tests",
                             "Sisters:", "Paternal\naunts:", "Maternal\naunts:", "Daughters:"})
        EXPECT_NE(std::find(dialogs.opened.begin(), dialogs.opened.end(), name), dialogs.opened.end()) << name;
}

namespace {

// Niece sets only the affected flag and the age; every other field keeps its default.
RelativeRecord Niece(int affected, int age)
{
    RelativeRecord r;
    r.affectedBreast = affected;
    r.age = age;
    return r;
}

// A woman whose sister 1 has a niece group of two (one affected at 22, one unaffected at 19), and
// whose fourth sister has one affected daughter of 33.
PatientRecord NieceFamilies()
{
    PatientRecord r;
    r.age = 45;
    // There are four sisters, so groups 0 and 3 both belong to sisters. Group 1 and group 2 are
    // left empty.
    r.sisters.count = 4;
    r.nieces.count = 4;
    r.nieces.groups[0].count = 2;
    r.nieces.groups[0].members[0] = Niece(1, 22);
    r.nieces.groups[0].members[1] = Niece(0, 19);
    r.nieces.groups[3].count = 1;
    r.nieces.groups[3].members[0] = Niece(1, 33);
    return r;
}

} // namespace

// Both showing the record and closing the niece dialog with OK must leave it equal, including the
// unaffected niece and sister 4's family.
TEST_F(RecordRoundTrip, UnaffectedNieceAndFourthSistersNiecesStayAsTheyAre)
{
    const PatientRecord record = NieceFamilies();
    Show(record);
    EXPECT_EQ(file.Current(), record);
    form.OnAffectedNieces();
    EXPECT_EQ(file.Current(), record);
}

namespace {

// Stores what the niece dialog leaves as the form does.
PatientRecord StoredNieces(const PatientRecord& record, const NieceData& nieces)
{
    PatientRecord stored = record;
    FormValues values;
    LoadFormValues(record, values);
    values.nieces = nieces;
    StoreFormValues(values, stored);
    return stored;
}

// A dialog screen whose questions are answered in turn.
class AnsweringScreen : public FakeDialogScreen {
public:
    using FakeDialogScreen::FakeDialogScreen;
    std::vector<std::string> questions;
    std::vector<bool> answers;
    std::string note;

    std::optional<bool> AskOkCancel(const std::string& question) override
    {
        questions.push_back(question);
        // The question has already been pushed, so the first question takes answers[0].
        const bool answer = answers.at(questions.size() - 1);
        return answer;
    }
    void ShowNote(const std::string& text) override { note = text; }
};

} // namespace

// The niece with breast cancer at 22 is counted; her sister without it at 19 is named in the
// note, never counted, never drawn filled, and kept whatever the count becomes.
TEST(UnshownRelatives, NieceDialogCountsOnlyAffectedNiecesAndKeepsTheOthers)
{
    // The dialog counts only affected nieces, so sister 1 shows 1 with age 22 and a disabled
    // second age field. No question is asked in any row, since no affected niece is beyond the two
    // shown.
    const PatientRecord record = NieceFamilies();
    NieceDialogSisters sisters;
    sisters.sistersCount = 4;
    sisters.families[0] = record.nieces.groups[0];
    struct Row {
        const char* name;
        const char* count;
        const char* age2;
        RelativeGroup family; // sister 1's family stored
    };
    // Raising the count to 2 keeps both existing members and places the new affected niece, aged
    // 20, third.
    RelativeGroup raised = record.nieces.groups[0];
    raised.count = 3;
    raised.members[2] = Niece(1, 20);
    // Lowering the count to 0 leaves only the unaffected niece of 19.
    RelativeGroup lowered;
    lowered.count = 1;
    lowered.members[0] = Niece(0, 19);
    const Row rows[] = {
        {"unchanged", "1", "", record.nieces.groups[0]},
        {"a second affected niece", "2", "20", raised},
        {"no affected niece", "0", "", lowered},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // The niece data is loaded afresh for each row, so no row sees an earlier row's edit.
        NieceData nieces = LoadNieceData(record);
        AnsweringScreen screen(NieceController::kFieldCount);
        NieceController dialog(screen);
        dialog.Load(sisters, nieces);
        EXPECT_EQ(screen.Text(NieceController::CountField(0)), "1");
        EXPECT_EQ(screen.Text(NieceController::AgeField(0, 0)), "22");
        EXPECT_FALSE(screen.Enabled(NieceController::AgeField(0, 1)));
        EXPECT_EQ(screen.note, "Sister 1: the record also holds a daughter without breast cancer (age 19); she is not "
                               "counted here and is kept as she is.");
        screen.Type(NieceController::CountField(0), r.count);
        dialog.OnCountEdited(0);
        // An empty age2 means the row types no second age.
        if (r.age2[0] != '\0')
            screen.Type(NieceController::AgeField(0, 1), r.age2);
        EXPECT_TRUE(dialog.Accept());
        EXPECT_TRUE(screen.questions.empty());
        EXPECT_TRUE(screen.messages.empty());
        const PatientRecord stored = StoredNieces(record, nieces);
        EXPECT_EQ(stored.nieces.groups[0], r.family);
        EXPECT_EQ(stored.nieces.groups[3], record.nieces.groups[3]);
    }
}

// Affected nieces beyond the two shown: lowering the count asks first with OK and Cancel; Cancel
// goes back to the dialog with nothing stored, OK stores.
TEST(UnshownRelatives, NieceDialogAsksBeforeRemovingUnshownAffectedNieces)
{
    // Five members, one of them unaffected (k == 1), count as 4 affected nieces. With two shown,
    // affected nieces 3 and 4 are beyond the screen.
    PatientRecord record;
    record.sisters.count = 1;
    record.nieces.count = 1;
    RelativeGroup& family = record.nieces.groups[0];
    family.count = 5;
    for (std::size_t k = 0; k < 5; ++k)
        family.members[k] = Niece(k == 1 ? 0 : 1, 20 + static_cast<int>(k));
    NieceDialogSisters sisters;
    sisters.sistersCount = 1;
    sisters.families[0] = family;
    NieceData nieces = LoadNieceData(record);
    const NieceData before = nieces;
    EXPECT_EQ(nieces.sisters[0].count, 4);

    AnsweringScreen screen(NieceController::kFieldCount);
    // The first question is cancelled and the second confirmed, so the first Accept fails with
    // nothing stored and the second stores.
    screen.answers = {false, true};
    NieceController dialog(screen);
    dialog.Load(sisters, nieces);
    screen.Type(NieceController::CountField(0), "2");
    EXPECT_FALSE(dialog.Accept());
    EXPECT_EQ(nieces, before);
    ASSERT_EQ(screen.questions.size(), 1u);
    EXPECT_EQ(screen.questions[0],
              "Sister 1's daughters with breast cancer: nieces 3 to 4, not shown here, will no longer be counted.\n"
              "\nPress OK to store your changes, or Cancel to leave these relatives as they were.");
    EXPECT_TRUE(dialog.Accept());
    const PatientRecord stored = StoredNieces(record, nieces);
    // Keeping 2 affected nieces plus the unaffected one gives 3 members, in their original order:
    // 20 affected, 21 unaffected, 22 affected.
    EXPECT_EQ(stored.nieces.groups[0].count, 3);
    EXPECT_EQ(stored.nieces.groups[0].members[0], Niece(1, 20));
    EXPECT_EQ(stored.nieces.groups[0].members[1], Niece(0, 21));
    EXPECT_EQ(stored.nieces.groups[0].members[2], Niece(1, 22));
}

// A family holding unaffected nieces has room for fewer affected ones.
TEST(UnshownRelatives, NieceCountBeyondTheFamilysRoomIsRefused)
{
    // A family holds at most 7 daughters. With 6 recorded without breast cancer, only 1 affected
    // niece fits, so 2 is refused with focus on the count. Typing 1 then fills the family to 7.
    PatientRecord record;
    record.sisters.count = 1;
    record.nieces.count = 1;
    record.nieces.groups[0].count = 6;
    for (std::size_t k = 0; k < 6; ++k)
        record.nieces.groups[0].members[k] = Niece(0, 10 + static_cast<int>(k));
    NieceDialogSisters sisters;
    sisters.sistersCount = 1;
    sisters.families[0] = record.nieces.groups[0];
    NieceData nieces = LoadNieceData(record);
    FakeDialogScreen screen(NieceController::kFieldCount);
    NieceController dialog(screen);
    dialog.Load(sisters, nieces);
    screen.Type(NieceController::CountField(0), "2");
    EXPECT_FALSE(dialog.Accept());
    EXPECT_EQ(screen.messages, std::vector<std::string>{"Sister 1's daughters: a family holds at most 7 daughters, "
                                                        "and 6 are recorded without breast cancer. Enter a number "
                                                        "from 0 to 1."});
    EXPECT_EQ(screen.focus, NieceController::CountField(0));
    screen.Type(NieceController::CountField(0), "1");
    EXPECT_TRUE(dialog.Accept());
    EXPECT_EQ(StoredNieces(record, nieces).nieces.groups[0].count, 7);
}

// Seven sisters fill every niece family the record holds: a niece typed for the brother is
// refused with the reason, never dropped without a word.
TEST(UnshownRelatives, BrothersNieceWithSevenSistersIsRefused)
{
    // All 7 niece families go to the 7 sisters. A count for the brother is refused with its
    // reason, and 0 is accepted, leaving the record unchanged.
    PatientRecord record;
    record.sisters.count = 7;
    record.nieces.count = 7;
    NieceDialogSisters sisters;
    sisters.sistersCount = 7;
    NieceData nieces = LoadNieceData(record);
    FakeDialogScreen screen(NieceController::kFieldCount);
    NieceController dialog(screen);
    dialog.Load(sisters, nieces);
    screen.Type(NieceController::CountField(NieceController::kBrother), "1");
    EXPECT_FALSE(dialog.Accept());
    EXPECT_EQ(screen.messages,
              std::vector<std::string>{"The brother's daughters: the record holds at most 7 niece families, and the 7 "
                                       "sisters take them all, so there is no room for the brother's. Enter 0, or "
                                       "lower the number of sisters on the form first."});
    EXPECT_EQ(screen.focus, NieceController::CountField(NieceController::kBrother));
    screen.Type(NieceController::CountField(NieceController::kBrother), "0");
    EXPECT_TRUE(dialog.Accept());
    EXPECT_EQ(StoredNieces(record, nieces), record);
}

TEST(UnshownRelatives, NotesNameWhatIsKeptAndWhatIsNoLongerCounted)
{
    // Two members are shown, so members 3 to 5 of five are unshown. A new count of 5 or more keeps
    // them all, and 3 keeps member 3 only, worded in the singular. A count of 1, below the shown
    // two, stops counting all of them. A group of two has nothing unshown, so its note is empty.
    RelativeGroup five;
    five.count = 5;
    struct Row {
        int newCount;
        const char* note;
    };
    const Row rows[] = {
        {5, "Aunt 1's daughters: cousins 3 to 5, not shown here, keep what they hold."},
        {7, "Aunt 1's daughters: cousins 3 to 5, not shown here, keep what they hold."},
        {3, "Aunt 1's daughters: cousin 3, not shown here, keeps what she holds; cousins 4 to 5, not shown here, "
            "will no longer be counted."},
        {1, "Aunt 1's daughters: cousins 3 to 5, not shown here, will no longer be counted."},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.newCount);
        EXPECT_EQ(UnshownMembersNote("Aunt 1's daughters", "cousin", 2, five, r.newCount), r.note);
    }
    RelativeGroup two;
    two.count = 2;
    EXPECT_EQ(UnshownMembersNote("Aunt 1's daughters", "cousin", 2, two, 0), "");
}

TEST(UnshownRelatives, CousinsBeyondTheSecondAreKeptAndAChangeIsConfirmedFirst)
{
    // The family has four cousins, with 1 and 3 affected. The typed age goes to the first maternal
    // cousin. The first Accept stops with a message that names cousins 3 to 4 and leaves the
    // record alone. The second Accept stores the age and keeps the two unshown cousins.
    PatientRecord record;
    record.maternalAunts.count = 1;
    record.maternalCousins.count = 1;
    RelativeGroup& family = record.maternalCousins.groups[0];
    family.count = 4;
    for (std::size_t k = 0; k < 4; ++k)
        family.members[k] = Niece(k % 2 == 0 ? 1 : 0, 30 + static_cast<int>(k));
    const PatientRecord before = record;
    FakeDialogScreen screen(CousinController::kFieldCount);
    CousinController dialog(record, screen);
    dialog.Start();
    screen.Type(CousinController::CousinAgeField(1, 0, 0), "41");
    EXPECT_FALSE(dialog.Accept());
    EXPECT_EQ(record, before);
    ASSERT_EQ(screen.messages.size(), 1u);
    EXPECT_NE(
        screen.messages[0].find("Maternal aunt 1's daughters: cousins 3 to 4, not shown here, keep what they hold."),
        std::string::npos)
        << screen.messages[0];
    EXPECT_TRUE(dialog.Accept());
    EXPECT_EQ(record.maternalCousins.groups[0].members[0].age, 41);
    EXPECT_EQ(record.maternalCousins.groups[0].members[2], before.maternalCousins.groups[0].members[2]);
    EXPECT_EQ(record.maternalCousins.groups[0].members[3], before.maternalCousins.groups[0].members[3]);
}

TEST(UnshownRelatives, ExtraRelativesShowsAllSevenAndRefusesACountBeyondThem)
{
    // All seven members are shown, so the last one, aged 56 and affected, has an enabled age
    // field.
    RelativeGroup group;
    group.count = 7;
    for (std::size_t k = 0; k < 7; ++k)
        group.members[k] = Niece(k == 6 ? 1 : 0, 50 + static_cast<int>(k));
    FakeDialogScreen screen(ExtraRelativesController::kFieldCount);
    ExtraRelativesController dialog(group, screen);
    dialog.Start();
    EXPECT_EQ(screen.Text(ExtraRelativesController::AgeField(6)), "56");
    EXPECT_EQ(screen.Choice(ExtraRelativesController::BreastField(6)), 1);
    EXPECT_TRUE(screen.Enabled(ExtraRelativesController::AgeField(6)));

    // Each bad count is refused with exactly one message, with focus on the count and the group
    // left at 7. The list is cleared every pass, so after the loop it holds the message for "x".
    for (const char* count : {"8", "-1", "x"}) {
        SCOPED_TRACE(count);
        screen.messages.clear();
        screen.Type(ExtraRelativesController::kCountField, count);
        EXPECT_FALSE(dialog.Accept());
        ASSERT_EQ(screen.messages.size(), 1u);
        EXPECT_EQ(screen.focus, ExtraRelativesController::kCountField);
        EXPECT_EQ(group.count, 7);
    }
    EXPECT_EQ(screen.messages[0], kPlainIntMessage);
    // Typing 8 again adds a message that names the range 0 to 7 as the last message.
    screen.Type(ExtraRelativesController::kCountField, "8");
    dialog.Accept();
    EXPECT_EQ(screen.messages.back(), "Please enter an integer between 0 and 7.");
}

TEST_F(RecordRoundTrip, HrtDurationsObeyTheFormsRule)
{
    // A years-since-use value of 7 is outside the form's 0 to 5, yet committing the record
    // unedited stores it unchanged.
    PatientRecord record;
    record.age = 52;
    record.hrtUse = kHrtStoppedLessThanFiveYearsAgo;
    record.hrtYearsUsed = 6.0;
    record.hrtYearsSinceUse = 7.0; // outside the form's range, from a file
    Show(record);
    ASSERT_TRUE(form.CommitForCommand());
    EXPECT_EQ(file.Current(), record); // a stored value left alone stays

    struct Row {
        FormField field;
        const char* text;
        const char* message;
    };
    // Each bad text is refused with that field's single message, and the stored record stays as it
    // was. Both a trailing letter ("6abc") and a negative number are refused.
    const Row rows[] = {
        {kFieldHrtYearsUsed, "abc", "Length of use (years): please enter a number of years, 0 or more."},
        {kFieldHrtYearsUsed, "6abc", "Length of use (years): please enter a number of years, 0 or more."},
        {kFieldHrtYearsUsed, "-2", "Length of use (years): please enter a number of years, 0 or more."},
        {kFieldHrtYearsIntended, "u", "Intended length of use: please enter a number of years, 0 or more."},
        {kFieldHrtYearsSinceUse, "6", "How long ago HRT last used: please enter a number of years from 0 to 5."},
        {kFieldHrtYearsSinceUse, "?", "How long ago HRT last used: please enter a number of years from 0 to 5."},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        Show(record);
        dialogs.messages.clear();
        screen.entries.Text(r.field) = r.text;
        EXPECT_FALSE(form.CommitForCommand());
        EXPECT_EQ(dialogs.messages, std::vector<std::string>{r.message});
        EXPECT_EQ(file.Current(), record);
    }
    // A value of 4.5 lies inside 0 to 5 and is stored, and an empty years-used field is stored as
    // 0.
    Show(record);
    screen.entries.Text(kFieldHrtYearsSinceUse) = "4.5";
    screen.entries.Text(kFieldHrtYearsUsed) = "";
    EXPECT_TRUE(form.CommitForCommand());
    EXPECT_EQ(file.Current().hrtYearsSinceUse, 4.5);
    EXPECT_EQ(file.Current().hrtYearsUsed, 0.0);
}
