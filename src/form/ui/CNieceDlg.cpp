#include "form/ui/CNieceDlg.h"

#include "form/ui/DialogKeys.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const char* const kColumnTitles[CNieceDlg::kColumns] = {"Sister 1:", "Sister 2:", "Sister 3:", "Brother:"};

} // namespace

CNieceDlg::CNieceDlg(ShowMessageFn showMessage, QWidget* parent, int screenClass)
    : QDialog(parent), m_showMessage(std::move(showMessage))
{
    setWindowTitle(QStringLiteral("Niece data"));
    auto* root = new QVBoxLayout(this);

    // The sisters as the form shows them; nothing here is edited.
    auto* sistersBox = new QGroupBox(this);
    auto* sistersGrid = new QGridLayout(sistersBox);
    sistersGrid->addWidget(new QLabel(QStringLiteral("Number of sisters:"), sistersBox), 0, 0);
    m_sistersCount = MakeReadOnlyEdit(sistersBox);
    sistersGrid->addWidget(m_sistersCount, 0, 1, Qt::AlignLeft);
    for (int k = 0; k < 3; ++k) {
        const auto i = static_cast<std::size_t>(k);
        auto* label = new QLabel(QString::fromLatin1(kColumnTitles[k]), sistersBox);
        m_sisterBreast[i] = new QCheckBox(sistersBox);
        m_sisterBreast[i]->setEnabled(false);
        m_sisterAge[i] = MakeReadOnlyEdit(sistersBox);
        auto* cell = new QHBoxLayout;
        cell->addWidget(label);
        cell->addWidget(m_sisterBreast[i]);
        cell->addWidget(m_sisterAge[i]);
        sistersGrid->addLayout(cell, 1, k + 1);
    }
    sistersGrid->setColumnStretch(4, 1);
    root->addWidget(sistersBox);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    auto* countRow = new QLabel(QStringLiteral("Number of daughters with breast cancer:"), this);
    auto* agesRow = new QLabel(QStringLiteral("Ages affected:"), this);
    grid->addWidget(countRow, 1, 0);
    grid->addWidget(agesRow, 2, 0);
    for (int c = 0; c < kColumns; ++c) {
        const auto i = static_cast<std::size_t>(c);
        auto* title = new QLabel(QString::fromLatin1(kColumnTitles[c]), this);
        grid->addWidget(title, 0, c + 1, Qt::AlignCenter);
        m_count[i] = MakeNumberEdit(this);
        grid->addWidget(m_count[i], 1, c + 1, Qt::AlignCenter);
        auto* ages = new QHBoxLayout;
        for (std::size_t k = 0; k < 2; ++k) {
            m_age[i][k] = MakeNumberEdit(this);
            ages->addWidget(m_age[i][k]);
        }
        grid->addLayout(ages, 2, c + 1);
        connect(m_count[i], &QLineEdit::textChanged, this, &CNieceDlg::OnCountEdited);
    }
    root->addLayout(grid);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    buttons->addWidget(m_ok);
    root->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, &CNieceDlg::accept);

    ArrangeDialog(this, root, screenClass);
    DialogKeys::Install(this, DialogKeys::kRelatives, m_ok);
}

bool CNieceDlg::SisterCountEnabled(int sistersCount, int sister)
{
    return sistersCount < 0 || sister < sistersCount;
}

NieceFamilyValues& CNieceDlg::Family(int column)
{
    return column < 3 ? m_nieces->sisters[static_cast<std::size_t>(column)] : m_nieces->brother;
}

void CNieceDlg::Load(const NieceDialogSisters& sisters, NieceData& nieces)
{
    m_sisters = sisters;
    m_nieces = &nieces;
    FillCount(m_sistersCount, sisters.sistersCount);
    for (std::size_t k = 0; k < 3; ++k) {
        FillCheck(m_sisterBreast[k], sisters.affectedBreast[k]);
        FillIntEntry(m_sisterAge[k], sisters.ages[k]);
    }
    for (int c = 0; c < kColumns; ++c) {
        const auto i = static_cast<std::size_t>(c);
        FillCount(m_count[i], Family(c).count);
        for (std::size_t k = 0; k < 2; ++k)
            FillIntEntry(m_age[i][k], Family(c).ages[k]);
    }
    // Enabling for the ages starts from all enabled, since a negative count keeps what it finds.
    for (auto& ages : m_age)
        for (QLineEdit* age : ages)
            age->setEnabled(true);
    ApplyEnabling();
    m_count[0]->setFocus();
}

int CNieceDlg::Open(const NieceDialogSisters& sisters, NieceData& nieces)
{
    Load(sisters, nieces);
    const int result = exec();
    m_nieces = nullptr;
    return result;
}

bool CNieceDlg::ReadFields()
{
    if (m_nieces == nullptr)
        return false;
    DialogEntryReader reader(m_showMessage);
    for (int c = 0; c < kColumns; ++c)
        reader.ReadCount(m_count[static_cast<std::size_t>(c)], Family(c).count);
    for (int c = 0; c < kColumns; ++c)
        for (std::size_t k = 0; k < 2; ++k)
            reader.ReadIntEntry(m_age[static_cast<std::size_t>(c)][k], Family(c).ages[k]);
    ApplyEnabling();
    return reader.Ok();
}

void CNieceDlg::ApplyEnabling()
{
    for (int c = 0; c < kColumns; ++c) {
        const auto i = static_cast<std::size_t>(c);
        NieceFamilyValues& family = Family(c);
        const bool countEnabled = c == 3 || SisterCountEnabled(m_sisters.sistersCount, c);
        m_count[i]->setEnabled(countEnabled);
        if (!countEnabled) {
            family.count = 0;
            FillCount(m_count[i], 0);
        }
        if (family.count >= 0) {
            m_age[i][0]->setEnabled(family.count >= 1);
            m_age[i][1]->setEnabled(family.count >= 2);
        }
    }
}

void CNieceDlg::OnCountEdited(const QString& text)
{
    if (!text.isEmpty())
        ReadFields();
}

void CNieceDlg::accept()
{
    if (ReadFields())
        QDialog::accept();
}
