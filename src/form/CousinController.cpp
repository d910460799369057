// SPDX-License-Identifier: Apache-2.0
#include "form/CousinController.h"

#include "form/DialogEntryReader.h"
#include "form/ValueEntry.h"

#include <string>

DialogDescription CousinController::Description()
{
    // These arrays are indexed by side s (0 paternal, 1 maternal) and family f (aunt 1, aunt 2,
    // uncle), as the field numbers are.
    const char* const sections[kSides] = {"Paternal cousins", "Maternal cousins"};
    const char* const sideNames[kSides] = {"Paternal", "Maternal"};
    const char* const auntsCounts[kSides] = {"No. of paternal aunts:", "No. of maternal aunts:"};
    const char* const rows[kFamilies] = {"Aunt 1:", "Aunt 2:", "Uncle:"};
    // The uncle's count keeps the colon the window has always shown there.
    const char* const counts[kFamilies] = {"No. of daughters", "No. of daughters", "No. of daughters:"};
    DialogDescription d{"Cousin data", {}};
    for (int s = 0; s < kSides; ++s) {
        const std::string aunts = std::string(sideNames[s]) + " aunts";
        // The read-only aunts come first in each side although their field numbers follow the
        // side's counts and cousins. The order of the fields vector sets the page and Tab order,
        // not the id.
        d.fields.push_back(
            ShownOnly(DialogEntry(AuntsCountField(s), sections[s], "", auntsCounts[s], aunts + ", number")));
        for (int a = 0; a < 2; ++a) {
            // PlainLabel("Aunt 1:") gives "Aunt 1" and LowerFirst gives "aunt 1", so the name here
            // is "Paternal aunts, aunt 1".
            const std::string aunt = aunts + ", " + LowerFirst(PlainLabel(rows[a]));
            d.fields.push_back(ShownOnly(
                DialogCheck(AuntBreastField(s, a), sections[s], rows[a], "Breast cancer", aunt + ", breast cancer")));
            d.fields.push_back(ShownOnly(DialogEntry(AuntAgeField(s, a), sections[s], rows[a], "Age", aunt + ", age")));
        }
        for (int f = 0; f < kFamilies; ++f) {
            // Aunts' families are named under the aunts and the uncle's as "Maternal uncle", which
            // keeps every accessible name unique within the dialog.
            const std::string parent =
                f < kUncle ? aunts + ", " + LowerFirst(PlainLabel(rows[f])) : std::string(sideNames[s]) + " uncle";
            d.fields.push_back(
                DialogCount(CountField(s, f), sections[s], rows[f], counts[f], parent + ", number of daughters"));
            for (int k = 0; k < 2; ++k) {
                // For example "Maternal uncle, daughter 2", which then gets ", age" or ", breast
                // cancer" appended.
                const std::string cousin = parent + ", daughter " + std::to_string(k + 1);
                d.fields.push_back(DialogCheck(CousinBreastField(s, f, k), sections[s], rows[f], "Breast cancer",
                                               cousin + ", breast cancer"));
                d.fields.push_back(DialogEntry(CousinAgeField(s, f, k), sections[s], rows[f], "Age", cousin + ", age"));
            }
        }
    }
    return d;
}

// The copies start as the record's whole group sets, so groups beyond the shown families stay as
// the record has them.
CousinController::CousinController(PatientRecord& record, DialogScreen& screen)
    : m_record(record),
      m_screen(screen), m_cousins{record.paternalCousins, record.maternalCousins}, m_uncles{
                                                                                       record.paternalUncleDaughters,
                                                                                       record.maternalUncleDaughters}
{
}

void CousinController::Start()
{
    const RelativeGroup* aunts[kSides] = {&m_record.paternalAunts, &m_record.maternalAunts};
    // m_auntsCount is filled in this loop before ApplyEnabling reads it, since the aunts' counts
    // are enabled from it.
    Sides copies = CopySides();
    for (int s = 0; s < kSides; ++s) {
        m_auntsCount[static_cast<std::size_t>(s)] = aunts[s]->count;
        m_screen.ShowText(AuntsCountField(s), std::to_string(aunts[s]->count));
        for (int a = 0; a < 2; ++a) {
            const RelativeRecord& aunt = aunts[s]->members[static_cast<std::size_t>(a)];
            // Any non-zero affectedBreast shows as a ticked box.
            m_screen.ShowChoice(AuntBreastField(s, a), aunt.affectedBreast != 0 ? 1 : 0);
            m_screen.ShowText(AuntAgeField(s, a), FormatIntEntry(aunt.age));
        }
        for (int f = 0; f < kFamilies; ++f) {
            const RelativeGroup& family = copies[static_cast<std::size_t>(s)].Family(f);
            m_screen.ShowText(CountField(s, f), std::to_string(family.count));
            for (int k = 0; k < 2; ++k) {
                const RelativeRecord& cousin = family.members[static_cast<std::size_t>(k)];
                m_screen.ShowChoice(CousinBreastField(s, f, k), cousin.affectedBreast != 0 ? 1 : 0);
                m_screen.ShowText(CousinAgeField(s, f, k), FormatIntEntry(cousin.age));
            }
        }
    }
    // A disabled aunt's count is forced to 0 in the copies and on screen. For example, a side with
    // one aunt shows 0 for aunt 2's daughters even when the record holds some.
    ApplyEnabling(copies, true);
}

int CousinController::EnabledCousins(int count)
{
    // Only 0 and 1 are special: 1 gives 1, while 5, or a negative count, gives 2.
    if (count == 0)
        return 0;
    return count == 1 ? 1 : 2;
}

bool CousinController::AuntFamilyEnabled(int auntsCount, int k)
{
    // For example, auntsCount 1 enables aunt 1 (k = 0) only, 0 enables neither, and a negative
    // count enables both.
    return auntsCount < 0 || k < auntsCount;
}

void CousinController::StoreUncleCount(RelativeGroupSet& uncles, int n)
{
    // An unchanged count leaves the record as it is: an uncle without daughters stays counted.
    if (uncles.groups[0].count == n && (n == 0 || uncles.count >= 1))
        return;
    uncles.groups[0].count = n;
    // Only the first uncle's family is shown; a record with more keeps them all.
    if (uncles.count <= 1)
        uncles.count = n > 0 ? 1 : 0;
}

// Both builders hand out references, RecordSides to the record's sets and CopySides to the
// dialog's copies, so writes through a Sides land in what it names.
CousinController::Sides CousinController::RecordSides()
{
    return {SideData{m_record.paternalCousins, m_record.paternalUncleDaughters},
            SideData{m_record.maternalCousins, m_record.maternalUncleDaughters}};
}

CousinController::Sides CousinController::CopySides()
{
    return {SideData{m_cousins[0], m_uncles[0]}, SideData{m_cousins[1], m_uncles[1]}};
}

void CousinController::OnCountEdited(int side, int family)
{
    // A count cleared to be retyped is not read and raises no message. Any other text re-reads
    // every field into the copies and re-applies the enabling.
    if (!m_screen.Text(CountField(side, family)).empty())
        ReadFields(CopySides(), false);
}

bool CousinController::Accept()
{
    // Reading goes into locals so the record is untouched when the notice is cancelled; false then
    // returns before any assignment.
    std::array<RelativeGroupSet, kSides> cousins{m_record.paternalCousins, m_record.maternalCousins};
    std::array<RelativeGroupSet, kSides> uncles{m_record.paternalUncleDaughters, m_record.maternalUncleDaughters};
    Sides read{SideData{cousins[0], uncles[0]}, SideData{cousins[1], uncles[1]}};
    const bool ok = ReadFields(read, true);
    // The notice is asked only after a successful read. After a failed read, the values read
    // before the failure are still written and false keeps the dialog open.
    if (ok && !m_notice.Confirm(m_screen, UnshownNotes(read)))
        return false;
    m_record.paternalCousins = cousins[0];
    m_record.maternalCousins = cousins[1];
    m_record.paternalUncleDaughters = uncles[0];
    m_record.maternalUncleDaughters = uncles[1];
    return ok;
}

std::vector<std::string> CousinController::UnshownNotes(Sides read)
{
    static const char* const kWho[kSides][kFamilies] = {
        {"Paternal aunt 1's daughters", "Paternal aunt 2's daughters", "Paternal uncle's daughters"},
        {"Maternal aunt 1's daughters", "Maternal aunt 2's daughters", "Maternal uncle's daughters"}};
    std::vector<std::string> notes;
    Sides stored = RecordSides();
    for (int s = 0; s < kSides; ++s) {
        for (int f = 0; f < kFamilies; ++f) {
            const RelativeGroup& before = stored[static_cast<std::size_t>(s)].Family(f);
            const RelativeGroup& after = read[static_cast<std::size_t>(s)].Family(f);
            // Any difference in a family, not only in its count, adds a note built from the stored
            // group and the new count.
            if (!(before == after))
                notes.push_back(UnshownMembersNote(kWho[s][f], "cousin", 2, before, after.count));
        }
    }
    return notes;
}

bool CousinController::ReadFields(Sides target, bool intoRecord)
{
    DialogEntryReader reader(m_screen);
    // Both sides' counts are read first, and a failure stops the count loop, leaving later counts
    // in target as they were.
    for (int s = 0; s < kSides && reader.Ok(); ++s) {
        SideData& side = target[static_cast<std::size_t>(s)];
        for (int f = 0; f < kFamilies; ++f) {
            int count = side.Family(f).count;
            reader.ReadCount(CountField(s, f), count);
            if (!reader.Ok())
                break;
            // Aunts' counts go straight in, while the uncle's goes through StoreUncleCount so the
            // number of uncles' families follows it.
            if (f < kUncle)
                side.Family(f).count = count;
            else
                StoreUncleCount(side.uncles, count);
        }
    }
    // These reads run even after a failed count, but each Read call returns at once once the
    // reader has failed.
    for (int s = 0; s < kSides; ++s) {
        for (int f = 0; f < kFamilies; ++f) {
            RelativeGroup& family = target[static_cast<std::size_t>(s)].Family(f);
            for (int k = 0; k < 2; ++k) {
                RelativeRecord& cousin = family.members[static_cast<std::size_t>(k)];
                reader.ReadCheck(CousinBreastField(s, f, k), cousin.affectedBreast);
                reader.ReadIntEntry(CousinAgeField(s, f, k), cousin.age);
            }
        }
    }
    // A disabled count shows 0 and is read as 0; the record gets nothing that was not read.
    ApplyEnabling(target, !intoRecord);
    return reader.Ok();
}

void CousinController::ApplyEnabling(Sides data, bool zeroDisabled)
{
    // Sides is passed by value but holds references, so the zeroing reaches the sets it names.
    for (int s = 0; s < kSides; ++s) {
        for (int f = 0; f < kFamilies; ++f) {
            RelativeGroup& family = data[static_cast<std::size_t>(s)].Family(f);
            if (f < kUncle) {
                const bool enabled = AuntFamilyEnabled(m_auntsCount[static_cast<std::size_t>(s)], f);
                m_screen.SetEnabled(CountField(s, f), enabled);
                if (!enabled && zeroDisabled) {
                    family.count = 0;
                    m_screen.ShowText(CountField(s, f), "0");
                }
            }
            // The cousins are enabled from the count after any zeroing, so a disabled aunt's
            // family also disables its two cousins.
            const int cousins = EnabledCousins(family.count);
            for (int k = 0; k < 2; ++k) {
                m_screen.SetEnabled(CousinBreastField(s, f, k), k < cousins);
                m_screen.SetEnabled(CousinAgeField(s, f, k), k < cousins);
            }
        }
    }
}
