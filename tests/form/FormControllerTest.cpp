#include "form/FormController.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace {

class FakeScreen : public FormScreen {
public:
    FormEntries entries;
    FieldStates states;
    FormField focus = kNoField;
    int modifiedMarks = 0;
    int redraws = 0;
    int scrollPosition = 0;
    int scrollCount = 0;

    FormEntries ReadEntries() const override { return entries; }
    void ShowEntries(const FormEntries& shown, std::span<const FormField> fields) override
    {
        for (const FormField f : fields) {
            entries.Text(f) = shown.Text(f);
            entries.Choice(f) = shown.Choice(f);
        }
    }
    void ApplyFieldStates(const FieldStates& s) override { states = s; }
    void FocusField(FormField field, bool) override { focus = field; }
    void RedrawFamilyTree() override { ++redraws; }
    void SetScrollBar(int position, int count) override
    {
        scrollPosition = position;
        scrollCount = count;
    }
    void MarkModified() override { ++modifiedMarks; }
};

class FakeDialogs : public FormDialogs {
public:
    std::vector<std::string> messages;
    std::vector<std::string> extraRelativeTitles;
    RelativeGroup extraRelativesResult; // what "Extra relatives" leaves in the group
    int ageAnswer = 0;
    std::vector<int> ageQuestions;
    std::optional<std::string> findAnswer;

    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    void EditExtraRelatives(const std::string& title, RelativeGroup& group) override
    {
        extraRelativeTitles.push_back(title);
        group = extraRelativesResult;
    }
    void EditNieces(const NieceDialogSisters&, NieceData&) override {}
    void EditCousins(PatientRecord&) override {}
    void EditHalfSisters(PatientRecord&) override {}
    void EditGeneticTests(PatientRecord&) override {}
    int AskOvarianAge(int storedAge) override
    {
        ageQuestions.push_back(storedAge);
        return ageAnswer;
    }
    int AskSecondBreastAge(int storedAge) override
    {
        ageQuestions.push_back(storedAge);
        return ageAnswer;
    }
    std::optional<std::string> AskPatientIdToFind() override { return findAnswer; }
    void ShowFamilyView(const PatientRecord&) override {}
};

class FormControllerTest : public ::testing::Test {
protected:
    PatientFile file;
    FakeScreen screen;
    FakeDialogs dialogs;
    FormController form{file, screen, dialogs};

    void SetUp() override { form.Start(); }
    void Type(FormField field, const std::string& text) { screen.entries.Text(field) = text; }
};

} // namespace

TEST_F(FormControllerTest, StartCommitsTheInitialForm)
{
    EXPECT_TRUE(dialogs.messages.empty());
    // The form writes the nieces of sisters 1-3 as affected, whatever their count.
    PatientRecord expected;
    for (std::size_t s = 0; s < 3; ++s)
        expected.nieces.groups[s].members[0].affectedBreast = expected.nieces.groups[s].members[1].affectedBreast = 1;
    EXPECT_EQ(file.Current(), expected);
    EXPECT_EQ(screen.entries.Text(kFieldHrtYearsUsed), "0");
    EXPECT_EQ(screen.entries.Text(kFieldHeightM), "?");
    EXPECT_EQ(screen.entries.Choice(kFieldParity), kParityUnknown);
    EXPECT_EQ(screen.scrollCount, 1);
    EXPECT_GE(screen.redraws, 1);
}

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
        EXPECT_EQ(screen.modifiedMarks > marksBefore, c.typed[0] != '\0');
        Type(c.number, "0");
        form.OnCommitRequested();
    }
}

TEST_F(FormControllerTest, ExtraRelativesReloadClearsBilateral)
{
    Type(kFieldSistersNumber, "2");
    screen.entries.Choice(kFieldSister1Breast) = 1;
    screen.entries.Choice(kFieldSister1Bilateral) = 1;
    form.OnCommitRequested();

    dialogs.extraRelativesResult.count = 4;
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

TEST_F(FormControllerTest, BilateralAndOvarianBoxes)
{
    Type(kFieldSistersNumber, "1");
    form.OnCommitRequested();
    file.Current().sisters.members[0].ageAtSecondBreast = 41;
    dialogs.ageAnswer = 45;
    screen.entries.Choice(kFieldSister1Bilateral) = 1;
    form.OnBilateralClicked(kFormSister1);
    EXPECT_EQ(dialogs.ageQuestions, std::vector<int>{41});
    EXPECT_EQ(screen.entries.Text(kFieldSister1BilateralText), "45");
    EXPECT_EQ(screen.entries.Choice(kFieldSister1Breast), 1);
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
    EXPECT_EQ(screen.entries.Text(kFieldMaternalGranOvarianText), "?");
    screen.entries.Choice(kFieldMaternalGranOvarian) = 0;
    form.OnOvarianClicked(kFormMaternalGran);
    EXPECT_EQ(screen.entries.Text(kFieldMaternalGranOvarianText), "");
    EXPECT_EQ(file.Current().maternalGrandmother.affectedOvary, 0);
}

TEST_F(FormControllerTest, UnitsSwitchBothWays)
{
    Type(kFieldHeightM, "1.65");
    Type(kFieldWeightKg, "60");
    screen.entries.Choice(kFieldUnits) = kUnitsImperial;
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
    EXPECT_EQ(file.Current().heightM, -99.0);
    screen.entries.Choice(kFieldUnits) = kUnitsMetric;
    form.OnUnitsChosen(kUnitsMetric);
    EXPECT_EQ(screen.entries.Text(kFieldHeightM), "?");
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(FormControllerTest, ShowingARecordNormalisesIt)
{
    PatientRecord fromFile;
    fromFile.id = "F1";
    fromFile.hrtYearsSinceUse = 7.0;
    fromFile.sisters.count = 6; // beyond the form's range
    PatientRecord second;
    second.id = "F2";
    file.Replace({fromFile, second});
    form.ShowFirstPatient();
    EXPECT_EQ(file.Current().hrtYearsSinceUse, 5.0);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0], "Please enter an integer between 0 and 5.");
    EXPECT_EQ(screen.scrollCount, 2);
}

TEST_F(FormControllerTest, ListCommandsShowTheNewCurrentPatient)
{
    Type(kFieldPatientId, "B");
    form.OnAddPatient();
    EXPECT_EQ(file.Count(), 2);
    EXPECT_EQ(file.Records()[0].id, "B"); // saved before adding
    EXPECT_EQ(screen.entries.Text(kFieldPatientNumber), "2");
    EXPECT_EQ(screen.scrollPosition, 2);
    Type(kFieldPatientId, "A");
    form.OnSortPatients();
    EXPECT_EQ(file.Records()[0].id, "A");
    EXPECT_EQ(screen.entries.Text(kFieldPatientId), "A");

    Type(kFieldPatientNumber, "0");
    form.OnPatientNumberEdited();
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"Number out of range"});
    EXPECT_EQ(screen.entries.Text(kFieldPatientNumber), "1");

    // An invalid entry before "Patient no." in the exchange keeps the current patient.
    Type(kFieldMenarche, "x");
    Type(kFieldPatientNumber, "2");
    form.OnPatientNumberEdited();
    EXPECT_EQ(file.CurrentIndex(), 0);
    Type(kFieldMenarche, "?");

    dialogs.messages.clear();
    dialogs.findAnswer = "B";
    form.OnFindPatient();
    EXPECT_EQ(screen.entries.Text(kFieldPatientId), "B");
    dialogs.findAnswer = "Z";
    form.OnFindPatient();
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"No matching ID"});
    EXPECT_EQ(file.CurrentIndex(), 1);

    form.OnScroll(kScrollPageLeft, 0);
    EXPECT_EQ(file.CurrentIndex(), 0);
    form.OnRemovePatient();
    form.OnRemovePatient();
    EXPECT_EQ(dialogs.messages.back(), "Only one patient!");
    EXPECT_EQ(file.Count(), 1);
}
