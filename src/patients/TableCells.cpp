// SPDX-License-Identifier: Apache-2.0
#include "patients/TableCells.h"

#include "patients/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>

CellColumn CellColumn::OfNumbers(std::vector<double> values)
{
    CellColumn column;
    column.numbers = std::move(values);
    return column;
}

std::string CellProblem::Message() const
{
    return "expected " + rule + "; found " + value;
}

std::string CellRuleText(const CellRule& rule)
{
    std::string text;
    switch (rule.type) {
    case CellType::Integer: text = "a whole number"; break;
    case CellType::Number: text = "a finite number"; break;
    case CellType::Flag: text = "0 or 1"; break;
    // A Place rule returns at once, with no unknown suffix, because a blank is always allowed
    // there.
    case CellType::Place: return "a whole number from 1 to 7, or a blank";
    }
    // The "u" wording appears only together with "?"; a rule with unknownU but no unknown gets no
    // suffix.
    if (rule.unknown && rule.unknownU)
        text += ", or ?, u or a blank when not known";
    else if (rule.unknown)
        text += ", or ? or a blank when not known";
    return text;
}

std::optional<double> TakeCell(CellKind kind, double number, const std::string& text, const CellRule& rule)
{
    // A NaN in a Number cell takes the Missing path: under a rule with unknown -99 it gives -99.
    if (kind == CellKind::Number && std::isnan(number))
        kind = CellKind::Missing;
    switch (kind) {
    case CellKind::Missing:
        if (rule.type == CellType::Place)
            return std::numeric_limits<double>::quiet_NaN();
        // An empty unknown converts to nullopt, so a rule without a "?" code refuses a missing
        // cell.
        return rule.unknown;
    case CellKind::Text:
        if (text == "?")
            return rule.unknown;
        if (text == "u")
            return rule.unknownU;
        return std::nullopt;
    case CellKind::Logical:
    case CellKind::Other: return std::nullopt;
    case CellKind::Number: break;
    }
    // Infinities are refused for every type, before the type's own check.
    if (!std::isfinite(number))
        return std::nullopt;
    const bool whole = number == std::floor(number);
    switch (rule.type) {
    case CellType::Number: return number;
    case CellType::Integer:
        // Both the whole-number and the int-range tests must pass: 3e9 is whole but refused.
        if (!whole || number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
            return std::nullopt;
        return number;
    case CellType::Flag:
        if (number != 0.0 && number != 1.0)
            return std::nullopt;
        return number + 0.0; // -0.0 is 0
    case CellType::Place:
        if (!whole || number < 1 || number > 7)
            return std::nullopt;
        return number;
    }
    // Reached only by a CellType outside the enum, which is refused.
    return std::nullopt;
}

std::string ShownCell(CellKind kind, double number, const std::string& text)
{
    if (kind == CellKind::Number && std::isnan(number))
        kind = CellKind::Missing;
    switch (kind) {
    case CellKind::Missing: return "NaN";
    case CellKind::Text: return "'" + text + "'";
    case CellKind::Logical:
    case CellKind::Other: return text;
    case CellKind::Number: break;
    }
    if (std::isinf(number))
        return number > 0 ? "inf" : "-inf";
    if (std::isnan(number))
        return "NaN";
    // The fewest significant digits that read back as the same number, written as "%g" writes
    // them: the same text wherever the core is built.
    char shown[32];
    // Tries precision 1, then 2, and so on: 4.5 at precision 1 gives one digit that reads back
    // differently, so precision 2 yields "4.5".
    for (int precision = 1; precision <= 17; ++precision) {
        const auto [end, error] = FormatGeneral(shown, shown + sizeof shown, number, precision);
        double back = 0.0;
        if (error == std::errc() && ParseDouble(shown, end, back).ec == std::errc() && back == number)
            return std::string(shown, end);
    }
    // Reached only when no precision up to 17 formatted and read back to the same number.
    return "?";
}

void TakeCells(const CellColumn* cells, std::size_t rows, const CellRule& rule, std::vector<double>& values,
               std::vector<CellProblem>& problems)
{
    // Presetting every row to rule.absent is what an absent column returns; for a present column
    // every row is overwritten below.
    values.assign(rows, rule.absent);
    if (!cells)
        return;
    static const std::string kNoText;
    // Empty kinds marks a numbers-only column, whose texts are not read; the static empty string
    // gives the text reference something to bind to.
    const bool numbersOnly = cells->kinds.empty();
    for (std::size_t row = 0; row < rows; ++row) {
        const CellKind kind = numbersOnly ? CellKind::Number : cells->kinds[row];
        // numbers is read only for Number cells, so other kinds need no meaningful entry there.
        const double number = kind == CellKind::Number ? cells->numbers[row] : 0.0;
        const std::string& text = numbersOnly ? kNoText : cells->texts[row];
        if (const std::optional<double> value = TakeCell(kind, number, text, rule)) {
            values[row] = *value;
            continue;
        }
        // A refused cell gets NaN and one problem with no otherRow, appended in row order.
        values[row] = std::numeric_limits<double>::quiet_NaN();
        problems.push_back(CellProblem{row, rule.column, ShownCell(kind, number, text), CellRuleText(rule), {}});
    }
}
