// SPDX-License-Identifier: Apache-2.0
// The real form view and the real relatives dialogs, shown a record and left without an edit,
// give back the same record bit for bit, whatever it holds.
#include "AppTestSupport.h"
#include "RecordShapes.h"
#include "app/CCorvaneView.h"
#include "form/ui/QtFormDialogs.h"

#include <QDialog>
#include <QLineEdit>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

// Builds count records by asking the generator for indices 1 to count, in that order.
std::vector<PatientRecord> ShapedRecords(int count)
{
    RecordShapeGenerator generator;
    std::vector<PatientRecord> records;
    for (int i = 1; i <= count; ++i)
        records.push_back(generator.Next(i));
    return records;
}

// Holds the patient list the view is built over, plus the scripted prompts, real dialogs and
// scripted services. Each dialog is accepted as soon as it runs, so no edit is ever made.
class FormRoundTripTest : public ::testing::Test {
protected:
    // The view on count shaped records.
    std::unique_ptr<CCorvaneView> ViewOf(const std::vector<PatientRecord>& records)
    {
        // The list is filled before the view is constructed, so the view sees these records from
        // the start.
        patients.Replace(records);
        return std::make_unique<CCorvaneView>(patients, prompts, dialogs, services);
    }
    // Selecting the index alone does not load the form; ShowCurrent fills the fields from the
    // newly current record.
    void Show(CCorvaneView& view, int index)
    {
        view.Patients().SetCurrentIndex(index);
        view.ShowCurrent();
    }
    // Types a group's shown "Number:" again, as the user would.
    void Retype(CCorvaneView& view, FormField number)
    {
        // Typing the same text back character by character makes the field pass through each
        // prefix. For example, "12" is seen first as "1" and then as "12". The record must still
        // match afterwards.
        QLineEdit* edit = view.LineEdit(number);
        const QString text = edit->text();
        edit->clear();
        QTest::keyClicks(edit, text);
    }

    PatientFile patients; // the list the view shows
    ScriptedPrompts prompts;
    // Every dialog is closed with its OK button at once.
    QtFormDialogs dialogs{nullptr,
                          prompts,
                          [this](QDialog& dialog) {
                              // accept() leaves the result Accepted, so dialogsLeftOpen counts
                              // only a dialog that does not end up Accepted after accept().
                              ++dialogsRun;
                              dialog.accept();
                              if (dialog.result() != QDialog::Accepted)
                                  ++dialogsLeftOpen;
                              return dialog.result();
                          },
                          {}};
    ScriptedFormServices services;
    int dialogsRun = 0;
    int dialogsLeftOpen = 0;
};

} // namespace

TEST_F(FormRoundTripTest, ShowingAndCommittingKeepsEveryRecord)
{
    // Each of the 2000 records is shown and then saved back. Saving must succeed, and the stored
    // record must equal the original exactly; the id is printed on failure.
    const std::vector<PatientRecord> records = ShapedRecords(2000);
    const auto view = ViewOf(records);
    for (int i = 0; i < static_cast<int>(records.size()); ++i) {
        Show(*view, i);
        ASSERT_TRUE(view->SaveFormToRecord()) << records[static_cast<std::size_t>(i)].id;
        ASSERT_EQ(view->Patients().Current(), records[static_cast<std::size_t>(i)]);
    }
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_F(FormRoundTripTest, EveryRealRelativesDialogClosedWithOkKeepsEveryRecord)
{
    const std::vector<PatientRecord> records = ShapedRecords(150);
    const auto view = ViewOf(records);
    for (int i = 0; i < static_cast<int>(records.size()); ++i) {
        const PatientRecord& record = records[static_cast<std::size_t>(i)];
        Show(*view, i);
        // Each command opens a real relatives dialog that is closed with OK. The record is
        // compared after each one, so a dialog that writes back a changed value is caught at that
        // step.
        FormController& form = view->Controller();
        form.OnAffectedNieces();
        ASSERT_EQ(view->Patients().Current(), record) << "nieces";
        form.OnAffectedCousins();
        ASSERT_EQ(view->Patients().Current(), record) << "cousins";
        form.OnHalfSisters();
        ASSERT_EQ(view->Patients().Current(), record) << "half-sisters";
        form.OnGeneticTesting();
        ASSERT_EQ(view->Patients().Current(), record) << "genetic tests";
        // Retyping a group's number can open that group's extra-relatives dialog when the count is
        // past the form's limit.
        for (const FormField number :
             {kFieldSistersNumber, kFieldMaternalAuntsNumber, kFieldPaternalAuntsNumber, kFieldDaughtersNumber}) {
            Retype(*view, number);
            ASSERT_EQ(view->Patients().Current(), record) << "extra relatives of field " << number;
        }
        ASSERT_EQ(dialogsLeftOpen, 0) << record.id;
    }
    // The four commands alone give 4 × 150 = 600 runs. A strictly greater count needs at least one
    // more, from the retyped numbers opening extra-relatives dialogs.
    EXPECT_GT(dialogsRun, 4 * 150);
    EXPECT_TRUE(prompts.messages.isEmpty());
}
