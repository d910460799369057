// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "form/DialogScreen.h"
#include "patients/PatientRecord.h"

#include <string>
#include <vector>

// The relatives dialogs show the first few members of a group; a record may hold more (from a
// file, an import or the Python module). Those members are never changed by a dialog. When the
// user edits such a group, the dialog says what becomes of them before it stores anything: OK
// asks with the note, and its OK stores while its Cancel goes back to the dialog with the record
// as it was. A screen that cannot wait for an answer shows the note and keeps the dialog open; a
// second OK on the same note stores, the dialog's Cancel leaves the record as it was.

// What becomes of the members of group at and beyond shownMembers when its count goes from
// group.count to newCount, as one sentence naming them with who ("Sister 1's daughters") and
// noun ("niece"); empty when the group holds no member beyond those shown.
//   newCount >= group.count:  "nieces 3 to 5, not shown here, keep what they hold" ("niece 3 ...
//                              keeps what she holds")
//   newCount <  group.count:  the members from max(newCount, shownMembers) + 1 on "will no
//                              longer be counted"; those before them keep what they hold.
std::string UnshownMembersNote(const std::string& who, const std::string& noun, int shownMembers,
                               const RelativeGroup& group, int newCount);

// Keeps the dialog open once for each new set of notes.
class UnshownRelativesNotice {
public:
    // True when the dialog may store: no notes, OK to the question, or (a screen that cannot ask)
    // these notes were shown by the previous call. Otherwise false, the notes shown.
    bool Confirm(DialogScreen& screen, const std::vector<std::string>& notes);

private:
    std::string m_shown;
};
