#pragma once

#include "patients/PatientRecord.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

// Patients held in two tables instead of a patient file: the layout of the Python module's
// `women` and `relatives` frames.
//
// women: one row per woman, her id and one column per personal field (kPersonalColumns, in
// the order of the patient file). Unknown values are coded as in the file: -99 for "?", 0 or
// -90 for "u" (see patients/PatientRecord.h).
//
// relatives: long form, one row per relative:
//   woman     0-based row of her woman in the women table
//   relation  index into kRelations
//   group     1..7 for a group set (the group of relatives, e.g. the daughters of sister 2);
//             blank otherwise
//   member    1..7 for a group or a group of a set; blank (or 1) for one person (mother,
//             grandmothers); blank in a group set's row that only says the group exists
//             (an uncle without daughters), whose seven items are blank too
//   the seven kRelativeColumns, integers
//
// A group's members are numbered 1..k without gaps, each once; a group set has as many groups
// as its highest group number, groups without rows being empty. A woman without a row for her
// mother or a grandmother has the default relative (unaffected, age unknown, no test). Blank is
// NaN.

enum class ColumnKind {
    Integer, // a whole number within the range of int
    Number,  // any finite number
    Flag,    // a whole number, stored as 1 when not 0
};

struct PersonalColumn {
    const char* name;     // column name ("age_at_menarche")
    const char* fileName; // the patient file reader's name of the field ("ageAtMenarche")
    ColumnKind kind;
    double (*get)(const PatientRecord& record);
    void (*set)(PatientRecord& record, double value); // value already checked for kind
};

extern const std::array<PersonalColumn, 21> kPersonalColumns;

enum class RelationKind {
    Single,   // one person
    Group,    // up to seven people
    GroupSet, // up to seven groups of up to seven people
};

struct Relation {
    const char* name;     // "paternal_aunts"
    const char* fileName; // "paternalAunts"
    RelationKind kind;
    RelativeRecord PatientRecord::*single = nullptr; // the one set for kind
    RelativeGroup PatientRecord::*group = nullptr;
    RelativeGroupSet PatientRecord::*set = nullptr;
};

extern const std::array<Relation, 14> kRelations;

// A relative's seven items, in the order of the patient file.
extern const std::array<const char*, 7> kRelativeColumns;
extern const std::array<int RelativeRecord::*, 7> kRelativeItems;

// Columns of values; NaN is blank.
struct WomenColumns {
    std::vector<std::string> id; // "" or "*" for no id
    std::array<std::vector<double>, kPersonalColumns.size()> personal;
};

struct RelativesColumns {
    std::vector<double> woman, relation, group, member;
    std::array<std::vector<double>, kRelativeColumns.size()> items;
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
