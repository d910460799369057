#include "form/ui/CCousinDlg.h"

#include "form/ui/DialogKeys.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CCousinDlg::CCousinDlg(PatientRecord& record, ShowMessageFn showMessage, QWidget* parent, int screenClass)
    : QDialog(parent), m_record(record), m_showMessage(std::move(showMessage)),
      m_cousins{record.paternalCousins, record.maternalCousins},
      m_uncles{record.paternalUncleDaughters, record.maternalUncleDaughters}
{
    setWindowTitle(QStringLiteral("Cousin data"));
    auto* root = new QVBoxLayout(this);

    const RelativeGroup* aunts[kSides] = {&record.paternalAunts, &record.maternalAunts};
    const char* const boxTitles[kSides] = {"Paternal cousins", "Maternal cousins"};
    const char* const auntsTitles[kSides] = {"No. of paternal aunts:", "No. of maternal aunts:"};
    const char* const familyTitles[kFamilies] = {"Aunt 1:", "Aunt 2:", "Uncle:"};
    const char* const countTitles[kFamilies] = {"No. of daughters", "No. of daughters", "No. of daughters:"};

    for (int s = 0; s < kSides; ++s) {
        SideWidgets& w = m_side[Index(s)];
        w.auntsCount = aunts[s]->count;
        auto* box = new QGroupBox(QString::fromLatin1(boxTitles[s]), this);
        auto* grid = new QGridLayout(box);
        grid->setHorizontalSpacing(8);

        auto* auntsLabel = new QLabel(QString::fromLatin1(auntsTitles[s]), box);
        QLineEdit* auntsEdit = MakeReadOnlyEdit(box);
        FillCount(auntsEdit, aunts[s]->count);
        grid->addWidget(auntsLabel, 0, 0, 1, 2);
        grid->addWidget(auntsEdit, 0, 2, Qt::AlignCenter);

        // Column headers: the aunts' own data (read-only), then per cousin a flag and an age.
        const int firstCousinColumn = 6;
        grid->addWidget(new QLabel(QStringLiteral("Breast cancer"), box), 1, 1, Qt::AlignCenter);
        grid->addWidget(new QLabel(QStringLiteral("Age"), box), 1, 2, Qt::AlignCenter);
        for (int k = 0; k < 2; ++k) {
            grid->addWidget(new QLabel(QStringLiteral("Breast cancer"), box), 1, firstCousinColumn + 2 * k,
                            Qt::AlignCenter);
            grid->addWidget(new QLabel(QStringLiteral("Age"), box), 1, firstCousinColumn + 2 * k + 1,
                            Qt::AlignCenter);
        }
        auto* line = new QFrame(box);
        line->setFrameShape(QFrame::VLine);
        line->setFrameShadow(QFrame::Sunken);
        grid->addWidget(line, 1, 3, kFamilies + 1, 1, Qt::AlignHCenter);

        for (int f = 0; f < kFamilies; ++f) {
            const int row = 2 + f;
            grid->addWidget(new QLabel(QString::fromLatin1(familyTitles[f]), box), row, 0);
            if (f < 2) {
                auto* auntBreast = new QCheckBox(box);
                auntBreast->setEnabled(false);
                FillCheck(auntBreast, aunts[s]->members[Index(f)].affectedBreast);
                QLineEdit* auntAge = MakeReadOnlyEdit(box);
                FillIntEntry(auntAge, aunts[s]->members[Index(f)].age);
                grid->addWidget(auntBreast, row, 1, Qt::AlignCenter);
                grid->addWidget(auntAge, row, 2, Qt::AlignCenter);
            }
            grid->addWidget(new QLabel(QString::fromLatin1(countTitles[f]), box), row, 4);
            w.count[Index(f)] = MakeNumberEdit(box);
            grid->addWidget(w.count[Index(f)], row, 5);
            for (int k = 0; k < 2; ++k) {
                w.breast[Index(f)][Index(k)] = new QCheckBox(box);
                w.age[Index(f)][Index(k)] = MakeNumberEdit(box);
                grid->addWidget(w.breast[Index(f)][Index(k)], row, firstCousinColumn + 2 * k, Qt::AlignCenter);
                grid->addWidget(w.age[Index(f)][Index(k)], row, firstCousinColumn + 2 * k + 1, Qt::AlignCenter);
            }
        }
        root->addWidget(box);
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    buttons->addWidget(m_ok);
    root->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, &CCousinDlg::accept);

    std::array<SideData, kSides> copies = CopySides();
    for (int s = 0; s < kSides; ++s) {
        SideWidgets& w = m_side[Index(s)];
        for (int f = 0; f < kFamilies; ++f) {
            const RelativeGroup& family = copies[Index(s)].Family(f);
            FillCount(w.count[Index(f)], family.count);
            for (std::size_t k = 0; k < 2; ++k) {
                FillCheck(w.breast[Index(f)][k], family.members[k].affectedBreast);
                FillIntEntry(w.age[Index(f)][k], family.members[k].age);
            }
            connect(w.count[Index(f)], &QLineEdit::textChanged, this, &CCousinDlg::OnCountEdited);
        }
    }
    ApplyEnabling(copies, true);

    ArrangeDialog(this, root, screenClass);
    DialogKeys::Install(this, DialogKeys::kRelatives, m_ok);
    m_side[0].count[0]->setFocus();
}

int CCousinDlg::EnabledCousins(int count)
{
    if (count == 0)
        return 0;
    return count == 1 ? 1 : 2;
}

bool CCousinDlg::AuntFamilyEnabled(int auntsCount, int k)
{
    return auntsCount < 0 || k < auntsCount;
}

void CCousinDlg::StoreUncleCount(RelativeGroupSet& uncles, int n)
{
    uncles.groups[0].count = n;
    // Only the first uncle's family is shown; a record with more keeps them all.
    if (uncles.count <= 1)
        uncles.count = n > 0 ? 1 : 0;
}

std::array<CCousinDlg::SideData, CCousinDlg::kSides> CCousinDlg::RecordSides()
{
    return {SideData{m_record.paternalCousins, m_record.paternalUncleDaughters},
            SideData{m_record.maternalCousins, m_record.maternalUncleDaughters}};
}

std::array<CCousinDlg::SideData, CCousinDlg::kSides> CCousinDlg::CopySides()
{
    return {SideData{m_cousins[0], m_uncles[0]}, SideData{m_cousins[1], m_uncles[1]}};
}

bool CCousinDlg::ReadFields(std::array<SideData, kSides> target, bool intoRecord)
{
    DialogEntryReader reader(m_showMessage);
    for (int s = 0; s < kSides; ++s) {
        for (int f = 0; f < kFamilies; ++f) {
            int count = target[Index(s)].Family(f).count;
            reader.ReadCount(m_side[Index(s)].count[Index(f)], count);
            if (!reader.Ok())
                break;
            if (f < 2)
                target[Index(s)].Family(f).count = count;
            else
                StoreUncleCount(target[Index(s)].uncles, count);
        }
    }
    for (int s = 0; s < kSides; ++s) {
        for (int f = 0; f < kFamilies; ++f) {
            RelativeGroup& family = target[Index(s)].Family(f);
            for (std::size_t k = 0; k < 2; ++k) {
                reader.ReadCheck(m_side[Index(s)].breast[Index(f)][k], family.members[k].affectedBreast);
                reader.ReadIntEntry(m_side[Index(s)].age[Index(f)][k], family.members[k].age);
            }
        }
    }
    // A disabled count shows 0 and is read as 0; the record gets nothing that was not read.
    ApplyEnabling(target, !intoRecord);
    return reader.Ok();
}

void CCousinDlg::ApplyEnabling(std::array<SideData, kSides> data, bool zeroDisabled)
{
    for (int s = 0; s < kSides; ++s) {
        SideWidgets& w = m_side[Index(s)];
        for (int f = 0; f < kFamilies; ++f) {
            RelativeGroup& family = data[Index(s)].Family(f);
            if (f < 2) {
                const bool enabled = AuntFamilyEnabled(w.auntsCount, f);
                w.count[Index(f)]->setEnabled(enabled);
                if (!enabled && zeroDisabled) {
                    family.count = 0;
                    FillCount(w.count[Index(f)], 0);
                }
            }
            const int cousins = EnabledCousins(family.count);
            for (int k = 0; k < 2; ++k) {
                w.breast[Index(f)][Index(k)]->setEnabled(k < cousins);
                w.age[Index(f)][Index(k)]->setEnabled(k < cousins);
            }
        }
    }
}

void CCousinDlg::OnCountEdited(const QString& text)
{
    if (!text.isEmpty())
        ReadFields(CopySides(), false);
}

void CCousinDlg::accept()
{
    if (ReadFields(RecordSides(), true))
        QDialog::accept();
}
