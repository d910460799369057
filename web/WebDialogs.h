// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "form/AgeEntryController.h"
#include "form/CousinController.h"
#include "form/DialogDescription.h"
#include "form/DialogScreen.h"
#include "form/ExtraRelativesController.h"
#include "form/FormDialogs.h"
#include "form/FormFields.h"
#include "form/GeneticTestController.h"
#include "form/HalfSistersController.h"
#include "form/NieceController.h"
#include "patients/PatientRecord.h"

#include <emscripten/val.h>

#include <memory>
#include <string>

// The relatives dialogs on the page. A page cannot stop in the middle of a call until the user
// closes an HTML dialog, so a dialog the form asks for opens on copies of what it edits, and the
// form's action runs again when it is closed: that second time the dialog hands back what its
// controller left in the copies, just as a modal dialog would have returned it.
enum class WebDialogKind { ExtraRelatives, Nieces, Cousins, HalfSisters, GeneticTests, Age };

// A dialog's widgets as its controller sees them, over the page's open HTML dialog. The page
// object has: dialogText(field) -> string; dialogChoice(field) -> int; dialogShowText(field,
// text); dialogShowChoice(field, choice); dialogSetEnabled(field, enabled); dialogFocus(field);
// dialogMessage(text).
class WebDialogScreen : public DialogScreen {
public:
    explicit WebDialogScreen(emscripten::val page) : m_page(std::move(page)) {}
    std::string Text(int field) const override;
    int Choice(int field) const override;
    void ShowText(int field, const std::string& text) override;
    void ShowChoice(int field, int choice) override;
    void SetEnabled(int field, bool enabled) override;
    void FocusField(int field) override;
    void ShowMessage(const std::string& text) override;

private:
    emscripten::val m_page;
};

class WebDialog {
public:
    WebDialog(emscripten::val page, WebDialogKind kind) : m_kind(kind), m_screen(std::move(page)) {}

    WebDialogKind Kind() const { return m_kind; }

    // Opening on a copy of what the dialog edits; the copies are what it hands back.
    void OpenExtraRelatives(const std::string& title, FormField numberField, const RelativeGroup& group);
    void OpenNieces(const NieceDialogSisters& sisters, const NieceData& nieces);
    void OpenRecord(const PatientRecord& record); // cousins, half-sisters, genetic tests
    // The age asked after a relative's "Bilateral:" (secondBreast) or "Ovarian:" was ticked.
    void OpenAge(int storedAge, FormRelative relative, bool secondBreast);

    // The page's description of the dialog, the core's (DialogDescription) with its texts plain:
    // {title, fields: [{id, kind, section, row, label, choices, readOnly, name, choiceNames,
    // min, max}]}, kind being "entry", "check" or "choice", name the accessible name, min and max
    // only for a count.
    emscripten::val Description() const;
    // Fills the fields; the page shows the dialog before.
    void Start();
    // The text of a field changed.
    void FieldEdited(int field);
    // OK: true when the dialog may close.
    bool Accept();
    // The dialog was closed (after OK or not): later reads store nothing.
    void Finish();

    FormField NumberField() const { return m_numberField; }
    const RelativeGroup& Group() const { return m_group; }
    const NieceData& Nieces() const { return m_nieces; }
    const PatientRecord& Record() const { return m_record; }
    int Age() const { return m_age ? m_age->Value() : kUnknownInt; }
    FormRelative AgeRelative() const { return m_ageRelative; }
    bool SecondBreast() const { return m_secondBreast; }

private:
    DialogDescription CoreDescription() const;

    WebDialogKind m_kind;
    WebDialogScreen m_screen;
    std::string m_title;
    FormField m_numberField = kNoField;
    RelativeGroup m_group;
    NieceDialogSisters m_sisters;
    NieceData m_nieces;
    PatientRecord m_record;
    std::unique_ptr<ExtraRelativesController> m_extra;
    std::unique_ptr<NieceController> m_niece;
    std::unique_ptr<CousinController> m_cousin;
    std::unique_ptr<HalfSistersController> m_halfSisters;
    std::unique_ptr<GeneticTestController> m_genetic;
    std::unique_ptr<AgeEntryController> m_age;
    FormRelative m_ageRelative = kFormMother;
    bool m_secondBreast = false;
};
