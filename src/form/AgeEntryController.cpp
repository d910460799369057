// SPDX-License-Identifier: Apache-2.0
#include "form/AgeEntryController.h"

#include "form/DialogEntryReader.h"
#include "form/ValueEntry.h"

#include <string>

DialogDescription AgeEntryController::Description(Question question)
{
    // Any question other than kOvarianAge gets the second-breast texts.
    const bool ovarian = question == kOvarianAge;
    // The ovarian label keeps its line breaks for the window, and PlainLabel turns it into "Age at
    // ovarian cancer" for the screen reader.
    const std::string label = ovarian ? "Age at \novarian \ncancer:" : "Age at which second breast affected:";
    return {ovarian ? "Age at ovarian cancer" : "Age at which second breast affected",
            {DialogEntry(kAgeField, "", "", label, PlainLabel(label))}};
}

void AgeEntryController::Start()
{
    m_screen.ShowText(kAgeField, FormatIntEntry(m_value));
}

bool AgeEntryController::Accept()
{
    // Reading into a local leaves m_value alone on an invalid entry, so Value() still gives the
    // stored age after a failed OK.
    int value = m_value;
    DialogEntryReader reader(m_screen);
    reader.ReadIntEntry(kAgeField, value);
    if (!reader.Ok())
        return false;
    m_value = value;
    return true;
}
