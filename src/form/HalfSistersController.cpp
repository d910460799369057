// SPDX-License-Identifier: Apache-2.0
#include "form/HalfSistersController.h"

#include "form/DialogEntryReader.h"
#include "form/ValueEntry.h"

#include <string>
#include <vector>

// Side s takes five consecutive fields, which are pushed in index order: for the mother's side (s
// = 1) the count is field 5, the boxes are 6 and 8, and the ages are 7 and 9.
DialogDescription HalfSistersController::Description()
{
    const char* const sections[kSides] = {"Father's side", "Mother's side"};
    const char* const counts[kSides] = {"No. of paternal half-sisters", "No. of maternal half-sisters"};
    const char* const names[kSides] = {"Paternal half-sisters", "Maternal half-sisters"};
    DialogDescription d{"Half-sisters data", {}};
    for (int s = 0; s < kSides; ++s) {
        d.fields.push_back(DialogCount(CountField(s), sections[s], "", counts[s], std::string(names[s]) + ", number"));
        for (int k = 0; k < 2; ++k) {
            const std::string number = std::to_string(k + 1);
            const std::string halfSister = std::string(names[s]) + ", half-sister " + number;
            d.fields.push_back(
                DialogCheck(BreastField(s, k), sections[s], number, "Breast cancer", halfSister + ", breast cancer"));
            d.fields.push_back(DialogEntry(AgeField(s, k), sections[s], number, "Age", halfSister + ", age"));
        }
    }
    return d;
}

void HalfSistersController::Start()
{
    for (int s = 0; s < kSides; ++s) {
        // Start shows the working copies, which the constructor takes from the record, and not the
        // record itself.
        const RelativeGroup& side = m_copy[static_cast<std::size_t>(s)];
        m_screen.ShowText(CountField(s), std::to_string(side.count));
        for (int k = 0; k < 2; ++k) {
            const RelativeRecord& halfSister = side.members[static_cast<std::size_t>(k)];
            // Any nonzero flag shows as ticked.
            m_screen.ShowChoice(BreastField(s, k), halfSister.affectedBreast != 0 ? 1 : 0);
            m_screen.ShowText(AgeField(s, k), FormatIntEntry(halfSister.age));
        }
    }
    ApplyEnabling({&m_copy[0], &m_copy[1]});
}

// Count 0 gives 0 and count 1 gives 1. Every other value, negative or above 2 included, enables
// both half-sisters.
int HalfSistersController::EnabledHalfSisters(int count)
{
    if (count == 0)
        return 0;
    return count == 1 ? 1 : 2;
}

void HalfSistersController::OnCountEdited(int side)
{
    // An empty count text is not read, so clearing the field to retype it changes nothing.
    // Otherwise both sides are read into m_copy, which also re-applies the enabling.
    if (!m_screen.Text(CountField(side)).empty())
        ReadFields({&m_copy[0], &m_copy[1]});
}

bool HalfSistersController::Accept()
{
    // OK reads into fresh copies of the record's groups, not into m_copy, so members 3 to 7 and
    // the other fields of each half-sister come from the record.
    std::array<RelativeGroup, kSides> read{m_record.paternalHalfSisters, m_record.maternalHalfSisters};
    const bool ok = ReadFields({&read[0], &read[1]});
    if (ok) {
        static const char* const kWho[kSides] = {"Half-sisters on the father's side",
                                                 "Half-sisters on the mother's side"};
        const RelativeGroup* stored[kSides] = {&m_record.paternalHalfSisters, &m_record.maternalHalfSisters};
        std::vector<std::string> notes;
        for (int s = 0; s < kSides; ++s) {
            const auto i = static_cast<std::size_t>(s);
            // Only a side whose read group differs from the stored one gets a note. If the
            // confirmation is declined, the dialog stays open and the record is untouched.
            if (!(*stored[s] == read[i]))
                notes.push_back(UnshownMembersNote(kWho[s], "half-sister", 2, *stored[s], read[i].count));
        }
        if (!m_notice.Confirm(m_screen, notes))
            return false;
    }
    // This is reached after a confirmed read or after a failed one. In the failed case the fields
    // read before the invalid entry are stored, and returning false keeps the dialog open.
    m_record.paternalHalfSisters = read[0];
    m_record.maternalHalfSisters = read[1];
    return ok;
}

bool HalfSistersController::ReadFields(Sides target)
{
    DialogEntryReader reader(m_screen);
    for (int s = 0; s < kSides; ++s) {
        RelativeGroup& side = *target[static_cast<std::size_t>(s)];
        // On each side the count is read first, then each half-sister's box and then her age.
        reader.ReadCount(CountField(s), side.count);
        for (int k = 0; k < 2; ++k) {
            RelativeRecord& halfSister = side.members[static_cast<std::size_t>(k)];
            reader.ReadCheck(BreastField(s, k), halfSister.affectedBreast);
            reader.ReadIntEntry(AgeField(s, k), halfSister.age);
        }
    }
    // The enabling follows the counts just read into target, whether or not the read succeeded.
    ApplyEnabling(target);
    return reader.Ok();
}

void HalfSistersController::ApplyEnabling(Sides data)
{
    for (int s = 0; s < kSides; ++s) {
        const int enabled = EnabledHalfSisters(data[static_cast<std::size_t>(s)]->count);
        for (int k = 0; k < 2; ++k) {
            // A half-sister's box and age are enabled or disabled together.
            m_screen.SetEnabled(BreastField(s, k), k < enabled);
            m_screen.SetEnabled(AgeField(s, k), k < enabled);
        }
    }
}
