// SPDX-License-Identifier: Apache-2.0
#include "AppTestSupport.h"
#include "app/CCorvaneApp.h"
#include "app/CCorvaneView.h"
#include "app/CMainFrame.h"
#include "app/CStartupDlg.h"
#include "app/DesktopShell.h"
#include "patients/PatientFileIO.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {
// prompts and shell script every dialog answer and every document open. This lets the start-up run
// with no user and no real shell.
class StartupTest : public ::testing::Test {
protected:
    ScratchSettings scratch;
    ScriptedPrompts prompts;
    ScriptedShell shell;
};
} // namespace

TEST_F(StartupTest, ShowScreenDecidesWhetherTheStartupScreenComesFirst)
{
    struct Row {
        int showScreen;
        int dialogAnswer;
        bool dialogRun;
        CCorvaneApp::StartResult result;
    };
    // With setting 1 the start-up dialog is skipped entirely. With 0 it runs, and only rejecting
    // it cancels the start.
    const Row rows[] = {
        {1, QDialog::Rejected, false, CCorvaneApp::StartResult::Running},
        {0, QDialog::Accepted, true, CCorvaneApp::StartResult::Running},
        {0, QDialog::Rejected, true, CCorvaneApp::StartResult::Cancelled},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << "Show screen " << r.showScreen << " answer " << r.dialogAnswer);
        scratch.settings->SetShowScreen(r.showScreen);
        // The counter is reset so each row sees only its own dialogs.
        prompts.dialogsRun = 0;
        // The lambda captures r by reference. This is sound because it runs only inside this
        // iteration's InitInstance.
        prompts.onDialog = [&](QDialog& dialog) {
            EXPECT_NE(qobject_cast<CStartupDlg*>(&dialog), nullptr);
            return r.dialogAnswer;
        };
        CCorvaneApp app(*scratch.settings, prompts, shell);
        // An empty path means no file is opened at start.
        EXPECT_EQ(app.InitInstance(QString()), r.result);
        EXPECT_EQ(prompts.dialogsRun > 0, r.dialogRun);
        // A main frame exists only when the start is Running, and then it must already be shown.
        EXPECT_EQ(app.MainFrame() != nullptr, r.result == CCorvaneApp::StartResult::Running);
        if (app.MainFrame()) {
            EXPECT_TRUE(app.MainFrame()->isVisible());
        }
    }
}

TEST_F(StartupTest, UntickingTheBoxBringsTheScreenBackNextTime)
{
    scratch.settings->SetShowScreen(1);
    CStartupDlg dialog(*scratch.settings, prompts, shell, CStartupDlg::Layout::Compact, false);
    // Setting 1 shows as a ticked box.
    EXPECT_TRUE(dialog.StartFromEvaluationBox()->isChecked());
    dialog.StartFromEvaluationBox()->setChecked(false);
    dialog.EvaluateButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Unticking the box and pressing Evaluate stores 0, so the dialog runs again at the next
    // start.
    EXPECT_EQ(scratch.settings->ShowScreen(), 0);
}

TEST_F(StartupTest, HowTheScreenIsClosedDecidesWhetherTheBoxIsStored)
{
    struct Row {
        const char* how;
        std::function<void(CStartupDlg&)> close;
        int stored;
        int result;
    };
    // Evaluate and the close button store the box; Escape and Return do not. Return accepts even
    // with focus off the buttons.
    const Row rows[] = {
        {"Evaluate", [](CStartupDlg& d) { d.EvaluateButton()->click(); }, 1, QDialog::Accepted},
        {"close button", [](CStartupDlg& d) { d.close(); }, 1, QDialog::Rejected},
        {"Escape", [](CStartupDlg& d) { QTest::keyClick(&d, Qt::Key_Escape); }, 0, QDialog::Rejected},
        {"Return off the buttons", [](CStartupDlg& d) { QTest::keyClick(d.StartFromEvaluationBox(), Qt::Key_Return); },
         0, QDialog::Accepted},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.how);
        // Starting from 0 makes a stored tick show up as 1.
        scratch.settings->SetShowScreen(0);
        CStartupDlg dialog(*scratch.settings, prompts, shell, CStartupDlg::Layout::Main, false);
        dialog.show();
        dialog.StartFromEvaluationBox()->setChecked(true);
        // Focus on the box makes the Return row send its key there, away from every button.
        dialog.StartFromEvaluationBox()->setFocus();
        r.close(dialog);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), r.result);
        EXPECT_EQ(scratch.settings->ShowScreen(), r.stored);
    }
}

TEST_F(StartupTest, DocumentButtonsOpenFixedFilesAndReportFailure)
{
    CStartupDlg dialog(*scratch.settings, prompts, shell, CStartupDlg::Layout::Main, false);
    // false makes the shell refuse every open, so the failure message is tested.
    shell.answer = false;
    dialog.HelpButton()->click();
    dialog.PresentationButton()->click();
    // The help page is built beside the tests' programs and shows in the program's own help
    // window, with no browser; the shell refuses the presentation.
    ASSERT_NE(HelpWindow(), nullptr);
    EXPECT_TRUE(HelpWindow()->isVisible());
    auto* browser = HelpWindow()->findChild<QTextBrowser*>();
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->source().toLocalFile(), HelpPagePath());
    EXPECT_FALSE(browser->toPlainText().isEmpty());
    HelpWindow()->close();
    // Only the presentation goes through the shell; help never does.
    ASSERT_EQ(shell.opened.size(), 1);
    EXPECT_EQ(shell.opened[0].fileName(), "Program details.ppt");
    EXPECT_EQ(
        prompts.messages,
        (QStringList{
            "Could not start application. This could be because the file is in a different directory or because you don't have PowerPoint"}));
    // The dialog was never shown, and the buttons do not show it.
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(StartupTest, FileOnTheCommandLineOpensBeforeTheWindowOrEndsTheStart)
{
    scratch.settings->SetShowScreen(1);
    const QString countZero = scratch.FilePath("zero.txt");
    // Both this file and a missing file must end the start with Failed and no window.
    ASSERT_TRUE(WriteTextFile(countZero, "v6\n0\n"));
    for (const QString& path : {countZero, scratch.FilePath("missing.txt")}) {
        SCOPED_TRACE(path.toStdString());
        prompts.messages.clear();
        CCorvaneApp app(*scratch.settings, prompts, shell);
        EXPECT_EQ(app.InitInstance(path), CCorvaneApp::StartResult::Failed);
        EXPECT_EQ(app.MainFrame(), nullptr);
        ASSERT_EQ(prompts.messages.size(), 1);
        // The single message names the offending path.
        EXPECT_TRUE(prompts.messages.front().contains(path));
    }

    // A file saved by a window opens at start into the first window's form.
    const QString saved = scratch.FilePath("two.txt");
    {
        // The inner scope destroys the writer before the app opens the same file.
        CMainFrame writer(*scratch.settings, prompts);
        writer.View()->PatientIdEdit()->setText("first");
        // After setting the first patient's id, a second patient is added, so the file holds two.
        writer.View()->AddPatient();
        prompts.saveAnswer = saved;
        ASSERT_TRUE(writer.saveAs());
    }
    CCorvaneApp app(*scratch.settings, prompts, shell);
    ASSERT_EQ(app.InitInstance(saved), CCorvaneApp::StartResult::Running);
    CCorvaneView* view = app.MainFrame()->View();
    EXPECT_EQ(view->Patients().Count(), 2);
    EXPECT_EQ(view->PatientIdEdit()->text(), "first");
    // PatientNumber is one-based, so 1 is the first record.
    EXPECT_EQ(view->PatientNumber(), 1);
    EXPECT_EQ(app.MainFrame()->Document().Path(), saved.toStdString());
    // A file just opened is unmodified and keeps its path.
    EXPECT_FALSE(app.MainFrame()->Document().IsModified());
}

TEST_F(StartupTest, FileOpenedAtStartIsARecentFileAtOnce)
{
    const QString path = scratch.FilePath("start.txt");
    // SavePatientFile returns an error only on failure, so an empty result means the empty file
    // was written.
    ASSERT_FALSE(SavePatientFile(PatientFile(), path.toStdString()).has_value());
    scratch.settings->SetShowScreen(1);
    CCorvaneApp app(*scratch.settings, prompts, shell);
    // On failure, the messages are printed to show why.
    ASSERT_EQ(app.InitInstance(path), CCorvaneApp::StartResult::Running) << prompts.messages.join('|').toStdString();
    QAction* first = app.MainFrame()->Action("actionRecentFile1");
    EXPECT_TRUE(first->isVisible());
    // The first recent-file entry carries the "&1" mnemonic and only the file name.
    EXPECT_EQ(first->text(), "&1 start.txt");
    // The start itself records the path in the settings, before any later save.
    EXPECT_EQ(scratch.settings->RecentFiles(), QStringList{path});
}
