// SPDX-License-Identifier: Apache-2.0
#include "form/DialogEntryReader.h"

#include "form/ValueEntry.h"
#include "patients/PatientRecord.h"

#include <optional>

void DialogEntryReader::ReadIntEntry(int field, int& value)
{
    // Every Read returns at once after a failure, so a caller can make its whole sequence of calls
    // and check Ok() once.
    if (!m_ok)
        return;
    const std::optional<int> parsed = ParseIntEntry(m_screen.Text(field));
    if (!parsed) {
        Fail(field, kIntEntryMessage);
        return;
    }
    value = *parsed;
}

void DialogEntryReader::ReadCount(int field, int& value, int most, const std::string& tooMany)
{
    if (!m_ok)
        return;
    const std::optional<int> parsed = ParsePlainInt(m_screen.Text(field));
    if (!parsed) {
        Fail(field, kPlainIntMessage);
        return;
    }
    // tooMany applies only above most, and a negative number always gets the range message. With
    // most 7, "9" with tooMany given shows tooMany, while "-1" shows PlainIntRangeMessage(0, 7).
    if (*parsed > most && !tooMany.empty()) {
        Fail(field, tooMany);
        return;
    }
    if (*parsed < 0 || *parsed > most) {
        Fail(field, PlainIntRangeMessage(0, most));
        return;
    }
    value = *parsed;
}

void DialogEntryReader::ReadCheck(int field, int& value)
{
    if (!m_ok)
        return;
    const bool ticked = m_screen.Choice(field) != 0;
    // The value is rewritten only when its ticked state differs, so a stored 2 under a ticked box
    // stays 2.
    if (ticked != (value != 0))
        value = ticked ? 1 : 0;
}

void DialogEntryReader::Fail(int field, const std::string& message)
{
    // Clearing m_ok first makes every later Read on this reader a no-op.
    m_ok = false;
    m_screen.ShowMessage(message);
    // The focus goes back after the message so that closing the box does not take it away.
    m_screen.FocusField(field);
}
