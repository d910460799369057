// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "app/FormServices.h"
#include "form/FormController.h"
#include "form/FormScreen.h"
#include "patients/PatientFile.h"

#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

class FamilyTreePicture;
class Prompts;
class QAbstractButton;
class QButtonGroup;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

// The main window's patient form. It shows the current patient of the document's list in every field of the form with her family tree, and hands every user action to a
// FormController; it is the controller's FormScreen. The dialogs the form logic asks for go to
// the FormDialogs it is given; the document, the risk model and the start-up screen are reached
// through its FormServices.
//
// The arrangement of the boxes is chosen once, from CurrentScreenClass() at construction: class
// 0, class 2 and all others differ in font size and spacing. Return and Tab both move the focus
// to the next field.
//
// The window keeps the screen in step with the document through SaveFormToRecord,
// ShowFirstPatient and ShowCurrent.
class CCorvaneView : public QWidget, private FormScreen {
    Q_OBJECT
public:
    // Builds the form on patients and shows its current record (a list read from a file before
    // the window existed is shown as it is, never overwritten with blank fields). patients,
    // prompts, dialogs and services must outlive the view.
    // history, when given, records the form's edits and list commands for Undo and Redo.
    CCorvaneView(PatientFile& patients, Prompts& prompts, FormDialogs& dialogs, FormServices& services,
                 QWidget* parent = nullptr, EditHistory* history = nullptr);

    PatientFile& Patients() { return m_patients; }
    const PatientFile& Patients() const { return m_patients; }
    FormController& Controller() { return m_controller; }

    static constexpr const char* kRiskFileName = "risks.txt";

    // Commits the form into the current record before a command. False when an entry is
    // invalid: it is reported and has the focus (what was read before it is stored), and the
    // command must not go on.
    bool SaveFormToRecord();
    // Makes the first patient current and shows it.
    void ShowFirstPatient();
    // Shows the current record with its number, the scroll bar's range and position.
    void ShowCurrent();

    // The list commands of the Edit menu; each ends by showing the patient that becomes current.
    void AddPatient();
    void RemovePatient();
    void SortPatients();
    void FindPatient();
    // Moves to the patient at 1-based number (kept within the list), as the scroll bar's thumb
    // does; the next, previous, first and last patient.
    void GoToPatient(int number);
    void NextPatient();
    void PreviousPatient();
    void FirstPatient();
    void LastPatient();
    // Puts the focus on the first field of the personal factors ("Woman's age:") or of the
    // family (the mother's "Breast cancer:"). The personal half is the upper one (personal
    // factors, patient, HRT), the family half the relatives' boxes and buttons.
    void FocusPersonalFactors();
    // Puts the focus on the form's first field, the patient's ID (at start-up).
    void FocusFirstField();
    void FocusFamily();
    bool PersonalFactorsHaveFocus() const;
    bool FamilyHasFocus() const;
    // Saves the form, asks where to write the risk file ("risks.txt" in the patient file's
    // folder suggested) and writes it there through the services, with a progress dialog.
    void CreateRiskFile();
    // Saves the form, then calculates the current record's risks through the services.
    void CalculateRisk();
    // Nothing more happens in either when the form holds an invalid entry.

    // The widest the form grows; the room beyond stays empty at its right, so that on a wide
    // screen the form stays one block instead of opening gaps between its columns.
    void LimitFormWidth(int width);

    // The folder of the patient file, or the home folder for a file not saved yet.
    QString DocumentFolder() const;

    // The "Patient no." value, 1-based.
    int PatientNumber() const;
    QScrollBar* ScrollBar() const { return m_scroll; }
    QLineEdit* PatientIdEdit() const { return LineEdit(kFieldPatientId); }
    // The entry of a text field, or nullptr for other kinds.
    QLineEdit* LineEdit(FormField field) const;
    // The box of a check field, or the button of a radio field's choice.
    QAbstractButton* Button(FormField field, int choice = 0) const;
    // The read-only text beside an "Ovarian:" or "Bilateral:" box.
    QLabel* ReadOnlyText(FormField field) const;
    // The push button with this text, its access key's "&" left out ("Calculate Risk",
    // "Affected Nieces", ...), or nullptr.
    QPushButton* PushButton(const QString& text) const;
    FamilyTreePicture* Picture() const { return m_picture; }

signals:
    // A patient was shown (0-based index), after any move or list command.
    void patientShown(int index);
    // A record may have changed (an edit, a calculated risk): lists of the patients redraw.
    void recordsChanged();
    // How a long command ended, for the status bar ("Risk file risks.txt written: 120 patients.").
    void commandEnded(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct FieldWidgets {
        QLineEdit* edit = nullptr;
        QAbstractButton* check = nullptr;
        QButtonGroup* group = nullptr;
        std::vector<QAbstractButton*> choices;
        QLabel* text = nullptr;
        std::vector<QWidget*> labels; // its own labels, shown and hidden with it
    };

    // FormScreen
    FormEntries ReadEntries() const override;
    void ShowEntries(const FormEntries& entries, std::span<const FormField> fields) override;
    void ApplyFieldStates(const FieldStates& states) override;
    void FocusField(FormField field, bool selectAll) override;
    void RedrawFamilyTree() override;
    void SetScrollBar(int position, int patientCount) override;
    void MarkModified() override;

    void CreateFieldWidgets();
    void ConnectFieldWidgets();
    // The form: each builder makes one box (or panel) from the field widgets and returns it;
    // BuildForm arranges them.
    QWidget* BuildForm();
    QWidget* BuildPatientPanel();
    QGroupBox* BuildPersonalFactorsBox();
    QGroupBox* BuildMeasurementsBox();
    QGroupBox* BuildHrtBox();
    QGroupBox* BuildRelativesBox(const char* title, FormField numberField, std::initializer_list<FormRelative> members);
    QWidget* BuildRelativesButtons();
    QGroupBox* NewBox(const char* title);
    void AddEntryRow(QGridLayout* grid, int row, int column, FormField field);
    // The choices of a radio field one under the other from row; returns the row after them.
    int AddRadioColumn(QGridLayout* grid, int row, int column, FormField field);
    // An imperial entry with its labels ("Height:" "ft:") in the entries' column.
    void AddImperialRow(QGridLayout* grid, int row, FormField field);
    void KeepPlacesOfHiddenFields();
    void SetTabOrder();
    QPushButton* MakeButton(const QString& text, std::function<void()> action);
    // Runs one user action unless another is still running (a message box or dialog opened by
    // an action must not start a second one through focus or edit signals).
    void Act(const std::function<void()>& action);
    QLabel* OwnLabel(FormField field, const char* text);
    FieldWidgets& W(FormField f) { return m_fields[static_cast<std::size_t>(f)]; }
    const FieldWidgets& W(FormField f) const { return m_fields[static_cast<std::size_t>(f)]; }

    PatientFile& m_patients;
    Prompts& m_prompts;
    FormServices& m_services;
    FormController m_controller;
    std::array<FieldWidgets, kFormFieldCount> m_fields;
    std::vector<QPushButton*> m_buttons;
    QScrollBar* m_scroll = nullptr;
    FamilyTreePicture* m_picture = nullptr;
    QWidget* m_form = nullptr;
    std::vector<QWidget*> m_background;  // a click here commits the form
    std::vector<QWidget*> m_familyBoxes; // the relatives' boxes and buttons, for F6
    bool m_acting = false;
    bool m_recordsTouched = false; // an action being run changed the records
};
