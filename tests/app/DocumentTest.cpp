// SPDX-License-Identifier: Apache-2.0
#include "AppTestSupport.h"
#include "app/CCorvaneView.h"
#include "app/CMainFrame.h"
#include "patients/PatientFileFormat.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QScrollBar>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {
// Builds a patient file whose records carry only the given ids and defaults for everything else,
// in the given order.
PatientFile PatientsWithIds(std::initializer_list<const char*> ids)
{
    std::vector<PatientRecord> records;
    for (const char* id : ids) {
        records.emplace_back();
        records.back().id = id;
    }
    PatientFile file;
    file.Replace(std::move(records));
    return file;
}

// Lists the ids in file order, so tests can compare the whole list after each command.
std::vector<std::string> Ids(const PatientFile& file)
{
    std::vector<std::string> ids;
    for (int i = 0; i < file.Count(); ++i)
        ids.push_back(file.Record(i).id);
    return ids;
}

// Each test gets fresh settings, scripted prompts and a frame holding patients A, B and C. view is
// declared after frame because it is initialised from frame.
class DocumentTest : public ::testing::Test {
protected:
    ScratchSettings scratch;
    ScriptedPrompts prompts;
    CMainFrame frame{*scratch.settings, prompts, PatientsWithIds({"A", "B", "C"})};
    CCorvaneView& view = *frame.View();
};
} // namespace

// Every refused open must show exactly one message and leave the document untouched. That means
// the list, patient B at index 1 (number 2), the modified flag, the empty path and the empty
// recent files all stay as they were.
TEST_F(DocumentTest, RefusedOpenChangesNothingAndShowsItsMessage)
{
    const QString countZero = scratch.FilePath("zero.txt");
    ASSERT_TRUE(WriteTextFile(countZero, "v6\n0\n"));
    const QString utf16 = scratch.FilePath("utf16.txt");
    // The length 8 is given explicitly because the bytes contain zeros, which would end a C string
    // early.
    ASSERT_TRUE(WriteTextFile(utf16, QByteArray("\xFF\xFEv\0"
                                                "6\0\n\0",
                                                8)));
    const QString fifo = scratch.FilePath("fifo.txt"); // no writer: reading it would never end
    // A FIFO with no writer checks that the file type is refused before any read is attempted.
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    const QString notRegular =
        "Could not open '" + fifo
        + "': it is not a regular file (a device, a pipe or a socket), and only a patient file can be opened";
    const struct {
        QString path;
        QString message; // empty: any message
    } rows[] = {
        {countZero, "No. of patients specified incorrectly"},
        {scratch.FilePath("missing.txt"), {}},
        {utf16,
         "utf16.txt is written in UTF-16 (little-endian); save it as plain text (UTF-8 or ASCII) and open it again"},
        {fifo, notRegular},
    };
    // This state is set up before the loop so that each row can show that it survived the refused
    // open.
    view.Patients().SetCurrentIndex(1);
    view.ShowCurrent();
    frame.Document().SetModified(true);
    for (const auto& r : rows) {
        SCOPED_TRACE(r.path.toStdString());
        prompts.messages.clear();
        EXPECT_FALSE(frame.openFile(r.path));
        ASSERT_EQ(prompts.messages.size(), 1);
        if (!r.message.isEmpty()) {
            EXPECT_EQ(prompts.messages.front(), r.message);
        }
        EXPECT_EQ(Ids(view.Patients()), (std::vector<std::string>{"A", "B", "C"}));
        EXPECT_EQ(view.Patients().CurrentIndex(), 1);
        EXPECT_EQ(view.PatientNumber(), 2);
        EXPECT_EQ(view.PatientIdEdit()->text(), "B");
        EXPECT_TRUE(frame.Document().IsModified());
        EXPECT_TRUE(frame.Document().Path().empty());
        EXPECT_TRUE(scratch.settings->RecentFiles().isEmpty());
    }
}

// A folder that does not exist makes the write fail. The changes stay marked modified, and neither
// the path nor the recent files change.
TEST_F(DocumentTest, FailedSaveIsReportedAndKeepsTheChanges)
{
    view.PatientIdEdit()->setText("edited");
    frame.Document().SetModified(true);
    const QString unwritable = scratch.FilePath("no-such-folder/patients.txt");
    prompts.saveAnswer = unwritable;
    EXPECT_FALSE(frame.saveAs());
    EXPECT_EQ(prompts.messages.size(), 1);
    EXPECT_TRUE(frame.Document().IsModified());
    EXPECT_TRUE(frame.isWindowModified());
    EXPECT_TRUE(frame.Document().Path().empty());
    EXPECT_TRUE(scratch.settings->RecentFiles().isEmpty());
}

TEST_F(DocumentTest, SaveStoresTheFormFirstAndReopens)
{
    frame.Document().SetModified(true);
    // The typed "Z" is appended to "A", so the reopened "AZ" proves that saveAs stores the form
    // into the record before writing.
    QTest::keyClicks(view.PatientIdEdit(), "Z"); // typed but not yet stored in the record
    const QString path = scratch.FilePath("saved.txt");
    prompts.saveAnswer = path;
    ASSERT_TRUE(frame.saveAs());
    EXPECT_TRUE(prompts.messages.isEmpty());
    EXPECT_FALSE(frame.Document().IsModified());
    EXPECT_FALSE(frame.isWindowModified());
    EXPECT_EQ(frame.Document().Path(), path.toStdString());

    // The scroll bar is 1-based. Its maximum equals the patient count (1 after New, 3 after
    // reopening), and its value is the current index + 1.
    ASSERT_TRUE(frame.newFile());
    EXPECT_EQ(view.Patients().Count(), 1);
    EXPECT_EQ(view.ScrollBar()->maximum(), 1);
    ASSERT_TRUE(frame.openFile(path));
    EXPECT_EQ(Ids(view.Patients()), (std::vector<std::string>{"AZ", "B", "C"}));
    EXPECT_EQ(view.Patients().CurrentIndex(), 0);
    EXPECT_EQ(view.ScrollBar()->maximum(), 3);
    EXPECT_EQ(view.ScrollBar()->value(), 1);
    // "[*]" is Qt's place for the modified mark in the window title.
    EXPECT_EQ(frame.windowTitle(), "saved.txt[*] - Corvane");
}

// Latin-1 ids and CRLF line ends must be written back byte for byte as they were read.
TEST_F(DocumentTest, IdsThatAreNotUtf8AndWindowsLineEndsAreSavedAsRead)
{
    std::vector<PatientRecord> records(2);
    records[0].id = "Zo\xEB"; // "Zoë" saved in Latin-1
    records[1].id = "Ren\xE9"
                    "e";
    const std::string text = FormatPatientFile(records, {LineEnding::CrLf, false});
    const QString path = scratch.FilePath("latin1.txt");
    ASSERT_TRUE(WriteTextFile(path, QByteArray::fromStdString(text)));
    ASSERT_TRUE(frame.openFile(path));
    // Moving to the second patient and back stores the form's fields into both records.
    view.ScrollBar()->setValue(2);
    view.ScrollBar()->setValue(1);
    ASSERT_TRUE(frame.save());
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll().toStdString(), text);
}

// Only Discard, or Save with a path given, starts a new file: one patient, unmodified. Cancel, or
// Save whose Save As is cancelled, keeps both patients and the modified flag. The question says
// "Untitled" because the file has no path.
TEST_F(DocumentTest, AskToSaveChangesBeforeNew)
{
    struct Row {
        SaveChoice answer;
        QString savePath; // the Save As answer for the untitled file
        bool started;     // a new file was started
    };
    const Row rows[] = {
        {SaveChoice::Cancel, QString(), false},
        {SaveChoice::Save, QString(), false}, // Save As cancelled
        {SaveChoice::Save, "saved.txt", true},
        {SaveChoice::Discard, QString(), true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(static_cast<int>(r.answer));
        CMainFrame f(*scratch.settings, prompts, PatientsWithIds({"A", "B"}));
        f.Document().SetModified(true);
        prompts.saveAnswers = {r.answer};
        prompts.saveAnswer = r.savePath.isEmpty() ? QString() : scratch.FilePath(r.savePath);
        prompts.saveQuestions.clear();
        EXPECT_EQ(f.newFile(), r.started);
        EXPECT_EQ(prompts.saveQuestions, QStringList{"Save changes to Untitled?"});
        EXPECT_EQ(f.View()->Patients().Count(), r.started ? 1 : 2);
        EXPECT_EQ(f.Document().IsModified(), !r.started);
    }
    EXPECT_TRUE(prompts.messages.isEmpty());
}

// Single step stores "A1" into record 0 before showing B. The page steps go to the last patient
// and back to the first.
TEST_F(DocumentTest, ScrollBarMovesBetweenPatientsAndKeepsEdits)
{
    view.PatientIdEdit()->setText("A1");
    view.ScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(view.PatientNumber(), 2);
    EXPECT_EQ(view.PatientIdEdit()->text(), "B");
    EXPECT_EQ(view.Patients().Record(0).id, "A1");
    view.ScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(view.PatientNumber(), 3);
    view.ScrollBar()->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(view.PatientNumber(), 1);
    EXPECT_EQ(view.PatientIdEdit()->text(), "A1");
}

// Add appends a fourth patient and shows it, and the scroll maximum follows to 4. Sorting puts
// "10" first because '1' sorts before 'A'.
TEST_F(DocumentTest, ListCommandsMarkModified)
{
    frame.Action("actionAddPatient")->trigger();
    EXPECT_TRUE(frame.Document().IsModified());
    EXPECT_EQ(view.Patients().Count(), 4);
    EXPECT_EQ(view.PatientNumber(), 4);
    EXPECT_EQ(view.ScrollBar()->maximum(), 4);

    view.PatientIdEdit()->setText("10");
    frame.Action("toolSortPatients")->trigger();
    EXPECT_EQ(Ids(view.Patients()), (std::vector<std::string>{"10", "A", "B", "C"}));

    view.Patients().SetCurrentIndex(2);
    view.ShowCurrent();
    frame.Document().SetModified(false);
    // The first removal is answered No, which leaves the list and the unmodified flag alone. The
    // second is answered Yes. Both ask with the 1-based number and the id.
    prompts.yesNoAnswers = {false, true};
    frame.Action("actionRemovePatient")->trigger(); // No: she stays
    EXPECT_EQ(Ids(view.Patients()), (std::vector<std::string>{"10", "A", "B", "C"}));
    EXPECT_FALSE(frame.Document().IsModified());
    frame.Action("toolRemovePatient")->trigger();
    EXPECT_EQ(prompts.questions, (QStringList{"Remove patient 3 (B)?", "Remove patient 3 (B)?"}));
    EXPECT_EQ(Ids(view.Patients()), (std::vector<std::string>{"10", "A", "C"}));
    EXPECT_EQ(view.PatientNumber(), 1);
    EXPECT_TRUE(frame.Document().IsModified());

    prompts.saveAnswers = {SaveChoice::Discard};
    // After New there is one patient, so removal is refused with a message and nothing becomes
    // modified.
    ASSERT_TRUE(frame.newFile());
    EXPECT_FALSE(frame.Document().IsModified());
    frame.Action("actionRemovePatient")->trigger();
    EXPECT_EQ(prompts.messages, QStringList{"Only one patient!"});
    EXPECT_FALSE(frame.Document().IsModified()); // nothing changed, nothing to undo
}

// Five saves keep the newest four, newest first. Menu texts take the form "&n name", where n is
// the position in the list.
TEST_F(DocumentTest, RecentFilesKeepTheLastFourSaved)
{
    for (const char* name : {"1.txt", "2.txt", "3.txt", "4.txt", "5.txt"}) {
        prompts.saveAnswer = scratch.FilePath(name);
        ASSERT_TRUE(frame.saveAs());
    }
    EXPECT_EQ(scratch.settings->RecentFiles(), (QStringList{scratch.FilePath("5.txt"), scratch.FilePath("4.txt"),
                                                            scratch.FilePath("3.txt"), scratch.FilePath("2.txt")}));
    EXPECT_EQ(frame.Action("actionRecentFile1")->text(), "&1 5.txt");
    EXPECT_EQ(frame.Action("actionRecentFile4")->text(), "&4 2.txt");

    // A second window on the same settings sees the same list.
    CMainFrame other(*scratch.settings, prompts);
    EXPECT_TRUE(other.Action("actionRecentFile4")->isVisible());
    EXPECT_EQ(other.Action("actionRecentFile2")->data().toString(), scratch.FilePath("4.txt"));
}

// The placement is written when closing, even if the close is cancelled. Its last four fields are
// the normal rectangle's edges: 10+800=810 and 20+600=620. The second field goes from 1 to 3 when
// the window closes maximized.
TEST_F(DocumentTest, PlacementIsStoredOnCloseEvenWhenCancelled)
{
    frame.setGeometry(10, 20, 800, 600);
    frame.show();
    frame.Document().SetModified(true);
    prompts.saveAnswers = {SaveChoice::Cancel};
    EXPECT_FALSE(frame.close());
    EXPECT_TRUE(frame.isVisible());
    EXPECT_EQ(scratch.settings->WindowPos(), QString("0,1,-1,-1,-1,-1,10,20,810,620"));

    frame.showMaximized();
    prompts.saveAnswers = {SaveChoice::Discard};
    EXPECT_TRUE(frame.close());
    EXPECT_EQ(scratch.settings->WindowPos(), QString("0,3,-1,-1,-1,-1,10,20,810,620"));

    // The next window opens maximized with the normal rectangle kept for the next restore.
    CMainFrame next(*scratch.settings, prompts);
    // The stored placement restores the maximized state while keeping 800x600 at (10,20) as the
    // normal geometry.
    next.ShowInitially();
    EXPECT_TRUE(next.isMaximized());
    EXPECT_EQ(next.normalGeometry(), QRect(10, 20, 800, 600));
}

// Tips are compared exactly as stored. A null tool tip means only the status tip is checked.
TEST_F(DocumentTest, ToolbarPromptsAndTips)
{
    struct Row {
        const char* action;
        const char* statusTip;
        const char* toolTip;
    };
    const Row rows[] = {
        {"toolAddPatient", "Add a new patient", "Add patient"},
        {"toolRemovePatient", "Remove the patient from the file", "Remove patient"},
        {"toolRiskFile", "Generates a file containing risk data", "Genarate risk file"},
        {"toolSortPatients", "Sort the patients in alphabetical order", "Sort data"},
        {"toolFindPatient", "Find patient with specified id/nFind patient", nullptr},
        {"actionAddPatient", "Add patient", "Add patient"},
        {"actionRemovePatient", "Remove Patient", "Remove"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.action);
        QAction* a = frame.Action(r.action);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->statusTip(), r.statusTip);
        if (r.toolTip) {
            EXPECT_EQ(a->toolTip(), r.toolTip);
        }
    }
    // The file commands carry the standard shortcuts.
    EXPECT_EQ(frame.Action("actionFileNew")->shortcut(), QKeySequence("Ctrl+N"));
    EXPECT_EQ(frame.Action("actionFileOpen")->shortcut(), QKeySequence("Ctrl+O"));
    EXPECT_EQ(frame.Action("actionFileSave")->shortcut(), QKeySequence("Ctrl+S"));
}
