// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "form/FormDialogs.h"
#include "form/FormScreen.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

// The form's widgets as plain values: tests type into entries and call the controller's action.
class FakeScreen : public FormScreen {
public:
    // FakeScreen and FakeDialogs stand in for the form's widgets and dialogs. Each call the
    // controller makes is stored in a plain field, counter or list, and each question is answered
    // from a value the test set beforehand. Tests write into `entries`, call a controller action,
    // and then read back what it showed, which dialogs it opened and what it asked.
    FormEntries entries;
    FieldStates states;
    FormField focus = kNoField;
    int modifiedMarks = 0;
    int redraws = 0;
    int scrollPosition = 0;
    int scrollCount = 0;

    FormEntries ReadEntries() const override { return entries; }
    // Copies only the listed fields, so the others keep whatever the test typed.
    void ShowEntries(const FormEntries& shown, std::span<const FormField> fields) override
    {
        for (const FormField f : fields) {
            entries.Text(f) = shown.Text(f);
            entries.Choice(f) = shown.Choice(f);
        }
    }
    // Replaces the whole set of states, so only the last call is kept.
    void ApplyFieldStates(const FieldStates& s) override { states = s; }
    // The second argument is ignored; only the field is kept.
    void FocusField(FormField field, bool) override { focus = field; }
    void RedrawFamilyTree() override { ++redraws; }
    void SetScrollBar(int position, int count) override
    {
        scrollPosition = position;
        scrollCount = count;
    }
    void MarkModified() override { ++modifiedMarks; }
};

// The form's dialogs, answered from primed answers.
class FakeDialogs : public FormDialogs {
public:
    std::vector<std::string> messages;
    std::vector<std::string> extraRelativeTitles;
    RelativeGroup extraRelativesResult; // what "Extra relatives" leaves in the group
    int ageAnswer = 0;
    // Both age questions append the stored age they were given and return the same ageAnswer.
    std::vector<int> ageQuestions;
    std::optional<std::string> findAnswer;

    std::vector<std::string> questions;
    // The same answer is given to every question, while `questions` keeps the order in which they
    // were asked.
    bool yesNoAnswer = false;

    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    bool AskYesNo(const std::string& question) override
    {
        questions.push_back(question);
        return yesNoAnswer;
    }
    void EditExtraRelatives(const std::string& title, RelativeGroup& group) override
    {
        extraRelativeTitles.push_back(title);
        // Replaces the whole group, count included, whatever it held before.
        group = extraRelativesResult;
    }
    void EditNieces(const NieceDialogSisters&, NieceData&) override { opened.push_back("Niece data"); }
    void EditCousins(PatientRecord&) override { opened.push_back("Cousin data"); }
    void EditHalfSisters(PatientRecord&) override { opened.push_back("Half-sisters data"); }
    void EditGeneticTests(PatientRecord&) override { opened.push_back("Genetic testing results"); }
    int AskOvarianAge(int storedAge) override
    {
        ageQuestions.push_back(storedAge);
        return ageAnswer;
    }
    int AskSecondBreastAge(int storedAge) override
    {
        ageQuestions.push_back(storedAge);
        return ageAnswer;
    }
    std::optional<std::string> AskPatientIdToFind() override
    {
        opened.push_back("find");
        return findAnswer;
    }
    void ShowFamilyView(const PatientRecord&) override { opened.push_back("Family View"); }

    std::vector<std::string> opened; // the dialogs without a record of their own above
};
