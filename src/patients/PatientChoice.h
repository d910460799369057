// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "patients/PatientRecord.h"

#include <optional>
#include <string>

// What a list or a command says when the patient asked for is not there.
inline constexpr const char* kNumberOutOfRangeMessage = "Number out of range";
inline constexpr const char* kNoMatchingIdMessage = "No matching ID";

// The one patient of a file a command works on: by her place in the file or by her id. The first
// record that matches is the one chosen.
struct PatientChoice {
    int number = 0;                // 1-based place in the file; used when no id is given
    std::optional<std::string> id; // the id's bytes exactly; "*" also matches an empty id, as it is shown

    // Whether the record at position (1-based) is the one asked for.
    bool Matches(const PatientRecord& record, int position) const;

    // Why no record of a file of count patients matched: "No matching ID 'Nobody'" (the id
    // escaped and shortened as PrintableId shows it, so that no byte of it reaches a terminal as
    // a control), or "Number out of range: patient 9 asked for, the file holds 8 patients".
    std::string MissMessage(int count) const;
};
