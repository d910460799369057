/*
 * Implements the form's dialog interface by forwarding each call to a replaceable function, while
 * messages and yes/no questions always go to Prompts. An empty hook shows the not-available
 * message and leaves the data unchanged. DelegateDialogsTo fills every dialog hook with a forward
 * to another implementation, replacing any hooks set before.
 */
#include "app/FormDialogHooks.h"

#include "app/Prompts.h"

#include <QInputDialog>
#include <QString>

void FormDialogHooks::DelegateDialogsTo(FormDialogs& target)
{
    // A raw pointer is captured, so the target must outlive these hooks; ShowMessage and AskYesNo
    // keep going to Prompts.
    FormDialogs* t = &target;
    editExtraRelatives = [t](const std::string& title, RelativeGroup& group) { t->EditExtraRelatives(title, group); };
    editNieces = [t](const NieceDialogSisters& sisters, NieceData& nieces) { t->EditNieces(sisters, nieces); };
    editCousins = [t](PatientRecord& record) { t->EditCousins(record); };
    editHalfSisters = [t](PatientRecord& record) { t->EditHalfSisters(record); };
    editGeneticTests = [t](PatientRecord& record) { t->EditGeneticTests(record); };
    askOvarianAge = [t](int storedAge) { return t->AskOvarianAge(storedAge); };
    askSecondBreastAge = [t](int storedAge) { return t->AskSecondBreastAge(storedAge); };
    askPatientIdToFind = [t] { return t->AskPatientIdToFind(); };
    showFamilyView = [t](const PatientRecord& record) { t->ShowFamilyView(record); };
}

void FormDialogHooks::NotAvailable() { m_prompts.ShowMessage(QString::fromLatin1(kNotAvailableMessage)); }

// The text is converted with QString::fromStdString, which reads it as UTF-8.
void FormDialogHooks::ShowMessage(const std::string& text) { m_prompts.ShowMessage(QString::fromStdString(text)); }

bool FormDialogHooks::AskYesNo(const std::string& question)
{
    return m_prompts.AskYesNo(QString::fromStdString(question));
}

void FormDialogHooks::EditExtraRelatives(const std::string& title, RelativeGroup& group)
{
    if (editExtraRelatives)
        editExtraRelatives(title, group);
    else
        NotAvailable();
}

void FormDialogHooks::EditNieces(const NieceDialogSisters& sisters, NieceData& nieces)
{
    if (editNieces)
        editNieces(sisters, nieces);
    else
        NotAvailable();
}

void FormDialogHooks::EditCousins(PatientRecord& record)
{
    if (editCousins)
        editCousins(record);
    else
        NotAvailable();
}

void FormDialogHooks::EditHalfSisters(PatientRecord& record)
{
    if (editHalfSisters)
        editHalfSisters(record);
    else
        NotAvailable();
}

void FormDialogHooks::EditGeneticTests(PatientRecord& record)
{
    if (editGeneticTests)
        editGeneticTests(record);
    else
        NotAvailable();
}

int FormDialogHooks::AskOvarianAge(int storedAge)
{
    if (askOvarianAge)
        return askOvarianAge(storedAge);
    // Without a hook the stored age comes back unchanged; for example, 45 passed in returns 45.
    NotAvailable();
    return storedAge;
}

int FormDialogHooks::AskSecondBreastAge(int storedAge)
{
    if (askSecondBreastAge)
        return askSecondBreastAge(storedAge);
    NotAvailable();
    return storedAge;
}

std::optional<std::string> FormDialogHooks::AskPatientIdToFind()
{
    if (askPatientIdToFind)
        return askPatientIdToFind();
    // With no hook, the id is asked in a text input dialog run through Prompts::RunDialog.
    QInputDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Dialog"));
    dialog.setLabelText(QStringLiteral("Patient id\nto search:"));
    dialog.setInputMode(QInputDialog::TextInput);
    // Any result other than Accepted gives nullopt. An accepted empty field gives an empty string,
    // not nullopt.
    if (m_prompts.RunDialog(dialog) != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue().toStdString();
}

void FormDialogHooks::ShowFamilyView(const PatientRecord& record)
{
    if (showFamilyView)
        showFamilyView(record);
    else
        NotAvailable();
}
