// SPDX-License-Identifier: Apache-2.0
#include "AppTestSupport.h"
#include "app/CCorvaneView.h"
#include "app/CMainFrame.h"
#include "reports/ui/CFamilyViewDlg.h"
#include "reports/ui/CPrintPreviewDlg.h"
#include "reports/ui/CRisksDlg.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Every file dialog of the report dialogs answers path; the print dialog prints into it.
ScriptedPrompts ReportAnswers(const QString& path)
{
    ScriptedPrompts answers;
    answers.pdfPath = path;
    answers.printToFile = path;
    return answers;
}

// A missing or unreadable file yields an empty array, the same as an empty file. The final check
// therefore reads "non-empty" as "written".
QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Members are built in declaration order: scratch and prompts must exist before frame, which takes
// both, and view comes from frame.
class PatientFileWritesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Writes a one-record patient file (id P-1) and opens it in the window, so the document's
        // path names this file.
        ASSERT_TRUE(WriteTextFile(patientFile, "v6\n1\nP-1\t45\t12\t1\t25\t2\t50\t1.65\t60\t0\t0\t0\t0\t-99\t0\t0\t1\t0"
                                               "\t0\t0\t0\t0\t1\t0\t0\t70\t-99\t-99\t0\t0\t0\t0\t0\t-99\t-99\t-99\t0"
                                               "\t0\t0\t0\t-99\t-99\t-99\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\n"));
        ASSERT_TRUE(frame.openFile(patientFile));
        // Bytes are read after the file is opened, so later comparisons catch only what the
        // commands change.
        before = FileBytes(patientFile);
        ASSERT_FALSE(before.isEmpty());
    }

    // The inputs "Print Preview" gets after "Calculate Risk" in the window.
    ReportInputs PreviewInputs()
    {
        ReportInputs inputs;
        // Every dialog shown is accepted. When it is a CRisksDlg, its preview inputs are copied
        // out; if none appears, default inputs are returned.
        prompts.onDialog = [&](QDialog& dialog) {
            if (auto* risks = qobject_cast<CRisksDlg*>(&dialog))
                inputs = risks->PreviewInputs();
            return int(QDialog::Accepted);
        };
        view.PushButton("Calculate Risk")->click();
        return inputs;
    }

    ScratchSettings scratch;
    ScriptedPrompts prompts;
    CMainFrame frame{*scratch.settings, prompts};
    CCorvaneView& view = *frame.View();
    const QString patientFile = scratch.FilePath("patients.txt");
    QByteArray before;
};

} // namespace

// Every command of the window that writes a file of its own refuses the open patient file, by
// its own name or another one (a link), with a message; the patient file keeps its bytes.
TEST_F(PatientFileWritesTest, EveryCommandThatWritesAFileRefusesTheOpenPatientFile)
{
    const QString link = scratch.FilePath("link-to-patients.txt");
    // A link under another name tests that the refusal follows the file itself rather than
    // comparing names.
    ASSERT_TRUE(QFile::link(patientFile, link));
    const struct {
        const char* command;
        // Runs the command with every file dialog answering target; returns the messages shown.
        std::function<QStringList(const QString& target)> run;
        const char* what;
    } commands[] = {
        {"File > Export Pedigree",
         [&](const QString& target) {
             // Cleared first so only this run's messages are returned and counted.
             prompts.messages.clear();
             prompts.saveAnswer = target;
             frame.Action(QStringLiteral("actionExportPedigree"))->trigger();
             return prompts.messages;
         },
         "pedigree file"},
        {"Edit > Risk",
         [&](const QString& target) {
             prompts.messages.clear();
             prompts.saveAnswer = target;
             frame.Action(QStringLiteral("actionRiskFile"))->trigger();
             return prompts.messages;
         },
         "risk file"},
        {"Print Preview > Save as PDF",
         [&](const QString& target) {
             // Report dialogs get their own scripted answers, so their messages come from answers,
             // while PreviewInputs still runs Calculate Risk through the fixture's prompts.
             ScriptedPrompts answers = ReportAnswers(target);
             CPrintPreviewDlg preview(PreviewInputs(), ScreenClass(), answers);
             preview.saveAsPdf();
             return answers.messages;
         },
         "report"},
        {"Print Preview > Print, to a file",
         [&](const QString& target) {
             ScriptedPrompts answers = ReportAnswers(target);
             CPrintPreviewDlg preview(PreviewInputs(), ScreenClass(), answers);
             preview.print();
             return answers.messages;
         },
         "report"},
        {"Family View > Print, to a file",
         [&](const QString& target) {
             ScriptedPrompts answers = ReportAnswers(target);
             // The family view is given the open document's path along with the current patient.
             CFamilyViewDlg family(view.Patients().Current(), answers, QString::fromStdString(frame.Document().Path()));
             family.print();
             return answers.messages;
         },
         "family tree"},
    };
    for (const auto& c : commands) {
        // Each command is tried with the patient file's own name and then through the link.
        for (const QString& target : {patientFile, link}) {
            SCOPED_TRACE(std::string(c.command) + " to " + QFileInfo(target).fileName().toStdString());
            const QStringList messages = c.run(target);
            // Exactly one message, the refusal, must be shown.
            ASSERT_EQ(messages.size(), 1) << messages.join('\n').toStdString();
            EXPECT_EQ(messages[0],
                      QStringLiteral("Refusing to write the %1 over the patient file '%2'.")
                          .arg(QString::fromLatin1(c.what), QString::fromStdString(frame.Document().Path())));
            EXPECT_EQ(FileBytes(patientFile), before);
            // The link must still be a link; a command that replaced it with a regular file fails
            // here.
            EXPECT_FALSE(QFileInfo(link).isFile() && !QFileInfo(link).isSymLink());
            // A refused write must not mark the document as modified.
            EXPECT_FALSE(frame.Document().IsModified());
        }
        // Another file is written as before.
        const QString other = scratch.FilePath(QStringLiteral("other-%1").arg(c.what).replace(' ', '-'));
        SCOPED_TRACE(c.command);
        c.run(other);
        EXPECT_FALSE(FileBytes(other).isEmpty());
    }
}
