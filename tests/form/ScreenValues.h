// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "form/FormScreen.h"

#include <span>

// The form's entries as plain values and nothing else: what the controller shows is what it
// reads back. For tests that follow the record, not the screen's states.
class ScreenValues : public FormScreen {
public:
    FormEntries entries;

    FormEntries ReadEntries() const override { return entries; }
    void ShowEntries(const FormEntries& shown, std::span<const FormField> fields) override
    {
        for (const FormField f : fields) {
            entries.Text(f) = shown.Text(f);
            entries.Choice(f) = shown.Choice(f);
        }
    }
    void ApplyFieldStates(const FieldStates&) override {}
    void FocusField(FormField, bool) override {}
    void RedrawFamilyTree() override {}
    void SetScrollBar(int, int) override {}
    void MarkModified() override {}
};
