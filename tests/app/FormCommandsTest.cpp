// SPDX-License-Identifier: Apache-2.0
// What the window does with the form's entries when the user acts: every edit is kept and
// reaches the file, and an invalid entry stops the action instead of letting it go on with other
// values. Each test drives the real widgets of the main window.

#include "AppTestSupport.h"
#include "app/CCorvaneView.h"
#include "app/CMainFrame.h"
#include "form/ValueEntry.h"
#include "form/ui/CExtraRelativesDlg.h"
#include "form/ui/CFindPatientDlg.h"
#include "patients/PatientFileIO.h"
#include "reports/ui/CRisksDlg.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

PatientFile TwoPatients()
{
    std::vector<PatientRecord> records(2);
    records[0].id = "A";
    records[1].id = "B";
    PatientFile file;
    file.Replace(std::move(records));
    return file;
}

PatientFile ReadBack(const QString& path)
{
    PatientFile file;
    const auto error = OpenPatientFile(file, path.toStdString());
    EXPECT_FALSE(error.has_value()) << *error;
    return file;
}

// Public, since the tables' steps take the fixture as an argument.
class FormCommandsTest : public ::testing::Test {
public:
    FormCommandsTest()
    {
        frame->show();
        QApplication::setActiveWindow(frame.get());
    }

    CCorvaneView& View() { return *frame->View(); }
    // Replaces a field's text as the user would: the old text goes without an edit signal, then
    // every character is typed.
    void Type(FormField field, const char* text)
    {
        QLineEdit* edit = View().LineEdit(field);
        ASSERT_NE(edit, nullptr);
        edit->clear();
        QTest::keyClicks(edit, QString::fromUtf8(text));
    }
    // Typing, then Return, which ends the entry as leaving it does.
    void Enter(FormField field, const char* text)
    {
        Type(field, text);
        QTest::keyClick(View().LineEdit(field), Qt::Key_Return);
    }
    void Click(FormField field, int choice = 0) { View().Button(field, choice)->click(); }
    // Saves the list as path, which leaves the document unmodified.
    void SaveAs(const QString& path)
    {
        prompts.saveAnswer = path;
        ASSERT_TRUE(frame->saveAs());
        ASSERT_FALSE(frame->Document().IsModified());
    }
    QWidget* Focus() const { return frame->focusWidget(); }

    ScratchSettings scratch;
    ScriptedPrompts prompts;
    std::unique_ptr<CMainFrame> frame = std::make_unique<CMainFrame>(*scratch.settings, prompts, TwoPatients());
    QString path = scratch.FilePath("patients.txt");
};

} // namespace

// Typing in an entry that has no action of its own used to leave the title without "*", and
// Exit closed the program without asking, losing what was typed.
TEST_F(FormCommandsTest, EditsWithoutAnActionOfTheirOwnAreKeptOnExit)
{
    struct Row {
        const char* field;
        std::function<void(FormCommandsTest&)> before; // the state the file was saved in
        std::function<void(FormCommandsTest&)> edit;
        std::function<bool(const PatientRecord&)> saved;
    };
    const Row rows[] = {
        {"Age First Child:",
         [](FormCommandsTest& t) {
             t.Click(kFieldParity, kParous);
             t.Enter(kFieldAgeFirstChild, "31");
         },
         [](FormCommandsTest& t) { t.Type(kFieldAgeFirstChild, "29"); },
         [](const PatientRecord& r) { return r.ageAtFirstChild == 29; }},
        {"Age at menopause:",
         [](FormCommandsTest& t) {
             t.Click(kFieldMenopauseStatus, kPostmenopausal);
             t.Enter(kFieldAgeAtMenopause, "50");
         },
         [](FormCommandsTest& t) { t.Type(kFieldAgeAtMenopause, "48"); },
         [](const PatientRecord& r) { return r.GetAgeAtMenopause() == 48; }},
        {"Age at ovarian cancer:",
         [](FormCommandsTest& t) {
             t.Enter(kFieldWomanAge, "60");
             t.Click(kFieldOvarianCancer);
             t.Enter(kFieldAgeAtOvarianCancer, "40");
         },
         [](FormCommandsTest& t) { t.Type(kFieldAgeAtOvarianCancer, "45"); },
         [](const PatientRecord& r) { return r.ageAtOvarianCancer == 45; }},
        {"Length of use (years):", [](FormCommandsTest& t) { t.Click(kFieldHrtUse, kHrtCurrent); },
         [](FormCommandsTest& t) { t.Type(kFieldHrtYearsUsed, "3"); },
         [](const PatientRecord& r) { return r.hrtYearsUsed == 3.0; }},
        {"Intended length of use:", [](FormCommandsTest& t) { t.Click(kFieldHrtUse, kHrtCurrent); },
         [](FormCommandsTest& t) { t.Type(kFieldHrtYearsIntended, "6"); },
         [](const PatientRecord& r) { return r.hrtYearsIntended == 6.0; }},
        {"How long ago HRT last used:",
         [](FormCommandsTest& t) { t.Click(kFieldHrtUse, kHrtStoppedLessThanFiveYearsAgo); },
         [](FormCommandsTest& t) { t.Type(kFieldHrtYearsSinceUse, "2"); },
         [](const PatientRecord& r) { return r.hrtYearsSinceUse == 2.0; }},
        {"Oestrogen only:", [](FormCommandsTest& t) { t.Click(kFieldHrtUse, kHrtCurrent); },
         [](FormCommandsTest& t) { t.Click(kFieldHrtType, 0); }, [](const PatientRecord& r) { return r.hrtType == 0; }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.field);
        frame = std::make_unique<CMainFrame>(*scratch.settings, prompts, TwoPatients());
        frame->show();
        r.before(*this);
        SaveAs(path);
        EXPECT_FALSE(r.saved(ReadBack(path).Record(0)));

        r.edit(*this);
        // "*" in the title once the edit is stored (the field left): the mark follows the history.
        EXPECT_TRUE(frame->View()->SaveFormToRecord());
        EXPECT_TRUE(frame->isWindowModified());
        prompts.saveQuestions.clear();
        prompts.saveAnswers = {SaveChoice::Save};
        frame->Action("actionExit")->trigger();
        EXPECT_EQ(prompts.saveQuestions, QStringList{"Save changes to patients.txt?"});
        EXPECT_FALSE(frame->isVisible());
        EXPECT_TRUE(r.saved(ReadBack(path).Record(0)));
    }
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join('|').toStdString();
}

// Every command that leaves the patient or the file stores what is on the screen first: the
// question to save is asked for it and a save holds it.
TEST_F(FormCommandsTest, CommandsLeavingThePatientOrTheFileKeepTheEdit)
{
    QString other = scratch.FilePath("other.txt");
    QString renamed = scratch.FilePath("renamed.txt");
    struct Row {
        const char* command;
        std::function<void(FormCommandsTest&)> run;
        bool asks;        // the question to save comes first
        QString* written; // the file that holds the edit afterwards; nullptr: the list in memory
    };
    QString* const memory = nullptr;
    const Row rows[] = {
        {"Exit", [](FormCommandsTest& t) { t.frame->Action("actionExit")->trigger(); }, true, &path},
        {"closing the window", [](FormCommandsTest& t) { t.frame->close(); }, true, &path},
        {"New", [](FormCommandsTest& t) { t.frame->Action("actionFileNew")->trigger(); }, true, &path},
        {"Open",
         [&other](FormCommandsTest& t) {
             t.prompts.openAnswer = other;
             t.frame->Action("actionFileOpen")->trigger();
         },
         true, &path},
        {"a recent file", [](FormCommandsTest& t) { t.frame->Action("actionRecentFile2")->trigger(); }, true, &path},
        {"Save", [](FormCommandsTest& t) { t.frame->Action("actionFileSave")->trigger(); }, false, &path},
        {"Save As",
         [&renamed](FormCommandsTest& t) {
             t.prompts.saveAnswer = renamed;
             t.frame->Action("actionFileSaveAs")->trigger();
         },
         false, &renamed},
        {"scroll bar",
         [](FormCommandsTest& t) { t.View().ScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd); }, false,
         memory},
        {"Patient no.:", [](FormCommandsTest& t) { t.Type(kFieldPatientNumber, "2"); }, false, memory},
        {"Find",
         [](FormCommandsTest& t) {
             t.prompts.onDialog = [](QDialog& dialog) {
                 auto* find = qobject_cast<CFindPatientDlg*>(&dialog);
                 if (find == nullptr)
                     return int(QDialog::Rejected);
                 find->Edit()->setText("B");
                 return int(QDialog::Accepted);
             };
             t.frame->Action("actionFindPatient")->trigger();
             t.prompts.onDialog = nullptr;
         },
         false, memory},
        {"Add", [](FormCommandsTest& t) { t.frame->Action("actionAddPatient")->trigger(); }, false, memory},
        {"Remove, answered No", [](FormCommandsTest& t) { t.frame->Action("actionRemovePatient")->trigger(); }, false,
         memory},
        {"Sort", [](FormCommandsTest& t) { t.frame->Action("actionSortPatients")->trigger(); }, false, memory},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.command);
        frame = std::make_unique<CMainFrame>(*scratch.settings, prompts, TwoPatients());
        frame->show();
        Click(kFieldParity, kParous);
        Enter(kFieldAgeFirstChild, "31");
        SaveAs(other);
        SaveAs(path); // the recent files: patients.txt, then other.txt

        Type(kFieldAgeFirstChild, "29");
        prompts.saveQuestions.clear();
        prompts.saveAnswers = {SaveChoice::Save};
        r.run(*this);
        EXPECT_EQ(prompts.saveQuestions.size(), r.asks ? 1 : 0);
        if (r.written) {
            EXPECT_EQ(ReadBack(*r.written).Record(0).ageAtFirstChild, 29);
        } else {
            const PatientFile& patients = View().Patients();
            const int a = patients.Find("A");
            ASSERT_GE(a, 0);
            EXPECT_EQ(patients.Record(a).ageAtFirstChild, 29);
            EXPECT_TRUE(frame->Document().IsModified());
        }
    }
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join('|').toStdString();
}

// New patient; daughters "Number:" 3; "Extra relatives" 7, OK; her age 45; Calculate Risk. The
// 7 daughters used to fail every later commit, and "Risks" then showed a woman of age 0.
TEST_F(FormCommandsTest, SevenDaughtersFromExtraRelativesAndThenHerRisks)
{
    int risksShown = 0;
    int riskAge = -1;
    prompts.onDialog = [&](QDialog& dialog) {
        if (auto* extra = qobject_cast<CExtraRelativesDlg*>(&dialog)) {
            extra->CountEdit()->clear();
            QTest::keyClicks(extra->CountEdit(), "7");
            extra->OkButton()->click();
            return extra->result();
        }
        if (auto* risks = qobject_cast<CRisksDlg*>(&dialog)) {
            ++risksShown;
            riskAge = risks->Results().startAge;
        }
        return int(QDialog::Accepted);
    };
    frame->Action("actionFileNew")->trigger();
    Type(kFieldDaughtersNumber, "3");
    EXPECT_EQ(View().LineEdit(kFieldDaughtersNumber)->text(), "7");
    Type(kFieldWomanAge, "45");
    View().PushButton("Calculate Risk")->click();
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join('|').toStdString();
    EXPECT_EQ(risksShown, 1);
    EXPECT_EQ(riskAge, 45);
    EXPECT_EQ(View().Patients().Current().daughters.count, 7);

    // Beyond the record's capacity the range message names both limits.
    Type(kFieldDaughtersNumber, "8");
    EXPECT_EQ(prompts.messages, QStringList{"Please enter an integer between 0 and 7."});
}

// A patient file with six or seven relatives in a group is usable on the form.
TEST_F(FormCommandsTest, GroupsOfSixOrSevenFromAFileAreUsable)
{
    std::vector<PatientRecord> records(2);
    records[0].id = "Big";
    records[0].age = 50;
    records[0].sisters.count = 7;
    records[0].maternalAunts.count = 6;
    records[0].daughters.count = 7;
    records[0].sisters.members[6] = {1, 0, 0, 44, kUnknownInt, kUnknownInt, 0};
    records[1].id = "Next";
    PatientFile file;
    file.Replace(std::move(records));
    ASSERT_FALSE(SavePatientFile(file, path.toStdString()).has_value());

    ASSERT_TRUE(frame->openFile(path));
    EXPECT_EQ(View().LineEdit(kFieldSistersNumber)->text(), "7");
    EXPECT_EQ(View().LineEdit(kFieldMaternalAuntsNumber)->text(), "6");
    View().ScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(View().PatientIdEdit()->text(), "Next");
    View().ScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(View().Patients().Current().sisters.members[6].age, 44);
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join('|').toStdString();
}

// With an invalid entry on the form, an action shows the message, puts the focus on the entry and
// does not go on: no dialog, no results, no file written, no other patient or file.
TEST_F(FormCommandsTest, InvalidEntryStopsTheAction)
{
    SaveAs(path);
    const QString riskFile = scratch.FilePath("risks.txt");
    const QString other = scratch.FilePath("other.txt");
    ASSERT_FALSE(SavePatientFile(TwoPatients(), other.toStdString()).has_value());
    struct Row {
        const char* action;
        std::function<void(FormCommandsTest&)> run;
    };
    const Row rows[] = {
        {"Calculate Risk", [](FormCommandsTest& t) { t.View().PushButton("Calculate Risk")->click(); }},
        {"View Family History", [](FormCommandsTest& t) { t.View().PushButton("View Family History")->click(); }},
        {"Affected cousins", [](FormCommandsTest& t) { t.View().PushButton("Affected cousins")->click(); }},
        {"risk file",
         [&riskFile](FormCommandsTest& t) {
             t.prompts.saveAnswer = riskFile;
             t.frame->Action("toolRiskFile")->trigger();
         }},
        {"Save", [](FormCommandsTest& t) { t.frame->Action("actionFileSave")->trigger(); }},
        {"Save As", [](FormCommandsTest& t) { t.frame->Action("actionFileSaveAs")->trigger(); }},
        {"Exit", [](FormCommandsTest& t) { t.frame->Action("actionExit")->trigger(); }},
        {"New", [](FormCommandsTest& t) { t.frame->Action("actionFileNew")->trigger(); }},
        {"Open",
         [&other](FormCommandsTest& t) {
             t.prompts.openAnswer = other;
             t.frame->Action("actionFileOpen")->trigger();
         }},
        {"scroll bar",
         [](FormCommandsTest& t) { t.View().ScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd); }},
        {"Add", [](FormCommandsTest& t) { t.frame->Action("toolAddPatient")->trigger(); }},
        {"Del", [](FormCommandsTest& t) { t.frame->Action("actionRemovePatient")->trigger(); }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.action);
        Type(kFieldMenarche, "12x");
        Type(kFieldWomanAge, "45");
        prompts.messages.clear();
        prompts.dialogsRun = 0;
        prompts.questions.clear();
        prompts.saveQuestions.clear();
        prompts.suggestedPaths.clear();
        prompts.saveAnswers = {SaveChoice::Save};
        prompts.yesNoAnswers = {true};
        r.run(*this);
        EXPECT_EQ(prompts.messages, QStringList{kIntEntryMessage});
        EXPECT_EQ(Focus(), View().LineEdit(kFieldMenarche));
        EXPECT_EQ(View().LineEdit(kFieldMenarche)->text(), "12x");
        EXPECT_EQ(prompts.dialogsRun, 0);
        EXPECT_TRUE(prompts.questions.isEmpty());
        EXPECT_TRUE(prompts.saveQuestions.isEmpty());
        EXPECT_TRUE(prompts.suggestedPaths.isEmpty());
        EXPECT_TRUE(frame->isVisible());
        EXPECT_FALSE(QFile::exists(riskFile));
        EXPECT_EQ(frame->Document().Path(), path.toStdString());
        EXPECT_EQ(ReadBack(path).Record(0).age, 0);
        EXPECT_EQ(View().Patients().Count(), 2);
        EXPECT_EQ(View().PatientIdEdit()->text(), "A");
        EXPECT_EQ(View().ScrollBar()->value(), 1);
    }

    // Corrected (or answered "?"), the action goes on with what the form shows.
    int riskAge = -1;
    prompts.onDialog = [&riskAge](QDialog& dialog) {
        if (auto* risks = qobject_cast<CRisksDlg*>(&dialog))
            riskAge = risks->Results().startAge;
        return int(QDialog::Accepted);
    };
    Type(kFieldMenarche, "?");
    View().PushButton("Calculate Risk")->click();
    EXPECT_EQ(riskAge, 45);
}

// Her own ovarian cancer cannot come after her present age: refused on entry, and nothing is
// calculated until it is corrected.
TEST_F(FormCommandsTest, OvarianCancerAfterHerAgeIsRefused)
{
    int risksShown = 0;
    prompts.onDialog = [&risksShown](QDialog& dialog) {
        risksShown += qobject_cast<CRisksDlg*>(&dialog) != nullptr;
        return int(QDialog::Accepted);
    };
    Enter(kFieldWomanAge, "34");
    Click(kFieldOvarianCancer);
    Enter(kFieldAgeAtOvarianCancer, "52");
    const QString refused =
        "Age at ovarian cancer cannot be above her age (34): please enter an age from 1 to 34, u or ?";
    EXPECT_EQ(prompts.messages, QStringList{refused});
    EXPECT_EQ(Focus(), View().LineEdit(kFieldAgeAtOvarianCancer));
    EXPECT_NE(View().Patients().Current().ageAtOvarianCancer, 52);

    prompts.messages.clear();
    View().PushButton("Calculate Risk")->click();
    EXPECT_EQ(prompts.messages, QStringList{refused});
    EXPECT_EQ(risksShown, 0);

    prompts.messages.clear();
    Enter(kFieldAgeAtOvarianCancer, "30");
    View().PushButton("Calculate Risk")->click();
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join('|').toStdString();
    EXPECT_EQ(risksShown, 1);
    EXPECT_EQ(View().Patients().Current().ageAtOvarianCancer, 30);
}
