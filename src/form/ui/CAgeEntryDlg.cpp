// SPDX-License-Identifier: Apache-2.0
#include "form/ui/CAgeEntryDlg.h"

#include "form/ui/DialogKeys.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Builds a one-row dialog with a label, a number entry and an OK button for a single age, and
// leaves every rule to AgeEntryController. The constructor registers the entry in DialogWidgets
// under the controller's age field and only then starts the controller. accept() closes the dialog
// only when the controller takes the input. COvarianAgeDlg and CSecondBreastAgeDlg differ only in
// the description they pass to the base constructor.
CAgeEntryDlg::CAgeEntryDlg(const DialogDescription& description, int storedAge, UserPrompts& prompts, QWidget* parent,
                           ScreenClass screenClass)
    : QDialog(parent), m_screen(&prompts), m_controller(storedAge, m_screen)
{
    setWindowTitle(QString::fromStdString(description.title));
    auto* root = new QGridLayout(this);
    auto* text = new QLabel(QString::fromStdString(description.Field(AgeEntryController::kAgeField).label), this);
    m_edit = MakeNumberEdit(this);
    text->setBuddy(m_edit);
    // The entry is registered under kAgeField before Start, so anything the controller shows
    // through m_screen already has a widget to reach.
    m_screen.AddEntry(AgeEntryController::kAgeField, m_edit);
    m_screen.NameFields(description);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    root->addWidget(text, 0, 0);
    root->addWidget(m_edit, 0, 1, Qt::AlignVCenter);
    root->addWidget(m_ok, 0, 2, Qt::AlignVCenter);
    root->setHorizontalSpacing(10);
    connect(m_ok, &QPushButton::clicked, this, &CAgeEntryDlg::accept);

    // Start comes after every widget is registered and named.
    m_controller.Start();
    ArrangeDialog(this, root, screenClass);
    DialogKeys::Install(this, DialogKeys::kOneField, m_ok);
    // The whole shown text is selected, so typing replaces the stored age instead of adding to it.
    m_edit->setFocus();
    m_edit->selectAll();
}

void CAgeEntryDlg::accept()
{
    // When Accept returns false the dialog stays open for another try.
    if (m_controller.Accept())
        QDialog::accept();
}

COvarianAgeDlg::COvarianAgeDlg(int storedAge, UserPrompts& prompts, QWidget* parent, ScreenClass screenClass)
    : CAgeEntryDlg(AgeEntryController::Description(AgeEntryController::kOvarianAge), storedAge, prompts, parent,
                   screenClass)
{
}

CSecondBreastAgeDlg::CSecondBreastAgeDlg(int storedAge, UserPrompts& prompts, QWidget* parent, ScreenClass screenClass)
    : CAgeEntryDlg(AgeEntryController::Description(AgeEntryController::kSecondBreastAge), storedAge, prompts, parent,
                   screenClass)
{
}
