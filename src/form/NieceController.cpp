// SPDX-License-Identifier: Apache-2.0
#include "form/NieceController.h"

#include "form/DialogEntryReader.h"
#include "form/ValueEntry.h"

#include <string>

bool NieceController::SisterCountEnabled(int sistersCount, int sister)
{
    return sistersCount < 0 || sister < sistersCount;
}

NieceFamilyValues& NieceController::Family(NieceData& data, int column)
{
    return column < kBrother ? data.sisters[static_cast<std::size_t>(column)] : data.brother;
}

void NieceController::Load(const NieceDialogSisters& sisters, NieceData& nieces)
{
    m_sisters = sisters;
    m_nieces = &nieces;
    m_loaded = nieces;
    m_work = nieces;
    m_notice = UnshownRelativesNotice();
    m_screen.ShowText(kSistersCountField, std::to_string(sisters.sistersCount));
    for (int k = 0; k < 3; ++k) {
        const auto i = static_cast<std::size_t>(k);
        m_screen.ShowChoice(SisterBreastField(k), sisters.affectedBreast[i] != 0 ? 1 : 0);
        m_screen.ShowText(SisterAgeField(k), FormatIntEntry(sisters.ages[i]));
    }
    for (int c = 0; c < kColumns; ++c) {
        m_screen.ShowText(CountField(c), std::to_string(Family(m_work, c).count));
        for (int k = 0; k < 2; ++k)
            m_screen.ShowText(AgeField(c, k), FormatIntEntry(Family(m_work, c).ages[static_cast<std::size_t>(k)]));
    }
    // Enabling for the ages starts from all enabled, since a negative count keeps what it finds.
    for (int c = 0; c < kColumns; ++c)
        for (int k = 0; k < 2; ++k)
            m_screen.SetEnabled(AgeField(c, k), true);
    ApplyEnabling(m_work);
}

void NieceController::OnCountEdited(int column)
{
    if (m_nieces != nullptr && !m_screen.Text(CountField(column)).empty())
        ReadFields(m_work);
}

bool NieceController::Accept()
{
    if (m_nieces == nullptr)
        return false;
    NieceData read = m_work;
    const bool ok = ReadFields(read);
    m_work = read;
    if (!ok || !m_notice.Confirm(m_screen, UnshownNotes(read)))
        return false;
    *m_nieces = read;
    return true;
}

std::vector<std::string> NieceController::UnshownNotes(NieceData& read) const
{
    static const char* const kWho[kColumns] = {"Sister 1's daughters", "Sister 2's daughters", "Sister 3's daughters",
                                               "The brother's daughters"};
    std::vector<std::string> notes;
    NieceData loaded = m_loaded;
    for (int c = 0; c < kColumns; ++c) {
        const NieceFamilyValues& before = Family(loaded, c);
        const NieceFamilyValues& after = Family(read, c);
        if (after == before)
            continue;
        const RelativeGroup& family = m_sisters.families[static_cast<std::size_t>(c)];
        for (int k = 0; k < 2 && k < family.count; ++k) {
            const auto i = static_cast<std::size_t>(k);
            if (family.members[i].affectedBreast != 0)
                continue;
            const std::string niece = std::string(kWho[c]) + ": niece " + std::to_string(k + 1)
                                      + ", recorded without breast cancer at " + FormatIntEntry(family.members[i].age);
            if (k >= after.count)
                notes.push_back(niece + ", will no longer be counted.");
            else if (after.ages[i] != before.ages[i])
                notes.push_back(niece + ", will be recorded with breast cancer at " + FormatIntEntry(after.ages[i])
                                + ".");
            else
                notes.push_back(niece + ", stays as she is.");
        }
        notes.push_back(UnshownMembersNote(kWho[c], "niece", 2, family, after.count));
    }
    return notes;
}

bool NieceController::ReadFields(NieceData& data)
{
    DialogEntryReader reader(m_screen);
    for (int c = 0; c < kColumns; ++c)
        reader.ReadCount(CountField(c), Family(data, c).count);
    for (int c = 0; c < kColumns; ++c)
        for (int k = 0; k < 2; ++k)
            reader.ReadIntEntry(AgeField(c, k), Family(data, c).ages[static_cast<std::size_t>(k)]);
    ApplyEnabling(data);
    return reader.Ok();
}

void NieceController::ApplyEnabling(NieceData& data)
{
    for (int c = 0; c < kColumns; ++c) {
        NieceFamilyValues& family = Family(data, c);
        const bool countEnabled = c == kBrother || SisterCountEnabled(m_sisters.sistersCount, c);
        m_screen.SetEnabled(CountField(c), countEnabled);
        if (!countEnabled) {
            family.count = 0;
            m_screen.ShowText(CountField(c), "0");
        }
        if (family.count >= 0) {
            m_screen.SetEnabled(AgeField(c, 0), family.count >= 1);
            m_screen.SetEnabled(AgeField(c, 1), family.count >= 2);
        }
    }
}
