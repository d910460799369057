#include "form/NieceController.h"

#include "form/DialogEntryReader.h"
#include "form/ValueEntry.h"

#include <string>

bool NieceController::SisterCountEnabled(int sistersCount, int sister)
{
    return sistersCount < 0 || sister < sistersCount;
}

NieceFamilyValues& NieceController::Family(int column)
{
    return column < kBrother ? m_nieces->sisters[static_cast<std::size_t>(column)] : m_nieces->brother;
}

void NieceController::Load(const NieceDialogSisters& sisters, NieceData& nieces)
{
    m_sisters = sisters;
    m_nieces = &nieces;
    m_screen.ShowText(kSistersCountField, std::to_string(sisters.sistersCount));
    for (int k = 0; k < 3; ++k) {
        const auto i = static_cast<std::size_t>(k);
        m_screen.ShowChoice(SisterBreastField(k), sisters.affectedBreast[i] != 0 ? 1 : 0);
        m_screen.ShowText(SisterAgeField(k), FormatIntEntry(sisters.ages[i]));
    }
    for (int c = 0; c < kColumns; ++c) {
        m_screen.ShowText(CountField(c), std::to_string(Family(c).count));
        for (int k = 0; k < 2; ++k)
            m_screen.ShowText(AgeField(c, k), FormatIntEntry(Family(c).ages[static_cast<std::size_t>(k)]));
    }
    // Enabling for the ages starts from all enabled, since a negative count keeps what it finds.
    for (int c = 0; c < kColumns; ++c)
        for (int k = 0; k < 2; ++k)
            m_screen.SetEnabled(AgeField(c, k), true);
    ApplyEnabling();
}

void NieceController::OnCountEdited(int column)
{
    if (!m_screen.Text(CountField(column)).empty())
        ReadFields();
}

bool NieceController::Accept()
{
    return ReadFields();
}

bool NieceController::ReadFields()
{
    if (m_nieces == nullptr)
        return false;
    DialogEntryReader reader(m_screen);
    for (int c = 0; c < kColumns; ++c)
        reader.ReadCount(CountField(c), Family(c).count);
    for (int c = 0; c < kColumns; ++c)
        for (int k = 0; k < 2; ++k)
            reader.ReadIntEntry(AgeField(c, k), Family(c).ages[static_cast<std::size_t>(k)]);
    ApplyEnabling();
    return reader.Ok();
}

void NieceController::ApplyEnabling()
{
    for (int c = 0; c < kColumns; ++c) {
        NieceFamilyValues& family = Family(c);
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
