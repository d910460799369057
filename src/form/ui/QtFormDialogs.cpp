// SPDX-License-Identifier: Apache-2.0
#include "form/ui/QtFormDialogs.h"

#include "form/ui/CAgeEntryDlg.h"
#include "form/ui/CCousinDlg.h"
#include "form/ui/CExtraRelativesDlg.h"
#include "form/ui/CFindPatientDlg.h"
#include "form/ui/CGeneticTestDlg.h"
#include "form/ui/CHalfSistersDlg.h"

#include <QApplication>
#include <QMessageBox>

QtFormDialogs::QtFormDialogs(QWidget* parent) : m_parent(parent) {}

QtFormDialogs::~QtFormDialogs()
{
    delete m_nieceDlg.data();
}

std::function<void(const std::string&)> QtFormDialogs::MessageFn()
{
    return [this](const std::string& text) { ShowMessage(text); };
}

void QtFormDialogs::ShowMessage(const std::string& text)
{
    if (m_showMessage) {
        m_showMessage(text);
        return;
    }
    QMessageBox::warning(m_parent, QApplication::applicationDisplayName(), QString::fromStdString(text),
                         QMessageBox::Ok);
}

bool QtFormDialogs::AskYesNo(const std::string& question)
{
    if (m_askYesNo)
        return m_askYesNo(question);
    return QMessageBox::question(m_parent, QApplication::applicationDisplayName(), QString::fromStdString(question),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
           == QMessageBox::Yes;
}

int QtFormDialogs::Run(QDialog& dialog)
{
    return m_runDialog ? m_runDialog(dialog) : dialog.exec();
}

void QtFormDialogs::EditExtraRelatives(const std::string& title, RelativeGroup& group)
{
    CExtraRelativesDlg dialog(QString::fromStdString(title), group, MessageFn(), m_parent);
    Run(dialog);
}

void QtFormDialogs::EditNieces(const NieceDialogSisters& sisters, NieceData& nieces)
{
    if (!m_nieceDlg)
        m_nieceDlg = new CNieceDlg(MessageFn(), m_parent);
    m_nieceDlg->Load(sisters, nieces);
    Run(*m_nieceDlg);
    if (m_nieceDlg)
        m_nieceDlg->Finish();
}

void QtFormDialogs::EditCousins(PatientRecord& record)
{
    CCousinDlg dialog(record, MessageFn(), m_parent);
    Run(dialog);
}

void QtFormDialogs::EditHalfSisters(PatientRecord& record)
{
    CHalfSistersDlg dialog(record, MessageFn(), m_parent);
    Run(dialog);
}

void QtFormDialogs::EditGeneticTests(PatientRecord& record)
{
    CGeneticTestDlg dialog(record, m_parent);
    Run(dialog);
}

int QtFormDialogs::AskOvarianAge(int storedAge)
{
    COvarianAgeDlg dialog(storedAge, MessageFn(), m_parent);
    Run(dialog);
    return dialog.Value();
}

int QtFormDialogs::AskSecondBreastAge(int storedAge)
{
    CSecondBreastAgeDlg dialog(storedAge, MessageFn(), m_parent);
    Run(dialog);
    return dialog.Value();
}

std::optional<std::string> QtFormDialogs::AskPatientIdToFind()
{
    CFindPatientDlg dialog(m_parent);
    if (Run(dialog) != QDialog::Accepted)
        return std::nullopt;
    return dialog.PatientId();
}

void QtFormDialogs::ShowFamilyView(const PatientRecord& record)
{
    if (m_showFamilyView)
        m_showFamilyView(record);
}
