#include "form/ui/CExtraRelativesDlg.h"

#include "form/ui/DialogKeys.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CExtraRelativesDlg::CExtraRelativesDlg(const QString& title, RelativeGroup& group, ShowMessageFn showMessage,
                                       QWidget* parent, int screenClass)
    : QDialog(parent), m_group(group), m_showMessage(std::move(showMessage))
{
    setWindowTitle(QStringLiteral("Extra relatives"));

    auto* root = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* titleLabel = new QLabel(title, this);
    QFont bold = titleLabel->font();
    bold.setBold(true);
    titleLabel->setFont(bold);
    top->addWidget(titleLabel);
    top->addSpacing(16);
    auto* countLabel = new QLabel(QStringLiteral("Number:"), this);
    m_count = MakeNumberEdit(this);
    countLabel->setBuddy(m_count);
    top->addWidget(countLabel);
    top->addWidget(m_count);
    top->addStretch(1);
    root->addLayout(top);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(14);
    for (int k = 0; k < kShownMembers; ++k) {
        const auto i = static_cast<std::size_t>(k);
        auto* number = new QLabel(QString::number(k + 1), this);
        number->setAlignment(Qt::AlignCenter);
        m_breast[i] = MakeLeftTextCheck(QStringLiteral("Breast  cancer:"), this);
        m_ageLabel[i] = new QLabel(QStringLiteral("Age:"), this);
        m_age[i] = MakeNumberEdit(this);
        m_ageLabel[i]->setBuddy(m_age[i]);
        auto* ageRow = new QHBoxLayout;
        ageRow->addStretch(1);
        ageRow->addWidget(m_ageLabel[i]);
        ageRow->addWidget(m_age[i]);
        grid->addWidget(number, 0, k);
        grid->addWidget(m_breast[i], 1, k, Qt::AlignRight);
        grid->addLayout(ageRow, 2, k);
    }
    root->addLayout(grid);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    buttons->addWidget(m_ok);
    root->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, &CExtraRelativesDlg::accept);

    FillCount(m_count, m_group.count);
    for (std::size_t i = 0; i < kShownMembers; ++i) {
        FillCheck(m_breast[i], m_group.members[i].affectedBreast);
        FillIntEntry(m_age[i], m_group.members[i].age);
    }
    ApplyEnabling();
    connect(m_count, &QLineEdit::textChanged, this, &CExtraRelativesDlg::OnCountEdited);

    ArrangeDialog(this, root, screenClass);
    DialogKeys::Install(this, DialogKeys::kRelatives, m_ok);
    m_count->setFocus();
}

bool CExtraRelativesDlg::MemberEnabled(int count, int k)
{
    return count >= kShownMembers || count < 0 || k < count;
}

bool CExtraRelativesDlg::ReadFields()
{
    DialogEntryReader reader(m_showMessage);
    reader.ReadCount(m_count, m_group.count);
    for (std::size_t i = 0; i < kShownMembers; ++i) {
        reader.ReadCheck(m_breast[i], m_group.members[i].affectedBreast);
        reader.ReadIntEntry(m_age[i], m_group.members[i].age);
    }
    ApplyEnabling();
    return reader.Ok();
}

void CExtraRelativesDlg::ApplyEnabling()
{
    for (int k = 0; k < kShownMembers; ++k) {
        const bool enabled = MemberEnabled(m_group.count, k);
        const auto i = static_cast<std::size_t>(k);
        m_breast[i]->setEnabled(enabled);
        m_ageLabel[i]->setEnabled(enabled);
        m_age[i]->setEnabled(enabled);
    }
}

void CExtraRelativesDlg::OnCountEdited(const QString& text)
{
    if (!text.isEmpty())
        ReadFields();
}

void CExtraRelativesDlg::accept()
{
    if (ReadFields())
        QDialog::accept();
}
