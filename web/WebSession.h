// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "WebDialogs.h"
#include "evaluation/RiskModel.h"
#include "form/FormController.h"
#include "form/FormDialogs.h"
#include "form/FormScreen.h"
#include "form/PatientDocument.h"
#include "form/PatientList.h"
#include "form/UserPrompts.h"

#include <emscripten/val.h>

#include <memory>
#include <string>
#include <vector>

// The bytes of a text as a JavaScript Uint8Array of its own (no character set applied).
emscripten::val Bytes(const std::string& text);
// A question the page asks with its own box: {title, text, choices}.
emscripten::val QuestionValue(const PromptQuestion& question);

// The page's messages and questions: a message goes to the page's alert line, a question to the
// browser's own confirmation box.
class WebPrompts : public UserPrompts {
public:
    explicit WebPrompts(emscripten::val page) : m_page(std::move(page)) {}
    void ShowMessage(const std::string& text, MessageKind kind = MessageKind::Information) override;
    bool AskYesNo(const std::string& question) override;
    bool AskOkCancel(const std::string& question, const std::string& details = {}) override;
    SaveChoice AskSaveChanges(const std::string& question) override;
    int AskChoice(const std::string& title, const std::string& question,
                  const std::vector<std::string>& choices) override;

private:
    emscripten::val m_page;
};

// The patient form of the page: the core's patient document and form controller on a
// JavaScript object (the page), which implements the form's screen and dialogs.
//
// The page object has: readEntries() -> {texts, choices}; showEntries([{field, text, choice}]);
// applyFieldStates(enabled[], visible[]); focusField(field, selectAll); redrawFamilyTree();
// setScrollBar(position, count); markModified(); showMessage(text); askYesNo(question) -> bool;
// askText(title, text) -> string or null; openDialog(description); closeDialog();
// showFamilyView(svg); historyChanged() (after every change of the undo history); and
// WebDialogScreen's calls.
class WebSession : public FormScreen, public FormDialogs {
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
    PatientDocument& Document() { return m_document; }

    // The file's name for the title and for saving: "Untitled.txt" before it has one.
    std::string Name() const;
    // Opens a patient file's text; true when it was taken.
    bool Open(const std::string& name, const std::string& text);
    // New: one blank patient.
    void New();
    // Before the list is closed or replaced (New, Open, the example, a new build): the form is
    // committed first. {go: true} when nothing is unsaved; {go: false, question: null} when an
    // entry is invalid (it was reported); else {go: false, question} with the document's
    // question on unsaved changes: the page asks it, and its first choice (Save) saves and goes
    // on only when the file was written, its second (Discard) goes on, the last stops.
    emscripten::val CloseQuestion();
    // After committing the form, the patient file's bytes; null when an entry is invalid. The
    // document stays modified until the page has written them (Saved).
    emscripten::val Save();
    // The bytes of the last Save were written as name (the file's own name, which Save As may
    // have changed): the document is unmodified and called name.
    void Saved(const std::string& name);
    // Imports a pedigree file's text (a CanRisk or BOADICEA file) after committing the form.
    bool Import(const std::string& name, const std::string& text);
    // After committing the form, the current patient as a pedigree file of that format
    // ("canrisk", "boadicea", "ped"): {name, bytes}, or null when nothing is to be saved.
    emscripten::val Export(const std::string& format);
    // Undo and Redo: the form is committed first (an invalid entry stops them), then the last
    // step is undone or redone and its patient shown. False when nothing changed, and while a
    // relatives dialog is open.
    bool Undo();
    bool Redo();
    // What Undo and Redo would do, for the page's buttons: {canUndo, canRedo, undoText,
    // redoText} ("Undo age of patient 3", or "Undo" when there is nothing to undo).
    emscripten::val HistoryState();
    // Calculate Risk: {ok, message, texts{...}, chart, note}.
    emscripten::val Calculate();
    // The current patient's family tree as an SVG document of width x height units.
    std::string TreeSvg(int width, int height);
    // The printable report of the last calculation as one SVG document: header, summary, tree
    // and legend, chart and footer, as the window prints them. Empty before a calculation.
    std::string ReportSvg() const { return m_reportSvg; }
    // Makes the next patient, from the one after the current, whose id contains text
    // (case-insensitive) current; false when none does.
    bool FindContaining(const std::string& text);
    // The recovery copy of the list as the form last committed it (nothing is committed for it,
    // so a field being typed in is not in it and the undo history is untouched); null while the
    // list has no unsaved changes. The page keeps it in the browser's storage.
    emscripten::val RecoveryCopy() const;
    // What to ask about a copy left by a page that ended without saving: {title, question,
    // choices, patients}, the window's question; null for bytes that are not a copy.
    emscripten::val RecoveryOffer(const std::string& copy) const;
    // Makes the copy's list this session's under the name it had, unsaved (modified, a history
    // of its own), its first patient shown; false, with the reason shown, when it cannot be read.
    bool Recover(const std::string& copy);

    // The patient list beside the form: the 0-based positions of the patients whose id contains
    // search (either case), in list order, as an Int32Array.
    emscripten::val ListMatches(const std::string& search) const;
    // The list's row of the patient at a 0-based position: {number, id, age, risk} (texts; the
    // risk is the 10-year risk calculated in this session, empty before).
    emscripten::val ListRow(int index) const;

    // The page's events on the form's fields, by field id, passed on to the controller as the
    // window's widgets pass them. FieldTyped: a text changed (a group's "Number:" opens "Extra
    // relatives" from 4 sisters or 3 aunts or daughters). BoxClicked: a box was ticked or cleared,
    // with its rule (her own "Ovarian cancer:", a relative's "Breast cancer:", "Bilateral:" or
    // "Ovarian:"; another box is committed as a step of its own). ChoiceMade: a button of a group was chosen, with its rule; the form is then
    // committed, so that a choice is a step of its own in the undo history.
    void FieldTyped(int field);
    void BoxClicked(int field);
    void ChoiceMade(int field, int choice);

    // The open relatives dialog: a field's text changed, OK, closed otherwise.
    bool DialogOpen() const { return m_dialog != nullptr; }
    void DialogFieldEdited(int field);
    void DialogAccept();
    void DialogCancel();

private:
    int AskAge(int storedAge, bool secondBreast);
    bool Replaying(WebDialogKind kind) const { return m_replaying && m_dialog && m_dialog->Kind() == kind; }
    // The dialogs on the whole record (cousins, half-sisters, genetic tests): opens kind's dialog on
    // a copy of record, or, when the form's action runs again after it closed, gives record what
    // the dialog left.
    void EditRecordIn(WebDialogKind kind, PatientRecord& record);
    void GroupNumberEdited(FormField field);
    void BilateralClicked(FormRelative relative);
    void OvarianClicked(FormRelative relative);
    void OpenDialog(std::unique_ptr<WebDialog> dialog);
    void CloseDialog(bool accepted);
    bool UndoOrRedo(bool undo);

    emscripten::val m_page;
    WebPrompts m_prompts;
    PatientDocument m_document;
    RiskModel m_model;
    FormController m_controller;
    std::unique_ptr<WebDialog> m_dialog;
    bool m_replaying = false;
    FormField m_numberField = kNoField;           // the "Number:" typed in last
    FormRelative m_clickedRelative = kFormMother; // whose box was clicked last
    std::string m_reportSvg;
    SessionRisks m_risks;
    std::string m_shownId;   // the id's bytes as the page was last given them
    std::string m_savedName; // the name Save As gave the file, empty when it kept its own
};
