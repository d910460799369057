// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "form/DialogScreen.h"
#include "patients/PatientRecord.h"

#include <string>

// Reads a dialog's entries, one call per entry in the dialog's fixed order, into their stored
// values. The first entry that is not valid is reported in a message, gets the focus with its
// text selected, and stops the reading: that value and every value after it keep what they
// held. Validity is decided by the parsers of the entry kinds (ValueEntry.h), never by a widget.
class DialogEntryReader {
public:
    explicit DialogEntryReader(DialogScreen& screen) : m_screen(screen) {}

    // An IntEntry: a whole number, "u" (0) or "?" (-99).
    void ReadIntEntry(int field, int& value);
    // A count entry: a plain whole number from 0 to most (kGroupCapacity, as many as a group
    // holds, unless the group has less room). A number above most is refused with tooMany when
    // given (why the group has less room), else with the range.
    void ReadCount(int field, int& value, int most = kGroupCapacity, const std::string& tooMany = {});
    // A check box: 1 when ticked, else 0; a stored value that is already ticked (any non-zero)
    // or not ticked (0) as the box is stays as it is. Never fails, but is skipped after a failure.
    void ReadCheck(int field, int& value);

    bool Ok() const { return m_ok; }

private:
    void Fail(int field, const std::string& message);

    DialogScreen& m_screen;
    bool m_ok = true;
};
