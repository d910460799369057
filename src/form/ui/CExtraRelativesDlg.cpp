// SPDX-License-Identifier: Apache-2.0
#include "form/ui/CExtraRelativesDlg.h"

#include "form/ui/DialogKeys.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Builds the dialog for one relative group. At the top sit a bold title and the count entry; below
// is a grid of kShownMembers relatives, each with a breast-cancer checkbox and an age entry. All
// widgets are registered in DialogWidgets under ExtraRelativesController field numbers before
// Start. The count entry then forwards its edits to OnCountEdited, and accept() closes only when
// the controller's Accept agrees.
CExtraRelativesDlg::CExtraRelativesDlg(const QString& title, RelativeGroup& group, UserPrompts& prompts,
                                       QWidget* parent, ScreenClass screenClass)
    : QDialog(parent), m_screen(&prompts), m_controller(group, m_screen)
{
    using C = ExtraRelativesController;
    // The caller's title goes into the description, and every text below is read from d.
    const DialogDescription d = C::Description(title.toStdString());
    const auto text = [&d](int field, std::string DialogFieldInfo::*part) {
        return QString::fromStdString(d.Field(field).*part);
    };
    setWindowTitle(QString::fromStdString(d.title));

    auto* root = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* titleLabel = new QLabel(text(C::kCountField, &DialogFieldInfo::section), this);
    // A copy of the label's own font with bold added, so the size and family stay those of the
    // dialog.
    QFont bold = titleLabel->font();
    bold.setBold(true);
    titleLabel->setFont(bold);
    top->addWidget(titleLabel);
    top->addSpacing(16);
    auto* countLabel = new QLabel(text(C::kCountField, &DialogFieldInfo::label), this);
    m_count = MakeNumberEdit(this);
    countLabel->setBuddy(m_count);
    top->addWidget(countLabel);
    top->addWidget(m_count);
    // The stretch keeps the title and the count packed to the left.
    top->addStretch(1);
    root->addLayout(top);
    m_screen.AddEntry(C::kCountField, m_count);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(14);
    constexpr int kPerRow = 4;
    // Each relative takes three grid rows: number, checkbox, age. For k=5: row = 3*(5/4) = 3 and
    // column = 5%4 = 1, so relative 6 fills rows 3 to 5 of column 1.
    for (int k = 0; k < kShownMembers; ++k) {
        const auto i = static_cast<std::size_t>(k);
        auto* number = new QLabel(text(C::BreastField(k), &DialogFieldInfo::row), this);
        number->setAlignment(Qt::AlignCenter);
        m_breast[i] = MakeLeftTextCheck(text(C::BreastField(k), &DialogFieldInfo::label), this);
        auto* ageLabel = new QLabel(text(C::AgeField(k), &DialogFieldInfo::label), this);
        m_age[i] = MakeNumberEdit(this);
        ageLabel->setBuddy(m_age[i]);
        auto* ageRow = new QHBoxLayout;
        ageRow->addStretch(1);
        ageRow->addWidget(ageLabel);
        ageRow->addWidget(m_age[i]);
        // Two rows of columns, relatives 1 to 4 above 5 to 7, so that the dialog stays narrow.
        const int row = 3 * (k / kPerRow);
        const int column = k % kPerRow;
        grid->addWidget(number, row, column);
        grid->addWidget(m_breast[i], row + 1, column, Qt::AlignRight);
        grid->addLayout(ageRow, row + 2, column);
        m_screen.AddBox(C::BreastField(k), m_breast[i]);
        m_screen.AddEntry(C::AgeField(k), m_age[i], {ageLabel});
    }
    root->addLayout(grid);

    m_ok = AddOkButtonRow(this, root);
    m_screen.NameFields(d);

    m_controller.Start();
    // Connected after Start, so only edits made from here on reach OnCountEdited.
    connect(m_count, &QLineEdit::textChanged, this, [this] { m_controller.OnCountEdited(); });

    ArrangeDialog(this, root, screenClass);
    DialogKeys::Install(this, DialogKeys::kRelatives, m_ok);
    // Focus starts on the count, the first field to fill.
    m_count->setFocus();
}

void CExtraRelativesDlg::accept()
{
    // On a refused Accept the dialog stays open.
    if (m_controller.Accept())
        QDialog::accept();
}
