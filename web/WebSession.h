// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "evaluation/RiskModel.h"
#include "form/FormController.h"
#include "form/FormDialogs.h"
#include "form/FormScreen.h"
#include "form/UserPrompts.h"
#include "patients/PatientFile.h"

#include <emscripten/val.h>

#include <string>

// The page's patient document: the list, its file name and modified flag, New, Open and Save
// on texts the page reads from and hands to the browser (the page has no file system).
// The bytes of a text as a JavaScript Uint8Array of its own (no character set applied).
emscripten::val Bytes(const std::string& text);

class WebDocument {
public:
    PatientFile& Patients() { return m_patients; }
    // Reads a whole patient file; on success the list is replaced, the name kept and the document
    // is unmodified; on failure returns the message naming the file, the record and the field.
    std::string Open(const std::string& name, const std::string& text);
    // The whole list as a patient file; the document becomes unmodified.
    std::string Save();
    void New();
    const std::string& Name() const { return m_name; }
    bool Modified() const { return m_modified; }
    void SetModified() { m_modified = true; }

private:
    PatientFile m_patients;
    std::string m_name = "Untitled.txt";
    bool m_modified = false;
};

// The patient form of the page: implements the form's screen and dialogs over a JavaScript
// object (the page) and forwards the page's events to the core's FormController.
//
// The page object has: readEntries() -> {texts, choices}; showEntries([{field, text, choice}]);
// applyFieldStates(enabled[], visible[]); focusField(field, selectAll); redrawFamilyTree();
// setScrollBar(position, count); markModified(); showMessage(text); askYesNo(question) -> bool;
// askText(title, text) -> string or null.
class WebSession : public FormScreen, public FormDialogs, public UserPrompts {
public:
    explicit WebSession(emscripten::val page);

    // FormScreen
    FormEntries ReadEntries() const override;
    void ShowEntries(const FormEntries& entries, std::span<const FormField> fields) override;
    void ApplyFieldStates(const FieldStates& states) override;
    void FocusField(FormField field, bool selectAll) override;
    void RedrawFamilyTree() override;
    void SetScrollBar(int position, int patientCount) override;
    void MarkModified() override;

    // UserPrompts: the page's message box and its yes/no question.
    void ShowMessage(const std::string& text, MessageKind kind = MessageKind::Information) override;
    bool AskYesNo(const std::string& question) override;
    bool AskOkCancel(const std::string& question, const std::string& details = {}) override;
    SaveChoice AskSaveChanges(const std::string& documentName) override;

    // FormDialogs
    void EditExtraRelatives(const std::string& title, RelativeGroup& group) override;
    void EditNieces(const NieceDialogSisters& sisters, NieceData& nieces) override;
    void EditCousins(PatientRecord& record) override;
    void EditHalfSisters(PatientRecord& record) override;
    void EditGeneticTests(PatientRecord& record) override;
    int AskOvarianAge(int storedAge) override;
    int AskSecondBreastAge(int storedAge) override;
    std::optional<std::string> AskPatientIdToFind() override;
    void ShowFamilyView(const PatientRecord& record) override;

    FormController& Controller() { return m_controller; }
    WebDocument& Document() { return m_document; }

    // Opens a patient file's text; "" or the message (also shown).
    std::string Open(const std::string& name, const std::string& text);
    // After committing the form, the patient file's bytes; null when an entry is invalid.
    emscripten::val Save();
    // Calculate Risk: {ok, message, texts{...}, chart, note}.
    emscripten::val Calculate();
    // The current patient's family tree as an SVG document of width x height units.
    std::string TreeSvg(int width, int height);
    // The printable report of the current patient: {ok, message, header, summary, chart, tree,
    // legend, footer} with the drawings as SVG documents.
    emscripten::val Report();
    // Makes the next patient, from the one after the current, whose id contains text
    // (case-insensitive) current; false when none does.
    bool FindContaining(const std::string& text);

private:
    int AskAge(const std::string& title, int storedAge);

    emscripten::val m_page;
    WebDocument m_document;
    RiskModel m_model;
    FormController m_controller;
};
