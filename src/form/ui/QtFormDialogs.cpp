// SPDX-License-Identifier: Apache-2.0
#include "form/ui/QtFormDialogs.h"

#include "form/ui/CAgeEntryDlg.h"
#include "form/ui/CCousinDlg.h"
#include "form/ui/CExtraRelativesDlg.h"
#include "form/ui/CFindPatientDlg.h"
#include "form/ui/CGeneticTestDlg.h"
#include "form/ui/CHalfSistersDlg.h"

#include <QDialog>

// An empty runDialog is replaced by a lambda that calls exec, so the methods below never check
// m_runDialog. An empty showFamilyView is kept as it is and is checked in ShowFamilyView.
QtFormDialogs::QtFormDialogs(QWidget* parent, UserPrompts& prompts, DialogRunner runDialog,
                             FamilyViewHandler showFamilyView)
    : m_parent(parent), m_prompts(prompts),
      m_runDialog(runDialog ? std::move(runDialog) : [](QDialog& dialog) { return dialog.exec(); }),
      m_showFamilyView(std::move(showFamilyView))
{
}

QtFormDialogs::~QtFormDialogs()
{
    // The QPointer turns null once Qt has destroyed the dialog, for example along with its parent,
    // and deleting a null pointer does nothing.
    delete m_nieceDlg.data();
}

void QtFormDialogs::EditExtraRelatives(const std::string& title, RelativeGroup& group)
{
    CExtraRelativesDlg dialog(QString::fromStdString(title), group, m_prompts, m_parent);
    m_runDialog(dialog);
}

void QtFormDialogs::EditNieces(const NieceDialogSisters& sisters, NieceData& nieces)
{
    // The dialog is built only at the first call and reused afterwards. Load refills it from the
    // NieceData passed in each time.
    if (!m_nieceDlg)
        m_nieceDlg = new CNieceDlg(m_prompts, m_parent);
    m_nieceDlg->Load(sisters, nieces);
    m_runDialog(*m_nieceDlg);
    // If the dialog was destroyed while it ran, the QPointer is now null, so Finish is called only
    // on a dialog that still exists.
    if (m_nieceDlg)
        m_nieceDlg->Finish();
}

void QtFormDialogs::EditCousins(PatientRecord& record)
{
    CCousinDlg dialog(record, m_prompts, m_parent);
    m_runDialog(dialog);
}

void QtFormDialogs::EditHalfSisters(PatientRecord& record)
{
    CHalfSistersDlg dialog(record, m_prompts, m_parent);
    m_runDialog(dialog);
}

void QtFormDialogs::EditGeneticTests(PatientRecord& record)
{
    CGeneticTestDlg dialog(record, m_parent);
    m_runDialog(dialog);
}

int QtFormDialogs::AskOvarianAge(int storedAge)
{
    COvarianAgeDlg dialog(storedAge, m_prompts, m_parent);
    m_runDialog(dialog);
    // Value is read whatever result code the run returned, so a dialog that was not accepted still
    // yields its current value.
    return dialog.Value();
}

int QtFormDialogs::AskSecondBreastAge(int storedAge)
{
    CSecondBreastAgeDlg dialog(storedAge, m_prompts, m_parent);
    m_runDialog(dialog);
    return dialog.Value();
}

std::optional<std::string> QtFormDialogs::AskPatientIdToFind()
{
    CFindPatientDlg dialog(m_parent);
    // Only QDialog::Accepted yields an id. Any other code, including a test runner's answer, gives
    // nullopt.
    if (m_runDialog(dialog) != QDialog::Accepted)
        return std::nullopt;
    return dialog.PatientId();
}

void QtFormDialogs::ShowFamilyView(const PatientRecord& record)
{
    if (m_showFamilyView)
        m_showFamilyView(record);
}
