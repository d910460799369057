// SPDX-License-Identifier: Apache-2.0
#include "DialogTestSupport.h"
#include "form/ValueEntry.h"
#include "form/ui/CCousinDlg.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

// The rules of "Cousin data" are tested on CousinController; these tests check that the widgets
// reach them.
namespace {

// Grid indices for the dialog's accessors: side 0 is paternal and side 1 maternal; families 0 and
// 1 are the aunts' families and family 2 the uncle's daughters, in the same order as the families
// array in the second test.
constexpr int kPaternal = 0;
constexpr int kMaternal = 1;
constexpr int kUncle = 2;

class CousinDlgTest : public DialogTest {
protected:
    CousinDlgTest()
    {
        m_record.paternalAunts.count = 2;
        m_record.maternalAunts.count = 2;
        // Only the second maternal aunt has an age, so exactly one read-only age field shows a
        // number rather than "?".
        m_record.maternalAunts.members[1] = {1, 0, 0, 52, kUnknownInt, kUnknownInt, kTestNone};
    }

    PatientRecord m_record;
};

TEST_F(CousinDlgTest, ShowsTheAuntsReadOnly)
{
    CCousinDlg dialog(m_record, Messages());
    QStringList readOnly;
    for (const QLineEdit* e : dialog.findChildren<QLineEdit*>())
        if (e->isReadOnly())
            readOnly << e->text();
    // In widget order, each side shows its aunt count and then each aunt's age: paternal "2", "?",
    // "?" and maternal "2", "?", "52".
    EXPECT_EQ(readOnly, (QStringList{"2", "?", "?", "2", "?", "52"}));
}

TEST_F(CousinDlgTest, EachFamilysWidgetsStoreThatFamily)
{
    CCousinDlg dialog(m_record, Messages());
    // Every age is distinct, computed as 10 + 10*side + 3*family + cousin: paternal 10, 11, 13,
    // 14, 16, 17 and maternal 20, 21, 23, 24, 26, 27. This way a value stored in the wrong family
    // shows up as a mismatch.
    for (int s = 0; s < 2; ++s) {
        for (int f = 0; f < 3; ++f) {
            SCOPED_TRACE(::testing::Message() << "side " << s << " family " << f);
            dialog.CountEdit(s, f)->setText("2");
            for (int k = 0; k < 2; ++k) {
                EXPECT_TRUE(dialog.CousinAge(s, f, k)->isEnabled());
                dialog.CousinAge(s, f, k)->setText(QString::number(10 + 10 * s + 3 * f + k));
                dialog.CousinBox(s, f, k)->setChecked(k == 1);
            }
        }
    }
    // Lowering the maternal uncle's count to 1 disables the second cousin's box.
    dialog.CountEdit(kMaternal, kUncle)->setText("1");
    EXPECT_FALSE(dialog.CousinBox(kMaternal, kUncle, 1)->isEnabled());
    dialog.OkButton()->click();

    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const RelativeGroup* families[2][3] = {{&m_record.paternalCousins.groups[0], &m_record.paternalCousins.groups[1],
                                            &m_record.paternalUncleDaughters.groups[0]},
                                           {&m_record.maternalCousins.groups[0], &m_record.maternalCousins.groups[1],
                                            &m_record.maternalUncleDaughters.groups[0]}};
    for (int s = 0; s < 2; ++s) {
        for (int f = 0; f < 3; ++f) {
            SCOPED_TRACE(::testing::Message() << "side " << s << " family " << f);
            const RelativeGroup& family = *families[s][f];
            // The maternal uncle's family keeps count 1, yet the check below still expects member
            // 1 to hold age 26 and the affected flag, so lowering the count does not clear what
            // was typed earlier.
            EXPECT_EQ(family.count, s == kMaternal && f == kUncle ? 1 : 2);
            for (std::size_t k = 0; k < 2; ++k) {
                EXPECT_EQ(family.members[k].age, 10 + 10 * s + 3 * f + static_cast<int>(k));
                EXPECT_EQ(family.members[k].affectedBreast, k == 1 ? 1 : 0);
            }
        }
    }
    // The paternal uncle's daughters form one group, and its outer count reads 1 after OK.
    EXPECT_EQ(m_record.paternalUncleDaughters.count, 1);
}

TEST_F(CousinDlgTest, InvalidAgeKeepsTheDialogOpenWithTheFocusOnIt)
{
    CCousinDlg dialog(m_record, Messages());
    Show(dialog);
    dialog.CountEdit(kMaternal, 0)->setText("1");
    // Uppercase "U" is rejected by the integer parser, so OK shows the integer entry message once,
    // leaves the dialog open and moves the focus to that field.
    dialog.CousinAge(kMaternal, 0, 0)->setText("U");
    dialog.OkButton()->click();

    ASSERT_EQ(m_messages, std::vector<std::string>{kIntEntryMessage});
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.focusWidget(), dialog.CousinAge(kMaternal, 0, 0));
    dialog.reject();
}

} // namespace
