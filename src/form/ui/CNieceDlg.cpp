// SPDX-License-Identifier: Apache-2.0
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

// Builds a read-only box for three sisters, then a grid of kColumns columns, each with a niece
// count and two ages, and a hidden note label. Unlike the other dialogs, the constructor does not
// start the controller. Each opening goes through Load, which hands the sisters and the niece data
// to the controller, and Finish releases that data. Count edits are forwarded to OnCountEdited(c),
// and accept() closes only when the controller's Accept agrees.
CNieceDlg::CNieceDlg(UserPrompts& prompts, QWidget* parent, ScreenClass screenClass)
    : QDialog(parent), m_screen(&prompts), m_controller(m_screen)
{
    using C = NieceController;
    const DialogDescription d = C::Description();
    const auto text = [](const std::string& t) { return QString::fromStdString(t); };
    setWindowTitle(text(d.title));
    auto* root = new QVBoxLayout(this);

    // The sisters as the form shows them; nothing here is edited.
    auto* sistersBox = new QGroupBox(this);
    auto* sistersGrid = new QGridLayout(sistersBox);
    sistersGrid->addWidget(new QLabel(text(d.Field(C::kSistersCountField).label), sistersBox), 0, 0);
    QLineEdit* sistersCount = MakeReadOnlyEdit(sistersBox);
    m_screen.AddEntry(C::kSistersCountField, sistersCount);
    sistersGrid->addWidget(sistersCount, 0, 1, Qt::AlignLeft);
    // Sister k goes in column k+1 of row 1 as one cell: label, disabled checkbox and read-only
    // age.
    for (int k = 0; k < 3; ++k) {
        auto* label = new QLabel(text(d.Field(C::SisterBreastField(k)).row), sistersBox);
        auto* breast = new QCheckBox(sistersBox);
        breast->setEnabled(false);
        QLineEdit* age = MakeReadOnlyEdit(sistersBox);
        m_screen.AddBox(C::SisterBreastField(k), breast);
        m_screen.AddEntry(C::SisterAgeField(k), age);
        auto* cell = new QHBoxLayout;
        cell->addWidget(label);
        cell->addWidget(breast);
        cell->addWidget(age);
        sistersGrid->addLayout(cell, 1, k + 1);
    }
    // Stretching the spare column 4 keeps the sister cells packed to the left.
    sistersGrid->setColumnStretch(4, 1);
    root->addWidget(sistersBox);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    // The row captions come from column 0's fields and stand for every column.
    auto* countRow = new QLabel(text(d.Field(C::CountField(0)).label), this);
    auto* agesRow = new QLabel(text(d.Field(C::AgeField(0, 0)).label), this);
    grid->addWidget(countRow, 1, 0);
    grid->addWidget(agesRow, 2, 0);
    // Column c of the data sits in grid column c+1: its title on row 0, the count on row 1 and
    // both ages on row 2.
    for (int c = 0; c < kColumns; ++c) {
        const auto i = static_cast<std::size_t>(c);
        auto* title = new QLabel(text(d.Field(C::CountField(c)).row), this);
        grid->addWidget(title, 0, c + 1, Qt::AlignCenter);
        m_count[i] = MakeNumberEdit(this);
        m_screen.AddEntry(C::CountField(c), m_count[i]);
        grid->addWidget(m_count[i], 1, c + 1, Qt::AlignCenter);
        auto* ages = new QHBoxLayout;
        for (int k = 0; k < 2; ++k) {
            QLineEdit*& age = m_age[i][static_cast<std::size_t>(k)];
            age = MakeNumberEdit(this);
            m_screen.AddEntry(C::AgeField(c, k), age);
            ages->addWidget(age);
        }
        grid->addLayout(ages, 2, c + 1);
        // This connection exists before any Load, so if Load writes into a count entry,
        // OnCountEdited runs for it.
        connect(m_count[i], &QLineEdit::textChanged, this, [this, c] { m_controller.OnCountEdited(c); });
    }
    root->addLayout(grid);

    // Daughters recorded without breast cancer: not counted above, kept in the record.
    auto* note = new QLabel(this);
    // Plain text shows the note literally; the label starts hidden.
    note->setWordWrap(true);
    note->setTextFormat(Qt::PlainText);
    note->hide();
    m_screen.SetNoteLabel(note);
    root->addWidget(note);

    m_ok = AddOkButtonRow(this, root);
    m_screen.NameFields(d);

    // The controller is not started here; fields are filled only by Load.
    ArrangeDialog(this, root, screenClass);
    DialogKeys::Install(this, DialogKeys::kRelatives, m_ok);
}

void CNieceDlg::Load(const NieceDialogSisters& sisters, NieceData& nieces)
{
    // The fields are filled first, then the focus goes to sister 1's count.
    m_controller.Load(sisters, nieces);
    m_count[0]->setFocus();
}

void CNieceDlg::accept()
{
    // On a refused Accept the dialog stays open.
    if (m_controller.Accept())
        QDialog::accept();
}
