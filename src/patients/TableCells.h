// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The cells of a researcher's own table (a pandas or an R data frame) and the rules that turn
// each cell into a record's value. Every front end that takes tables shares these rules: it only
// converts its column types into a CellColumn, and the problems back into its own words.
//
// How a cell is read, by the column's CellRule:
//
//   cell                          the value stored
//   a number                      itself, if the rule's type takes it (see CellType)
//   a missing value (NaN, NA)     the rule's code for "?" (not known); refused when it has none
//   the text "?"                  the rule's code for "?"; refused when it has none
//   the text "u"                  the rule's code for "u"; refused when it has none
//   any other text ("45")         refused: a number written as text is not taken
//   a logical value (TRUE, True)  refused
//   anything else                 refused
//
// An absent column takes the value of a new record (CellRule::absent) in every row. A refused
// cell gives NaN and one CellProblem naming its row, column, value and rule.

// How a front end found a cell.
enum class CellKind : std::uint8_t {
    Number,  // numbers[row]; NaN there is a missing value
    Missing, // NaN, None, pd.NA, NA
    Text,    // texts[row]
    Logical, // True, False, TRUE, FALSE; texts[row] shows it
    Other,   // anything else; texts[row] shows it
};

// One column of cells. A column of numbers only (the common case, and the fast one) leaves kinds
// and texts empty: numbers holds every row, NaN for missing. Otherwise kinds and texts hold one
// entry per row and numbers holds one too, read only for Number cells.
struct CellColumn {
    std::vector<double> numbers;
    std::vector<CellKind> kinds;
    std::vector<std::string> texts;

    std::size_t Rows() const { return kinds.empty() ? numbers.size() : kinds.size(); }
    static CellColumn OfNumbers(std::vector<double> values);
};

// What a column takes.
enum class CellType : std::uint8_t {
    Integer, // a whole number within the range of int (ages, codes, counts)
    Number,  // a finite number (height, weight, years of HRT)
    Flag,    // 0 or 1
    Place,   // 1 to 7 (a group or a member), or missing: blank, kept as NaN
};

// The rule of one column: its name, its type, its value in a new record and its unknown codes,
// as the patient file writes them (-99 for "?"; 0, or -90.0 for a number, for "u").
struct CellRule {
    const char* column = "";
    CellType type = CellType::Integer;
    double absent = 0.0;            // the value of a new record
    std::optional<double> unknown;  // "?": also a missing value
    std::optional<double> unknownU; // "u"
};

// A refused cell. The front end shows row in its own terms (a pandas label, an R row name).
struct CellProblem {
    std::size_t row = 0;                 // 0-based row of its table
    std::string column;                  // "age_at_menarche"
    std::string value;                   // the cell as given: "'45'" (a text, quoted), "True", "4.5", "NaN"
    std::string rule;                    // "a whole number, or ?, u or a blank when not known"
    std::optional<std::size_t> otherRow; // another row in conflict with this one, if any

    // "expected a whole number, or ?, u or a blank when not known; found '45'"
    std::string Message() const;
};

// What the rule takes, in words: "a whole number from -2147483648 to 2147483647", "0 or 1",
// "a finite number, or ?, u or a blank when not known".
std::string CellRuleText(const CellRule& rule);

// The value of one cell, or nullopt when the rule refuses it (a missing value of a Place column
// gives NaN).
std::optional<double> TakeCell(CellKind kind, double number, const std::string& text, const CellRule& rule);

// The cell as shown in a problem: a number in the shortest form that reads back the same
// ("45", "4.5", "NaN", "inf"), a text quoted ("'45'"), a missing value "NaN", other cells as
// their text.
std::string ShownCell(CellKind kind, double number, const std::string& text);

// The values of a column with `rows` rows (cells nullptr: an absent column, every row
// rule.absent). A refused cell gives NaN in values and appends its problem to problems, in row
// order. cells must hold rows rows.
void TakeCells(const CellColumn* cells, std::size_t rows, const CellRule& rule, std::vector<double>& values,
               std::vector<CellProblem>& problems);
