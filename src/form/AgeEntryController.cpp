// SPDX-License-Identifier: Apache-2.0
#include "form/AgeEntryController.h"

#include "form/DialogEntryReader.h"
#include "form/ValueEntry.h"

void AgeEntryController::Start()
{
    m_screen.ShowText(kAgeField, FormatIntEntry(m_value));
}

bool AgeEntryController::Accept()
{
    int value = m_value;
    DialogEntryReader reader(m_screen);
    reader.ReadIntEntry(kAgeField, value);
    if (!reader.Ok())
        return false;
    m_value = value;
    return true;
}
