// SPDX-License-Identifier: Apache-2.0
// The window's patient list, keys, status line, dialog titles and what a screen reader reads.
#include "AppTestSupport.h"
#include "RecordBuilders.h"
#include "app/CCorvaneView.h"
#include "app/CMainFrame.h"
#include "app/KeyFilters.h"
#include "app/PatientListPanel.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QStandardPaths>
#include <QStyle>
#include <QTableView>
#include <QTableWidget>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

// The list shows the four patients below. Search filtering makes table rows and patient indices
// differ, so the helpers translate between them.
class WindowListTest : public ::testing::Test {
protected:
    // This reads the document's current patient, not the table's row.
    int Current() { return frame.Document().Patients().CurrentIndex(); }
    PatientListPanel& List() { return *frame.PatientList(); }
    // The patient index of the selected row, or -1.
    int Selected()
    {
        const QModelIndex at = List().Table()->currentIndex();
        return List().Table()->selectionModel()->isSelected(at) ? List().Model()->PatientAt(at.row()) : -1;
    }
    // This reads the display text of a model cell.
    QString Cell(int row, int column) { return List().Model()->data(List().Model()->index(row, column)).toString(); }

    ScratchSettings scratch;
    ScriptedPrompts prompts;
    CMainFrame frame{*scratch.settings, prompts,
                     PatientsWithIdsAndAges({{"Smith-01", 40}, {"Jones", 52}, {"smithson", 61}, {"Brown", 35}})};
    CCorvaneView& view = *frame.View();
};

TEST_F(WindowListTest, SearchFiltersAsYouTypeAndAClickOrReturnOpensThePatient)
{
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    // With no filter, each patient has a row.
    EXPECT_EQ(List().Model()->rowCount(), 4);
    // The number column is one-based: row 1 shows "2".
    EXPECT_EQ(Cell(1, PatientListModel::kNumber), "2");
    EXPECT_EQ(Cell(1, PatientListModel::kId), "Jones");
    EXPECT_EQ(Cell(1, PatientListModel::kAge), "52");
    // The risk stays empty until it is calculated.
    EXPECT_EQ(Cell(1, PatientListModel::kRisk10), "");
    // An empty risk cell is read out as what it means.
    EXPECT_EQ(List().Model()->index(1, PatientListModel::kRisk10).data(Qt::AccessibleTextRole).toString(),
              "not calculated");

    // "SMI" matches "Smith-01" and "smithson", so matching ignores case.
    QTest::keyClicks(List().SearchBox(), "SMI");
    ASSERT_EQ(List().Model()->rowCount(), 2);
    EXPECT_EQ(Cell(0, PatientListModel::kId), "Smith-01");
    EXPECT_EQ(Cell(1, PatientListModel::kId), "smithson");
    // Patient 0 matches, so she stays selected.
    EXPECT_EQ(Selected(), 0); // the current patient matches and stays selected

    // A click on a row opens her; the focus stays in the list.
    const QRect second = List().Table()->visualRect(List().Model()->index(1, PatientListModel::kId));
    // The click lands in the centre of visible row 1, which is smithson, patient index 2.
    QTest::mouseClick(List().Table()->viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(Current(), 2);
    EXPECT_EQ(view.PatientIdEdit()->text(), "smithson");
    EXPECT_EQ(Selected(), 2);

    // Return in the search box opens the first that matches.
    List().SearchBox()->clear();
    // "own" matches only Brown, patient index 3.
    QTest::keyClicks(List().SearchBox(), "own");
    ASSERT_EQ(List().Model()->rowCount(), 1);
    QTest::keyClick(List().SearchBox(), Qt::Key_Return);
    EXPECT_EQ(Current(), 3);

    // Down goes to the rows; Return on one opens it.
    List().SearchBox()->clear();
    // Down moves the focus from the box into the table.
    QTest::keyClick(List().SearchBox(), Qt::Key_Down);
    EXPECT_TRUE(List().Table()->hasFocus());
    // With the filter empty again, row 1 is Jones, patient index 1.
    List().Table()->setCurrentIndex(List().Model()->index(1, PatientListModel::kId));
    QTest::keyClick(List().Table(), Qt::Key_Return);
    EXPECT_EQ(Current(), 1);
    EXPECT_TRUE(prompts.messages.isEmpty());
}

// The list is refreshed once the form has stored the record: what it shows then is the new age,
// not the one before the edit.
TEST_F(WindowListTest, AgeColumnShowsTheEditAsSoonAsItIsStored)
{
    // The filter is installed on the whole application so the keys below pass through it. It is
    // removed at the end because it lives on this stack.
    CAppKeyFilter filter;
    qApp->installEventFilter(&filter);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    QStringList agesShown;
    // Each model reset records what row 0 shows in the age column, so back() holds the last
    // refresh.
    QObject::connect(List().Model(), &QAbstractItemModel::modelReset, List().Model(),
                     [&] { agesShown.append(Cell(0, PatientListModel::kAge)); });
    QLineEdit* age = view.LineEdit(kFieldWomanAge);
    age->setFocus();
    // Selecting all first makes "47" replace 40 instead of appending to it.
    age->selectAll();
    QTest::keyClicks(age, "47");
    QTest::keyClick(age, Qt::Key_Return);
    ASSERT_FALSE(agesShown.isEmpty());
    // The last refresh already shows the new age, so the list was reset after the record was
    // stored.
    EXPECT_EQ(agesShown.back(), "47");
    EXPECT_EQ(frame.Document().Patients().Record(0).age, 47);
    qApp->removeEventFilter(&filter);
}

// Five- and six-digit numbers, three-digit ages and risks like "18.743%" fit their columns whole,
// whatever rows are in view.
TEST_F(WindowListTest, ColumnsHoldTheirWidestText)
{
    frame.show();
    QTableView* table = List().Table();
    // Per-column padding is the focus-frame margin plus 1, taken on both sides. With a margin of 1
    // that is 4 pixels, subtracted before comparing with the text width.
    const int textMargin = 2 * (table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1);
    const struct {
        int column;
        const char* text;
    } rows[] = {{PatientListModel::kNumber, "100000"},
                {PatientListModel::kAge, "110"},
                {PatientListModel::kRisk10, "18.743%"},
                {PatientListModel::kRisk10, "100.000%"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_GE(table->columnWidth(r.column) - textMargin,
                  table->fontMetrics().horizontalAdvance(QString::fromLatin1(r.text)));
    }
}

TEST_F(WindowListTest, KeysMoveThroughTheFileAndTheListFollows)
{
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    // A form field holds the focus, and each key goes to whichever widget has it.
    view.LineEdit(kFieldWomanAge)->setFocus();
    struct Row {
        QKeySequence key;
        int expected;
    };
    // Traced from patient 0: Ctrl+End gives 3, PageUp 2, Home 0, PageDown 1 then 2, and PageUp 1.
    const Row rows[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_End), 3},      {QKeySequence(Qt::CTRL | Qt::Key_PageUp), 2},
        {QKeySequence(Qt::CTRL | Qt::Key_Home), 0},     {QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1},
        {QKeySequence(Qt::CTRL | Qt::Key_PageDown), 2}, {QKeySequence(Qt::CTRL | Qt::Key_PageUp), 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key.toString().toStdString());
        QTest::keySequence(QApplication::focusWidget(), row.key);
        EXPECT_EQ(Current(), row.expected);
        // The form's number is one-based, so it is the index plus 1.
        EXPECT_EQ(view.PatientNumber(), row.expected + 1);
        EXPECT_EQ(Selected(), row.expected);
    }

    // An edit of the id shows in the list once the form is committed.
    view.LineEdit(kFieldPatientId)->setText("Renamed");
    // setText does not emit textEdited, so the signal is sent by hand, as typing would send it.
    emit view.LineEdit(kFieldPatientId)->textEdited("Renamed");
    // The rename is stored into record 1, the current patient after the key rows.
    ASSERT_TRUE(view.SaveFormToRecord());
    // Moving to patient 0 shows that the list keeps the stored name on row 1 even when she is not
    // current.
    QTest::keySequence(QApplication::focusWidget(), QKeySequence(Qt::CTRL | Qt::Key_Home));
    EXPECT_EQ(Cell(1, PatientListModel::kId), "Renamed");
}

TEST_F(WindowListTest, MenusShowTheKeys)
{
    struct Row {
        const char* action;
        QList<QKeySequence> keys;
    };
    // F9 is listed before Ctrl+R, and shortcuts() must return them in that order.
    const Row rows[] = {
        {"actionCalculateRisk", {QKeySequence(Qt::Key_F9), QKeySequence(Qt::CTRL | Qt::Key_R)}},
        {"actionPreviewReport", {QKeySequence(Qt::CTRL | Qt::Key_P)}},
        {"actionNextPatient", {QKeySequence(Qt::CTRL | Qt::Key_PageDown)}},
        {"actionPreviousPatient", {QKeySequence(Qt::CTRL | Qt::Key_PageUp)}},
        {"actionFirstPatient", {QKeySequence(Qt::CTRL | Qt::Key_Home)}},
        {"actionLastPatient", {QKeySequence(Qt::CTRL | Qt::Key_End)}},
        {"actionFindPatient", {QKeySequence(Qt::CTRL | Qt::Key_F)}},
        {"actionNextPane", {QKeySequence(Qt::Key_F6)}},
        {"actionHelp", {QKeySequence(Qt::Key_F1)}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.action);
        QAction* a = frame.Action(QString::fromLatin1(row.action));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->shortcuts(), row.keys);
        // In a menu, where the menu shows the first key beside the text.
        bool inMenu = false;
        // The action must appear in some QMenu among its associated objects.
        for (const QObject* o : a->associatedObjects())
            inMenu = inMenu || o->inherits("QMenu");
        EXPECT_TRUE(inMenu);
    }
    // Help > "Keyboard Shortcuts" lists them.
    QStringList listed;
    // The handler collects each table row as "key = description" and returns 0 to close the
    // dialog.
    prompts.onDialog = [&listed](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Keyboard Shortcuts");
        auto* table = dialog.findChild<QTableWidget*>();
        for (int r = 0; table != nullptr && r < table->rowCount(); ++r)
            listed.append(table->item(r, 0)->text() + " = " + table->item(r, 1)->text());
        return 0;
    };
    frame.Action("actionKeyboardShortcuts")->trigger();
    const QString all = listed.join('\n');
    // An action with two keys is listed as "F9 or Ctrl+R".
    for (const char* key : {"F9 or Ctrl+R = ", "Ctrl+PgDown = Next patient",
                            "Ctrl+P = ", "F6 = ", "F1 = ", "Alt+G = \"Genetic Testing\"", "Ctrl+P in \"Risks\" = "})
        EXPECT_TRUE(all.contains(QString::fromLatin1(key))) << key << "\n" << all.toStdString();
}

TEST_F(WindowListTest, F6GoesFromPersonalFactorsToTheFamilyToTheList)
{
    // Showing the dock puts the list's search box into the F6 cycle.
    frame.PatientListDock()->show();
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    view.LineEdit(kFieldMenarche)->setFocus();
    QAction* f6 = frame.Action("actionNextPane");
    f6->trigger();
    // Traced: the personal field goes to the family's first button, then to the search box, then
    // back to the woman's age.
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(view.Button(kFieldMotherBreast)));
    f6->trigger();
    EXPECT_EQ(QApplication::focusWidget(), List().SearchBox());
    f6->trigger();
    EXPECT_EQ(QApplication::focusWidget(), view.LineEdit(kFieldWomanAge));
    // Without the list, the family goes back to the personal factors.
    frame.PatientListDock()->hide();
    // With the list hidden, two presses go family then personal, ending again at the age field.
    f6->trigger();
    f6->trigger();
    EXPECT_EQ(QApplication::focusWidget(), view.LineEdit(kFieldWomanAge));
}

TEST_F(WindowListTest, RiskFileEndsInTheStatusBar)
{
    const QString path = scratch.FilePath("risks.txt");
    prompts.saveAnswer = path;
    EXPECT_EQ(frame.StatusText()->text(), "Ready");
    view.CreateRiskFile();
    // The status line names the file and counts all four patients.
    EXPECT_EQ(frame.StatusText()->text(), "Risk file risks.txt written: 4 patients.");
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(prompts.fileDialogTitles, QStringList{"Save Risk File"});
}

TEST_F(WindowListTest, FileDialogsNameTheirJobAndUntitledFilesStartInTheDocumentsFolder)
{
    // Empty answers cancel each dialog, so nothing is written or opened.
    prompts.saveAnswer.clear();
    prompts.openAnswer.clear();
    frame.saveAs();
    frame.openWithDialog();
    frame.importPedigree();
    frame.exportPedigree();
    EXPECT_EQ(prompts.fileDialogTitles,
              (QStringList{"Save Patient File As", "Open Patient File", "Import Pedigree", "Export Pedigree"}));
    // One suggested path is recorded; the export's suggestion is in typedSaveQuestions instead.
    ASSERT_EQ(prompts.suggestedPaths.size(), 1);
    EXPECT_EQ(QFileInfo(prompts.suggestedPaths[0]).absolutePath(),
              QFileInfo(CMainFrame::DocumentsFolder()).absoluteFilePath());
    EXPECT_EQ(QFileInfo(prompts.typedSaveQuestions.value(0)).absolutePath(),
              QFileInfo(CMainFrame::DocumentsFolder()).absoluteFilePath());
    // Untitled files start in the documents folder, not the working directory.
    EXPECT_NE(QFileInfo(prompts.suggestedPaths[0]).absolutePath(), QDir::currentPath());
}

TEST_F(WindowListTest, PatientNumberShowsSixDigitsWhole)
{
    QLineEdit* number = view.LineEdit(kFieldPatientNumber);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    const int frameWidth = number->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, number);
    const QMargins margins = number->textMargins();
    // QLineEdit keeps 2 pixels on either side of its text.
    const int room = number->width() - 2 * frameWidth - margins.left() - margins.right() - 4;
    EXPECT_GE(room, number->fontMetrics().horizontalAdvance(QStringLiteral("100000")));
}

TEST_F(WindowListTest, ListIsShownWhereItFitsBesideTheForm)
{
    struct Row {
        int width;
        ScreenClass screenClass;
        bool shown;
    };
    // Standard screens show the list at 1280 but not at 1024. Small screens show it at 1080 but
    // not at 800.
    const Row rows[] = {
        {1920, ScreenClass::kStandard, true},  {1280, ScreenClass::kStandard, true},
        {1024, ScreenClass::kStandard, false}, {800, ScreenClass::kSmall, false},
        {1080, ScreenClass::kSmall, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.width);
        EXPECT_EQ(CMainFrame::ListFitsBesideForm(row.width, row.screenClass), row.shown);
    }
    QAction* toggle = frame.Action("actionViewPatientList");
    ASSERT_NE(toggle, nullptr);
    // The toggle's text carries the L mnemonic.
    EXPECT_EQ(toggle->text(), "Patient &List");
}

// Every widget the keyboard reaches has a name of its own for a screen reader.
TEST_F(WindowListTest, EveryFocusableWidgetHasItsOwnAccessibleName)
{
    // Showing the dock brings the list's widgets into the walk.
    frame.PatientListDock()->show();
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    QMap<QString, QString> seen; // name -> object it named first
    int walked = 0;
    for (QWidget* w : frame.findChildren<QWidget*>()) {
        // Widgets that take no Tab focus, or that belong to another window, are skipped.
        if ((w->focusPolicy() & Qt::TabFocus) == 0 || w->window() != &frame)
            continue;
        // The parts of composite widgets (a table's viewport, a line edit's clear button) are
        // reached through their owner.
        if (w->focusProxy() != nullptr)
            continue;
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(w);
        ASSERT_NE(accessible, nullptr);
        const QString name = accessible->text(QAccessible::Name);
        const QString what = QStringLiteral("%1 \"%2\" %3")
                                 .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(), name);
        SCOPED_TRACE(what.toStdString());
        ++walked;
        EXPECT_FALSE(name.trimmed().isEmpty());
        // An empty name has already failed and is not recorded, so it cannot cause a second,
        // misleading duplicate failure.
        if (name.trimmed().isEmpty())
            continue;
        // A repeated name fails and says which widget had it first.
        EXPECT_FALSE(seen.contains(name)) << "also the name of " << seen.value(name).toStdString();
        seen.insert(name, what);
    }
    // More than 80 widgets must be walked, so the test cannot pass by finding almost none.
    EXPECT_GT(walked, 80);
    // These spot checks pin the exact names of a family field, a button and the list.
    EXPECT_TRUE(seen.contains("Sisters, sister 2, age"));
    EXPECT_TRUE(seen.contains("Maternal aunts, aunt 1, breast cancer"));
    EXPECT_TRUE(seen.contains("Calculate Risk"));
    EXPECT_TRUE(seen.contains("Patient list"));
}

} // namespace
