// SPDX-License-Identifier: Apache-2.0
#include "form/EditHistory.h"

#include "FakeForm.h"
#include "ScriptedUserPrompts.h"
#include "form/FormController.h"
#include "form/PatientDocument.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The window's parts over one document: the form edits the document's list and records in its
// history, as CCorvaneView does.
struct Window {
    ScriptedUserPrompts prompts;
    PatientDocument document{prompts};
    FakeScreen screen;
    FakeDialogs dialogs;
    FormController form{document.Patients(), screen, dialogs, prompts, &document.History()};

    Window()
    {
        form.Start();
        document.SetModified(false);
    }
    void Type(FormField field, const std::string& text)
    {
        screen.entries.Text(field) = text;
        form.OnFieldEdited(field);
        document.SetModified(true); // MarkModified, as the view forwards it
    }
    void Undo()
    {
        if (form.CommitForCommand() && document.Undo())
            form.ShowCurrentRecord();
    }
    void Redo()
    {
        if (form.CommitForCommand() && document.Redo())
            form.ShowCurrentRecord();
    }
    // "A:40 B:0*": each patient's id and age, the current one starred.
    std::string List() const
    {
        const PatientFile& file = document.Patients();
        std::string text;
        for (int i = 0; i < file.Count(); ++i) {
            const PatientRecord record = file.Record(i);
            text += (i == 0 ? "" : " ") + record.id + ":" + std::to_string(record.age)
                    + (i == file.CurrentIndex() ? "*" : "");
        }
        return text;
    }
};

const std::string kPedigree = "##CanRisk 2.0\n"
                              "##FamID\tName\tTarget\tIndivID\tFathID\tMothID\tSex\tMZtwin\tDead\tAge\tYob\tBC1\tBC2"
                              "\tOC\tPRO\tPAN\tAshkn\tBRCA1\tBRCA2\tPALB2\tATM\tCHEK2\tBARD1\tRAD51D\tRAD51C\tBRIP1"
                              "\tER:PR:HER2:CK14:CK56\n"
                              "famZ\tZ\t1\tZ\t0\t0\tF\t0\t0\t44\t0\t0\t0\t0\t0\t0\t0\t0:0\t0:0\t0:0\t0:0\t0:0\t0:0"
                              "\t0:0\t0:0\t0:0\t0:0:0:0:0\n";

} // namespace

// Each row acts on the window and then checks the list, the Edit menu's texts and the modified
// mark; the rows run in order on one window.
TEST(EditHistoryTest, OperationsUndoAndRedoInOrder)
{
    const std::string path =
        (fs::temp_directory_path() / ("corvane-undo-" + std::to_string(::getpid()) + ".txt")).string();
    Window w;
    struct Row {
        const char* step;
        std::function<void()> act;
        std::string list, undoText, redoText;
        bool modified;
    };
    const Row rows[] = {
        {"start", [] {}, ":0*", "Undo", "Redo", false},
        {"age typed and committed",
         [&] {
             w.Type(kFieldWomanAge, "41");
             w.form.OnCommitRequested();
         },
         ":41*", "Undo age of patient 1", "Redo", true},
        {"id typed, then Add commits it first",
         [&] {
             w.Type(kFieldPatientId, "B");
             w.form.OnAddPatient();
         },
         "B:41 :0*", "Undo adding patient 2", "Redo", true},
        {"undo Add", [&] { w.Undo(); }, "B:41*", "Undo ID of patient 1", "Redo adding patient 2", true},
        {"undo the id", [&] { w.Undo(); }, ":41*", "Undo age of patient 1", "Redo ID of patient 1", true},
        {"undo back to the opened state clears the mark", [&] { w.Undo(); }, ":0*", "Undo", "Redo age of patient 1",
         false},
        {"redo twice", [&] { w.Redo(), w.Redo(); }, "B:41*", "Undo ID of patient 1", "Redo adding patient 2", true},
        {"saved", [&] { ASSERT_TRUE(w.document.SaveAs(path)); }, "B:41*", "Undo ID of patient 1",
         "Redo adding patient 2", false},
        {"redo Add after the save", [&] { w.Redo(); }, "B:41 :0*", "Undo adding patient 2", "Redo", true},
        {"undo to the saved state", [&] { w.Undo(); }, "B:41*", "Undo ID of patient 1", "Redo adding patient 2", false},
        {"a new edit ends the redo steps",
         [&] {
             w.Type(kFieldWomanAge, "50");
             w.form.OnCommitRequested();
         },
         "B:50*", "Undo age of patient 1", "Redo", true},
        {"add, name, sort",
         [&] {
             w.form.OnAddPatient();
             w.Type(kFieldPatientId, "A");
             w.form.OnSortPatients();
         },
         "A:0* B:50", "Undo sorting by ID", "Redo", true},
        {"undo the sort", [&] { w.Undo(); }, "B:50 A:0*", "Undo ID of patient 2", "Redo sorting by ID", true},
        {"remove the first (Yes)",
         [&] {
             w.form.OnScroll(kScrollLineLeft, 0);
             w.prompts.yesNoAnswers.push_back(true);
             w.form.OnRemovePatient();
         },
         "A:0*", "Undo removing patient 1", "Redo", true},
        {"undo the removal puts it back where it was", [&] { w.Undo(); }, "B:50* A:0", "Undo ID of patient 2",
         "Redo removing patient 1", true},
        {"import",
         [&] {
             ASSERT_TRUE(w.document.ImportText(kPedigree, "z.txt"));
             w.form.ShowCurrentRecord();
         },
         "B:50 A:0 famZ:44*", "Undo importing z.txt", "Redo", true},
        {"undo the import", [&] { w.Undo(); }, "B:50* A:0", "Undo ID of patient 2", "Redo importing z.txt", true},
        {"redo the import", [&] { w.Redo(); }, "B:50 A:0 famZ:44*", "Undo importing z.txt", "Redo", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.step);
        row.act();
        EXPECT_EQ(w.List(), row.list);
        EXPECT_EQ(w.document.History().UndoText(), row.undoText);
        EXPECT_EQ(w.document.History().RedoText(), row.redoText);
        EXPECT_EQ(w.document.IsModified(), row.modified);
    }
    EXPECT_TRUE(w.prompts.messages.empty());
    fs::remove(path);
}

// Showing another patient is no edit, nor is committing a form nobody changed; a relatives
// dialog's OK is one step named for the relatives it changed.
TEST(EditHistoryTest, OnlyTheUsersChangesAreSteps)
{
    Window w;
    w.form.OnAddPatient();
    const std::size_t steps = w.document.History().StepCount();
    w.form.OnScroll(kScrollLineLeft, 0);
    w.form.OnCommitRequested();
    w.form.OnScroll(kScrollLineRight, 0);
    EXPECT_EQ(w.document.History().StepCount(), steps);

    w.dialogs.extraRelativesResult.count = 4;
    w.dialogs.extraRelativesResult.members[3].affectedBreast = 1;
    w.dialogs.extraRelativesResult.members[3].age = 50;
    w.Type(kFieldSistersNumber, "4");
    w.form.OnGroupNumberEdited(kFieldSistersNumber);
    EXPECT_EQ(w.document.History().UndoText(), "Undo sisters and nieces of patient 2");
    w.Undo();
    EXPECT_EQ(w.document.Patients().Current().sisters.count, 0);
    EXPECT_EQ(w.screen.entries.Text(kFieldSistersNumber), "0");
}

// Dialogs that cannot stop the form's action until they close, as the web page's: the action's
// first run opens the dialog on a copy and holds the history; when the dialog closes, the hold
// ends and the action runs again with what the dialog left. OK is one step, though both runs
// commit; Cancel adds none.
TEST(EditHistoryTest, ADialogThatDoesNotWaitIsOneStep)
{
    struct WaitlessDialogs : FakeDialogs {
        EditHistory* history = nullptr;
        bool closing = false;
        bool accepted = false;
        void EditExtraRelatives(const std::string& title, RelativeGroup& group) override
        {
            if (!closing)
                history->Hold(true); // the dialog opens on a copy; the group stays as it is
            else if (accepted)
                FakeDialogs::EditExtraRelatives(title, group);
        }
        void EditCousins(PatientRecord& record) override
        {
            if (!closing)
                history->Hold(true);
            else if (accepted)
                record.paternalHalfSisters.count = 1;
        }
    };
    ScriptedUserPrompts prompts;
    PatientDocument document{prompts};
    FakeScreen screen;
    WaitlessDialogs dialogs;
    dialogs.history = &document.History();
    FormController form{document.Patients(), screen, dialogs, prompts, &document.History()};
    form.Start();
    const auto close = [&](bool accepted, const std::function<void()>& action) {
        dialogs.history->Hold(false);
        dialogs.closing = true;
        dialogs.accepted = accepted;
        action();
        dialogs.closing = false;
    };

    dialogs.extraRelativesResult.count = 4;
    dialogs.extraRelativesResult.members[3].affectedBreast = 1;
    dialogs.extraRelativesResult.members[3].age = 50;
    screen.entries.Text(kFieldSistersNumber) = "4";
    form.OnGroupNumberEdited(kFieldSistersNumber);
    EXPECT_EQ(document.History().StepCount(), 0U);
    close(true, [&] { form.OnGroupNumberEdited(kFieldSistersNumber); });
    EXPECT_EQ(document.History().StepCount(), 1U);
    EXPECT_EQ(document.History().UndoText(), "Undo sisters and nieces of patient 1");

    form.OnAffectedCousins();
    close(false, [&] { form.OnAffectedCousins(); });
    EXPECT_EQ(document.History().StepCount(), 1U);
    form.OnAffectedCousins();
    close(true, [&] { form.OnAffectedCousins(); });
    EXPECT_EQ(document.History().StepCount(), 2U);

    ASSERT_TRUE(document.Undo());
    ASSERT_TRUE(document.Undo());
    form.ShowCurrentRecord();
    EXPECT_EQ(document.Patients().Current().sisters.count, 0);
    EXPECT_EQ(document.Patients().Current().paternalHalfSisters.count, 0);
    EXPECT_EQ(screen.entries.Text(kFieldSistersNumber), "0");
}

// Whole-list steps take memory as the list does; the oldest go first, the newest stays, and a
// saved state dropped with them can no longer be reached.
TEST(EditHistoryTest, OldestStepsGoBeyondTheBudget)
{
    PatientFile file;
    file.Replace(std::vector<PatientRecord>(50));
    EditHistory history(file, 3 * (sizeof(PatientFile) + file.CompactBytes()) + 4096);
    for (int i = 0; i < 6; ++i) {
        PatientFile before = file;
        file.SortById();
        history.RecordReordered("sorting by ID", std::move(before));
    }
    EXPECT_LE(history.StepCount(), 3U);
    EXPECT_GE(history.StepCount(), 1U);
    while (history.Undo()) {
    }
    EXPECT_FALSE(history.IsAtSavedState());
}
