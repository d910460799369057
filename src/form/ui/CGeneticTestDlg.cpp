#include "form/ui/CGeneticTestDlg.h"

#include "form/ui/DialogKeys.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const char* const kPersonTitles[CGeneticTestDlg::kPeople] = {
    "Individual:", "Mother:",    "Father:",     "Paternal gran:",  "Maternal gran:",
    "Sister 1",    "Sister 2",   "Sister 3",    "Daughter 1",      "Daughter 2",
    "Paternal aunt 1", "Paternal aunt 2", "Maternal aunt 1", "Maternal aunt 2"};

const char* const kResultTitles[4] = {"No test:", "Negative:", "BRCA1:", "BRCA2:"};

// Person i's group of the record and place in it, for those who are members of a group.
struct GroupMember {
    RelativeGroup PatientRecord::*group;
    int index;
};

std::optional<GroupMember> MemberOf(int person)
{
    switch (person) {
    case 5: case 6: case 7: return GroupMember{&PatientRecord::sisters, person - 5};
    case 8: case 9: return GroupMember{&PatientRecord::daughters, person - 8};
    case 10: case 11: return GroupMember{&PatientRecord::paternalAunts, person - 10};
    case 12: case 13: return GroupMember{&PatientRecord::maternalAunts, person - 12};
    default: return std::nullopt;
    }
}

} // namespace

CGeneticTestDlg::CGeneticTestDlg(PatientRecord& record, QWidget* parent, int screenClass)
    : QDialog(parent), m_record(record)
{
    setWindowTitle(QStringLiteral("Genetic testing results"));
    if (const std::optional<QFont> font = ReplacementFont(screenClass))
        setFont(*font);

    auto* root = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(screenClass == 0 ? 4 : 1);
    for (int p = 0; p < kPeople; ++p) {
        const auto i = static_cast<std::size_t>(p);
        // A rule between the woman's own result and her relatives', and after the parents'
        // generation, keeps the long list readable.
        const int row = p + (p >= 1 ? 1 : 0) + (p >= 5 ? 1 : 0);
        if (p == 1 || p == 5) {
            auto* line = new QFrame(this);
            line->setFrameShape(QFrame::HLine);
            line->setFrameShadow(QFrame::Sunken);
            grid->addWidget(line, row - 1, 0, 1, 5);
        }
        m_labels[i] = new QLabel(QString::fromLatin1(kPersonTitles[p]), this);
        grid->addWidget(m_labels[i], row, 0);
        m_groups[i] = new QButtonGroup(this);
        for (int r = 0; r < 4; ++r) {
            auto* button = new QRadioButton(QString::fromLatin1(kResultTitles[r]), this);
            button->setLayoutDirection(Qt::RightToLeft);
            m_buttons[i][static_cast<std::size_t>(r)] = button;
            m_groups[i]->addButton(button, r);
            grid->addWidget(button, row, r + 1, Qt::AlignRight);
        }
        const int stored = Result(p);
        if (stored >= kTestNone && stored <= kTestBrca2)
            m_buttons[i][static_cast<std::size_t>(stored)]->setChecked(true);
        const bool enabled = PersonEnabled(p);
        m_labels[i]->setEnabled(enabled);
        for (QRadioButton* button : m_buttons[i])
            button->setEnabled(enabled);
    }
    root->addLayout(grid);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    buttons->addWidget(m_ok);
    root->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, &CGeneticTestDlg::accept);

    if (screenClass != 0) {
        root->setContentsMargins(6, 6, 6, 6);
        root->setSpacing(3);
    }
    root->setSizeConstraint(QLayout::SetFixedSize);
    DialogKeys::Install(this, DialogKeys::kRelatives, m_ok);
}

std::optional<QFont> CGeneticTestDlg::ReplacementFont(int screenClass)
{
    switch (screenClass) {
    case 0: return std::nullopt;
    case 1: return QFont(QStringLiteral("MS Serif"), 7);
    case 2: return QFont(QStringLiteral("Arial"), 6);
    default: return QFont(QStringLiteral("Small Fonts"), 5);
    }
}

int& CGeneticTestDlg::Result(int person)
{
    switch (person) {
    case 0: return m_record.geneticTest;
    case 1: return m_record.mother.geneticTest;
    case 2: return m_record.fatherGeneticTest;
    case 3: return m_record.paternalGrandmother.geneticTest;
    case 4: return m_record.maternalGrandmother.geneticTest;
    default: {
        const GroupMember m = *MemberOf(person);
        return (m_record.*m.group).members[static_cast<std::size_t>(m.index)].geneticTest;
    }
    }
}

bool CGeneticTestDlg::PersonEnabled(int person) const
{
    const std::optional<GroupMember> m = MemberOf(person);
    return !m || m->index < (m_record.*(m->group)).count;
}

void CGeneticTestDlg::accept()
{
    for (int p = 0; p < kPeople; ++p) {
        const int checked = m_groups[static_cast<std::size_t>(p)]->checkedId();
        if (checked >= 0)
            Result(p) = checked;
    }
    QDialog::accept();
}
