#pragma once

#include "patients/PatientRecord.h"
#include "patients/TableCells.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

// Patients held in two tables instead of a patient file: the layout of the Python module's
// `women` and `relatives` frames.
//
// women: one row per woman, her id and one column per personal field (kPersonalColumns, in
// the order of the patient file). Unknown values are coded as in the file: -99 for "?", 0 or
// -90 for "u" (see patients/PatientRecord.h); a table may also give them as a missing value, "?"
// or "u" (patients/TableCells.h). An absent column takes the value of a new record.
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
    std::optional<double> unknown;                    // the code of "?", when the field has one
    std::optional<double> unknownU;                   // the code of "u", when the field has one
};

// The cell rules of a personal field and of a relative's item (its value in a new record and
// its unknown codes).
CellRule PersonalCellRule(const PersonalColumn& column);
CellRule RelativeCellRule(std::size_t item);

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

// Columns of values, as TablesFromRecords gives them; NaN is blank.
struct WomenColumns {
    std::vector<std::string> id; // "" or "*" for no id
    std::array<std::vector<double>, kPersonalColumns.size()> personal;
};

struct RelativesColumns {
    std::vector<double> woman, relation, group, member;
    std::array<std::vector<double>, kRelativeColumns.size()> items;
};

// The two tables as a front end hands them over, one cell column per column it holds.
struct WomenCells {
    std::size_t rows = 0;
    std::vector<std::string> id; // one per row ("" or "*": no id), or empty when there is no id column
    std::array<const CellColumn*, kPersonalColumns.size()> personal{}; // nullptr: an absent column
};

struct RelativesCells {
    std::size_t rows = 0;
    // 0-based row of her woman in the women table, or -1 when the front end found no woman for
    // the row (womanShown then says what the row gave: "9", "'w12'").
    std::vector<std::int64_t> woman;
    std::vector<std::string> womanShown; // may be empty when every woman was found
    // A name of kRelations ("sisters"; the file's "paternalAunts" too), one per row.
    std::vector<std::string> relation;
    const CellColumn* group = nullptr;                              // nullptr: blank in every row
    const CellColumn* member = nullptr;                             // nullptr: blank in every row
    std::array<const CellColumn*, kRelativeColumns.size()> items{}; // nullptr: a new relative's value
};

// A cell or a row of a table that cannot be taken.
struct TableProblem {
    bool relatives = false; // false: women
    CellProblem cell;       // cell.value and cell.rule may be empty for a problem of a whole row

    // "column 'age': expected a whole number ...; found 'fifty'"
    std::string Message() const;
};

// The patients of two tables. Every woman gets a record; a refused cell leaves her field (or her
// relative) as in a new record, and every woman with a refused cell of her own or of one of her
// relatives is marked in firstProblem.
struct TablesConversion {
    std::vector<PatientRecord> records; // one per women row, in order
    std::vector<TableProblem> problems; // the women's in row order, then the relatives' in row order
    // Per woman: the index in problems of her first problem, -1 for none.
    std::vector<std::int64_t> firstProblem;
    std::vector<std::int32_t> problemCount; // per woman: her problems

    bool Ok() const { return problems.empty(); }
};

// Reads the two tables with the cell rules of patients/TableCells.h and the layout above. The
// relatives' rows follow these rules, each refused with a problem that names the row:
// a relation is a name of kRelations; a single person has no group and member blank or 1; a
// group has no group and a member 1 to 7; a group set has a group 1 to 7 and a member 1 to 7, or
// none when the row only says the group exists, whose seven items are then blank; no member
// appears twice (otherRow names the first); members are numbered from 1 without gaps.
TablesConversion RecordsFromCells(const WomenCells& women, const RelativesCells& relatives);

// The two tables of records, such that RecordsFromTables gives the same records back (every
// field of the patient file; counts clamped to 0..7 as the writer does). Single relatives always
// get a row; a group set's empty groups get a row that says they exist.
void TablesFromRecords(const std::vector<const PatientRecord*>& records, WomenColumns& women,
                       RelativesColumns& relatives);
