// SPDX-License-Identifier: Apache-2.0
#include "AppTestSupport.h"
#include "RiskFileInOrder.h"
#include "app/CCorvaneView.h"
#include "app/CMainFrame.h"
#include "app/FamilyTreePicture.h"
#include "app/KeyFilters.h"
#include "app/WindowRiskFile.h"
#include "evaluation/BatchRiskFile.h"
#include "evaluation/RiskModel.h"
#include "evaluation/Version.h"
#include "form/PatientListCommands.h"
#include "form/ValueEntry.h"
#include "form/ui/CFindPatientDlg.h"
#include "reports/ui/CPrintPreviewDlg.h"
#include "reports/ui/CRisksDlg.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>

namespace {
// Makes blank records that have only their ids set, kept in the given order, so the first id is at
// index 0.
PatientFile PatientsWithIds(std::initializer_list<std::string> ids)
{
    std::vector<PatientRecord> records;
    for (const std::string& id : ids) {
        records.emplace_back();
        records.back().id = id;
    }
    PatientFile file;
    file.Replace(std::move(records));
    return file;
}

// The full main frame over patients A, B and C. Members are initialised in declaration order, so
// scratch and prompts exist before the frame is built, and view can then refer to the frame's
// view.
class FormViewTest : public ::testing::Test {
protected:
    // Replaces a field's text as the user would: the old text is removed without an edit signal,
    // then every character is typed.
    void Type(FormField field, const char* text)
    {
        QLineEdit* edit = view.LineEdit(field);
        // ASSERT_NE in a void helper returns only from the helper, so the calling test goes on
        // after a missing field.
        ASSERT_NE(edit, nullptr);
        edit->clear();
        QTest::keyClicks(edit, QString::fromUtf8(text));
    }
    const PatientRecord& Current() { return view.Patients().Current(); }

    ScratchSettings scratch;
    ScriptedPrompts prompts;
    CMainFrame frame{*scratch.settings, prompts, PatientsWithIds({"A", "B", "C"})};
    CCorvaneView& view = *frame.View();
};

// The form alone, with its dialogs and services scripted.
class ScriptedViewTest : public ::testing::Test {
protected:
    // Same typing helper as in FormViewTest, but acting on the bare view.
    void Type(FormField field, const char* text)
    {
        QLineEdit* edit = view.LineEdit(field);
        ASSERT_NE(edit, nullptr);
        edit->clear();
        QTest::keyClicks(edit, QString::fromUtf8(text));
    }
    const PatientRecord& Current() { return view.Patients().Current(); }

    ScratchSettings scratch;
    ScriptedPrompts prompts;
    ScriptedFormDialogs dialogs;
    ScriptedFormServices services;
    PatientFile patients = PatientsWithIds({"A", "B", "C"});
    // Declared last, so the patients, prompts, dialogs and services it is given are already
    // constructed.
    CCorvaneView view{patients, prompts, dialogs, services};
};
} // namespace

TEST_F(FormViewTest, TypedEntriesReachTheRecordThroughTheExchange)
{
    struct Row {
        FormField field;
        const char* text;
        bool marksModified;
        std::function<bool(const PatientRecord&)> stored;
    };
    // "u" for menarche stores 0, "?" for weight stores kUnknownNumber, and "?" for the paternal
    // grandmother's age stores -99. An empty HRT years field stores 0.0 without setting the
    // modified mark.
    const Row rows[] = {
        {kFieldWomanAge, "45", true, [](const PatientRecord& r) { return r.age == 45; }},
        {kFieldMenarche, "u", true, [](const PatientRecord& r) { return r.ageAtMenarche == 0; }},
        {kFieldHeightM, "1.7", true, [](const PatientRecord& r) { return r.heightM == 1.7; }},
        {kFieldWeightKg, "?", true, [](const PatientRecord& r) { return r.weightKg == kUnknownNumber; }},
        {kFieldMotherAge, "61", true, [](const PatientRecord& r) { return r.mother.age == 61; }},
        {kFieldPaternalGranAge, "?", true, [](const PatientRecord& r) { return r.paternalGrandmother.age == -99; }},
        {kFieldPatientId, "A-7", true, [](const PatientRecord& r) { return r.id == "A-7"; }},
        {kFieldHrtYearsUsed, "", false, [](const PatientRecord& r) { return r.hrtYearsUsed == 0.0; }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(FieldInfo(r.field).label);
        // The mark is cleared before every row, so each row's expectation does not depend on the
        // rows before it.
        frame.Document().SetModified(false);
        Type(r.field, r.text);
        view.SaveFormToRecord();
        // The mark follows the history: set once a changed value is stored.
        EXPECT_EQ(frame.Document().IsModified(), r.marksModified);
        EXPECT_TRUE(r.stored(Current()));
    }
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_F(FormViewTest, InvalidEntryIsReportedAndKeepsItsText)
{
    struct Row {
        FormField field;
        const char* text;
        const char* message;
    };
    // Each field rejects with its own message. The woman's age takes only a plain integer, so "u"
    // is refused there even though menarche accepts it in the previous test.
    const Row rows[] = {
        {kFieldMenarche, "12x", kIntEntryMessage},
        {kFieldHeightM, "tall", kNumberEntryMessage},
        {kFieldWomanAge, "u", kPlainIntMessage},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(FieldInfo(r.field).label);
        const PatientRecord before = Current();
        prompts.messages.clear();
        Type(r.field, r.text);
        view.SaveFormToRecord();
        EXPECT_EQ(prompts.messages, QStringList{QString::fromLatin1(r.message)});
        EXPECT_EQ(view.LineEdit(r.field)->text(), QString::fromUtf8(r.text));
        EXPECT_EQ(Current().age, before.age);
        EXPECT_EQ(Current().ageAtMenarche, before.ageAtMenarche);
        EXPECT_EQ(Current().heightM, before.heightM);
        // Reloads the fields from the stored record, so the rejected text does not carry into the
        // next row.
        view.ShowCurrent(); // back to valid texts for the next row
    }
}

TEST_F(FormViewTest, ReturnAndTabBothMoveToTheNextField)
{
    // The filter is installed on the application, so it sees key presses before the line edit
    // does, and it is removed at the end.
    CAppKeyFilter filter;
    qApp->installEventFilter(&filter);
    frame.show();
    // QApplication::focusWidget reports focus only for the active window, so the frame is shown
    // and made active first.
    QApplication::setActiveWindow(&frame);
    for (int key : {Qt::Key_Return, Qt::Key_Tab}) {
        SCOPED_TRACE(key);
        // Focus is put back on the woman's age before each key, so both Return and Tab are tested
        // from the same field.
        view.LineEdit(kFieldWomanAge)->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), view.LineEdit(kFieldWomanAge));
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key));
        EXPECT_EQ(QApplication::focusWidget(), view.LineEdit(kFieldMenarche));
    }
    qApp->removeEventFilter(&filter);
}

// Within the menu bar and within each menu, no two entries share an access key (Alt+E, R must
// run one command), and every entry has one.
TEST_F(FormViewTest, AccessKeysAreUniqueWithinEachMenu)
{
    // Returns the lowercased character after the first single '&', skipping each "&&" pair. For
    // example, "Save &&Exit &As" gives 'a'. A trailing '&' is never read because the loop stops
    // one character before the end, and text with no key gives a null QChar.
    const auto accessKey = [](const QString& text) {
        for (qsizetype i = 0; i + 1 < text.size(); ++i) {
            if (text[i] != QLatin1Char('&'))
                continue;
            if (text[i + 1] != QLatin1Char('&'))
                return text[i + 1].toLower();
            ++i; // "&&" is a plain "&"
        }
        return QChar();
    };
    // Separators and hidden, disabled or textless entries are skipped. Every other entry must have
    // a key that is unique within its list. emplace returns false for a key already seen, and
    // it->second then names the earlier entry for the message.
    const auto check = [&accessKey](const QList<QAction*>& actions, const QString& where) {
        std::map<QChar, QString> seen;
        for (QAction* a : actions) {
            if (a->isSeparator() || !a->isVisible() || !a->isEnabled() || a->text().isEmpty())
                continue;
            const QChar key = accessKey(a->text());
            EXPECT_FALSE(key.isNull()) << where.toStdString() << ": " << a->text().toStdString();
            if (key.isNull())
                continue;
            const auto [it, fresh] = seen.emplace(key, a->text());
            EXPECT_TRUE(fresh) << where.toStdString() << ": " << a->text().toStdString() << " and "
                               << it->second.toStdString();
        }
    };
    // The menu bar's titles are checked as one list and each menu separately, so the same key may
    // appear in different menus.
    check(frame.menuBar()->actions(), QStringLiteral("menu bar"));
    for (QAction* title : frame.menuBar()->actions())
        if (title->menu() != nullptr)
            check(title->menu()->actions(), title->text());
}

// At start-up, and after Add, the patient's first field has the focus.
TEST_F(FormViewTest, FirstFieldHasTheFocusAtStartAndAfterAdd)
{
    frame.ShowInitially();
    EXPECT_EQ(frame.focusWidget(), view.PatientIdEdit());
    view.LineEdit(kFieldWomanAge)->setFocus();
    // Add appends a fourth patient, so the current index becomes 3. Focus goes back to the id
    // field even though the woman's age held it.
    view.AddPatient();
    EXPECT_EQ(view.Patients().CurrentIndex(), 3);
    EXPECT_EQ(frame.focusWidget(), view.PatientIdEdit());
}

// The arrow keys in a radio group select, also while nothing is selected yet, and the fields
// that depend on the choice follow it.
TEST_F(FormViewTest, ArrowKeysInARadioGroupSelect)
{
    frame.show();
    QApplication::setActiveWindow(&frame);
    QAbstractButton* nulliparous = view.Button(kFieldParity, 0);
    QAbstractButton* parous = view.Button(kFieldParity, 1);
    nulliparous->setFocus();
    // Precondition: no parity choice is selected yet, so the first Down must select from nothing.
    for (QAbstractButton* b : {nulliparous, parous})
        ASSERT_FALSE(b->isChecked());
    // Down from the first choice checks the second and moves focus to it, and that choice enables
    // the age at first child. Up goes back and disables it again.
    QTest::keyClick(nulliparous, Qt::Key_Down);
    EXPECT_TRUE(parous->isChecked());
    EXPECT_EQ(QApplication::focusWidget(), parous);
    EXPECT_TRUE(view.LineEdit(kFieldAgeFirstChild)->isEnabled());
    QTest::keyClick(parous, Qt::Key_Up);
    EXPECT_TRUE(nulliparous->isChecked());
    EXPECT_FALSE(view.LineEdit(kFieldAgeFirstChild)->isEnabled());
    QTest::keyClick(nulliparous, Qt::Key_Left); // wraps to the last choice
    EXPECT_TRUE(view.Button(kFieldParity, 2)->isChecked());
}

TEST_F(ScriptedViewTest, NumberFieldsOpenExtraRelativesFromTheirLimit)
{
    std::vector<std::string>& titles = dialogs.extraRelativeTitles;
    // The scripted dialog raises the group to 5 and sets the fifth member's age, so the test can
    // see that the dialog's result is written back.
    dialogs.editExtraRelatives = [](RelativeGroup& group) {
        group.count = 5;
        group.members[4].age = 33;
    };
    struct Row {
        FormField number;
        const char* typed;
        const char* title; // nullptr: no dialog
    };
    // Each group has its own threshold. Three sisters open no dialog but four do; two maternal
    // aunts open none but three do.
    const Row rows[] = {
        {kFieldSistersNumber, "3", nullptr},
        {kFieldSistersNumber, "4", "Sisters:"},
        {kFieldMaternalAuntsNumber, "2", nullptr},
        {kFieldMaternalAuntsNumber, "3", "Maternal\naunts:"},
        {kFieldPaternalAuntsNumber, "3", "Paternal\naunts:"},
        {kFieldDaughtersNumber, "3", "Daughters:"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(FieldInfo(r.number).box) + " " + r.typed);
        titles.clear();
        Type(r.number, r.typed);
        if (r.title) {
            EXPECT_EQ(titles, std::vector<std::string>{r.title});
            EXPECT_EQ(view.LineEdit(r.number)->text(), "5"); // the dialog's count is shown
        } else {
            EXPECT_TRUE(titles.empty());
        }
    }
    // The counts set by the dialog stay in the record after the later rows.
    EXPECT_EQ(Current().sisters.count, 5);
    EXPECT_EQ(Current().sisters.members[4].age, 33);
    EXPECT_EQ(Current().daughters.count, 5);
    EXPECT_TRUE(prompts.messages.isEmpty());

    // clear() empties the field without an edit signal; the Backspace on the empty field then
    // shows that an emptied number leaves the stored count at 5.
    view.LineEdit(kFieldSistersNumber)->clear();
    QTest::keyClick(view.LineEdit(kFieldSistersNumber), Qt::Key_Backspace); // emptied: nothing
    EXPECT_EQ(Current().sisters.count, 5);
}

TEST_F(ScriptedViewTest, BoxesFollowTheRulesOnScreen)
{
    view.show();
    // Visibility is judged relative to the view, which is shown on its own here without a frame.
    auto visible = [this](QWidget* w) { return w->isVisibleTo(&view); };
    view.Button(kFieldUnits, kUnitsImperial)->click();
    EXPECT_TRUE(visible(view.LineEdit(kFieldHeightFeet)));
    EXPECT_FALSE(visible(view.LineEdit(kFieldHeightM)));

    view.Button(kFieldHrtUse, kHrtCurrent)->click();
    EXPECT_TRUE(visible(view.LineEdit(kFieldHrtYearsIntended)));
    EXPECT_FALSE(visible(view.LineEdit(kFieldHrtYearsSinceUse)));
    EXPECT_TRUE(view.LineEdit(kFieldHrtYearsUsed)->isEnabled());

    Type(kFieldSistersNumber, "1");
    EXPECT_TRUE(view.Button(kFieldSister1Breast)->isEnabled());
    EXPECT_FALSE(view.Button(kFieldSister2Breast)->isEnabled());
    EXPECT_FALSE(view.LineEdit(kFieldSister2Age)->isEnabled());

    // Bilateral asks for the second breast's age, shows it and ticks breast cancer.
    dialogs.ageAnswer = 52;
    view.Button(kFieldSister1Bilateral)->click();
    EXPECT_EQ(view.ReadOnlyText(kFieldSister1BilateralText)->text(), "52");
    EXPECT_TRUE(view.Button(kFieldSister1Breast)->isChecked());
    EXPECT_EQ(Current().sisters.members[0].ageAtSecondBreast, 52);
    // Clearing breast cancer clears bilateral and its text.
    view.Button(kFieldSister1Breast)->click();
    EXPECT_FALSE(view.Button(kFieldSister1Bilateral)->isChecked());
    EXPECT_TRUE(view.ReadOnlyText(kFieldSister1BilateralText)->text().isEmpty());

    // The woman's ovarian cancer shows its age entry.
    EXPECT_FALSE(visible(view.LineEdit(kFieldAgeAtOvarianCancer)));
    // With no scripted age answer, the ovarian cancer click must still show the age entry.
    dialogs.ageAnswer.reset();
    view.Button(kFieldOvarianCancer)->click();
    EXPECT_TRUE(visible(view.LineEdit(kFieldAgeAtOvarianCancer)));
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_F(FormViewTest, NavigationByNumber)
{
    std::vector<std::string> ids;
    for (int i = 1; i <= 12; ++i)
        ids.push_back("P" + std::to_string(i));
    // A separate frame over twelve patients P1 to P12, so the out-of-range numbers have room on
    // both sides.
    PatientFile twelve;
    std::vector<PatientRecord> records(12);
    for (std::size_t i = 0; i < records.size(); ++i)
        records[i].id = ids[i];
    twelve.Replace(std::move(records));
    CMainFrame f(*scratch.settings, prompts, std::move(twelve));
    CCorvaneView& v = *f.View();
    QLineEdit* number = v.LineEdit(kFieldPatientNumber);
    struct Row {
        const char* typed;
        int shown;
        bool outOfRange;
    };
    // Numbers outside 1 to 12 are clamped to the nearest end: 0 shows patient 1 and 99 shows
    // patient 12, each with one out-of-range message. The index is the shown number minus 1, while
    // the scroll bar value equals the shown number.
    const Row rows[] = {{"12", 12, false}, {"0", 1, true}, {"99", 12, true}, {"3", 3, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.typed);
        prompts.messages.clear();
        number->clear();
        QTest::keyClicks(number, r.typed);
        EXPECT_EQ(v.PatientNumber(), r.shown);
        EXPECT_EQ(v.Patients().CurrentIndex(), r.shown - 1);
        EXPECT_EQ(v.PatientIdEdit()->text(), QString::fromStdString(ids[static_cast<std::size_t>(r.shown - 1)]));
        EXPECT_EQ(v.ScrollBar()->value(), r.shown);
        EXPECT_EQ(prompts.messages, r.outOfRange ? QStringList{kNumberOutOfRangeMessage} : QStringList{});
    }
    // Moving between patients by number does not mark the document modified.
    EXPECT_FALSE(f.Document().IsModified());
}

TEST_F(FormViewTest, FindPatientByIdThroughTheDialog)
{
    QString answer;
    // A null answer cancels the find dialog. Otherwise the answer is typed into the dialog's edit
    // and the dialog is accepted.
    prompts.onDialog = [&answer](QDialog& dialog) {
        auto* find = qobject_cast<CFindPatientDlg*>(&dialog);
        if (find == nullptr || answer.isNull())
            return int(QDialog::Rejected);
        find->Edit()->setText(answer);
        return int(QDialog::Accepted);
    };
    struct Row {
        QString typed; // null: the dialog is cancelled
        int current;
        QStringList messages;
    };
    // Ids must match exactly: "B " with a trailing space finds nothing and reports it, leaving C
    // (index 2) current, and a cancel also leaves C current.
    const Row rows[] = {
        {"C", 2, {}},
        {"B ", 2, {kNoMatchingIdMessage}},
        {QString(), 2, {}},
        {"A", 0, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.typed.toStdString());
        prompts.messages.clear();
        answer = r.typed;
        frame.Action("toolFindPatient")->trigger();
        EXPECT_EQ(view.Patients().CurrentIndex(), r.current);
        EXPECT_EQ(prompts.messages, r.messages);
    }
    EXPECT_FALSE(frame.Document().IsModified());
}

TEST_F(ScriptedViewTest, RiskFileGoesToTheChosenPathWithTheFormSaved)
{
    Type(kFieldPatientId, "A2");

    // An empty save answer stands for a cancelled dialog, so no risk file is produced, but the
    // suggested path is still recorded.
    prompts.saveAnswer.clear(); // cancelled: nothing runs
    view.CreateRiskFile();
    EXPECT_TRUE(services.riskFilePaths.isEmpty());
    // The dialog starts beside the patient file (in the home folder before it is saved).
    EXPECT_EQ(prompts.suggestedPaths, QStringList{QDir::home().filePath("risks.txt")});
    services.documentPath = scratch.FilePath("patients.txt");
    prompts.suggestedPaths.clear();
    // Once the document has a path, the suggested risk file sits in the same folder.
    view.CreateRiskFile();
    EXPECT_EQ(prompts.suggestedPaths, QStringList{scratch.FilePath("risks.txt")});

    prompts.saveAnswer = scratch.FilePath("risks.txt");
    view.CreateRiskFile();
    EXPECT_EQ(services.riskFilePaths, QStringList{scratch.FilePath("risks.txt")});
    // The first id reaching the services is the typed "A2", so the form is saved to the record
    // before the risk file runs.
    EXPECT_EQ(services.riskFileFirstIds, std::vector<std::string>{"A2"});
    EXPECT_TRUE(prompts.messages.isEmpty());

    services.riskFileFailure = QStringLiteral("Cannot write the risk file.");
    view.CreateRiskFile();
    // A failure reported by the services is shown to the user as a single prompt with that exact
    // text.
    EXPECT_EQ(prompts.messages, QStringList{*services.riskFileFailure});
}

TEST_F(FormViewTest, RiskFileActionsReachTheForm)
{
    // The menu action and the tool button must both reach the form's risk file command, each seen
    // through the path it suggests.
    for (const char* name : {"actionRiskFile", "toolRiskFile"}) {
        SCOPED_TRACE(name);
        prompts.suggestedPaths.clear();
        prompts.saveAnswer.clear();
        frame.Action(name)->trigger();
        EXPECT_EQ(prompts.suggestedPaths, QStringList{QDir::home().filePath("risks.txt")});
    }
}

TEST_F(ScriptedViewTest, CalculateRiskSavesTheFormFirst)
{
    QPushButton* calculate = view.PushButton("Calculate Risk");
    ASSERT_NE(calculate, nullptr);
    Type(kFieldWomanAge, "52");
    // The modified count is reset just before the click, so only changes made by Calculate Risk
    // itself would count.
    services.modified = 0;
    calculate->click();
    ASSERT_EQ(services.calculated.size(), 1u);
    // The calculated record carries the age typed just before the click, so the form is saved
    // before the calculation.
    EXPECT_EQ(services.calculated[0].age, 52);
    EXPECT_EQ(services.pdfFolders, QStringList{QDir::homePath()});
    EXPECT_EQ(services.modified, 0);
}

TEST_F(ScriptedViewTest, StartupScreenButtonAsksTheServices)
{
    QPushButton* button = view.PushButton("Show start up screen");
    ASSERT_NE(button, nullptr);
    button->click();
    EXPECT_EQ(services.startupScreens, 1);
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_F(FormViewTest, RefusedOpenLeavesTheFormAsItWas)
{
    Type(kFieldWomanAge, "47"); // typed, not yet stored
    const QString bad = scratch.FilePath("bad.txt");
    // A file that the open refuses must leave the typed but unstored age, the shown patient and
    // the list as they were.
    ASSERT_TRUE(WriteTextFile(bad, "v6\n0\n"));
    EXPECT_FALSE(frame.openFile(bad));
    EXPECT_EQ(view.LineEdit(kFieldWomanAge)->text(), "47");
    EXPECT_EQ(view.PatientIdEdit()->text(), "A");
    EXPECT_EQ(view.Patients().Count(), 3);
}

TEST_F(FormViewTest, OpenShowsTheFirstPatientWithoutOverwritingIt)
{
    const QString path = scratch.FilePath("two.txt");
    PatientRecord second = view.Patients().Record(1);
    second.age = 44;
    second.mother.affectedBreast = 1;
    view.Patients().SetRecord(1, second);
    // Patient 2 is changed and made current before saving, so the saved file's second record
    // carries the changes.
    view.Patients().SetCurrentIndex(1);
    view.ShowCurrent();
    prompts.saveAnswer = path;
    ASSERT_TRUE(frame.saveAs());

    CMainFrame other(*scratch.settings, prompts);
    ASSERT_TRUE(other.openFile(path));
    CCorvaneView& v = *other.View();
    EXPECT_EQ(v.PatientNumber(), 1);
    // The reopened file shows patient 1 first; stepping to patient 2 must show the saved values,
    // and the stored record must still hold age 44.
    v.ScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(v.LineEdit(kFieldWomanAge)->text(), "44");
    EXPECT_TRUE(v.Button(kFieldMotherBreast)->isChecked());
    EXPECT_EQ(v.Patients().Record(1).age, 44);
}

TEST_F(FormViewTest, PictureDrawsTheTree)
{
    view.Patients().Current().mother.affectedBreast = 1;
    view.ShowCurrent();
    view.Picture()->resize(300, 200);
    const QImage image = view.Picture()->grab().toImage();
    // Counts pixels darker than gray level 64, skipping a 2-pixel margin so that a border is not
    // counted.
    int dark = 0;
    for (int y = 2; y < image.height() - 2; ++y)
        for (int x = 2; x < image.width() - 2; ++x)
            if (qGray(image.pixel(x, y)) < 64)
                ++dark;
    EXPECT_GT(dark, 100); // lines and the mother's filled circle
}

// A family too large for the picture at the readable label size scrolls in it; the picture keeps
// its size.
TEST_F(FormViewTest, PictureScrollsOverATreeTooLargeForIt)
{
    frame.show();
    // The picture needs a real laid-out size, so the window is shown and exposed before the size
    // is read.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    view.ShowCurrent();
    const QSize size = view.Picture()->size();
    EXPECT_EQ(view.Picture()->horizontalScrollBar()->maximum(), 0);

    // As read from a file: more nieces than the form's dialog takes.
    PatientRecord& record = view.Patients().Current();
    // Five sisters, each with seven nieces, make a tree wider than the drawing. The picture keeps
    // its size and scrolls instead.
    record.sisters.count = 5;
    record.nieces.count = 5;
    for (RelativeGroup& nieces : record.nieces.groups)
        nieces.count = 7;
    view.Picture()->Refresh();
    EXPECT_EQ(view.Picture()->size(), size);
    EXPECT_GT(view.Picture()->ContentSize().width(), view.Picture()->DrawingSize().width());
    EXPECT_GT(view.Picture()->horizontalScrollBar()->maximum(), 0);
}

TEST_F(FormViewTest, CalculateRiskShowsTheEvaluatedRisks)
{
    std::string risk10, brca1;
    // Captures the 10-year and BRCA1 risks as the Risks dialog shows them, then accepts every
    // dialog.
    prompts.onDialog = [&](QDialog& dialog) {
        if (auto* risks = qobject_cast<CRisksDlg*>(&dialog)) {
            risk10 = risks->Results().risk10;
            brca1 = risks->Results().brca1;
        }
        return int(QDialog::Accepted);
    };
    Type(kFieldWomanAge, "40");
    view.PushButton("Calculate Risk")->click();
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join(' ').toStdString();
    EXPECT_EQ(risk10.back(), '%');
    EXPECT_EQ(brca1.back(), '%');

    // A woman tested BRCA1 positive whose parents both tested negative cannot be evaluated: she
    // gets a message, never a "Risks" dialog with numbers.
    view.Patients().Current().geneticTest = kTestBrca1;
    view.Patients().Current().mother.geneticTest = kTestNegative;
    view.Patients().Current().fatherGeneticTest = kTestNegative;
    // The dialog count is taken before the click, so an unchanged count proves that no Risks
    // dialog opened.
    const int dialogsBefore = prompts.dialogsRun;
    view.PushButton("Calculate Risk")->click();
    EXPECT_EQ(prompts.dialogsRun, dialogsBefore);
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_TRUE(prompts.messages[0].contains("cannot be calculated")) << prompts.messages[0].toStdString();
}

// Values outside their valid ranges: Calculate Risk shows a message naming the field, the value
// and the valid range, and no "Risks" dialog.
TEST_F(FormViewTest, CalculateRiskRefusesImpossibleValuesWithTheirRange)
{
    // Each message is matched as a substring, so the shorter rows check only part of the text.
    const struct {
        const char* name;
        std::function<void()> enter;
        const char* message;
    } rows[] = {
        {"her age -20", [this] { Type(kFieldWomanAge, "-20"); },
         "Her risks cannot be calculated: Woman's age is -20, outside its valid range: 1 to 110 years."},
        {"her age 340", [this] { Type(kFieldWomanAge, "340"); },
         "Woman's age is 340, outside its valid range: 1 to 110"},
        {"a new patient's age 0", [this] { Type(kFieldWomanAge, "0"); }, "Woman's age is 0, outside its valid range"},
        {"menopause at 442",
         [this] {
             // The age at menopause is entered after an age of 60 and the postmenopausal choice
             // are set.
             Type(kFieldWomanAge, "60");
             view.Button(kFieldMenopauseStatus, kPostmenopausal)->click();
             Type(kFieldAgeAtMenopause, "442");
         },
         "Age at menopause is 442, outside its valid range: 10 to 75 years, or ? or u when not known."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        prompts.messages.clear();
        row.enter();
        const int dialogsBefore = prompts.dialogsRun;
        view.PushButton("Calculate Risk")->click();
        EXPECT_EQ(prompts.dialogsRun, dialogsBefore);
        ASSERT_EQ(prompts.messages.size(), 1);
        EXPECT_TRUE(prompts.messages[0].contains(row.message)) << prompts.messages[0].toStdString();
    }
}

TEST_F(FormViewTest, RiskFileHoldsEveryPatientAndNamesThoseThatCannotBeEvaluated)
{
    // A is typed into the form, B gets the genetic test results that cannot be evaluated, and C
    // gets a plain age 40.
    Type(kFieldWomanAge, "40"); // the shown patient, A
    PatientRecord second = view.Patients().Record(1);
    PatientRecord third = view.Patients().Record(2);
    second.age = 40;
    third.age = 40;
    second.geneticTest = kTestBrca1;
    second.mother.geneticTest = kTestNegative;
    second.fatherGeneticTest = kTestNegative;
    view.Patients().SetRecord(1, second);
    view.Patients().SetRecord(2, third);
    prompts.saveAnswer = scratch.FilePath("risks.txt");
    frame.Action("toolRiskFile")->trigger();

    QFile file(prompts.saveAnswer);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    // One tab-separated line per patient, in list order. B's risk columns are nan, and A and C
    // start with "0."
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith("A\t0."));
    EXPECT_EQ(lines[1], "B\tnan\tnan\tnan\tnan");
    EXPECT_TRUE(lines[2].startsWith("C\t0."));
    ASSERT_EQ(prompts.messages.size(), 1);
    // Patients are numbered from 1 in the message, so B is patient 2. A is not named, and the
    // message names the program version.
    EXPECT_TRUE(prompts.messages[0].contains("patient 2 (id B): the genetic test results"))
        << prompts.messages[0].toStdString();
    EXPECT_FALSE(prompts.messages[0].contains("patient 1")) << prompts.messages[0].toStdString();
    EXPECT_TRUE(prompts.messages[0].contains(QString::fromStdString("with Corvane " + CorvaneVersion())))
        << prompts.messages[0].toStdString();
}

// The window's risk file is the core's, byte for byte, whatever the jobs; a cancel leaves the
// earlier file as it was.
TEST(WindowRiskFile, SameBytesAsTheCoreAndACancelKeepsTheEarlierFile)
{
    ScratchSettings scratch;
    std::vector<PatientRecord> records;
    // 300 records with ages cycling through 25 to 74 and every third one Ashkenazi, so the runs
    // handle varied inputs.
    for (int i = 0; i < 300; ++i) {
        PatientRecord record;
        record.id = "P" + std::to_string(i);
        record.age = 25 + i % 50;
        record.ashkenazi = i % 3 == 0;
        records.push_back(record);
    }
    // Index 7 cannot be evaluated, so its line is nan and the warning names it as patient 8.
    records[7].geneticTest = kTestBrca1; // a nan line
    records[7].mother.geneticTest = kTestNegative;
    records[7].fatherGeneticTest = kTestNegative;
    PatientFile patients;
    patients.Replace(records);

    RiskModel model;
    std::ostringstream expected;
    GeneticParameters params = model.params;
    // Copies are passed to the core writer, so records and model.params are the same for the
    // window runs whatever the core does with them.
    std::vector<PatientRecord> copies = records;
    WriteRiskFileInOrder(copies, model.incidence, params, model.pen, expected);
    const QString path = scratch.FilePath("risks.txt");
    // When the file cannot be opened, "(missing)" is returned, so a missing file fails the
    // comparison with a readable value.
    const auto contents = [&path] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string("(missing)");
    };

    // Runs with 1, 2 and 3 jobs must all write the core's exact bytes. Progress must report a
    // total of 300, never go backwards and end at 300. Returning true lets the run continue.
    for (int jobs : {1, 2, 3}) {
        SCOPED_TRACE(jobs);
        int lastDone = -1;
        const std::optional<QString> message = RunRiskFileWithProgress(patients, path, model.incidence, model.params,
                                                                       model.pen, jobs, [&](int done, int total) {
                                                                           EXPECT_EQ(total, 300);
                                                                           EXPECT_GE(done, lastDone);
                                                                           lastDone = done;
                                                                           return true;
                                                                       });
        EXPECT_EQ(contents(), expected.str());
        EXPECT_EQ(lastDone, 300);
        ASSERT_TRUE(message.has_value());
        EXPECT_TRUE(message->contains("warning: patient 8 (id P7): the genetic test results"))
            << message->toStdString();
        // The run must leave every record in the list unchanged.
        for (int i = 0; i < patients.Count(); ++i) // the list is not changed by the run
            EXPECT_EQ(patients.Record(i), records[static_cast<std::size_t>(i)]);
    }

    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The file is closed at the end of the block, before the cancelled run starts.
        file.write("earlier\n");
    }
    // A progress callback that returns false cancels the run. There is then no message, and the
    // earlier file keeps its content.
    const std::optional<QString> message = RunRiskFileWithProgress(patients, path, model.incidence, model.params,
                                                                   model.pen, 2, [](int, int) { return false; });
    EXPECT_FALSE(message.has_value());
    EXPECT_EQ(contents(), "earlier\n");
}

TEST_F(FormViewTest, SaveAsPdfStartsBesideThePatientFileWithHerId)
{
    // Saving first gives the document a path, which the PDF dialog then starts beside.
    prompts.saveAnswer = scratch.FilePath("patients.txt");
    ASSERT_TRUE(frame.saveAs());
    Type(kFieldWomanAge, "40");
    prompts.onDialog = [](QDialog& dialog) {
        // Clicks the Risks dialog's print preview, then asks the preview to save as PDF, so the
        // suggested path is recorded.
        if (auto* risks = qobject_cast<CRisksDlg*>(&dialog))
            risks->PrintPreviewButton()->click();
        else if (auto* preview = qobject_cast<CPrintPreviewDlg*>(&dialog))
            preview->saveAsPdf();
        return int(QDialog::Accepted);
    };
    view.PushButton("Calculate Risk")->click();
    const QString folder = QFileInfo(scratch.FilePath("patients.txt")).absolutePath();
    // The suggestion is the patient file's folder plus the current patient's id, A, with ".pdf".
    EXPECT_EQ(prompts.pdfSuggestions, QStringList{folder + QStringLiteral("/A.pdf")});
}
