// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "patients/PatientFile.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The window's patient list beside the form: which patients a search shows and what each row
// says. It reads the compact list (ids, ages, the compact bytes) and never expands a record, so
// a search over 100,000 patients takes a few milliseconds.

// The 10-year risks calculated in this session (the "Calculate Risk" button), each tied to the
// record exactly as it was calculated: an edit of the record hides its risk until it is
// calculated again, while sorting, removing others or moving about keeps it with its record.
// Nothing of it is saved.
class SessionRisks {
public:
    // risk10 is the 10-year risk as a fraction from 0 to 1.
    void Remember(const PatientRecord& record, double risk10);
    // The risk of the record at index of patients as it stands, if one was calculated for it.
    std::optional<double> Of(const PatientFile& patients, int index) const;
    void Clear() { m_risks.clear(); }

private:
    std::unordered_map<std::string, double> m_risks; // by the compact record's bytes
};

// One row of the list.
struct PatientListRow {
    int number = 0; // 1-based position in the list, as "Patient no." shows it
    std::string id;
    int age = 0;                  // as stored; kUnknownInt and 0 are shown as they are
    std::optional<double> risk10; // fraction 0..1, once calculated in this session
};

PatientListRow ListRow(const PatientFile& patients, const SessionRisks& risks, int index);

// The list's column headers, in the order of PatientListRow's members.
inline constexpr std::array<std::string_view, 4> kPatientListHeaders = {"No.", "Patient Id", "Age", "10-year risk"};
// A row's 10-year risk as the "Risks" dialog shows it: "12.345%" (risk10 a fraction 0..1).
std::string ListRiskText(double risk10);

// The 0-based positions, in list order, of the patients whose id contains text. Letters A to Z
// match either case; other bytes (accented letters in UTF-8 or Latin-1) match only themselves.
// An empty text matches every patient.
std::vector<int> MatchingPatients(const PatientFile& patients, std::string_view text);

// True when id contains text in the sense of MatchingPatients.
bool IdContains(std::string_view id, std::string_view text);

// The position of index within matches (sorted, as MatchingPatients gives them), or -1 when
// the search hides it.
int MatchRow(const std::vector<int>& matches, int index);
