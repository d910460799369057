// SPDX-License-Identifier: Apache-2.0
#include "form/FormController.h"

#include "FakeForm.h"
#include "form/ValueEntry.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace {

// Members are constructed in declaration order, so the file, screen and dialogs already exist when
// form is built from them.
class FormControllerTest : public ::testing::Test {
protected:
    PatientFile file;
    FakeScreen screen;
    FakeDialogs dialogs;
    FormController form{file, screen, dialogs};

    // Start runs before every test, so each test begins on a form that has already been committed
    // once.
    void SetUp() override { form.Start(); }
    // Type changes only the screen's text; nothing reaches the record until a controller handler
    // reads the screen.
    void Type(FormField field, const std::string& text) { screen.entries.Text(field) = text; }
};

} // namespace

// After Start the record is still a default PatientRecord, while the screen shows defaults: "0"
// HRT years, "?" height, parity unknown, and a scroll range for the single patient.
TEST_F(FormControllerTest, StartCommitsTheInitialForm)
{
    EXPECT_TRUE(dialogs.messages.empty());
    // Nothing the user did not enter is written.
    EXPECT_EQ(file.Current(), PatientRecord{});
    EXPECT_EQ(screen.entries.Text(kFieldHrtYearsUsed), "0");
    EXPECT_EQ(screen.entries.Text(kFieldHeightM), "?");
    EXPECT_EQ(screen.entries.Choice(kFieldParity), kParityUnknown);
    EXPECT_EQ(screen.scrollCount, 1);
    EXPECT_GE(screen.redraws, 1);
}

// The first commit stores "MRN001". The second is refused because the id holds a blank: one
// message, focus on the id, and the old id kept. The age typed with it is still stored.
TEST_F(FormControllerTest, PatientIdWithBlanksIsRefused)
{
    Type(kFieldPatientId, "MRN001");
    form.OnCommitRequested();
    Type(kFieldPatientId, "Jane Doe");
    Type(kFieldWomanAge, "51");
    form.OnCommitRequested();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0], "A patient id cannot contain spaces or tabs.");
    EXPECT_EQ(screen.focus, kFieldPatientId);
    EXPECT_EQ(file.Current().id, "MRN001");
    EXPECT_EQ(file.Current().age, 51); // read before the id
}

// Each case types a count and records which "Extra relatives" title opens, if any. Per the table,
// sisters open at 4 but not at 3, daughters at 3 but not at 2, and empty text opens nothing.
TEST_F(FormControllerTest, GroupNumberOpensExtraRelatives)
{
    const struct {
        FormField number;
        const char* typed;
        const char* title; // nullptr: no dialog
    } cases[] = {
        {kFieldSistersNumber, "3", nullptr},
        {kFieldSistersNumber, "4", "Sisters:"},
        {kFieldSistersNumber, "", nullptr},
        {kFieldDaughtersNumber, "2", nullptr},
        {kFieldDaughtersNumber, "3", "Daughters:"},
        {kFieldPaternalAuntsNumber, "3", "Paternal\naunts:"},
        {kFieldMaternalAuntsNumber, "5", "Maternal\naunts:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << FieldInfo(c.number).box << " '" << c.typed << "'");
        // The recorded titles and the scripted dialog result, a group of 4, are reset for each
        // case, so one case's dialog cannot leak into the next.
        dialogs.extraRelativeTitles.clear();
        dialogs.extraRelativesResult = RelativeGroup{};
        dialogs.extraRelativesResult.count = 4;
        const int marksBefore = screen.modifiedMarks;
        Type(c.number, c.typed);
        form.OnGroupNumberEdited(c.number);
        if (c.title == nullptr) {
            EXPECT_TRUE(dialogs.extraRelativeTitles.empty());
        } else {
            ASSERT_EQ(dialogs.extraRelativeTitles.size(), 1u);
            EXPECT_EQ(dialogs.extraRelativeTitles[0], c.title);
        }
        // A modified mark is added exactly when something was typed, so the empty entry adds none.
        EXPECT_EQ(screen.modifiedMarks > marksBefore, c.typed[0] != '\0');
        // Typing 0 and committing brings the count back down, so the next case starts with an
        // empty group.
        Type(c.number, "0");
        form.OnCommitRequested();
    }
}

// Sister 1 starts with breast cancer in both breasts. The dialog then returns 4 sisters whose
// first member is unaffected, so reloading the form must clear both of her boxes.
TEST_F(FormControllerTest, ExtraRelativesReloadClearsBilateral)
{
    Type(kFieldSistersNumber, "2");
    screen.entries.Choice(kFieldSister1Breast) = 1;
    screen.entries.Choice(kFieldSister1Bilateral) = 1;
    form.OnCommitRequested();

    dialogs.extraRelativesResult.count = 4;
    // The fourth value is the one the form shows as the age: 38 for sister 2, and 44 for sister 4,
    // who has no column.
    dialogs.extraRelativesResult.members[1] = {1, 0, 0, 38, -99, -99, 0};
    dialogs.extraRelativesResult.members[3] = {1, 0, 0, 44, -99, -99, 0};
    Type(kFieldSistersNumber, "4");
    form.OnGroupNumberEdited(kFieldSistersNumber);

    EXPECT_EQ(screen.entries.Text(kFieldSistersNumber), "4");
    EXPECT_EQ(screen.entries.Choice(kFieldSister1Breast), 0);
    EXPECT_EQ(screen.entries.Choice(kFieldSister1Bilateral), 0);
    EXPECT_EQ(screen.entries.Text(kFieldSister2Age), "38");
    EXPECT_EQ(file.Current().sisters.count, 4);
    EXPECT_EQ(file.Current().sisters.members[3].age, 44); // beyond the form's columns: kept
    EXPECT_EQ(file.Current().sisters.members[0].bilateral, 0);
    EXPECT_TRUE(dialogs.messages.empty());
}

// Ticking the bilateral box asks for the second age, giving the stored 41 as the default. The
// answer 45 is shown and stored, and the breast box is ticked with it. Unticking breast cancer
// afterwards clears the bilateral box and its text, but the stored age stays.
TEST_F(FormControllerTest, BilateralAndOvarianBoxes)
{
    Type(kFieldSistersNumber, "1");
    form.OnCommitRequested();
    // The age is written straight into the record after the commit, so the age question receives
    // 41 as the stored value.
    file.Current().sisters.members[0].ageAtSecondBreast = 41;
    dialogs.ageAnswer = 45;
    screen.entries.Choice(kFieldSister1Bilateral) = 1;
    form.OnBilateralClicked(kFormSister1);
    EXPECT_EQ(dialogs.ageQuestions, std::vector<int>{41});
    EXPECT_EQ(screen.entries.Text(kFieldSister1BilateralText), "45");
    EXPECT_EQ(screen.entries.Choice(kFieldSister1Breast), 1);
    // sister refers into the file's current record, so the checks below it see what the later
    // handlers change.
    const RelativeRecord& sister = file.Current().sisters.members[0];
    EXPECT_EQ(sister.ageAtSecondBreast, 45);
    EXPECT_EQ(sister.affectedBreast, 1);
    EXPECT_EQ(sister.bilateral, 1);

    screen.entries.Choice(kFieldSister1Breast) = 0;
    form.OnBreastCancerClicked(kFormSister1);
    EXPECT_EQ(screen.entries.Choice(kFieldSister1Bilateral), 0);
    EXPECT_EQ(screen.entries.Text(kFieldSister1BilateralText), "");
    EXPECT_EQ(sister.bilateral, 0);
    EXPECT_EQ(sister.ageAtSecondBreast, 45); // the stored age stays

    // A cancelled age dialog hands back the stored age, shown as "?".
    dialogs.ageAnswer = -99;
    screen.entries.Choice(kFieldMaternalGranOvarian) = 1;
    form.OnOvarianClicked(kFormMaternalGran);
    // The scripted answer -99 reaches the screen as "?". Unticking the ovarian box then empties
    // the text and stores 0.
    EXPECT_EQ(screen.entries.Text(kFieldMaternalGranOvarianText), "?");
    screen.entries.Choice(kFieldMaternalGranOvarian) = 0;
    form.OnOvarianClicked(kFormMaternalGran);
    EXPECT_EQ(screen.entries.Text(kFieldMaternalGranOvarianText), "");
    EXPECT_EQ(file.Current().maternalGrandmother.affectedOvary, 0);
}

// Going to imperial: 1.65 m is 64.961 inches, shown as 5 ft and 4.961 in, and 60 kg shows as 9 st
// and 6.278 lb. The metric entries are hidden.
TEST_F(FormControllerTest, UnitsSwitchBothWays)
{
    Type(kFieldHeightM, "1.65");
    Type(kFieldWeightKg, "60");
    screen.entries.Choice(kFieldUnits) = kUnitsImperial;
    // Switching units and back restores the exact metric text and adds no modified mark, since
    // only the display changes.
    const int marks = screen.modifiedMarks;
    form.OnUnitsChosen(kUnitsImperial);
    EXPECT_EQ(screen.entries.Text(kFieldHeightFeet), "5");
    EXPECT_EQ(screen.entries.Text(kFieldHeightInches), "4.961");
    EXPECT_EQ(screen.entries.Text(kFieldWeightStone), "9");
    EXPECT_EQ(screen.entries.Text(kFieldWeightPounds), "6.278");
    EXPECT_FALSE(screen.states.Visible(kFieldHeightM));
    EXPECT_TRUE(screen.states.Visible(kFieldWeightPounds));

    screen.entries.Choice(kFieldUnits) = kUnitsMetric;
    form.OnUnitsChosen(kUnitsMetric);
    EXPECT_EQ(screen.entries.Text(kFieldHeightM), "1.65");
    EXPECT_EQ(screen.entries.Text(kFieldWeightKg), "60");
    EXPECT_EQ(screen.modifiedMarks, marks);

    // 0 ft 10 in: unknown height.
    screen.entries.Choice(kFieldUnits) = kUnitsImperial;
    form.OnUnitsChosen(kUnitsImperial);
    Type(kFieldHeightFeet, "0");
    Type(kFieldHeightInches, "10");
    form.OnCommitRequested();
    // A height of 0 ft 10 in is stored as -99.0, the unknown value, and shows as "?" when metric
    // is chosen again.
    EXPECT_EQ(file.Current().heightM, -99.0);
    screen.entries.Choice(kFieldUnits) = kUnitsMetric;
    form.OnUnitsChosen(kUnitsMetric);
    EXPECT_EQ(screen.entries.Text(kFieldHeightM), "?");
    EXPECT_TRUE(dialogs.messages.empty());
}

// A two-patient file whose first record holds values entered outside the form, such as 7 HRT years
// since use and a seventh sister's age. Showing it must keep them in the record and on screen.
TEST_F(FormControllerTest, ShowingARecordKeepsWhatTheFormCannotEnter)
{
    PatientRecord fromFile;
    fromFile.id = "F1";
    fromFile.hrtYearsSinceUse = 7.0;
    fromFile.sisters.count = 7; // as many as the record holds: usable on the form
    fromFile.sisters.members[6].age = 30;
    PatientRecord second;
    second.id = "F2";
    file.Replace({fromFile, second});
    form.ShowFirstPatient();
    EXPECT_EQ(file.Current().hrtYearsSinceUse, 7.0); // kept until the user changes it
    EXPECT_EQ(screen.entries.Text(kFieldHrtYearsSinceUse), "7");
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(screen.entries.Text(kFieldSistersNumber), "7");
    EXPECT_EQ(file.Current().sisters.count, 7);
    EXPECT_EQ(file.Current().sisters.members[6].age, 30);
    // The scroll range now covers the file's two patients, where it covered one after Start.
    EXPECT_EQ(screen.scrollCount, 2);
}

// Add stores the form into the current record first, then shows the new second patient. Sort
// orders the records by id, so "A" becomes record 0 and is shown. Patient number 0 is refused and
// the entry is reset to the current patient.
TEST_F(FormControllerTest, ListCommandsShowTheNewCurrentPatient)
{
    Type(kFieldPatientId, "B");
    form.OnAddPatient();
    EXPECT_EQ(file.Count(), 2);
    EXPECT_EQ(file.Record(0).id, "B"); // saved before adding
    EXPECT_EQ(screen.entries.Text(kFieldPatientNumber), "2");
    EXPECT_EQ(screen.scrollPosition, 2);
    Type(kFieldPatientId, "A");
    form.OnSortPatients();
    EXPECT_EQ(file.Record(0).id, "A");
    EXPECT_EQ(screen.entries.Text(kFieldPatientId), "A");

    Type(kFieldPatientNumber, "0");
    form.OnPatientNumberEdited();
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"Number out of range"});
    EXPECT_EQ(screen.entries.Text(kFieldPatientNumber), "1");

    // An invalid entry before "Patient no." in the exchange keeps the current patient.
    Type(kFieldMenarche, "x");
    // The bad menarche entry is read before the number, so the move to patient 2 does not happen;
    // the "?" typed afterwards makes the entry valid again.
    Type(kFieldPatientNumber, "2");
    form.OnPatientNumberEdited();
    EXPECT_EQ(file.CurrentIndex(), 0);
    Type(kFieldMenarche, "?");

    dialogs.messages.clear();
    // Find moves to the record with a matching id. For an id that matches nothing it shows only
    // the message and stays on the current patient.
    dialogs.findAnswer = "B";
    form.OnFindPatient();
    EXPECT_EQ(screen.entries.Text(kFieldPatientId), "B");
    dialogs.findAnswer = "Z";
    form.OnFindPatient();
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"No matching ID"});
    EXPECT_EQ(file.CurrentIndex(), 1);

    // Paging left from the second patient goes back to the first.
    form.OnScroll(kScrollPageLeft, 0);
    EXPECT_EQ(file.CurrentIndex(), 0);

    // Removing asks first, naming the patient; No keeps her.
    dialogs.yesNoAnswer = false;
    form.OnRemovePatient();
    EXPECT_EQ(dialogs.questions, std::vector<std::string>{"Remove patient 1 (A)?"});
    EXPECT_EQ(file.Count(), 2);
    dialogs.yesNoAnswer = true;
    form.OnRemovePatient();
    EXPECT_EQ(file.Count(), 1);
    EXPECT_EQ(file.Current().id, "B");
    // The last patient is never removed: no question, only the message.
    dialogs.questions.clear();
    form.OnRemovePatient();
    EXPECT_TRUE(dialogs.questions.empty());
    EXPECT_EQ(dialogs.messages.back(), "Only one patient!");
    EXPECT_EQ(file.Count(), 1);
}

// In every case "12x" sits in the menarche entry. Each action, whether it moves, opens a dialog,
// asks a question or changes a box, must stop with only the integer-entry message and focus on
// menarche. The file, current patient, number and scroll position must stay as they were.
TEST_F(FormControllerTest, InvalidEntryStopsTheAction)
{
    PatientRecord a, b;
    a.id = "A";
    b.id = "B";
    file.Replace({a, b});
    form.ShowFirstPatient();
    dialogs.findAnswer = "B";
    dialogs.yesNoAnswer = true;
    dialogs.extraRelativesResult.count = 4;
    const struct {
        const char* action;
        std::function<void(FormController&, FakeScreen&)> run;
    } actions[] = {
        {"Add", [](FormController& f, FakeScreen&) { f.OnAddPatient(); }},
        {"Remove", [](FormController& f, FakeScreen&) { f.OnRemovePatient(); }},
        {"Sort", [](FormController& f, FakeScreen&) { f.OnSortPatients(); }},
        {"Find", [](FormController& f, FakeScreen&) { f.OnFindPatient(); }},
        {"scroll", [](FormController& f, FakeScreen&) { f.OnScroll(kScrollLineRight, 0); }},
        {"Patient no.",
         [](FormController& f, FakeScreen& s) {
             s.entries.Text(kFieldPatientNumber) = "2";
             f.OnPatientNumberEdited();
         }},
        {"View Family History", [](FormController& f, FakeScreen&) { f.OnViewFamilyHistory(); }},
        {"Affected Nieces", [](FormController& f, FakeScreen&) { f.OnAffectedNieces(); }},
        {"Affected cousins", [](FormController& f, FakeScreen&) { f.OnAffectedCousins(); }},
        {"Half Sisters", [](FormController& f, FakeScreen&) { f.OnHalfSisters(); }},
        {"Genetic Testing", [](FormController& f, FakeScreen&) { f.OnGeneticTesting(); }},
        {"sisters Number: 4",
         [](FormController& f, FakeScreen& s) {
             s.entries.Text(kFieldSistersNumber) = "4";
             f.OnGroupNumberEdited(kFieldSistersNumber);
         }},
        {"mother's Ovarian:",
         [](FormController& f, FakeScreen& s) {
             s.entries.Choice(kFieldMotherOvarian) = 1;
             f.OnOvarianClicked(kFormMother);
         }},
        {"a command (Calculate Risk, Save, Exit)",
         [](FormController& f, FakeScreen&) { EXPECT_FALSE(f.CommitForCommand()); }},
    };
    for (const auto& a : actions) {
        SCOPED_TRACE(a.action);
        // Before each action the invalid entry is typed again, and everything the fakes recorded
        // is cleared, so each action is judged alone.
        Type(kFieldMenarche, "12x");
        dialogs.messages.clear();
        dialogs.questions.clear();
        dialogs.opened.clear();
        dialogs.extraRelativeTitles.clear();
        dialogs.ageQuestions.clear();
        screen.focus = kNoField;
        a.run(form, screen);
        EXPECT_EQ(dialogs.messages, std::vector<std::string>{kIntEntryMessage});
        EXPECT_EQ(screen.focus, kFieldMenarche);
        EXPECT_TRUE(dialogs.questions.empty());
        EXPECT_TRUE(dialogs.opened.empty());
        EXPECT_TRUE(dialogs.extraRelativeTitles.empty());
        EXPECT_TRUE(dialogs.ageQuestions.empty());
        EXPECT_EQ(file.Count(), 2);
        EXPECT_EQ(file.CurrentIndex(), 0);
        EXPECT_EQ(file.Current().id, "A");
        EXPECT_EQ(screen.entries.Text(kFieldPatientNumber), "1");
        EXPECT_EQ(screen.scrollPosition, 1);
        EXPECT_EQ(screen.entries.Choice(kFieldMotherOvarian), 0); // an undone click
        EXPECT_EQ(screen.entries.Text(kFieldMenarche), "12x");    // what was typed stays

        // Corrected, the same action goes on.
        Type(kFieldMenarche, "12");
        // Once corrected, a commit succeeds and stores the age.
        EXPECT_TRUE(form.CommitForCommand());
        EXPECT_EQ(file.Current().ageAtMenarche, 12);
        // The count and box some actions set are put back, and the form returns to patient A, so
        // each action starts from the same state.
        Type(kFieldSistersNumber, "0");
        screen.entries.Choice(kFieldMotherOvarian) = 0;
        form.ShowFirstPatient();
    }
}

// Each listed entry's edit adds exactly one modified mark, while editing the patient number or
// units adds none.
TEST_F(FormControllerTest, EveryEditOfThePatientMarksModified)
{
    // Entries without an action of their own, whose edits used to reach the file only by chance.
    for (FormField f : {kFieldAgeFirstChild, kFieldAgeAtMenopause, kFieldAgeAtOvarianCancer, kFieldHrtYearsUsed,
                        kFieldHrtYearsIntended, kFieldHrtYearsSinceUse, kFieldHrtType}) {
        const int marks = screen.modifiedMarks;
        form.OnFieldEdited(f);
        EXPECT_EQ(screen.modifiedMarks, marks + 1) << FieldInfo(f).label;
    }
    // Moving to another patient and the units are not the patient's data.
    const int marks = screen.modifiedMarks;
    form.OnFieldEdited(kFieldPatientNumber);
    form.OnFieldEdited(kFieldUnits);
    EXPECT_EQ(screen.modifiedMarks, marks);
}
