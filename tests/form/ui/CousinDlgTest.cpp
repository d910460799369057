#include "form/ui/CCousinDlg.h"

#include "form/ValueEntry.h"

#include <QCheckBox>
#include <QLineEdit>

#include "DialogTestSupport.h"

namespace {

constexpr int kPaternal = 0;
constexpr int kMaternal = 1;
constexpr int kUncle = 2;

class CousinDlgTest : public DialogTest {
protected:
    CousinDlgTest()
    {
        m_record.paternalAunts.count = 2;
        m_record.maternalAunts.count = 2;
        for (RelativeGroupSet* set : {&m_record.paternalCousins, &m_record.maternalCousins,
                                      &m_record.paternalUncleDaughters, &m_record.maternalUncleDaughters}) {
            set->count = 2;
            for (std::size_t g = 0; g < 2; ++g) {
                set->groups[g].count = 2;
                set->groups[g].members[0].age = 30;
                set->groups[g].members[1].age = 31;
            }
        }
        m_record.paternalUncleDaughters.count = 1;
        m_record.maternalUncleDaughters.count = 1;
    }

    PatientRecord m_record;
};

TEST_F(CousinDlgTest, UnclesDaughtersCountBecomesOneFamilyOrNone)
{
    struct Row {
        const char* typed;
        int storedBefore; // families of uncles' daughters in the record
        int families;
        int firstFamilyCount;
    };
    const Row rows[] = {
        {"0", 1, 0, 0}, {"2", 0, 1, 2}, {"1", 1, 1, 1}, {"-1", 1, 0, -1},
        {"0", 2, 2, 0}, // a second uncle's family, not shown here, is kept
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << r.typed << " with " << r.storedBefore);
        PatientRecord record = m_record;
        record.maternalUncleDaughters.count = r.storedBefore;
        const RelativeGroupSet paternalBefore = record.paternalUncleDaughters;
        CCousinDlg dialog(record, Messages());
        dialog.CountEdit(kMaternal, kUncle)->setText(r.typed);
        EXPECT_EQ(record.maternalUncleDaughters.count, r.storedBefore); // a re-read works on copies
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(record.maternalUncleDaughters.count, r.families);
        EXPECT_EQ(record.maternalUncleDaughters.groups[0].count, r.firstFamilyCount);
        EXPECT_EQ(record.paternalUncleDaughters, paternalBefore);
    }
}

TEST_F(CousinDlgTest, NumberOfAuntsEnablesAndZeroesTheirFamilies)
{
    struct Row {
        int aunts;
        bool first;
        bool second;
    };
    const Row rows[] = {{0, false, false}, {1, true, false}, {2, true, true}, {4, true, true}, {-1, true, true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.aunts);
        PatientRecord record = m_record;
        record.paternalAunts.count = r.aunts;
        CCousinDlg dialog(record, Messages());
        EXPECT_EQ(dialog.CountEdit(kPaternal, 0)->isEnabled(), r.first);
        EXPECT_EQ(dialog.CountEdit(kPaternal, 1)->isEnabled(), r.second);
        EXPECT_TRUE(dialog.CountEdit(kPaternal, kUncle)->isEnabled());
        dialog.accept();
        EXPECT_EQ(record.paternalCousins.groups[0].count, r.first ? 2 : 0);
        EXPECT_EQ(record.paternalCousins.groups[1].count, r.second ? 2 : 0);
        EXPECT_EQ(record.maternalCousins, m_record.maternalCousins);
        // The numbers of aunts and of their families are the form's to write.
        EXPECT_EQ(record.paternalAunts.count, r.aunts);
        EXPECT_EQ(record.paternalCousins.count, 2);
    }
}

TEST_F(CousinDlgTest, FamilyCountEnablesItsCousins)
{
    struct Row {
        const char* count;
        int enabled;
    };
    const Row rows[] = {{"0", 0}, {"1", 1}, {"2", 2}, {"7", 2}, {"-3", 2}};
    CCousinDlg dialog(m_record, Messages());
    for (int family = 0; family < 3; ++family) {
        for (const Row& r : rows) {
            SCOPED_TRACE(::testing::Message() << "family " << family << " count " << r.count);
            dialog.CountEdit(kMaternal, family)->setText(r.count);
            for (int k = 0; k < 2; ++k) {
                EXPECT_EQ(dialog.CousinBox(kMaternal, family, k)->isEnabled(), k < r.enabled);
                EXPECT_EQ(dialog.CousinAge(kMaternal, family, k)->isEnabled(), k < r.enabled);
            }
        }
    }
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(CousinDlgTest, EscapeAfterRereadsStoresNothing)
{
    const PatientRecord before = m_record;
    CCousinDlg dialog(m_record, Messages());
    dialog.CousinAge(kPaternal, 0, 0)->setText("44");
    dialog.CountEdit(kPaternal, 0)->setText("1");
    dialog.reject();
    EXPECT_EQ(m_record, before);
}

TEST_F(CousinDlgTest, InvalidAgeKeepsTheDialogOpenWithEarlierFieldsWritten)
{
    CCousinDlg dialog(m_record, Messages());
    Show(dialog);
    dialog.CountEdit(kMaternal, 1)->setText("1");
    dialog.CousinBox(kPaternal, kUncle, 1)->setChecked(true);
    dialog.CousinAge(kPaternal, kUncle, 1)->setText("25");
    dialog.CousinAge(kMaternal, 0, 0)->setText("U");
    dialog.CousinAge(kMaternal, 1, 0)->setText("27");
    dialog.accept();

    ASSERT_EQ(m_messages, std::vector<std::string>{kIntEntryMessage});
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.focusWidget(), dialog.CousinAge(kMaternal, 0, 0));
    EXPECT_EQ(m_record.maternalCousins.groups[1].count, 1);
    EXPECT_EQ(m_record.paternalUncleDaughters.groups[0].members[1].affectedBreast, 1);
    EXPECT_EQ(m_record.paternalUncleDaughters.groups[0].members[1].age, 25);
    EXPECT_EQ(m_record.maternalCousins.groups[0].members[0].age, 30);
    EXPECT_EQ(m_record.maternalCousins.groups[1].members[0].age, 30);
    dialog.reject();
}

} // namespace
