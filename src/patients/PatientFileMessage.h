// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The place a refused patient file names, taken apart from the reader's message (see
// patients/PatientFileFormat.h):
//
//   "Record 3 (id P003): field 'nieces' group 2 member 1 'age': expected an integer, found 'x'"
//     record 3, id "P003", field "nieces", group 2, member 1, item "age",
//     problem "expected an integer, found 'x'"
//   "Record 3 (id P003): field 'sisters' count: expected a count from 0 to 7, found 8"
//     record 3, id "P003", field "sisters", count true
//   "Record 3: field 'id': the file ends before this record begins"
//     record 3, no id, field "id"
//   "No. of patients specified incorrectly", "The file announces 3 patients but ..."
//     record 0, nothing else but the problem, which is the whole message
//
// An id is one token without white space, so the first "): " after "(id " ends it whatever
// characters the id holds.
struct PatientFilePlace {
    int record = 0;                // 1-based; 0 when the message names no record
    std::optional<std::string> id; // the record's id once it was read
    std::string field;             // the field as the reader names it ("sisters", "menopause_status"); may be empty
    int group = 0;                 // 1-based group of a group set; 0 when none
    int member = 0;                // 1-based member of a group; 0 when none
    std::string item;              // one of a relative's seven items ("age"); may be empty
    bool count = false;            // the count of a group or group set is at fault
    std::string problem;           // what was wrong there
};

PatientFilePlace PlaceOfPatientFileMessage(const std::string& message);

// The reader's message as the user is told it about the file called fileName (the name without
// its folder): a message about the whole file ("The file is empty", "The file is not a Corvane
// patient file: ...", "The file announces 3 patients but ...") names the file in place of "The
// file", its control characters shown as \xNN (PrintableText.h):
//   "families.pdf is not a Corvane patient file: its first line is not a patient count"
//   "families.txt is empty"
// Any other message (a record's, a count's) is returned as it is.
std::string PatientFileMessageNaming(std::string_view fileName, const std::string& message);
