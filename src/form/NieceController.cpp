// SPDX-License-Identifier: Apache-2.0
#include "form/NieceController.h"

#include "form/DialogEntryReader.h"
#include "form/ValueEntry.h"

#include <algorithm>
#include <string>

DialogDescription NieceController::Description()
{
    const char* const columns[kColumns] = {"Sister 1:", "Sister 2:", "Sister 3:", "Brother:"};
    DialogDescription d{"Niece data", {}};
    // The "Sisters" section repeats the sisters' values for reference. Load fills it from
    // NieceDialogSisters, and ReadFields never reads it.
    d.fields.push_back(
        ShownOnly(DialogEntry(kSistersCountField, "Sisters", "", "Number of sisters:", "Sisters, number")));
    for (int k = 0; k < 3; ++k) {
        const std::string sister = "Sisters, " + LowerFirst(PlainLabel(columns[k]));
        d.fields.push_back(ShownOnly(
            DialogCheck(SisterBreastField(k), "Sisters", columns[k], "Breast cancer", sister + ", breast cancer")));
        d.fields.push_back(ShownOnly(DialogEntry(SisterAgeField(k), "Sisters", columns[k], "Age", sister + ", age")));
    }
    for (int c = 0; c < kColumns; ++c) {
        const std::string parent = "Nieces, " + LowerFirst(PlainLabel(columns[c]));
        d.fields.push_back(DialogCount(CountField(c), "Nieces", columns[c], "Number of daughters with breast cancer:",
                                       parent + ", number of daughters with breast cancer"));
        for (int k = 0; k < 2; ++k)
            d.fields.push_back(DialogEntry(AgeField(c, k), "Nieces", columns[c],
                                           "Ages affected:", parent + ", daughter " + std::to_string(k + 1) + ", age"));
    }
    return d;
}

// A negative count enables every sister column. Otherwise the 0-based sister must be below the
// count: with a count of 2, columns 0 and 1 are enabled and column 2 is not.
bool NieceController::SisterCountEnabled(int sistersCount, int sister)
{
    return sistersCount < 0 || sister < sistersCount;
}

NieceFamilyValues& NieceController::Family(NieceData& data, int column)
{
    // Columns below kBrother are sisters 1 to 3; the remaining column is the brother.
    return column < kBrother ? data.sisters[static_cast<std::size_t>(column)] : data.brother;
}

// Load must come before OnCountEdited and Accept: until it runs m_nieces is null, OnCountEdited
// does nothing and Accept refuses. m_loaded keeps the values as loaded for UnshownNotes, m_work is
// the working copy, and nieces is written only by a successful Accept.
void NieceController::Load(const NieceDialogSisters& sisters, NieceData& nieces)
{
    m_sisters = sisters;
    m_nieces = &nieces;
    m_loaded = nieces;
    m_work = nieces;
    // The notice is reset for each load, so it carries nothing over from a previously shown
    // patient.
    m_notice = UnshownRelativesNotice();
    m_screen.ShowText(kSistersCountField, std::to_string(sisters.sistersCount));
    m_screen.ShowNote(UnaffectedNote(sisters));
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
    // For a sister column that is not enabled, ApplyEnabling sets the count to 0 both in m_work
    // and on screen.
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
    // The read goes into a copy, but m_work takes the result even on failure, so later edits start
    // from what the screen holds.
    NieceData read = m_work;
    const bool ok = ReadFields(read);
    m_work = read;
    // An invalid entry or a declined note keeps the dialog open and leaves *m_nieces unchanged.
    if (!ok || !m_notice.Confirm(m_screen, UnshownNotes(read)))
        return false;
    *m_nieces = read;
    return true;
}

namespace {

const char* const kWho[NieceController::kColumns] = {"Sister 1", "Sister 2", "Sister 3", "The brother"};

// A family's daughters with breast cancer (affected) or without (!affected), in order.
RelativeGroup Daughters(const RelativeGroup& family, bool affected)
{
    RelativeGroup chosen;
    // The count is clamped to 0..kGroupCapacity so that a negative or oversized count never
    // indexes past members. Order is kept: with affected flags 1, 0, 1, affected = true yields the
    // first and third niece.
    for (int k = 0; k < std::clamp(family.count, 0, kGroupCapacity); ++k) {
        const RelativeRecord& niece = family.members[static_cast<std::size_t>(k)];
        if ((niece.affectedBreast != 0) == affected)
            chosen.members[static_cast<std::size_t>(chosen.count++)] = niece;
    }
    return chosen;
}

} // namespace

int NieceController::MostAffected(int column) const
{
    // The brother's family is stored after the sisters' families, so once the sisters fill every
    // family slot he may have no affected daughter.
    if (column == kBrother && m_sisters.sistersCount >= kGroupCapacity)
        return 0;
    // Daughters without breast cancer are kept and take room in the family. With a capacity C and
    // two such daughters, the most that can be entered is C - 2.
    return kGroupCapacity - Daughters(m_sisters.families[static_cast<std::size_t>(column)], false).count;
}

std::string NieceController::TooManyMessage(int column) const
{
    const int capacity = kGroupCapacity;
    if (column == kBrother && m_sisters.sistersCount >= capacity)
        return "The brother's daughters: the record holds at most " + std::to_string(capacity)
               + " niece families, and the " + std::to_string(capacity)
               + " sisters take them all, so there is no room for the brother's. Enter 0, or lower the number of"
                 " sisters on the form first.";
    const int unaffected = Daughters(m_sisters.families[static_cast<std::size_t>(column)], false).count;
    // With no unaffected daughters, the empty message lets the plain range message stand.
    if (unaffected == 0)
        return {}; // the range says it all
    return std::string(kWho[column]) + "'s daughters: a family holds at most " + std::to_string(capacity)
           + " daughters, and " + std::to_string(unaffected) + (unaffected == 1 ? " is" : " are")
           + " recorded without breast cancer. Enter a number from 0 to " + std::to_string(capacity - unaffected) + ".";
}

std::string NieceController::UnaffectedNote(const NieceDialogSisters& sisters)
{
    std::string note;
    // The note gives one line per column that holds unaffected daughters, joined by newlines, and
    // is empty when no column has any.
    for (int c = 0; c < kColumns; ++c) {
        const RelativeGroup unaffected = Daughters(sisters.families[static_cast<std::size_t>(c)], false);
        if (unaffected.count == 0)
            continue;
        std::string ages;
        for (int k = 0; k < unaffected.count; ++k)
            ages += (k == 0 ? "" : ", ") + FormatIntEntry(unaffected.members[static_cast<std::size_t>(k)].age);
        if (!note.empty())
            note += "\n";
        note += std::string(kWho[c]) + ": the record also holds "
                + (unaffected.count == 1 ? "a daughter without breast cancer (age " + ages
                                               + "); she is not counted here and is kept as she is."
                                         : std::to_string(unaffected.count) + " daughters without breast cancer (ages "
                                               + ages + "); they are not counted here and are kept as they are.");
    }
    return note;
}

std::vector<std::string> NieceController::UnshownNotes(NieceData& read) const
{
    std::vector<std::string> notes;
    // The copy is needed because Family takes a non-const NieceData.
    NieceData loaded = m_loaded;
    for (int c = 0; c < kColumns; ++c) {
        // An unchanged column needs no note; equality compares the count and both ages.
        if (Family(read, c) == Family(loaded, c))
            continue;
        // Only the first two affected daughters are shown; a lowered count removes the last ones.
        const RelativeGroup affected = Daughters(m_sisters.families[static_cast<std::size_t>(c)], true);
        notes.push_back(UnshownMembersNote(std::string(kWho[c]) + "'s daughters with breast cancer", "niece", 2,
                                           affected, Family(read, c).count));
    }
    return notes;
}

bool NieceController::ReadFields(NieceData& data)
{
    DialogEntryReader reader(m_screen);
    // Every count is read before any age, each one bounded by MostAffected and explained by
    // TooManyMessage when it is too large.
    for (int c = 0; c < kColumns; ++c)
        reader.ReadCount(CountField(c), Family(data, c).count, MostAffected(c), TooManyMessage(c));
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
        // The brother's count is always enabled; the sisters' counts follow SisterCountEnabled.
        const bool countEnabled = c == kBrother || SisterCountEnabled(m_sisters.sistersCount, c);
        m_screen.SetEnabled(CountField(c), countEnabled);
        // A disabled sister column is forced to 0, on screen and in data, so a sister outside the
        // count keeps no affected nieces.
        if (!countEnabled) {
            family.count = 0;
            m_screen.ShowText(CountField(c), "0");
        }
        // A negative count leaves the age enabling as it was, which is why Load first enables
        // every age.
        if (family.count >= 0) {
            m_screen.SetEnabled(AgeField(c, 0), family.count >= 1);
            m_screen.SetEnabled(AgeField(c, 1), family.count >= 2);
        }
    }
}
