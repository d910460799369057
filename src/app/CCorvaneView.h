#pragma once

#include "patients/PatientFile.h"

#include <QWidget>

#include <functional>

class QLineEdit;
class QScrollBar;
class Prompts;

// The main window's central form. It owns the patient list for the whole run and shows the
// current patient: for now her id, her 1-based number in the list and the scroll bar that
// moves between patients.
//
// The document reaches the list through Patients() and keeps the screen in step with
// SaveFormToRecord, LoadRecordIntoForm, SetScrollRange, SetScrollPosition and SetPatientNumber.
// Return and Tab both move the focus to the next field inside the form.
class CCorvaneView : public QWidget {
    Q_OBJECT
public:
    explicit CCorvaneView(PatientFile patients = PatientFile(), QWidget* parent = nullptr);

    PatientFile& Patients() { return m_patients; }
    const PatientFile& Patients() const { return m_patients; }

    // Called whenever the user changes a patient's data, so that the document is marked
    // modified.
    void SetModifiedHandler(std::function<void()> handler) { m_onModified = std::move(handler); }

    // Copies the form's fields into the current record.
    void SaveFormToRecord();
    // Shows the current record in the form.
    void LoadRecordIntoForm();
    // Scroll bar range 1 .. lastPatient (at least 1) and its position (kept within the range).
    void SetScrollRange(int lastPatient);
    void SetScrollPosition(int patientNumber);
    // The "Patient no." value, 1-based.
    void SetPatientNumber(int patientNumber);
    // Shows the current record with its number, the scroll bar's range and position.
    void ShowCurrent();

    int PatientNumber() const;
    QScrollBar* ScrollBar() const { return m_scroll; }
    QLineEdit* PatientIdEdit() const { return m_id; }

    // List commands: each ends by showing the patient that becomes current.
    // Appends a default patient and shows it; marks modified.
    void AddPatient();
    // Removes the shown patient and shows the first; with one patient left it shows
    // "Only one patient!" instead. Marks modified in both cases.
    void RemovePatient(Prompts& prompts);
    // Sorts by id, byte-wise ascending, and shows the first; marks modified.
    void SortPatients();

private:
    void NavigateTo(int patientNumber);
    void MarkModified();

    PatientFile m_patients;
    std::function<void()> m_onModified;
    QLineEdit* m_id = nullptr;
    QLineEdit* m_number = nullptr;
    QScrollBar* m_scroll = nullptr;
    bool m_updatingScroll = false;
};
