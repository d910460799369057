// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <string>
#include <string_view>
#include <vector>

// What one of the form's small dialogs shows, described once for every front end: its title and,
// for each field of its controller, where the field stands, what its labels say and the name a
// screen reader reads. The window lays the texts out in its grids (a row's heading once, a
// column's heading once above its fields); the page puts each field under its section and row.
// Texts are as the window shows them, line breaks and colons included; PlainLabel gives them
// without.

enum class DialogFieldKind {
    kEntry,  // a text entry: a count (ranged) or an age (IntEntry: a number, "u" or "?")
    kCheck,  // a check box, 0 or 1
    kChoice, // a group of buttons, one per choice
};

struct DialogFieldInfo {
    int id = 0; // the controller's field number, 0 .. the controller's kFieldCount - 1
    DialogFieldKind kind = DialogFieldKind::kEntry;
    std::string section;              // the framed box or part of the dialog it stands in, or ""
    std::string row;                  // the heading of its row ("Aunt 1:", "Sister 2:", "3"), or ""
    std::string label;                // its own label or its column's heading ("Age", "No. of daughters"), or ""
    std::vector<std::string> choices; // a group's button labels in choice order
    bool readOnly = false;            // shown from the record for reference, never edited here
    bool ranged = false;              // a count limited to rangeMin .. rangeMax
    int rangeMin = 0;
    int rangeMax = 0;
    // The name a screen reader reads, unique within the dialog: "Maternal aunts, aunt 2,
    // daughter 1, age". A group's buttons each have their own (choiceNames, in choice order).
    std::string accessibleName;
    std::vector<std::string> choiceNames;
};

struct DialogDescription {
    std::string title;
    // Every field of the controller once, in the order the page lists them (and Tab moves).
    std::vector<DialogFieldInfo> fields;

    // The field with the controller's number id; every id below the controller's kFieldCount is
    // described.
    const DialogFieldInfo& Field(int id) const;
};

// The rows of a description: an entry (an age), a check box, and a count from 0 to as many
// relatives as a group holds; ShownOnly marks a field shown for reference.
DialogFieldInfo DialogEntry(int id, std::string section, std::string row, std::string label, std::string name);
DialogFieldInfo DialogCheck(int id, std::string section, std::string row, std::string label, std::string name);
DialogFieldInfo DialogCount(int id, std::string section, std::string row, std::string label, std::string name);
DialogFieldInfo ShownOnly(DialogFieldInfo field);

// "Paternal\naunts:" -> "Paternal aunts"; "Breast  cancer:" -> "Breast cancer": line breaks and
// runs of spaces become one space, and a closing colon goes.
std::string PlainLabel(std::string_view text);

// The first letter in lower case unless the second is a capital too: "Breast cancer" ->
// "breast cancer", "BRCA1" stays.
std::string LowerFirst(std::string text);
