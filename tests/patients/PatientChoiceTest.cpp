// SPDX-License-Identifier: Apache-2.0
#include "patients/PatientChoice.h"

#include <gtest/gtest.h>

#include <vector>

// The patient chosen from a file by corvane-cli's evaluate and export: the first match, and one
// message for a miss, whichever command asked.
TEST(PatientChoice, ChoosesTheFirstMatchAndNamesAMiss)
{
    std::vector<PatientRecord> file(3);
    file[0].id = "Ashk-03";
    file[1].id = "";
    file[2].id = "Ashk-03";
    const struct {
        const char* name;
        int number;
        const char* id; // nullptr: by number
        int count;
        int chosen; // 1-based; 0 for none
        std::string miss;
    } cases[] = {
        {"number", 2, nullptr, 3, 2, ""},
        {"first of two equal ids", 0, "Ashk-03", 3, 1, ""},
        {"* for an empty id", 0, "*", 3, 2, ""},
        {"id differing in case", 0, "ashk-03", 3, 0, "No matching ID 'ashk-03'"},
        {"id with a control byte", 0, "Q\x1Bq", 3, 0, "No matching ID 'Q\\x1Bq'"},
        {"number past the end", 4, nullptr, 3, 0,
         "Number out of range: patient 4 asked for, the file holds 3 patients"},
        {"one patient", 2, nullptr, 1, 0, "Number out of range: patient 2 asked for, the file holds 1 patient"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PatientChoice choice;
        choice.number = c.number;
        if (c.id != nullptr)
            choice.id = c.id;
        int chosen = 0;
        for (int i = 1; i <= c.count && chosen == 0; ++i)
            if (choice.Matches(file[static_cast<std::size_t>(i - 1)], i))
                chosen = i;
        EXPECT_EQ(chosen, c.chosen);
        if (chosen == 0) {
            EXPECT_EQ(choice.MissMessage(c.count), c.miss);
        }
    }
}
