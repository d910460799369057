#include "form/ui/CHalfSistersDlg.h"

#include "form/ValueEntry.h"

#include <QCheckBox>
#include <QLineEdit>

#include "DialogTestSupport.h"

namespace {

class HalfSistersDlgTest : public DialogTest {
protected:
    HalfSistersDlgTest()
    {
        for (RelativeGroup* g : {&m_record.paternalHalfSisters, &m_record.maternalHalfSisters}) {
            g->count = 3;
            for (std::size_t i = 0; i < 3; ++i)
                g->members[i].age = 20 + static_cast<int>(i);
        }
    }

    PatientRecord m_record;
};

TEST_F(HalfSistersDlgTest, CountEnablesHalfSistersOnItsSide)
{
    struct Row {
        const char* count;
        int enabled;
    };
    const Row rows[] = {{"0", 0}, {"1", 1}, {"2", 2}, {"6", 2}, {"-1", 2}};
    CHalfSistersDlg dialog(m_record, Messages());
    for (int side = 0; side < 2; ++side) {
        for (const Row& r : rows) {
            SCOPED_TRACE(::testing::Message() << "side " << side << " count " << r.count);
            dialog.CountEdit(side)->setText(r.count);
            for (int k = 0; k < 2; ++k) {
                EXPECT_EQ(dialog.BreastBox(side, k)->isEnabled(), k < r.enabled);
                EXPECT_EQ(dialog.AgeEdit(side, k)->isEnabled(), k < r.enabled);
                EXPECT_TRUE(dialog.BreastBox(1 - side, 0)->isEnabled());
            }
        }
        dialog.CountEdit(side)->setText("3");
    }
}

TEST_F(HalfSistersDlgTest, OkWritesBothSidesAndEscapeNothing)
{
    PatientRecord expected = m_record;
    {
        CHalfSistersDlg dialog(m_record, Messages());
        dialog.CountEdit(1)->setText("1");
        dialog.BreastBox(1, 0)->setChecked(true);
        dialog.AgeEdit(1, 0)->setText("?");
        dialog.reject();
        EXPECT_EQ(m_record, expected);
    }
    CHalfSistersDlg dialog(m_record, Messages());
    dialog.CountEdit(1)->setText("1");
    dialog.BreastBox(1, 0)->setChecked(true);
    dialog.AgeEdit(1, 0)->setText("?");
    dialog.AgeEdit(0, 1)->setText("u");
    dialog.accept();
    expected.maternalHalfSisters.count = 1;
    expected.maternalHalfSisters.members[0].affectedBreast = 1;
    expected.maternalHalfSisters.members[0].age = kUnknownInt;
    expected.paternalHalfSisters.members[1].age = 0;
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(m_record, expected); // the third half-sisters untouched
}

TEST_F(HalfSistersDlgTest, InvalidEntryKeepsTheDialogOpenWithEarlierFieldsWritten)
{
    CHalfSistersDlg dialog(m_record, Messages());
    Show(dialog);
    dialog.AgeEdit(0, 0)->setText("44");
    {
        const QSignalBlocker quiet(dialog.CountEdit(1));
        dialog.CountEdit(1)->setText("two");
    }
    dialog.AgeEdit(1, 0)->setText("45");
    dialog.accept();

    ASSERT_EQ(m_messages, std::vector<std::string>{kPlainIntMessage});
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.focusWidget(), dialog.CountEdit(1));
    EXPECT_EQ(m_record.paternalHalfSisters.members[0].age, 44);
    EXPECT_EQ(m_record.maternalHalfSisters.count, 3);
    EXPECT_EQ(m_record.maternalHalfSisters.members[0].age, 20);
    dialog.reject();
}

} // namespace
