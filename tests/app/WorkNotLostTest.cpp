// SPDX-License-Identifier: Apache-2.0
#include "AppTestSupport.h"
#include "app/CCorvaneView.h"
#include "app/CMainFrame.h"
#include "app/TerminationSignals.h"
#include "patients/PatientFileIO.h"

#include <QAction>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <cstdio>

#include <signal.h>

namespace {

constexpr char kChildFile[] = "CORVANE_TEST_CHILD_FILE";
constexpr char kChildSettings[] = "CORVANE_TEST_CHILD_SETTINGS";
constexpr char kChildEdits[] = "CORVANE_TEST_CHILD_EDITS";

// The window as the program builds it at start-up with a file: read first, then the frame.
std::unique_ptr<CMainFrame> StartWith(AppSettings& settings, Prompts& prompts, const QString& path)
{
    PatientFile patients;
    EXPECT_FALSE(OpenPatientFile(patients, path.toStdString()));
    return std::make_unique<CMainFrame>(settings, prompts, std::move(patients), path);
}

// Types text into a field and leaves it, as the user does.
void Enter(CCorvaneView& view, FormField field, const QString& text)
{
    QLineEdit* edit = view.LineEdit(field);
    edit->selectAll();
    QTest::keyClicks(edit, text);
    emit edit->editingFinished();
}

QStringList RecoveryCopies(const AppSettings& settings)
{
    return QDir(settings.RecoveryFolder()).entryList({QStringLiteral("recovery-*")}, QDir::Files);
}

} // namespace

// Run only as the child of KilledWindowIsRecovered: a Corvane window that opens the file, enters
// an age and then waits, with unsaved changes, to be killed.
TEST(WorkNotLostChild, DISABLED_EditAndWait)
{
    AppSettings settings(qEnvironmentVariable(kChildSettings));
    ScriptedPrompts prompts;
    auto frame = StartWith(settings, prompts, qEnvironmentVariable(kChildFile));
    frame->show();
    Enter(*frame->View(), kFieldWomanAge, QStringLiteral("47"));
    ASSERT_EQ(RecoveryCopies(settings).size(), 1) << prompts.messages.join(QLatin1Char('\n')).toStdString();
    std::printf("ready\n");
    std::fflush(stdout);
    for (;;)
        QTest::qWait(1000);
}

// Run only as the child of EndedFromOutsideClosesWithoutQuestions: a Corvane window that opens
// the file, enters an age when asked to, and runs until it is ended from outside.
TEST(WorkNotLostChild, DISABLED_RunUntilTerminated)
{
    AppSettings settings(qEnvironmentVariable(kChildSettings));
    ScriptedPrompts prompts;
    auto frame = StartWith(settings, prompts, qEnvironmentVariable(kChildFile));
    TerminationSignals termination;
    QObject::connect(&termination, &TerminationSignals::received, frame.get(),
                     [&frame] { frame->endWithoutQuestions(); });
    frame->show();
    if (qEnvironmentVariableIsSet(kChildEdits))
        Enter(*frame->View(), kFieldWomanAge, QStringLiteral("47"));
    std::printf("ready\n");
    std::fflush(stdout);
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_TRUE(prompts.questions.isEmpty()) << prompts.questions.join(QLatin1Char('\n')).toStdString();
}

// SIGTERM (a logout, a shutdown, kill) and SIGHUP close the window without questions: the lock
// goes, and the recovery copy stays only when there are unsaved changes.
TEST(WorkNotLostTest, EndedFromOutsideClosesWithoutQuestions)
{
    const struct {
        const char* name;
        int signalNumber;
        bool edits;
    } rows[] = {{"SIGTERM after an edit", SIGTERM, true},
                {"SIGTERM with nothing unsaved", SIGTERM, false},
                {"SIGHUP after an edit", SIGHUP, true}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        ScratchSettings scratch;
        const QString path = scratch.FilePath(QStringLiteral("clinic.txt"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(CORVANE_SOURCE_DIR "/examples/families.txt"), path));
        scratch.settings->Sync();

        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kChildFile), path);
        env.insert(QString::fromLatin1(kChildSettings), scratch.settings->Path());
        if (r.edits)
            env.insert(QString::fromLatin1(kChildEdits), QStringLiteral("1"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=WorkNotLostChild.DISABLED_RunUntilTerminated"),
                     QStringLiteral("--gtest_also_run_disabled_tests")});
        ASSERT_TRUE(child.waitForStarted());
        QByteArray output;
        while (!output.contains("ready\n") && child.state() == QProcess::Running && child.waitForReadyRead(30000))
            output += child.readAllStandardOutput();
        ASSERT_TRUE(output.contains("ready\n")) << output.toStdString() << child.readAllStandardError().toStdString();
        const QString lock = scratch.FilePath(QStringLiteral(".clinic.txt.lock"));
        ASSERT_TRUE(QFile::exists(lock));

        ::kill(static_cast<pid_t>(child.processId()), r.signalNumber);
        ASSERT_TRUE(child.waitForFinished(30000));
        output += child.readAllStandardOutput();
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
        EXPECT_FALSE(QFile::exists(lock));
        EXPECT_EQ(RecoveryCopies(*scratch.settings).size(), r.edits ? 1 : 0);
    }
}

// A window killed (SIGKILL) after an edit; the next start for the file asks "Recover unsaved
// changes", and the recovered list holds the edit, unsaved. A clean exit leaves no copy behind.
TEST(WorkNotLostTest, KilledWindowIsRecovered)
{
    ScratchSettings scratch;
    const QString path = scratch.FilePath(QStringLiteral("clinic.txt"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(CORVANE_SOURCE_DIR "/examples/families.txt"), path));
    PatientFile original;
    ASSERT_FALSE(OpenPatientFile(original, path.toStdString()));
    ASSERT_NE(original.Current().age, 47);
    scratch.settings->Sync();

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kChildFile), path);
    env.insert(QString::fromLatin1(kChildSettings), scratch.settings->Path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=WorkNotLostChild.DISABLED_EditAndWait"),
                 QStringLiteral("--gtest_also_run_disabled_tests")});
    ASSERT_TRUE(child.waitForStarted());
    QByteArray output;
    while (!output.contains("ready\n") && child.state() == QProcess::Running && child.waitForReadyRead(30000))
        output += child.readAllStandardOutput();
    ASSERT_TRUE(output.contains("ready\n")) << output.toStdString() << child.readAllStandardError().toStdString();
    ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
    ASSERT_TRUE(child.waitForFinished());
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
    ASSERT_EQ(RecoveryCopies(*scratch.settings).size(), 1);

    ScriptedPrompts prompts;
    prompts.choiceAnswers = {0}; // Recover
    auto frame = StartWith(*scratch.settings, prompts, path);
    ASSERT_EQ(prompts.choiceTitles, QStringList{QStringLiteral("Recover unsaved changes")});
    EXPECT_TRUE(prompts.choiceQuestions[0].contains(QStringLiteral(" holds %1 patients.").arg(original.Count())))
        << prompts.choiceQuestions[0].toStdString();
    // Its lock was left by a process that is gone.
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_TRUE(prompts.messages[0].contains(QStringLiteral("was taken over"))) << prompts.messages[0].toStdString();
    EXPECT_EQ(frame->View()->LineEdit(kFieldWomanAge)->text(), QStringLiteral("47"));
    EXPECT_TRUE(frame->isWindowModified());
    EXPECT_EQ(frame->Document().Path(), path.toStdString());

    prompts.saveAnswers = {SaveChoice::Discard};
    EXPECT_TRUE(frame->close());
    EXPECT_TRUE(RecoveryCopies(*scratch.settings).isEmpty());
}

// Edit > Undo names what it undoes; undoing back to the opened file clears the modified mark, and
// Redo brings the edit back.
TEST(WorkNotLostTest, UndoAndRedoInTheEditMenu)
{
    ScratchSettings scratch;
    ScriptedPrompts prompts;
    CMainFrame frame(*scratch.settings, prompts);
    CCorvaneView& view = *frame.View();
    QAction* undo = frame.Action(QStringLiteral("actionEditUndo"));
    QAction* redo = frame.Action(QStringLiteral("actionEditRedo"));
    ASSERT_NE(undo, nullptr);
    ASSERT_NE(redo, nullptr);
    EXPECT_EQ(undo->shortcut(), QKeySequence(QStringLiteral("Ctrl+Z")));
    EXPECT_EQ(redo->shortcuts(), (QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Shift+Z")),
                                                      QKeySequence(QStringLiteral("Ctrl+Y"))}));
    EXPECT_FALSE(undo->isEnabled());

    Enter(view, kFieldWomanAge, QStringLiteral("52"));
    frame.Action(QStringLiteral("actionAddPatient"))->trigger();
    EXPECT_EQ(undo->text(), QStringLiteral("&Undo adding patient 2"));
    undo->trigger();
    EXPECT_EQ(undo->text(), QStringLiteral("&Undo age of patient 1"));
    EXPECT_EQ(redo->text(), QStringLiteral("&Redo adding patient 2"));
    EXPECT_EQ(view.PatientNumber(), 1);
    undo->trigger();
    EXPECT_EQ(view.LineEdit(kFieldWomanAge)->text(), QStringLiteral("0"));
    EXPECT_FALSE(frame.isWindowModified());
    EXPECT_FALSE(undo->isEnabled());
    redo->trigger();
    EXPECT_EQ(view.LineEdit(kFieldWomanAge)->text(), QStringLiteral("52"));
    EXPECT_TRUE(frame.isWindowModified());
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join(QLatin1Char('\n')).toStdString();
}

// A file another Corvane has open, opened read-only: the title says so, and Save asks for another
// file instead of writing over it.
TEST(WorkNotLostTest, ReadOnlyFileIsNotSavedOver)
{
    ScratchSettings scratch;
    const QString path = scratch.FilePath(QStringLiteral("clinic.txt"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(CORVANE_SOURCE_DIR "/examples/families.txt"), path));
    ASSERT_TRUE(WriteTextFile(scratch.FilePath(QStringLiteral(".clinic.txt.lock")),
                              "host=ward-pc\nuser=anna\npid=4242\nsince="
                                  + QByteArray::number(QDateTime::currentSecsSinceEpoch() - 60) + "\n"));
    ScriptedPrompts prompts;
    CMainFrame frame(*scratch.settings, prompts);
    prompts.choiceAnswers = {0}; // Open Read-Only
    ASSERT_TRUE(frame.openFile(path));
    EXPECT_EQ(prompts.choiceTitles, QStringList{QStringLiteral("File in Use")});
    EXPECT_TRUE(
        prompts.choiceQuestions[0].startsWith(QStringLiteral("clinic.txt is in use by anna on ward-pc since ")));
    EXPECT_TRUE(frame.windowTitle().startsWith(QStringLiteral("clinic.txt (read-only)[*]")));

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    Enter(*frame.View(), kFieldWomanAge, QStringLiteral("47"));
    EXPECT_FALSE(frame.save()); // the Save As dialog is cancelled
    EXPECT_EQ(prompts.suggestedPaths.size(), 1);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    file.close();

    // Leaving asks for another file, never to save over this one.
    EXPECT_FALSE(frame.close()); // Cancel
    EXPECT_EQ(prompts.saveQuestions, QStringList{QStringLiteral("Save changes as another file?")});
}
