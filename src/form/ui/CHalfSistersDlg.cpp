#include "form/ui/CHalfSistersDlg.h"

#include "form/ui/DialogKeys.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CHalfSistersDlg::CHalfSistersDlg(PatientRecord& record, ShowMessageFn showMessage, QWidget* parent,
                                 int screenClass)
    : QDialog(parent), m_record(record), m_showMessage(std::move(showMessage)),
      m_copy{record.paternalHalfSisters, record.maternalHalfSisters}
{
    setWindowTitle(QStringLiteral("Half-sisters data"));
    auto* root = new QVBoxLayout(this);
    auto* sides = new QHBoxLayout;
    const char* const boxTitles[kSides] = {"Father's side", "Mother's side"};
    const char* const countTitles[kSides] = {"No. of paternal half-sisters", "No. of maternal half-sisters"};

    for (std::size_t s = 0; s < kSides; ++s) {
        auto* box = new QGroupBox(QString::fromLatin1(boxTitles[s]), this);
        auto* grid = new QGridLayout(box);
        grid->addWidget(new QLabel(QString::fromLatin1(countTitles[s]), box), 0, 0, 1, 2);
        m_count[s] = MakeNumberEdit(box);
        grid->addWidget(m_count[s], 0, 2);
        grid->addWidget(new QLabel(QStringLiteral("Breast cancer"), box), 1, 1, Qt::AlignCenter);
        grid->addWidget(new QLabel(QStringLiteral("Age"), box), 1, 2, Qt::AlignCenter);
        for (std::size_t k = 0; k < 2; ++k) {
            const int row = 2 + static_cast<int>(k);
            grid->addWidget(new QLabel(QString::number(k + 1), box), row, 0, Qt::AlignRight);
            m_breast[s][k] = new QCheckBox(box);
            m_age[s][k] = MakeNumberEdit(box);
            grid->addWidget(m_breast[s][k], row, 1, Qt::AlignCenter);
            grid->addWidget(m_age[s][k], row, 2);
        }
        sides->addWidget(box);
    }
    root->addLayout(sides);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    buttons->addWidget(m_ok);
    root->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, &CHalfSistersDlg::accept);

    for (std::size_t s = 0; s < kSides; ++s) {
        FillCount(m_count[s], m_copy[s].count);
        for (std::size_t k = 0; k < 2; ++k) {
            FillCheck(m_breast[s][k], m_copy[s].members[k].affectedBreast);
            FillIntEntry(m_age[s][k], m_copy[s].members[k].age);
        }
        connect(m_count[s], &QLineEdit::textChanged, this, &CHalfSistersDlg::OnCountEdited);
    }
    ApplyEnabling({&m_copy[0], &m_copy[1]});

    ArrangeDialog(this, root, screenClass);
    DialogKeys::Install(this, DialogKeys::kRelatives, m_ok);
    m_count[0]->setFocus();
}

int CHalfSistersDlg::EnabledHalfSisters(int count)
{
    if (count == 0)
        return 0;
    return count == 1 ? 1 : 2;
}

bool CHalfSistersDlg::ReadFields(std::array<RelativeGroup*, kSides> target)
{
    DialogEntryReader reader(m_showMessage);
    for (std::size_t s = 0; s < kSides; ++s) {
        reader.ReadCount(m_count[s], target[s]->count);
        for (std::size_t k = 0; k < 2; ++k) {
            reader.ReadCheck(m_breast[s][k], target[s]->members[k].affectedBreast);
            reader.ReadIntEntry(m_age[s][k], target[s]->members[k].age);
        }
    }
    ApplyEnabling(target);
    return reader.Ok();
}

void CHalfSistersDlg::ApplyEnabling(std::array<RelativeGroup*, kSides> data)
{
    for (std::size_t s = 0; s < kSides; ++s) {
        const int enabled = EnabledHalfSisters(data[s]->count);
        for (std::size_t k = 0; k < 2; ++k) {
            m_breast[s][k]->setEnabled(static_cast<int>(k) < enabled);
            m_age[s][k]->setEnabled(static_cast<int>(k) < enabled);
        }
    }
}

void CHalfSistersDlg::OnCountEdited(const QString& text)
{
    if (!text.isEmpty())
        ReadFields({&m_copy[0], &m_copy[1]});
}

void CHalfSistersDlg::accept()
{
    if (ReadFields({&m_record.paternalHalfSisters, &m_record.maternalHalfSisters}))
        QDialog::accept();
}
