#pragma once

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
//   Save        ReadScreen, then the form values into the current record;
//   Commit      Save, then a redraw of the family-tree picture;
//   ShowCurrentRecord  the current record into the form values and onto the whole screen, the
//               patient number and scroll bar, then a Commit (showing a record normalises it).
// An invalid entry never cancels an action: it goes on with the values read so far.
class FormController {
public:
    // file, screen and dialogs must outlive the controller.
    FormController(PatientFile& file, FormScreen& screen, FormDialogs& dialogs);

    const FormValues& Values() const { return m_values; }
    const FieldStates& States() const { return m_states; }
    PatientFile& File() { return m_file; }

    // When the form is first shown: patient number 1, the read-only texts from the current
    // record, the initial form values on the screen, then a commit into the current record.
    void Start();
    // After a file was opened or started: shows the first patient.
    void ShowFirstPatient();

    bool ReadScreen();
    void Save();
    void Commit();
    void ShowCurrentRecord();

    // Typing in a "Number:" entry (kFieldSistersNumber, kFieldMaternalAuntsNumber,
    // kFieldPaternalAuntsNumber, kFieldDaughtersNumber). Nothing happens for empty text. From 4
    // sisters, or 3 aunts or daughters, "Extra relatives" is opened on that group and the count
    // and the first columns' "Breast cancer:" and "Age:" are reloaded from the record.
    void OnGroupNumberEdited(FormField numberField);
    // "Affected Nieces", "Affected cousins", "Half Sisters", "Genetic Testing".
    void OnAffectedNieces();
    void OnAffectedCousins();
    void OnHalfSisters();
    void OnGeneticTesting();
    // "View Family History": save, then the family view of the current record.
    void OnViewFamilyHistory();
    // A relative's "Breast cancer:", "Bilateral:" or "Ovarian:" box was clicked (the screen
    // already shows the new state).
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
    // The user changed the text or box of a field; marks the document modified for the fields
    // for which EditMarksModified is true.
    void OnFieldEdited(FormField field);

    // The patient list commands and navigation.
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
    void ApplyStates();
    void ShowFields(std::initializer_list<FormField> fields);
    void AfterListCommand(const ListCommandResult& result);

    PatientFile& m_file;
    FormScreen& m_screen;
    FormDialogs& m_dialogs;
    FormValues m_values;
    FieldStates m_states;
};

// Whether typing in the field or clicking it marks the document modified by itself: "Woman's
// age:", "Menarche:", the metric and imperial entries, "Patient id:", any relative's "Age:",
// and the hyperplasia, atypical hyperplasia, LCIS and Ashkenazi boxes.
bool EditMarksModified(FormField field);
