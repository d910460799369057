// SPDX-License-Identifier: Apache-2.0
#include "DialogTestSupport.h"
#include "form/ValueEntry.h"
#include "form/ui/CAgeEntryDlg.h"
#include "form/ui/CExtraRelativesDlg.h"
#include "form/ui/CFindPatientDlg.h"
#include "form/ui/CNieceDlg.h"
#include "form/ui/DialogKeys.h"
#include "form/ui/QtFormDialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace {

class OneFieldDlgTest : public DialogTest {
protected:
    // Acts on the modal dialog once its event loop runs.
    template <class Dialog>
    static void OnOpenDialog(std::function<void(Dialog&)> act)
    {
        // A zero-delay timer fires once the modal dialog's own event loop runs, because the call
        // that opens the dialog blocks until it closes.
        QTimer::singleShot(0, [act] {
            auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            act(*dialog);
            // A dialog the action left open is rejected, so the blocking call returns and the test
            // cannot hang.
            if (dialog->isVisible())
                dialog->reject();
        });
    }

    // The edit is focused and its text selected first, so the typed keys replace the current text
    // instead of being added to it.
    static void Type(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
};

TEST_F(OneFieldDlgTest, AgeDialogsHandBackTheStoredAgeUnlessConfirmed)
{
    struct Row {
        const char* name;
        int stored;
        const char* typed;
        Qt::Key key;
        int expected;
    };
    // Each row runs for both the ovarian and the second-breast age: Escape and Tab hand back the
    // stored age, only Return gives the typed one, and u confirms as 0.
    const Row rows[] = {
        {"Escape keeps ?", kUnknownInt, "51", Qt::Key_Escape, kUnknownInt},
        {"Escape keeps 48", 48, "51", Qt::Key_Escape, 48},
        {"Return confirms", 48, "51", Qt::Key_Return, 51},
        {"Return confirms u", kUnknownInt, "u", Qt::Key_Return, 0},
        {"Tab only moves on", 48, "51", Qt::Key_Tab, 48},
    };
    QtFormDialogs dialogs(nullptr, Messages(), {}, {});
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        for (bool ovarian : {true, false}) {
            OnOpenDialog<CAgeEntryDlg>([&r](CAgeEntryDlg& dialog) {
                // The edit opens with the stored age in the form that FormatIntEntry writes,
                // kUnknownInt included.
                EXPECT_EQ(dialog.Edit()->text().toStdString(), FormatIntEntry(r.stored));
                Type(dialog.Edit(), r.typed);
                QTest::keyClick(dialog.Edit(), r.key);
                // Tab only moves the focus to OK, and the timer lambda then rejects the dialog
                // that is still open, so the stored 48 comes back.
                if (r.key == Qt::Key_Tab) {
                    EXPECT_EQ(dialog.focusWidget(), dialog.OkButton());
                }
            });
            const int answer = ovarian ? dialogs.AskOvarianAge(r.stored) : dialogs.AskSecondBreastAge(r.stored);
            EXPECT_EQ(answer, r.expected) << (ovarian ? "ovarian" : "second breast");
        }
    }
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(OneFieldDlgTest, InvalidAgeIsReportedAndTheDialogStaysOpen)
{
    COvarianAgeDlg dialog(52, Messages());
    Show(dialog);
    // The text 5 2 holds a space, so Return reports kIntEntryMessage, keeps the focus on the edit
    // and leaves Value at 52 until a valid 53 is typed.
    Type(dialog.Edit(), "5 2");
    QTest::keyClick(dialog.Edit(), Qt::Key_Return);
    EXPECT_EQ(m_messages, std::vector<std::string>{kIntEntryMessage});
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.focusWidget(), dialog.Edit());
    EXPECT_EQ(dialog.Value(), 52);
    Type(dialog.Edit(), "53");
    QTest::keyClick(dialog.Edit(), Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Value(), 53);
}

TEST_F(OneFieldDlgTest, DialogsCarryTheirTitlesAndLabels)
{
    struct Row {
        std::function<QDialog*()> make;
        const char* title;
        const char* label;
    };
    // Each dialog's first label must keep its newlines exactly as given, and each dialog must
    // handle its own keys.
    const Row rows[] = {
        {[this] { return new COvarianAgeDlg(0, Messages()); }, "Age at ovarian cancer", "Age at \novarian \ncancer:"},
        {[this] { return new CSecondBreastAgeDlg(0, Messages()); }, "Age at which second breast affected",
         "Age at which second breast affected:"},
        {[] { return new CFindPatientDlg; }, "Find Patient", "Patient id\nto search:"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.title);
        // The unique_ptr owns the dialog that each row creates and deletes it at the end of that
        // row.
        std::unique_ptr<QDialog> dialog(r.make());
        EXPECT_EQ(dialog->windowTitle(), r.title);
        ASSERT_NE(dialog->findChild<QLabel*>(), nullptr);
        EXPECT_EQ(dialog->findChild<QLabel*>()->text(), r.label);
        EXPECT_TRUE(DialogKeys::HandlesOwnKeys(dialog.get()));
    }
}

TEST_F(OneFieldDlgTest, FindGivesTheIdExactlyAsTypedOrNothing)
{
    QtFormDialogs dialogs(nullptr, Messages(), {}, {});
    // The id comes back exactly as typed, spaces included, and Escape gives nullopt even after
    // typing.
    OnOpenDialog<CFindPatientDlg>([](CFindPatientDlg& dialog) {
        Type(dialog.Edit(), " ab 7 ");
        QTest::keyClick(dialog.Edit(), Qt::Key_Return);
    });
    EXPECT_EQ(dialogs.AskPatientIdToFind(), std::optional<std::string>(" ab 7 "));

    OnOpenDialog<CFindPatientDlg>([](CFindPatientDlg& dialog) {
        Type(dialog.Edit(), "ab");
        QTest::keyClick(dialog.Edit(), Qt::Key_Escape);
    });
    EXPECT_EQ(dialogs.AskPatientIdToFind(), std::nullopt);
}

TEST_F(OneFieldDlgTest, RelativesDialogsReportThroughTheOwnersPrompts)
{
    bool viewed = false;
    // The last constructor argument is what ShowFamilyView calls, and the viewed flag records that
    // call.
    QtFormDialogs dialogs(nullptr, Messages(), {}, [&viewed](const PatientRecord&) { viewed = true; });
    RelativeGroup group;
    group.count = 4;
    // An empty age is refused, so OK reports kIntEntryMessage and the dialog stays open until the
    // timer lambda rejects it.
    OnOpenDialog<CExtraRelativesDlg>([](CExtraRelativesDlg& dialog) {
        dialog.AgeEdit(0)->setText("40");
        dialog.AgeEdit(1)->setText("");
        dialog.OkButton()->click();
        EXPECT_TRUE(dialog.isVisible());
    });
    dialogs.EditExtraRelatives("Sisters:", group);
    EXPECT_EQ(m_messages, std::vector<std::string>{kIntEntryMessage});
    // Member 0's valid age is still stored even though the dialog was rejected, while member 1
    // stays kUnknownInt.
    EXPECT_EQ(group.members[0].age, 40);
    EXPECT_EQ(group.members[1].age, kUnknownInt);

    dialogs.ShowFamilyView(PatientRecord{});
    EXPECT_TRUE(viewed);
}

TEST_F(OneFieldDlgTest, NieceDialogIsKeptAndShowsTheDataOfEachOpening)
{
    QtFormDialogs dialogs(nullptr, Messages(), {}, {});
    NieceDialogSisters sisters;
    sisters.sistersCount = 1;
    NieceData first;
    NieceData second;
    second.brother = {2, {50, 52}};
    // The first dialog is recorded so that the second opening can be checked to reuse the same
    // object.
    CNieceDlg* opened = nullptr;
    OnOpenDialog<CNieceDlg>([&opened](CNieceDlg& dialog) {
        opened = &dialog;
        dialog.CountEdit(3)->setText("1");
        dialog.AgeEdit(3, 0)->setText("44");
        dialog.OkButton()->click();
    });
    dialogs.EditNieces(sisters, first);
    EXPECT_EQ(first.brother.count, 1);
    EXPECT_EQ(first.brother.ages[0], 44);

    // The reused dialog reloads from second, showing the brother's count of 2 and second age 52
    // rather than what was typed in the first opening.
    OnOpenDialog<CNieceDlg>([&opened](CNieceDlg& dialog) {
        EXPECT_EQ(&dialog, opened);
        EXPECT_EQ(dialog.CountEdit(3)->text(), "2");
        EXPECT_EQ(dialog.AgeEdit(3, 1)->text(), "52");
    });
    dialogs.EditNieces(sisters, second);
    EXPECT_EQ(second.brother.count, 2);
    // The second opening leaves first untouched.
    EXPECT_EQ(first.brother.count, 1);
}

} // namespace
