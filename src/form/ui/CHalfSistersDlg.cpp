// SPDX-License-Identifier: Apache-2.0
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

// Builds two group boxes side by side, one per side. Each box holds a half-sister count and a
// breast flag and age for each of two half-sisters. Widgets are registered in DialogWidgets under
// HalfSistersController field numbers before Start. Each side's count entry then forwards its
// edits to OnCountEdited(s), and accept() closes only when the controller's Accept agrees.
CHalfSistersDlg::CHalfSistersDlg(PatientRecord& record, UserPrompts& prompts, QWidget* parent, ScreenClass screenClass)
    : QDialog(parent), m_screen(&prompts), m_controller(record, m_screen)
{
    using C = HalfSistersController;
    const DialogDescription d = C::Description();
    const auto text = [&d](int field, std::string DialogFieldInfo::*part) {
        return QString::fromStdString(d.Field(field).*part);
    };
    setWindowTitle(QString::fromStdString(d.title));
    auto* root = new QVBoxLayout(this);
    auto* sides = new QHBoxLayout;

    for (int s = 0; s < kSides; ++s) {
        const auto i = static_cast<std::size_t>(s);
        auto* box = new QGroupBox(text(C::CountField(s), &DialogFieldInfo::section), this);
        auto* grid = new QGridLayout(box);
        // The count label spans columns 0 and 1, so the entry lines up above the age column.
        grid->addWidget(new QLabel(text(C::CountField(s), &DialogFieldInfo::label), box), 0, 0, 1, 2);
        m_count[i] = MakeNumberEdit(box);
        m_screen.AddEntry(C::CountField(s), m_count[i]);
        grid->addWidget(m_count[i], 0, 2);
        // Headers come from half-sister 0's fields and head the whole column.
        grid->addWidget(new QLabel(text(C::BreastField(s, 0), &DialogFieldInfo::label), box), 1, 1, Qt::AlignCenter);
        grid->addWidget(new QLabel(text(C::AgeField(s, 0), &DialogFieldInfo::label), box), 1, 2, Qt::AlignCenter);
        for (int k = 0; k < 2; ++k) {
            const auto j = static_cast<std::size_t>(k);
            // Half-sister k sits on row 2+k: rows 2 and 3, under the count and header rows.
            const int row = 2 + k;
            grid->addWidget(new QLabel(text(C::BreastField(s, k), &DialogFieldInfo::row), box), row, 0, Qt::AlignRight);
            m_breast[i][j] = new QCheckBox(box);
            m_age[i][j] = MakeNumberEdit(box);
            m_screen.AddBox(C::BreastField(s, k), m_breast[i][j]);
            m_screen.AddEntry(C::AgeField(s, k), m_age[i][j]);
            grid->addWidget(m_breast[i][j], row, 1, Qt::AlignCenter);
            grid->addWidget(m_age[i][j], row, 2);
        }
        sides->addWidget(box);
    }
    root->addLayout(sides);

    m_ok = AddOkButtonRow(this, root);
    m_screen.NameFields(d);

    m_controller.Start();
    // Connected after Start, so only later edits reach OnCountEdited; s is captured by value per
    // side.
    for (int s = 0; s < kSides; ++s)
        connect(m_count[static_cast<std::size_t>(s)], &QLineEdit::textChanged, this,
                [this, s] { m_controller.OnCountEdited(s); });

    ArrangeDialog(this, root, screenClass);
    DialogKeys::Install(this, DialogKeys::kRelatives, m_ok);
    // Focus starts on the father's-side count.
    m_count[0]->setFocus();
}

void CHalfSistersDlg::accept()
{
    // On a refused Accept the dialog stays open.
    if (m_controller.Accept())
        QDialog::accept();
}
