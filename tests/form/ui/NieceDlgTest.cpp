#include "form/ui/CNieceDlg.h"

#include "form/ValueEntry.h"

#include <QLineEdit>

#include "DialogTestSupport.h"

namespace {

class NieceDlgTest : public DialogTest {
protected:
    NieceDlgTest()
    {
        for (std::size_t s = 0; s < 3; ++s)
            m_nieces.sisters[s] = {static_cast<int>(s) + 1, {50, 51}};
        m_nieces.brother = {1, {60, kUnknownInt}};
    }

    NieceDialogSisters Sisters(int count) const
    {
        NieceDialogSisters sisters;
        sisters.sistersCount = count;
        sisters.affectedBreast = {1, 0, 1};
        sisters.ages = {45, kUnknownInt, 0};
        return sisters;
    }

    NieceData m_nieces;
};

TEST_F(NieceDlgTest, AbsentSistersHaveTheirCountsDisabledAndZeroed)
{
    struct Row {
        int sisters;
        std::array<bool, 3> enabled;
    };
    const Row rows[] = {{0, {false, false, false}}, {1, {true, false, false}}, {2, {true, true, false}},
                        {3, {true, true, true}},    {5, {true, true, true}},   {-1, {true, true, true}}};
    CNieceDlg dialog(Messages());
    for (const Row& r : rows) {
        SCOPED_TRACE(r.sisters);
        NieceData nieces = m_nieces;
        dialog.Load(Sisters(r.sisters), nieces);
        dialog.accept();
        for (int s = 0; s < 3; ++s) {
            const auto i = static_cast<std::size_t>(s);
            EXPECT_EQ(dialog.CountEdit(s)->isEnabled(), r.enabled[i]) << s;
            EXPECT_EQ(nieces.sisters[i].count, r.enabled[i] ? s + 1 : 0) << s;
            EXPECT_EQ(dialog.CountEdit(s)->text(), QString::number(nieces.sisters[i].count)) << s;
        }
        EXPECT_TRUE(dialog.CountEdit(3)->isEnabled());
        EXPECT_EQ(nieces.brother.count, 1);
    }
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(NieceDlgTest, ASiblingsCountDecidesItsAgeEntriesAndIsStoredAsTyped)
{
    struct Row {
        const char* count;
        bool first;
        bool second;
    };
    // A negative count leaves the ages as the count before it (3) set them.
    const Row rows[] = {{"0", false, false}, {"1", true, false}, {"2", true, true},
                        {"3", true, true},   {"-2", true, true}, {"1", true, false}};
    CNieceDlg dialog(Messages());
    dialog.Load(Sisters(3), m_nieces);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.count);
        dialog.CountEdit(3)->setText(r.count);
        EXPECT_EQ(m_nieces.brother.count, std::stoi(r.count));
        EXPECT_EQ(dialog.AgeEdit(3, 0)->isEnabled(), r.first);
        EXPECT_EQ(dialog.AgeEdit(3, 1)->isEnabled(), r.second);
    }
    dialog.CountEdit(3)->setText("3");
    dialog.AgeEdit(3, 1)->setText("62");
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(m_nieces.brother.count, 3);
    EXPECT_EQ(m_nieces.brother.ages, (std::array<int, 2>{60, 62}));
}

TEST_F(NieceDlgTest, InvalidAgeStopsTheReadAfterTheCounts)
{
    CNieceDlg dialog(Messages());
    dialog.Load(Sisters(3), m_nieces);
    Show(dialog);
    dialog.AgeEdit(0, 0)->setText("41");
    dialog.AgeEdit(1, 0)->setText("");
    dialog.AgeEdit(2, 0)->setText("43");
    {
        const QSignalBlocker quiet(dialog.CountEdit(2)); // no re-read: OK is what reads it
        dialog.CountEdit(2)->setText("2");
    }
    dialog.accept();

    ASSERT_EQ(m_messages, std::vector<std::string>{kIntEntryMessage});
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.focusWidget(), dialog.AgeEdit(1, 0));
    EXPECT_EQ(m_nieces.sisters[2].count, 2);
    EXPECT_EQ(m_nieces.sisters[0].ages[0], 41);
    EXPECT_EQ(m_nieces.sisters[1].ages[0], 50);
    EXPECT_EQ(m_nieces.sisters[2].ages[0], 50);
    dialog.reject();
}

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

} // namespace
