// SPDX-License-Identifier: Apache-2.0
#include "DialogTestSupport.h"
#include "form/ValueEntry.h"
#include "form/ui/CNieceDlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

// The rules of "Niece data" are tested on NieceController; these tests check that the widgets
// reach them.
namespace {

class NieceDlgTest : public DialogTest {
protected:
    NieceDlgTest()
    {
        // Sister s has s + 1 nieces with ages 50 and 51, and the brother has one niece aged 60
        // with an unknown second age.
        for (std::size_t s = 0; s < 3; ++s)
            m_nieces.sisters[s] = {static_cast<int>(s) + 1, {50, 51}};
        m_nieces.brother = {1, {60, kUnknownInt}};
    }

    // Builds the sisters' column data, with differing flags and ages so that each shown value can
    // be told apart.
    static NieceDialogSisters Sisters(int count)
    {
        NieceDialogSisters sisters;
        sisters.sistersCount = count;
        sisters.affectedBreast = {1, 0, 1};
        sisters.ages = {45, kUnknownInt, 0};
        return sisters;
    }

    NieceData m_nieces;
};

TEST_F(NieceDlgTest, ShowsTheSistersReadOnly)
{
    CNieceDlg dialog(Messages());
    dialog.Load(Sisters(2), m_nieces);
    const auto edits = dialog.findChildren<QLineEdit*>();
    QStringList readOnly;
    for (const QLineEdit* e : edits)
        if (e->isReadOnly())
            readOnly << e->text();
    // In child order, the read-only edits hold the sister count and then the ages 45, unknown as ?
    // and 0 as u.
    EXPECT_EQ(readOnly, (QStringList{"2", "45", "?", "u"}));
}

TEST_F(NieceDlgTest, EachColumnsWidgetsShowAndStoreThatSibling)
{
    CNieceDlg dialog(Messages());
    dialog.Load(Sisters(1), m_nieces);
    // Columns 0 to 2 are the sisters and column 3 is the brother, and with one sister the column
    // of the third sister shows 0 even though m_nieces holds 3.
    EXPECT_EQ(dialog.CountEdit(0)->text(), "1");
    EXPECT_FALSE(dialog.CountEdit(1)->isEnabled());
    EXPECT_EQ(dialog.CountEdit(2)->text(), "0");
    EXPECT_EQ(dialog.AgeEdit(3, 0)->text(), "60");
    EXPECT_FALSE(dialog.AgeEdit(3, 1)->isEnabled());

    dialog.CountEdit(0)->setText("2");
    // Raising the brother's count to 2 enables his second age edit, and ages are 30 + 10 * c + k,
    // so the brother (c = 3) gets 60 and 61.
    dialog.CountEdit(3)->setText("2");
    EXPECT_TRUE(dialog.AgeEdit(3, 1)->isEnabled());
    for (int c : {0, 3})
        for (int k = 0; k < 2; ++k)
            dialog.AgeEdit(c, k)->setText(QString::number(30 + 10 * c + k));
    dialog.OkButton()->click();

    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(m_nieces.sisters[0].count, 2);
    EXPECT_EQ(m_nieces.sisters[0].ages, (std::array<int, 2>{30, 31}));
    // The second sister's count was 2, but her column lies beyond the one sister, so OK stores 0.
    EXPECT_EQ(m_nieces.sisters[1].count, 0);
    EXPECT_EQ(m_nieces.brother.count, 2);
    EXPECT_EQ(m_nieces.brother.ages, (std::array<int, 2>{60, 61}));
    EXPECT_TRUE(m_messages.empty());
}

// A niece without breast cancer is named under the counts; lowering past the affected nieces
// not shown asks with OK and Cancel, and Cancel keeps the dialog open with nothing stored.
TEST_F(NieceDlgTest, NamesTheUnaffectedNieceAndAsksBeforeRemovingUnshownOnes)
{
    NieceDialogSisters sisters = Sisters(1);
    RelativeGroup& family = sisters.families[0];
    // The first sister's record family has five daughters aged 20 to 24, and only daughter 1, aged
    // 21, is unaffected, which matches the note checked below.
    family.count = 5;
    for (std::size_t k = 0; k < 5; ++k)
        family.members[k] = {k == 1 ? 0 : 1, 0, 0, 20 + static_cast<int>(k), kUnknownInt, kUnknownInt, 0};
    m_nieces.sisters[0] = {4, {20, 22}};
    CNieceDlg dialog(Messages());
    dialog.Load(sisters, m_nieces);
    Show(dialog);
    const auto labels = dialog.findChildren<QLabel*>();
    const auto note = std::find_if(labels.begin(), labels.end(),
                                   [](const QLabel* l) { return l->text().contains("without breast cancer"); });
    ASSERT_NE(note, labels.end());
    EXPECT_TRUE((*note)->isVisible());
    EXPECT_EQ((*note)->text(), "Sister 1: the record also holds a daughter without breast cancer (age 21); she is "
                               "not counted here and is kept as she is.");

    // The first OK-or-Cancel answer is Cancel and the second is OK, so each press of OK below uses
    // one answer.
    m_prompts.okCancelAnswers = {false, true};
    const NieceData before = m_nieces;
    // Lowering the count from 4 to 2 drops affected nieces that the dialog does not show, so OK
    // asks before storing.
    dialog.CountEdit(0)->setText("2");
    dialog.OkButton()->click();
    ASSERT_EQ(m_prompts.questions.size(), 1u);
    EXPECT_NE(m_prompts.questions[0].find("Press OK to store your changes, or Cancel"), std::string::npos);
    EXPECT_TRUE(dialog.isVisible());
    // Cancel keeps the dialog open and leaves m_nieces equal to the copy, and the second OK,
    // answered with OK, stores the count of 2.
    EXPECT_EQ(m_nieces, before);
    dialog.OkButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(m_nieces.sisters[0].count, 2);
    EXPECT_TRUE(m_messages.empty());
}

} // namespace
