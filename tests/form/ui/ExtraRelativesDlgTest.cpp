#include "form/ui/CExtraRelativesDlg.h"

#include "form/ValueEntry.h"
#include "form/ui/DialogKeys.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "DialogTestSupport.h"

namespace {

class ExtraRelativesDlgTest : public DialogTest {
protected:
    ExtraRelativesDlgTest()
    {
        m_group.count = 5;
        for (std::size_t i = 0; i < 7; ++i) {
            m_group.members[i].age = 40 + static_cast<int>(i);
            m_group.members[i].bilateral = 1;
        }
        m_group.members[4].affectedBreast = 1;
    }

    RelativeGroup m_group;
};

TEST_F(ExtraRelativesDlgTest, TypedCountEnablesItsMembers)
{
    struct Row {
        const char* count;
        std::array<bool, 5> enabled;
    };
    const Row rows[] = {
        {"0", {false, false, false, false, false}}, {"1", {true, false, false, false, false}},
        {"4", {true, true, true, true, false}},      {"5", {true, true, true, true, true}},
        {"7", {true, true, true, true, true}},      {"-1", {true, true, true, true, true}},
    };
    CExtraRelativesDlg dialog("Sisters:", m_group, Messages());
    for (const Row& r : rows) {
        SCOPED_TRACE(r.count);
        dialog.CountEdit()->setText(r.count);
        EXPECT_EQ(m_group.count, std::stoi(r.count)); // each re-read writes the group
        for (int k = 0; k < 5; ++k) {
            EXPECT_EQ(dialog.BreastBox(k)->isEnabled(), r.enabled[static_cast<std::size_t>(k)]) << k;
            EXPECT_EQ(dialog.AgeEdit(k)->isEnabled(), r.enabled[static_cast<std::size_t>(k)]) << k;
        }
    }
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(ExtraRelativesDlgTest, FifthSisterTypedBeforeLoweringTheCountStaysAfterEscape)
{
    CExtraRelativesDlg dialog("Sisters:", m_group, Messages());
    EXPECT_EQ(dialog.AgeEdit(4)->text(), "44");
    dialog.AgeEdit(4)->setText("61");
    dialog.CountEdit()->setText("4");
    EXPECT_FALSE(dialog.AgeEdit(4)->isEnabled());
    dialog.AgeEdit(0)->setText("30"); // typed after the last re-read: not stored by Escape
    dialog.reject();

    EXPECT_EQ(m_group.count, 4);
    EXPECT_EQ(m_group.members[4].age, 61);
    EXPECT_EQ(m_group.members[4].affectedBreast, 1);
    EXPECT_EQ(m_group.members[0].age, 40);
}

TEST_F(ExtraRelativesDlgTest, OkWritesShownFieldsAndLeavesTheRestOfEachRelative)
{
    RelativeGroup before = m_group;
    CExtraRelativesDlg dialog("Daughters:", m_group, Messages());
    dialog.BreastBox(1)->setChecked(true);
    dialog.AgeEdit(1)->setText("u");
    dialog.AgeEdit(2)->setText("?");
    dialog.accept();

    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    before.members[1].affectedBreast = 1;
    before.members[1].age = 0;
    before.members[2].age = kUnknownInt;
    EXPECT_EQ(m_group, before); // bilateral flags and members 6 and 7 untouched
}

TEST_F(ExtraRelativesDlgTest, InvalidAgeKeepsTheDialogOpenWithEarlierFieldsStored)
{
    CExtraRelativesDlg dialog("Paternal\naunts:", m_group, Messages());
    Show(dialog);
    dialog.AgeEdit(0)->setText("33");
    dialog.BreastBox(1)->setChecked(true);
    dialog.AgeEdit(1)->setText("3x");
    dialog.AgeEdit(2)->setText("55");
    dialog.accept();

    ASSERT_EQ(m_messages, std::vector<std::string>{kIntEntryMessage});
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.focusWidget(), dialog.AgeEdit(1));
    EXPECT_EQ(dialog.AgeEdit(1)->text(), "3x");
    EXPECT_EQ(m_group.members[0].age, 33);
    EXPECT_EQ(m_group.members[1].affectedBreast, 1);
    EXPECT_EQ(m_group.members[1].age, 41);
    EXPECT_EQ(m_group.members[2].age, 42);
}

TEST_F(ExtraRelativesDlgTest, CountChangesReadAtOnceButEmptyTextDoesNot)
{
    CExtraRelativesDlg dialog("Sisters:", m_group, Messages());
    dialog.AgeEdit(0)->setText("31");
    dialog.CountEdit()->setText("");
    EXPECT_EQ(m_group.members[0].age, 40);
    dialog.CountEdit()->setText("x");
    EXPECT_EQ(m_messages, std::vector<std::string>{kPlainIntMessage});
    EXPECT_EQ(m_group.count, 5);
    EXPECT_EQ(m_group.members[0].age, 40); // the read stopped at the count
    dialog.CountEdit()->setText("2");
    EXPECT_EQ(m_group.count, 2);
    EXPECT_EQ(m_group.members[0].age, 31);
}

TEST_F(ExtraRelativesDlgTest, ReturnMovesTheFocusAndTabPressesOk)
{
    CExtraRelativesDlg dialog("Sisters:", m_group, Messages());
    Show(dialog);
    EXPECT_TRUE(DialogKeys::HandlesOwnKeys(dialog.AgeEdit(0)));
    dialog.AgeEdit(0)->setFocus();
    dialog.AgeEdit(0)->setText("36");
    QTest::keyClick(dialog.AgeEdit(0), Qt::Key_Return);
    EXPECT_EQ(dialog.focusWidget(), dialog.BreastBox(1));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(m_group.members[0].age, 40);

    QTest::keyClick(dialog.BreastBox(1), Qt::Key_Tab);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(m_group.members[0].age, 36);
}

} // namespace
