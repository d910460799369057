// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "form/EditHistory.h"
#include "form/FormDialogs.h"
#include "form/FormRules.h"
#include "form/FormScreen.h"
#include "form/FormValues.h"
#include "form/PatientListCommands.h"
#include "patients/PatientFile.h"

// The behaviour of the patient form between the user's actions and the current record.
//
// The Qt form view owns one FormController together with the PatientFile, implements
// FormScreen (its widgets) and FormDialogs (its dialogs and message boxes), and forwards every
// user action to the matching On... call. The controller never shows anything itself: it reads
// and fills the screen, applies the enabling rules, asks for dialogs and messages, and marks
// the document modified through those two interfaces.
//
// The four operations everything is built from:
//   ReadScreen  the screen's entries into the form values, validated (the first invalid entry is
//               reported and gets the focus; it and later entries keep their values), then the
//               enabling rules; the record is not changed;
//   Save        ReadScreen, then the form values read into the current record;
//   Commit      Save, then a redraw of the family-tree picture;
//   ShowCurrentRecord  the current record into the form values and onto the whole screen, the
//               patient number and scroll bar, then a Commit (showing a record normalises it).
// Each of the first three returns false when it met an invalid entry.
//
// An invalid entry stops the action that asked for the commit: the entry is reported and has
// the focus, and nothing that would use the record or leave the patient follows (no dialog, no
// results, no move to another patient). The user corrects the entry, or answers "?", and tries
// again. Clicking a box or leaving an entry is itself only a commit.
//
// Every edit of a field marks the document modified, except typing in "Patient no.:" (moving to
// another patient) and the units choice (which belongs to the form, not to the patient).
class FormController {
public:
    // file, screen and dialogs must outlive the controller, and history when given: every commit
    // then records the current record's edits in it and every list command its change; showing
    // a record makes it the history's base.
    FormController(PatientFile& file, FormScreen& screen, FormDialogs& dialogs, EditHistory* history = nullptr);

    const FormValues& Values() const { return m_values; }
    const FieldStates& States() const { return m_states; }
    PatientFile& File() { return m_file; }

    // When the form is first shown: patient number 1, the read-only texts from the current
    // record, the initial form values on the screen, then a commit into the current record.
    void Start();
    // After a file was opened or started: shows the first patient.
    void ShowFirstPatient();

    bool ReadScreen();
    bool Save();
    bool Commit();
    void ShowCurrentRecord();

    // Before a command that uses the current record or leaves it or the file (Calculate Risk,
    // the risk file, Save, Save As, New, Open, Exit): commits the form. False when an entry is
    // invalid; it has been reported and has the focus, and the command must not go on.
    bool CommitForCommand();

    // Typing in a "Number:" entry (kFieldSistersNumber, kFieldMaternalAuntsNumber,
    // kFieldPaternalAuntsNumber, kFieldDaughtersNumber). Nothing happens for empty text. From 4
    // sisters, or 3 aunts or daughters, "Extra relatives" is opened on that group and the count
    // and the first columns' "Breast cancer:" and "Age:" are reloaded from the record.
    void OnGroupNumberEdited(FormField numberField);
    // "Affected Nieces", "Affected cousins", "Half Sisters", "Genetic Testing": the dialog opens
    // only when the screen reads without an invalid entry.
    void OnAffectedNieces();
    void OnAffectedCousins();
    void OnHalfSisters();
    void OnGeneticTesting();
    // "View Family History": save, then the family view of the current record.
    void OnViewFamilyHistory();
    // A relative's "Breast cancer:", "Bilateral:" or "Ovarian:" box was clicked (the screen
    // already shows the new state). When an invalid entry keeps "Bilateral:" or "Ovarian:" from
    // asking its age, the click is undone.
    void OnBreastCancerClicked(FormRelative relative);
    void OnBilateralClicked(FormRelative relative);
    void OnOvarianClicked(FormRelative relative);
    // The woman's "Ovarian\ncancer:" box was clicked.
    void OnWomanOvarianCancerClicked();
    // Leaving a relative's "Age:", "Woman's age:" or "Age at ovarian cancer:", or a click on
    // the form's background.
    void OnCommitRequested();
    // A parity, menopausal status, HRT use or units button was chosen (index as in FieldInfo).
    void OnParityChosen(int parity);
    void OnMenopauseChosen();
    void OnHrtUseChosen(int hrtUse);
    void OnUnitsChosen(int units);
    // The user changed the text or box of a field; marks the document modified when
    // EditMarksModified is true for it.
    void OnFieldEdited(FormField field);

    // The patient list commands and navigation; each commits the form first and does nothing
    // more when that meets an invalid entry. Removing asks first, naming the patient
    // (RemovePatientQuestion), and removes only on Yes.
    void OnAddPatient();
    void OnRemovePatient();
    void OnSortPatients();
    void OnFindPatient();
    // thumbPosition is only used for kScrollThumb.
    void OnScroll(ScrollAction action, int thumbPosition);
    // The user typed in "Patient no.:" (connect to an edit signal that programmatic setText does
    // not emit, so that showing a record does not start this again). Nothing for empty text.
    void OnPatientNumberEdited();

private:
    // Save and the family tree's redraw, without recording the edits.
    bool StoreAndRedraw();
    void ApplyStates();
    void ShowFields(std::initializer_list<FormField> fields);
    // A box whose question could not be asked because of an invalid entry goes back to its state
    // before the click, on the screen and in value.
    void UndoBoxClick(FormField box, int& value);
    void AfterListCommand(const ListCommandResult& result);

    PatientFile& m_file;
    FormScreen& m_screen;
    FormDialogs& m_dialogs;
    EditHistory* m_history;
    FormValues m_values;
    FieldStates m_states;
    FormField m_failedField = kNoField; // where the last ReadScreen stopped
};

// Whether typing in the field or clicking it marks the document modified by itself: every
// field of the patient's data; not "Patient no.:", the units choice or the read-only texts.
bool EditMarksModified(FormField field);
