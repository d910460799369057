// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "form/FormValues.h"
#include "patients/PatientRecord.h"

#include <array>
#include <optional>
#include <string>

// What the niece dialog shows read-only about the sisters on the form.
struct NieceDialogSisters {
    int sistersCount = 0;
    std::array<int, 3> affectedBreast{}; // sisters 1-3, 0 or 1
    std::array<int, 3> ages{kUnknownInt, kUnknownInt, kUnknownInt};
    // The record's families of sisters 1 to 3 and of the brother (count 0 when he has none), with
    // what the dialog cannot show: nieces without breast cancer and nieces 3 to 7.
    std::array<RelativeGroup, 4> families{};
};

// The modal dialogs that the form logic asks for (its messages and questions go to UserPrompts).
// The Qt layer implements it with the real dialogs; tests with a scripted fake. Every call returns only after the user has
// closed the dialog. Dialogs that work on record data edit it in place and decide themselves
// what OK, a re-read after a count change and a cancel store, so the form relies only on what
// they leave behind.
class FormDialogs {
public:
    virtual ~FormDialogs() = default;

    // CExtraRelativesDlg, "Extra relatives", on one group of the record; title is "Sisters:",
    // "Paternal\naunts:", "Maternal\naunts:" or "Daughters:".
    virtual void EditExtraRelatives(const std::string& title, RelativeGroup& group) = 0;
    // CNieceDlg, "Niece data", on the form's niece data; sisters is shown read-only.
    virtual void EditNieces(const NieceDialogSisters& sisters, NieceData& nieces) = 0;
    // CCousinDlg, "Cousin data".
    virtual void EditCousins(PatientRecord& record) = 0;
    // CHalfSistersDlg, "Half-sisters data".
    virtual void EditHalfSisters(PatientRecord& record) = 0;
    // CGeneticTestDlg, "Genetic testing results".
    virtual void EditGeneticTests(PatientRecord& record) = 0;
    // COvarianAgeDlg, "Age at ovarian cancer": starts from storedAge; returns the age entered
    // with OK, or storedAge when closed otherwise.
    virtual int AskOvarianAge(int storedAge) = 0;
    // CSecondBreastAgeDlg, "Age at which second breast affected", as AskOvarianAge.
    virtual int AskSecondBreastAge(int storedAge) = 0;
    // CFindPatientDlg: the id typed, or nothing when closed without OK.
    virtual std::optional<std::string> AskPatientIdToFind() = 0;
    // CFamilyViewDlg, "Family View", for the record.
    virtual void ShowFamilyView(const PatientRecord& record) = 0;
};
