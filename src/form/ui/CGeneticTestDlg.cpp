// SPDX-License-Identifier: Apache-2.0
#include "form/ui/CGeneticTestDlg.h"

#include "form/ui/DialogKeys.h"
#include "form/ui/ScreenFit.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// Builds one row of radio buttons per person and registers each button group in DialogWidgets
// under the person's index for GeneticTestController. On non-standard screens it uses a smaller
// font, tighter spacing and smaller margins. It lays itself out without ArrangeDialog: a scroll
// area from ScrollAllButLastItem, or else a fixed size. accept() closes only when the controller's
// Accept agrees.
CGeneticTestDlg::CGeneticTestDlg(PatientRecord& record, QWidget* parent, ScreenClass screenClass)
    : QDialog(parent), m_screen(nullptr), m_controller(record, m_screen)
{
    const DialogDescription d = GeneticTestController::Description();
    setWindowTitle(QString::fromStdString(d.title));
    // Set on the dialog, so the replacement font reaches every child widget.
    if (const std::optional<QFont> font = ReplacementFont(screenClass))
        setFont(*font);

    auto* root = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(screenClass.IsStandard() ? 4 : 1);
    for (int p = 0; p < kPeople; ++p) {
        // A rule between the woman's own result and her relatives', and after the parents'
        // generation, keeps the long list readable.
        const int row =
            p + (p >= GeneticTestController::kMother ? 1 : 0) + (p >= GeneticTestController::kSister1 ? 1 : 0);
        if (p == GeneticTestController::kMother || p == GeneticTestController::kSister1) {
            auto* line = new QFrame(this);
            line->setFrameShape(QFrame::HLine);
            line->setFrameShadow(QFrame::Sunken);
            // The rule spans the label column and four button columns.
            grid->addWidget(line, row - 1, 0, 1, 5);
        }
        const DialogFieldInfo& person = d.Field(p);
        auto* label = new QLabel(QString::fromStdString(person.row), this);
        grid->addWidget(label, row, 0);
        auto* group = new QButtonGroup(this);
        // The description's choices decide how many buttons a person gets.
        for (int c = 0; c < static_cast<int>(person.choices.size()); ++c) {
            auto* button = new QRadioButton(QString::fromStdString(person.choices[static_cast<std::size_t>(c)]), this);
            // Right to left puts each button's circle after its text, so "No test:" reads as a
            // caption in front of its button.
            button->setLayoutDirection(Qt::RightToLeft);
            group->addButton(button, c); // button c chooses GeneticTestResult c
            grid->addWidget(button, row, 1 + c, Qt::AlignRight);
        }
        m_screen.AddGroup(p, group, {label});
    }
    root->addLayout(grid);

    m_ok = AddOkButtonRow(this, root);
    m_screen.NameFields(d);

    m_controller.Start();

    if (!screenClass.IsStandard()) {
        root->setContentsMargins(6, 6, 6, 6);
        root->setSpacing(3);
    }
    // When ScrollAllButLastItem returns false, SetFixedSize locks the dialog to its layout's size
    // hint.
    if (!ScrollAllButLastItem(*this, root))
        root->setSizeConstraint(QLayout::SetFixedSize);
    DialogKeys::Install(this, DialogKeys::kRelatives, m_ok);
}

std::optional<QFont> CGeneticTestDlg::ReplacementFont(ScreenClass screenClass)
{
    // Standard screens keep the inherited font; narrow gets MS Serif 7, wide large fonts gets
    // Arial 6, and any other class gets Small Fonts 5.
    if (screenClass.IsStandard())
        return std::nullopt;
    if (screenClass == ScreenClass::kNarrow)
        return QFont(QStringLiteral("MS Serif"), 7);
    if (screenClass == ScreenClass::kWideLargeFonts)
        return QFont(QStringLiteral("Arial"), 6);
    return QFont(QStringLiteral("Small Fonts"), 5);
}

void CGeneticTestDlg::accept()
{
    // On a refused Accept the dialog stays open.
    if (m_controller.Accept())
        QDialog::accept();
}
