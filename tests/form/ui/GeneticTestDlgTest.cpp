// SPDX-License-Identifier: Apache-2.0
#include "DialogTestSupport.h"
#include "form/ui/CGeneticTestDlg.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>

// The rules of "Genetic testing results" are tested on GeneticTestController; these tests check
// that the widgets reach them.
namespace {

// A person counts as enabled when the first button of that person's group is enabled.
bool Enabled(const CGeneticTestDlg& dialog, int person)
{
    return dialog.Group(person)->buttons().front()->isEnabled();
}

class GeneticTestDlgTest : public DialogTest {
protected:
    // Group indices follow the order of the stored array below: 0 is the patient, 1 the mother, 2
    // the father, 3 the paternal grandmother, 8 and 9 the daughters.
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

TEST_F(GeneticTestDlgTest, EachPersonsButtonsShowAndStoreThatPersonsResult)
{
    CGeneticTestDlg dialog(m_record);
    // Group 9 is the second daughter, who holds kTestBrca2, and group 3, the paternal grandmother,
    // was left unset and so shows kTestNone.
    EXPECT_EQ(dialog.Group(0)->checkedId(), kTestNegative);
    EXPECT_EQ(dialog.Group(2)->checkedId(), kTestBrca2);
    EXPECT_EQ(dialog.Group(9)->checkedId(), kTestBrca2);
    EXPECT_EQ(dialog.Group(3)->checkedId(), kTestNone);
    // No daughters: their groups and labels are disabled.
    EXPECT_FALSE(Enabled(dialog, 8));
    // Only the label whose text is exactly Daughter 1 is checked.
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        if (label->text() == "Daughter 1") {
            EXPECT_FALSE(label->isEnabled());
        }
    }

    // A record whose counts make every group enabled, with the same people listed in the same
    // order as the stored array.
    PatientRecord all;
    all.sisters.count = 3;
    all.daughters.count = all.paternalAunts.count = all.maternalAunts.count = 2;
    CGeneticTestDlg everyone(all);
    for (int p = 0; p < CGeneticTestDlg::kPeople; ++p) {
        EXPECT_TRUE(Enabled(everyone, p)) << p;
        // Person p gets button id (p + 1) % 4, so neighbouring people differ; for example, p = 5,
        // the first sister, gets 2.
        everyone.Group(p)->button((p + 1) % 4)->click();
    }
    everyone.OkButton()->click();
    EXPECT_EQ(everyone.result(), QDialog::Accepted);
    const int stored[CGeneticTestDlg::kPeople] = {all.geneticTest,
                                                  all.mother.geneticTest,
                                                  all.fatherGeneticTest,
                                                  all.paternalGrandmother.geneticTest,
                                                  all.maternalGrandmother.geneticTest,
                                                  all.sisters.members[0].geneticTest,
                                                  all.sisters.members[1].geneticTest,
                                                  all.sisters.members[2].geneticTest,
                                                  all.daughters.members[0].geneticTest,
                                                  all.daughters.members[1].geneticTest,
                                                  all.paternalAunts.members[0].geneticTest,
                                                  all.paternalAunts.members[1].geneticTest,
                                                  all.maternalAunts.members[0].geneticTest,
                                                  all.maternalAunts.members[1].geneticTest};
    // Each field must hold the id clicked for its own person, which shows that each group writes
    // to its own field.
    for (int p = 0; p < CGeneticTestDlg::kPeople; ++p)
        EXPECT_EQ(stored[p], (p + 1) % 4) << p;
}

TEST_F(GeneticTestDlgTest, ClosingWithoutOkStoresNothing)
{
    // A copy taken before the dialog opens: clicking None for the mother and then rejecting must
    // leave the record equal to it.
    const PatientRecord before = m_record;
    CGeneticTestDlg dialog(m_record);
    dialog.Group(1)->button(kTestNone)->click();
    dialog.reject();
    EXPECT_EQ(m_record, before);
}

TEST_F(GeneticTestDlgTest, SmallerScreensReplaceTheFont)
{
    struct Row {
        int screenClass;
        const char* family;
        int points;
    };
    // Screen classes 1 to 4 each replace the font with the family and point size listed, while the
    // standard class gets no replacement.
    const Row rows[] = {{1, "MS Serif", 7}, {2, "Arial", 6}, {3, "Small Fonts", 5}, {4, "Small Fonts", 5}};
    EXPECT_FALSE(CGeneticTestDlg::ReplacementFont(ScreenClass::kStandard).has_value());
    // The standard dialog's font is kept for the final check that it differs from the smallest
    // replacement size of 5 points.
    const QFont standard = CGeneticTestDlg(m_record, nullptr, ScreenClass::kStandard).font();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.screenClass);
        // FromNumber is dereferenced, so each of the classes 1 to 4 is expected to exist.
        CGeneticTestDlg dialog(m_record, nullptr, *ScreenClass::FromNumber(r.screenClass));
        EXPECT_EQ(dialog.font().family(), r.family);
        EXPECT_EQ(dialog.font().pointSize(), r.points);
        // The layout sizes the dialog to what its smaller font needs.
        dialog.adjustSize();
        // After adjustSize, the dialog is at least as large as its minimum size hint in both
        // directions.
        EXPECT_GE(dialog.width(), dialog.minimumSizeHint().width());
        EXPECT_GE(dialog.height(), dialog.minimumSizeHint().height());
    }
    EXPECT_NE(standard.pointSize(), 5);
}

} // namespace
