// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "form/FormDialogs.h"
#include "form/ui/CNieceDlg.h"

#include <QPointer>

#include <functional>

class QDialog;
class QWidget;

// The relatives dialogs of the patient form, opened modally over a parent widget.
//
// The message box, the yes/no question and the family view belong to their owners: ShowMessage
// calls the handler set with SetMessageHandler (the dialogs report invalid entries through it
// too) and, without one, shows a plain QMessageBox with a single OK button; AskYesNo calls the
// handler set with SetQuestionHandler and, without one, asks in a plain QMessageBox with Yes and
// No, No the default; ShowFamilyView calls the handler set with SetFamilyViewHandler and does
// nothing without one.
//
// The niece dialog is built at the first opening and kept for the object's life; its values
// live in the NieceData handed in at each opening. It is a child of the parent widget, so it
// goes with whichever of the two is destroyed first.
class QtFormDialogs : public FormDialogs {
public:
    using MessageHandler = std::function<void(const std::string& text)>;
    using QuestionHandler = std::function<bool(const std::string& question)>;
    using FamilyViewHandler = std::function<void(const PatientRecord& record)>;
    // Runs a modal dialog and returns its result code; by default QDialog::exec.
    using DialogRunner = std::function<int(QDialog& dialog)>;

    // parent, which may be null, is the parent of every dialog opened.
    explicit QtFormDialogs(QWidget* parent);
    ~QtFormDialogs() override;

    void SetMessageHandler(MessageHandler handler) { m_showMessage = std::move(handler); }
    void SetQuestionHandler(QuestionHandler handler) { m_askYesNo = std::move(handler); }
    void SetFamilyViewHandler(FamilyViewHandler handler) { m_showFamilyView = std::move(handler); }
    void SetDialogRunner(DialogRunner runner) { m_runDialog = std::move(runner); }

    void ShowMessage(const std::string& text) override;
    bool AskYesNo(const std::string& question) override;
    void EditExtraRelatives(const std::string& title, RelativeGroup& group) override;
    void EditNieces(const NieceDialogSisters& sisters, NieceData& nieces) override;
    void EditCousins(PatientRecord& record) override;
    void EditHalfSisters(PatientRecord& record) override;
    void EditGeneticTests(PatientRecord& record) override;
    int AskOvarianAge(int storedAge) override;
    int AskSecondBreastAge(int storedAge) override;
    std::optional<std::string> AskPatientIdToFind() override;
    void ShowFamilyView(const PatientRecord& record) override;

private:
    std::function<void(const std::string&)> MessageFn();
    int Run(QDialog& dialog);

    QWidget* m_parent;
    MessageHandler m_showMessage;
    QuestionHandler m_askYesNo;
    FamilyViewHandler m_showFamilyView;
    DialogRunner m_runDialog;
    QPointer<CNieceDlg> m_nieceDlg; // a child of m_parent when there is one
};
