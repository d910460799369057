// SPDX-License-Identifier: Apache-2.0
#include "DialogTestSupport.h"
#include "form/ValueEntry.h"
#include "form/ui/CHalfSistersDlg.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

// The rules of "Half-sisters data" are tested on HalfSistersController; this test checks that
// the widgets reach them.
namespace {

class HalfSistersDlgTest : public DialogTest {};

TEST_F(HalfSistersDlgTest, EachSidesWidgetsShowAndStoreThatSide)
{
    // Only the paternal side has a sister, aged 33; index 0 is the paternal side and 1 the
    // maternal side, as the sides array below shows.
    PatientRecord record;
    record.paternalHalfSisters.count = 1;
    record.paternalHalfSisters.members[0].age = 33;
    CHalfSistersDlg dialog(record, Messages());
    EXPECT_EQ(dialog.CountEdit(0)->text(), "1");
    EXPECT_EQ(dialog.AgeEdit(0, 0)->text(), "33");
    // Slots beyond a side's count are disabled: the second paternal age, and the first maternal
    // box because that side has a count of 0.
    EXPECT_FALSE(dialog.AgeEdit(0, 1)->isEnabled());
    EXPECT_FALSE(dialog.BreastBox(1, 0)->isEnabled());

    for (int s = 0; s < 2; ++s) {
        // Raising each count to 2 enables both boxes of that side, and ages are 20 + 10 * s + k;
        // for example, the second maternal sister gets 31.
        dialog.CountEdit(s)->setText("2");
        for (int k = 0; k < 2; ++k) {
            EXPECT_TRUE(dialog.BreastBox(s, k)->isEnabled());
            dialog.AgeEdit(s, k)->setText(QString::number(20 + 10 * s + k));
            // Only the box where s equals k is checked, so each side stores a different pattern.
            dialog.BreastBox(s, k)->setChecked(s == k);
        }
    }
    dialog.OkButton()->click();

    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const RelativeGroup* sides[2] = {&record.paternalHalfSisters, &record.maternalHalfSisters};
    for (int s = 0; s < 2; ++s) {
        EXPECT_EQ(sides[s]->count, 2) << s;
        for (std::size_t k = 0; k < 2; ++k) {
            EXPECT_EQ(sides[s]->members[k].age, 20 + 10 * s + static_cast<int>(k)) << s;
            EXPECT_EQ(sides[s]->members[k].affectedBreast, static_cast<int>(k) == s ? 1 : 0) << s;
        }
    }
    EXPECT_TRUE(m_messages.empty());
}

} // namespace
