// SPDX-License-Identifier: Apache-2.0
#include "form/PatientList.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

// ASCII case folding by table: one load a byte keeps the scan over 100,000 ids short.
constexpr std::array<unsigned char, 256> kFolded = [] {
    // Every byte maps to itself except 'A'..'Z', which map to 'a'..'z': 'C' (67) gives 'c' (99).
    std::array<unsigned char, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[static_cast<std::size_t>(c)] = static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return table;
}();

unsigned char Fold(char c)
{
    // The cast keeps bytes above 127, which are negative in a signed char, inside the table.
    return kFolded[static_cast<unsigned char>(c)];
}

// text already folded.
bool ContainsFolded(std::string_view id, std::string_view text)
{
    // This also keeps id.size() - text.size() from wrapping. An empty text matches at start 0,
    // even in an empty id.
    if (text.size() > id.size())
        return false;
    const std::size_t last = id.size() - text.size();
    for (std::size_t start = 0; start <= last; ++start) {
        std::size_t k = 0;
        // Only id bytes are folded here, so an upper-case letter left in text could never match.
        while (k < text.size() && Fold(id[start + k]) == static_cast<unsigned char>(text[k]))
            ++k;
        if (k == text.size())
            return true;
    }
    return false;
}

std::string Folded(std::string_view text)
{
    std::string folded(text);
    for (char& c : folded)
        c = static_cast<char>(Fold(c));
    return folded;
}

} // namespace

void SessionRisks::Remember(const PatientRecord& record, double risk10)
{
    // The key is the whole compact bytes. An edit changes them and hides the risk, and records
    // with identical bytes share one risk.
    m_risks[std::string(CompactPatientRecord(record).Bytes())] = risk10;
}

std::optional<double> SessionRisks::Of(const PatientFile& patients, int index) const
{
    // Spares building compact bytes for every row while nothing has been calculated.
    if (m_risks.empty())
        return std::nullopt;
    const auto found = m_risks.find(std::string(patients.Compact(index).Bytes()));
    if (found == m_risks.end())
        return std::nullopt;
    return found->second;
}

PatientListRow ListRow(const PatientFile& patients, const SessionRisks& risks, int index)
{
    return {index + 1, std::string(patients.Id(index)), patients.Age(index), risks.Of(patients, index)};
}

std::string ListRiskText(double risk10)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f%%", risk10 * 100.0);
    return text;
}

bool IdContains(std::string_view id, std::string_view text)
{
    return ContainsFolded(id, Folded(text));
}

std::vector<int> MatchingPatients(const PatientFile& patients, std::string_view text)
{
    const int count = patients.Count();
    std::vector<int> matches;
    if (text.empty()) {
        matches.resize(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i)
            matches[static_cast<std::size_t>(i)] = i;
        return matches;
    }
    // Folds the search text once rather than once for each patient.
    const std::string folded = Folded(text);
    for (int i = 0; i < count; ++i)
        if (ContainsFolded(patients.Id(i), folded))
            matches.push_back(i);
    return matches;
}

int MatchRow(const std::vector<int>& matches, int index)
{
    // Binary search over the ascending matches: with {2, 5, 9}, index 5 gives 1, while index 6
    // finds 9 and so gives -1.
    const auto found = std::lower_bound(matches.begin(), matches.end(), index);
    return found != matches.end() && *found == index ? static_cast<int>(found - matches.begin()) : -1;
}
