#pragma once

#include "form/FormDialogs.h"

#include <functional>
#include <optional>
#include <string>

class Prompts;

// The dialogs the patient form asks for, each behind a replaceable function. Messages go to
// Prompts. A hook left empty tells the user "This dialog is not available yet." and changes
// nothing (the age questions return the stored age, the find question returns nothing), except
// askPatientIdToFind, which by default asks for the id in a small input dialog run through
// Prompts::RunDialog.
class FormDialogHooks : public FormDialogs {
public:
    static constexpr const char* kNotAvailableMessage = "This dialog is not available yet.";

    explicit FormDialogHooks(Prompts& prompts) : m_prompts(prompts) {}

    std::function<void(const std::string& title, RelativeGroup& group)> editExtraRelatives;
    std::function<void(const NieceDialogSisters& sisters, NieceData& nieces)> editNieces;
    std::function<void(PatientRecord& record)> editCousins;
    std::function<void(PatientRecord& record)> editHalfSisters;
    std::function<void(PatientRecord& record)> editGeneticTests;
    std::function<int(int storedAge)> askOvarianAge;
    std::function<int(int storedAge)> askSecondBreastAge;
    std::function<std::optional<std::string>()> askPatientIdToFind;
    std::function<void(const PatientRecord& record)> showFamilyView;

    // Routes every dialog (not ShowMessage or AskYesNo) to another implementation, e.g. the real relatives
    // dialogs; target must outlive these hooks.
    void DelegateDialogsTo(FormDialogs& target);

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
    void NotAvailable();

    Prompts& m_prompts;
};
