// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "form/FormDialogs.h"
#include "form/UserPrompts.h"
#include "form/ui/CNieceDlg.h"

#include <QPointer>

#include <functional>

class QDialog;
class QWidget;

// The relatives dialogs of the patient form, opened modally over a parent widget. Invalid
// entries in them are reported through the prompts; the family view belongs to its owner.
//
// The niece dialog is built at the first opening and kept for the object's life; its values
// live in the NieceData handed in at each opening. It is a child of the parent widget, so it
// goes with whichever of the two is destroyed first.
class QtFormDialogs : public FormDialogs {
public:
    // Runs a modal dialog and returns its result code (QDialog::exec, or a test's answer).
    using DialogRunner = std::function<int(QDialog& dialog)>;
    using FamilyViewHandler = std::function<void(const PatientRecord& record)>;

    // parent, which may be null, is the parent of every dialog opened; prompts must outlive the
    // object. runDialog runs every dialog (QDialog::exec when empty); showFamilyView shows
    // "Family View" (nothing when empty).
    QtFormDialogs(QWidget* parent, UserPrompts& prompts, DialogRunner runDialog, FamilyViewHandler showFamilyView);
    ~QtFormDialogs() override;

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
    QWidget* m_parent;
    UserPrompts& m_prompts;
    DialogRunner m_runDialog;
    FamilyViewHandler m_showFamilyView;
    QPointer<CNieceDlg> m_nieceDlg; // a child of m_parent when there is one
};
