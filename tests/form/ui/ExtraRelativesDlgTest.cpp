// SPDX-License-Identifier: Apache-2.0
#include "DialogTestSupport.h"
#include "form/ValueEntry.h"
#include "form/ui/CExtraRelativesDlg.h"
#include "form/ui/DialogKeys.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// The rules of "Extra relatives" are tested on ExtraRelativesController; these tests check that
// the widgets reach them.
namespace {

// Fixture whose RelativeGroup gives every slot a different age, so a widget that shows or stores
// the wrong member fails a check.
class ExtraRelativesDlgTest : public DialogTest {
protected:
    ExtraRelativesDlgTest()
    {
        m_group.count = 5;
        // All seven slots get an age, including slots 5 and 6 beyond the count of five, and member
        // k holds 40 + k; for example, slot 6 holds 46.
        for (std::size_t i = 0; i < 7; ++i)
            m_group.members[i].age = 40 + static_cast<int>(i);
        // Only member 4 is affected, so a breast box that shows another member's flag fails the
        // check in the first test.
        m_group.members[4].affectedBreast = 1;
    }

    RelativeGroup m_group;
};

TEST_F(ExtraRelativesDlgTest, EachMembersWidgetsShowAndStoreThatMember)
{
    CExtraRelativesDlg dialog("Sisters:", m_group, Messages());
    EXPECT_EQ(dialog.CountEdit()->text(), "5");
    EXPECT_TRUE(dialog.BreastBox(4)->isChecked());
    // Member k's age becomes 60 + k and odd-numbered boxes are checked, so after OK slot 3 must
    // hold age 63 and affectedBreast 1.
    for (int k = 0; k < 7; ++k) {
        EXPECT_EQ(dialog.AgeEdit(k)->text(), QString::number(40 + k)) << k;
        dialog.AgeEdit(k)->setText(QString::number(60 + k));
        dialog.BreastBox(k)->setChecked(k % 2 == 1);
    }
    dialog.OkButton()->click();

    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // All seven slots are checked, including 5 and 6, which lie beyond the count of five.
    for (std::size_t k = 0; k < 7; ++k) {
        EXPECT_EQ(m_group.members[k].age, 60 + static_cast<int>(k)) << k;
        EXPECT_EQ(m_group.members[k].affectedBreast, k % 2 == 1 ? 1 : 0) << k;
    }
}

TEST_F(ExtraRelativesDlgTest, ACountBeyondSevenKeepsTheDialogOpenWithItsMessage)
{
    CExtraRelativesDlg dialog("Daughters:", m_group, Messages());
    Show(dialog);
    dialog.CountEdit()->setText("8");
    // The messages are cleared just before OK, so the expectation covers only what OK reports.
    m_messages.clear();
    dialog.OkButton()->click();
    EXPECT_EQ(m_messages, std::vector<std::string>{"Please enter an integer between 0 and 7."});
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.focusWidget(), dialog.CountEdit());
    // The rejected count of 8 is not stored, and the group keeps its count of 5.
    EXPECT_EQ(m_group.count, 5);
    dialog.reject();
}

TEST_F(ExtraRelativesDlgTest, TypingACountRereadsAndDisablesTheMembersBeyondIt)
{
    CExtraRelativesDlg dialog("Sisters:", m_group, Messages());
    dialog.AgeEdit(4)->setText("61");
    // Typing the count stores it at once, without OK, and also rereads the age already typed into
    // member 4's edit.
    dialog.CountEdit()->setText("4");
    EXPECT_EQ(m_group.count, 4);
    EXPECT_EQ(m_group.members[4].age, 61);
    EXPECT_TRUE(dialog.AgeEdit(3)->isEnabled());
    EXPECT_FALSE(dialog.AgeEdit(4)->isEnabled());
    EXPECT_FALSE(dialog.BreastBox(4)->isEnabled());
    // Exactly one label has AgeEdit(4) as its buddy, and it must be disabled along with that edit.
    int ageLabels = 0;
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        if (label->buddy() == dialog.AgeEdit(4)) {
            ++ageLabels;
            EXPECT_FALSE(label->isEnabled());
        }
    }
    EXPECT_EQ(ageLabels, 1);
}

TEST_F(ExtraRelativesDlgTest, InvalidAgeKeepsTheDialogOpenWithTheFocusOnIt)
{
    CExtraRelativesDlg dialog("Paternal\naunts:", m_group, Messages());
    Show(dialog);
    dialog.AgeEdit(0)->setText("33");
    // The text 3x is not an integer, so OK reports kIntEntryMessage and selects the text for
    // retyping, while member 0's valid 33 is still stored.
    dialog.AgeEdit(1)->setText("3x");
    dialog.OkButton()->click();

    ASSERT_EQ(m_messages, std::vector<std::string>{kIntEntryMessage});
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.focusWidget(), dialog.AgeEdit(1));
    EXPECT_EQ(dialog.AgeEdit(1)->selectedText(), "3x");
    EXPECT_EQ(m_group.members[0].age, 33);
    dialog.reject();
}

TEST_F(ExtraRelativesDlgTest, ReturnAndTabMoveTheFocusWithoutPressingOk)
{
    CExtraRelativesDlg dialog("Sisters:", m_group, Messages());
    Show(dialog);
    // Because the age edit handles its own keys, Return moves the focus instead of pressing the
    // default OK button.
    EXPECT_TRUE(DialogKeys::HandlesOwnKeys(dialog.AgeEdit(0)));
    dialog.AgeEdit(0)->setFocus();
    dialog.AgeEdit(0)->setText("36");
    // Return on member 0's age moves the focus to BreastBox(1) and stores nothing, so the age
    // stays 40 until OK.
    QTest::keyClick(dialog.AgeEdit(0), Qt::Key_Return);
    EXPECT_EQ(dialog.focusWidget(), dialog.BreastBox(1));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(m_group.members[0].age, 40);

    QTest::keyClick(dialog.BreastBox(1), Qt::Key_Tab);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_NE(dialog.focusWidget(), dialog.BreastBox(1));
    EXPECT_EQ(m_group.members[0].age, 40);

    // Only OK stores the 36 typed earlier.
    dialog.OkButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(m_group.members[0].age, 36);
}

} // namespace
