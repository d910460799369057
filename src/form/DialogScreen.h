// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <optional>
#include <string>

// The widgets of one of the form's small dialogs as its controller sees them. The Qt dialog
// implements it; tests with a fake.
//
// A field is named by the controller's own number (0 up to its field count): an entry holds a
// text, a check box a choice of 0 or 1, a group of buttons the index of the chosen button or -1
// when none is chosen. Read-only fields are fields too; the controller fills them.
class DialogScreen {
public:
    virtual ~DialogScreen() = default;

    // The text of an entry.
    virtual std::string Text(int field) const = 0;
    // The choice of a check box (0 or 1) or of a group of buttons (-1 for none).
    virtual int Choice(int field) const = 0;
    // Puts a text or a choice on the screen without the field's change signal, so that a count
    // filled by the controller does not start a re-read. A text already shown is left alone.
    virtual void ShowText(int field, const std::string& text) = 0;
    virtual void ShowChoice(int field, int choice) = 0;
    // Enables or disables the field together with its labels.
    virtual void SetEnabled(int field, bool enabled) = 0;
    // Moves the keyboard focus into the entry with all its text selected.
    virtual void FocusField(int field) = 0;
    // A message box with a single OK button; returns when it is closed.
    virtual void ShowMessage(const std::string& text) = 0;
    // A question with the buttons OK (the default) and Cancel; true for OK. A screen that cannot
    // wait for an answer (the page's) returns nothing and shows nothing.
    virtual std::optional<bool> AskOkCancel(const std::string& /*question*/) { return std::nullopt; }
    // A note under the fields about what the record holds beyond them; empty text hides it. A
    // screen without a place for it shows nothing.
    virtual void ShowNote(const std::string& /*text*/) {}
};
