// SPDX-License-Identifier: Apache-2.0
#include "DialogTestSupport.h"
#include "form/ValueEntry.h"
#include "form/ui/CNieceDlg.h"

#include <QLineEdit>
#include <QPushButton>

// The rules of "Niece data" are tested on NieceController; these tests check that the widgets
// reach them.
namespace {

class NieceDlgTest : public DialogTest {
protected:
    NieceDlgTest()
    {
        for (std::size_t s = 0; s < 3; ++s)
            m_nieces.sisters[s] = {static_cast<int>(s) + 1, {50, 51}};
        m_nieces.brother = {1, {60, kUnknownInt}};
    }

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
    EXPECT_EQ(readOnly, (QStringList{"2", "45", "?", "u"}));
}

TEST_F(NieceDlgTest, EachColumnsWidgetsShowAndStoreThatSibling)
{
    CNieceDlg dialog(Messages());
    dialog.Load(Sisters(1), m_nieces);
    EXPECT_EQ(dialog.CountEdit(0)->text(), "1");
    EXPECT_FALSE(dialog.CountEdit(1)->isEnabled());
    EXPECT_EQ(dialog.CountEdit(2)->text(), "0");
    EXPECT_EQ(dialog.AgeEdit(3, 0)->text(), "60");
    EXPECT_FALSE(dialog.AgeEdit(3, 1)->isEnabled());

    dialog.CountEdit(0)->setText("2");
    dialog.CountEdit(3)->setText("2");
    EXPECT_TRUE(dialog.AgeEdit(3, 1)->isEnabled());
    for (int c : {0, 3})
        for (int k = 0; k < 2; ++k)
            dialog.AgeEdit(c, k)->setText(QString::number(30 + 10 * c + k));
    dialog.OkButton()->click();

    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(m_nieces.sisters[0].count, 2);
    EXPECT_EQ(m_nieces.sisters[0].ages, (std::array<int, 2>{30, 31}));
    EXPECT_EQ(m_nieces.sisters[1].count, 0);
    EXPECT_EQ(m_nieces.brother.count, 2);
    EXPECT_EQ(m_nieces.brother.ages, (std::array<int, 2>{60, 61}));
    EXPECT_TRUE(m_messages.empty());
}

} // namespace
