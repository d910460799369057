// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "patients/PatientFields.h"
#include "patients/PatientRecord.h"
#include "patients/StopToken.h"
#include "patients/TableCells.h"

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
// "?", 0 or -90 for "u" (see PatientFields.h); a table may also give them as a missing value, "?"
// or "u" (patients/TableCells.h). An absent column takes the value of a new record.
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

// The cell rules of a row of kPatientFieldInfo and of kRelativeFields: the column's type, its
// value in a new record and its unknown codes, all from the field table.
CellRule PatientFieldCellRule(std::size_t field);
CellRule RelativeFieldCellRule(std::size_t item);

// Columns of values, as TablesFromRecords gives them; NaN is blank.
struct WomenColumns {
    std::vector<std::string> id; // "" or "*" for no id
    // One column per row of kPatientFieldInfo.
    std::array<std::vector<double>, kPatientFieldCount> personal;
};

struct RelativesColumns {
    std::vector<double> woman, relation, group, member;
    std::array<std::vector<double>, kRelativeFields.size()> items; // one column per row of kRelativeFields
};

// The two tables as a front end hands them over, one cell column per column it holds.
struct WomenCells {
    std::size_t rows = 0;
    std::vector<std::string> id; // one per row ("" or "*": no id), or empty when there is no id column
    std::array<const CellColumn*, kPatientFieldCount> personal{}; // one per row of kPatientFieldInfo; nullptr: absent
};

struct RelativesCells {
    std::size_t rows = 0;
    // 0-based row of her woman in the women table, or -1 when the front end found no woman for
    // the row (womanShown then says what the row gave: "9", "'w12'").
    std::vector<std::int64_t> woman;
    std::vector<std::string> womanShown; // may be empty when every woman was found
    // A column of kFamilyFields ("sisters"; its member "paternalAunts" too), one per row.
    std::vector<std::string> relation;
    const CellColumn* group = nullptr;                             // nullptr: blank in every row
    const CellColumn* member = nullptr;                            // nullptr: blank in every row
    std::array<const CellColumn*, kRelativeFields.size()> items{}; // nullptr: a new relative's value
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
// a relation is a column of kFamilyFields; a single person has no group and member blank or 1; a
// group has no group and a member 1 to 7; a group set has a group 1 to 7 and a member 1 to 7, or
// none when the row only says the group exists, whose seven items are then blank; no member
// appears twice (otherRow names the first); members are numbered from 1 without gaps.
TablesConversion RecordsFromCells(const WomenCells& women, const RelativesCells& relatives);

// RecordsFromCells in parts, so that the records can be made a chunk at a time, on several
// threads at once, and never all be held together:
//
//   const CellTablesReader reader(women, relatives);   // reads the cells that are not per woman
//   reader.Read(first, count, records, problems);      // any thread; for every chunk of women
//   TablesConversion conversion = reader.Finish(all problems, in the women's order);
//
// gives the records and problems RecordsFromCells gives. The tables must outlive the reader.
// Reading the columns takes a while on large tables: a stop request is honoured between columns
// and every few thousand rows, after which Stopped() is true and the reader must not be used.
class CellTablesReader {
public:
    // A relatives' problem and the 0-based row of the woman it concerns.
    struct WomanProblem {
        std::size_t woman = 0;
        TableProblem problem;
    };

    CellTablesReader(const WomenCells& women, const RelativesCells& relatives, StopToken stop = {});
    std::size_t Rows() const; // women
    bool Stopped() const { return m_stopped; }

    // The records of women first .. first + count - 1 into records[0 .. count - 1] (every field
    // overwritten); appends the problems of their relatives' rows to problems.
    void Read(std::size_t first, std::size_t count, PatientRecord* records, std::vector<WomanProblem>& problems) const;

    // Every problem in RecordsFromCells' order, with firstProblem and problemCount (records stays
    // empty): relativeProblems are those of Read for every woman, in the women's order.
    TablesConversion Finish(std::vector<WomanProblem> relativeProblems) const;

private:
    const WomenCells& m_women;
    const RelativesCells& m_relatives;
    std::array<std::vector<double>, kPatientFieldCount> m_personal; // NaN: the new record's value
    std::vector<TableProblem> m_womenProblems;
    std::vector<double> m_groups, m_members;
    std::vector<CellProblem> m_placeProblems; // by row
    std::array<CellRule, kRelativeFields.size()> m_itemRules;
    std::vector<std::size_t> m_rowsStart, m_rows; // woman w's relatives: m_rows[m_rowsStart[w] ..]
    std::vector<TableProblem> m_orphanProblems;   // rows without a woman
    bool m_stopped = false;
};

// RecordsFromCells for tables of plain numbers (relation: an index into kFamilyFields); nullopt
// when every value is taken, else the first problem (women's rows first).
std::optional<TableProblem> RecordsFromTables(const WomenColumns& women, const RelativesColumns& relatives,
                                              std::vector<PatientRecord>& records);

// The two tables of records, such that RecordsFromTables gives the same records back (every
// field of the patient file; counts clamped to 0..7 as the writer does). Single relatives always
// get a row; a group set's empty groups get a row that says they exist.
void TablesFromRecords(const std::vector<const PatientRecord*>& records, WomenColumns& women,
                       RelativesColumns& relatives);
// Appends one record to the two tables as TablesFromRecords does (her row is women's next).
void AppendToTables(const PatientRecord& record, WomenColumns& women, RelativesColumns& relatives);
