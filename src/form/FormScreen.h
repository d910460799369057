// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "form/FormFields.h"
#include "form/FormRules.h"
#include "form/FormValues.h"

#include <span>

// The widgets of the patient form as the form logic sees them. The Qt form view implements it.
class FormScreen {
public:
    virtual ~FormScreen() = default;

    // Current text of every text field and choice of every check box and radio group.
    virtual FormEntries ReadEntries() const = 0;
    // Puts the given fields' texts or choices from entries on the screen; other fields stay as
    // they are (a field the user is typing in may hold text that was refused).
    virtual void ShowEntries(const FormEntries& entries, std::span<const FormField> fields) = 0;
    // Enables, shows and hides fields with their labels.
    virtual void ApplyFieldStates(const FieldStates& states) = 0;
    // Moves the keyboard focus into the field, selecting all its text when asked.
    virtual void FocusField(FormField field, bool selectAll) = 0;
    // Redraws the family-tree picture of the current record.
    virtual void RedrawFamilyTree() = 0;
    // The scroll bar under "Patient no.:": range 1 .. patientCount, at position.
    virtual void SetScrollBar(int position, int patientCount) = 0;
    // Sets the document's modified flag.
    virtual void MarkModified() = 0;
};
