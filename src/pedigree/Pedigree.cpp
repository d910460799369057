/*
 * Gives each gene's name, finds a person of a family by id, checks CanRisk family and person ids,
 * and reads the current calendar year. These small helpers are used by the pedigree readers,
 * writers and record conversions.
 */
#include "pedigree/Pedigree.h"

#include <algorithm>
#include <chrono>

const char* GeneName(Gene gene)
{
    switch (gene) {
    case Gene::Brca1: return "BRCA1";
    case Gene::Brca2: return "BRCA2";
    case Gene::Palb2: return "PALB2";
    case Gene::Atm: return "ATM";
    case Gene::Chek2: return "CHEK2";
    case Gene::Bard1: return "BARD1";
    case Gene::Rad51d: return "RAD51D";
    case Gene::Rad51c: return "RAD51C";
    case Gene::Brip1: return "BRIP1";
    case Gene::Hoxb13: return "HOXB13";
    }
    // Only a Gene outside the enum reaches here.
    return "";
}

const PedigreePerson* Pedigree::Find(std::string_view id) const
{
    // A linear search; with duplicate ids the first person in the list is returned.
    const auto it = std::find_if(people.begin(), people.end(), [id](const PedigreePerson& p) { return p.id == id; });
    return it == people.end() ? nullptr : &*it;
}

namespace {
bool IsIdText(std::string_view id, std::size_t maxLength)
{
    // The check is byte by byte on ASCII ranges, so any non-ASCII byte makes the id invalid.
    if (id.empty() || id.size() > maxLength)
        return false;
    return std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}
} // namespace

bool IsValidFamilyId(std::string_view id)
{
    return IsIdText(id, 13);
}

bool IsValidPersonId(std::string_view id)
{
    return IsIdText(id, 7);
}

int CurrentYear()
{
    // system_clock counts in UTC, so this is the UTC year, which near New Year can differ from the
    // local one.
    const auto today = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
    return static_cast<int>(std::chrono::year_month_day(today).year());
}
