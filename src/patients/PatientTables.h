#pragma once

#include "patients/PatientFields.h"
#include "patients/PatientRecord.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// Patients held in two tables instead of a patient file: the layout of the `women` and
// `relatives` frames of the Python module and the R package.
//
// women: one row per woman, her id and one column per field of kPatientFields (named by its
// column, in the order of the patient file). Unknown values are coded as in the file: -99 for
// "?", 0 or -90 for "u" (see PatientFields.h).
//
// relatives: long form, one row per relative:
//   woman     0-based row of her woman in the women table
//   relation  index into kFamilyFields
//   group     1..7 for a group set (the group of relatives, e.g. the daughters of sister 2);
//             blank otherwise
//   member    1..7 for a group or a group of a set; blank (or 1) for one person (mother,
//             grandmothers); blank in a group set's row that only says the group exists
//             (an uncle without daughters), whose seven items are blank too
//   the seven columns of kRelativeFields, integers
//
// A group's members are numbered 1..k without gaps, each once; a group set has as many groups
// as its highest group number, groups without rows being empty. A woman without a row for her
// mother or a grandmother has the default relative (unaffected, age unknown, no test). Blank is
// NaN.

// Columns of values; NaN is blank.
struct WomenColumns {
    std::vector<std::string> id; // "" or "*" for no id
    // One column per row of kPatientFieldInfo.
    std::array<std::vector<double>, kPatientFieldCount> personal;
};

struct RelativesColumns {
    std::vector<double> woman, relation, group, member;
    std::array<std::vector<double>, kRelativeFields.size()> items; // one column per row of kRelativeFields
};

// A value of a table that cannot be taken: its table, 0-based row, column and the problem.
struct TableProblem {
    bool relatives = false; // false: women
    std::size_t row = 0;
    std::string column;
    std::string message;
    std::optional<std::size_t> otherRow; // the row that gave the same relative before
};

// The records of the two tables, in the order of the women's rows; nullopt on success, else
// the first problem found (women's rows first).
std::optional<TableProblem> RecordsFromTables(const WomenColumns& women, const RelativesColumns& relatives,
                                              std::vector<PatientRecord>& records);

// The two tables of records, such that RecordsFromTables gives the same records back (every
// field of the patient file; counts clamped to 0..7 as the writer does). Single relatives always
// get a row; a group set's empty groups get a row that says they exist.
void TablesFromRecords(const std::vector<const PatientRecord*>& records, WomenColumns& women,
                       RelativesColumns& relatives);
