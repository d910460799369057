#include "form/ui/CGeneticTestDlg.h"

#include <QAbstractButton>
#include <QButtonGroup>

#include "DialogTestSupport.h"

namespace {

bool Enabled(const CGeneticTestDlg& dialog, int person)
{
    return dialog.Group(person)->buttons().front()->isEnabled();
}

class GeneticTestDlgTest : public DialogTest {
protected:
    GeneticTestDlgTest()
    {
        m_record.geneticTest = kTestNegative;
        m_record.fatherGeneticTest = kTestBrca2;
        m_record.mother.geneticTest = kTestBrca1;
        m_record.daughters.members[0].geneticTest = kTestBrca1;
        m_record.daughters.members[1].geneticTest = kTestBrca2;
        m_record.sisters.members[2].geneticTest = kTestNegative;
        m_record.maternalAunts.members[1].geneticTest = kTestBrca2;
    }

    PatientRecord m_record;
};

TEST_F(GeneticTestDlgTest, RelativesAreEnabledUpToTheirGroupsCount)
{
    struct Row {
        int count;
        std::array<bool, 3> sisters;
        std::array<bool, 2> others;
    };
    const Row rows[] = {{0, {false, false, false}, {false, false}}, {1, {true, false, false}, {true, false}},
                        {2, {true, true, false}, {true, true}},     {3, {true, true, true}, {true, true}},
                        {6, {true, true, true}, {true, true}},      {-1, {false, false, false}, {false, false}}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.count);
        PatientRecord record = m_record;
        record.sisters.count = record.daughters.count = r.count;
        record.paternalAunts.count = record.maternalAunts.count = r.count;
        CGeneticTestDlg dialog(record);
        for (int p = 0; p < 5; ++p)
            EXPECT_TRUE(Enabled(dialog, p)) << p;
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(Enabled(dialog, 5 + k), r.sisters[static_cast<std::size_t>(k)]) << k;
        for (int first : {8, 10, 12})
            for (int k = 0; k < 2; ++k)
                EXPECT_EQ(Enabled(dialog, first + k), r.others[static_cast<std::size_t>(k)]) << first + k;
        for (QAbstractButton* button : dialog.Group(9)->buttons())
            EXPECT_EQ(button->isEnabled(), r.others[1]);
    }
}

TEST_F(GeneticTestDlgTest, DisabledGroupsShowTheStoredResultsAndOkStoresThemBack)
{
    const PatientRecord before = m_record;
    CGeneticTestDlg dialog(m_record);
    EXPECT_EQ(dialog.Group(8)->checkedId(), kTestBrca1);
    EXPECT_EQ(dialog.Group(9)->checkedId(), kTestBrca2);
    EXPECT_FALSE(Enabled(dialog, 8));
    dialog.Group(0)->button(kTestBrca1)->setChecked(true);
    dialog.Group(4)->button(kTestNegative)->setChecked(true);
    dialog.accept();

    PatientRecord expected = before;
    expected.geneticTest = kTestBrca1;
    expected.maternalGrandmother.geneticTest = kTestNegative;
    EXPECT_EQ(m_record, expected);
}

TEST_F(GeneticTestDlgTest, EscapeStoresNothingAndAnUnknownStoredResultIsKept)
{
    m_record.paternalGrandmother.geneticTest = 7;
    const PatientRecord before = m_record;
    {
        CGeneticTestDlg dialog(m_record);
        dialog.Group(1)->button(kTestNone)->setChecked(true);
        dialog.reject();
        EXPECT_EQ(m_record, before);
    }
    CGeneticTestDlg dialog(m_record);
    EXPECT_EQ(dialog.Group(3)->checkedId(), -1);
    dialog.accept();
    EXPECT_EQ(m_record, before);
}

TEST_F(GeneticTestDlgTest, SmallerScreensReplaceTheFont)
{
    struct Row {
        int screenClass;
        const char* family;
        int points;
    };
    const Row rows[] = {{1, "MS Serif", 7}, {2, "Arial", 6}, {3, "Small Fonts", 5}, {4, "Small Fonts", 5}};
    EXPECT_FALSE(CGeneticTestDlg::ReplacementFont(ScreenClass::kStandard).has_value());
    const QFont standard = CGeneticTestDlg(m_record, nullptr, ScreenClass::kStandard).font();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.screenClass);
        CGeneticTestDlg dialog(m_record, nullptr, *ScreenClass::FromNumber(r.screenClass));
        EXPECT_EQ(dialog.font().family(), r.family);
        EXPECT_EQ(dialog.font().pointSize(), r.points);
        // The layout sizes the dialog to what its smaller font needs.
        dialog.adjustSize();
        EXPECT_GE(dialog.width(), dialog.minimumSizeHint().width());
        EXPECT_GE(dialog.height(), dialog.minimumSizeHint().height());
    }
    EXPECT_NE(standard.pointSize(), 5);
}

} // namespace
