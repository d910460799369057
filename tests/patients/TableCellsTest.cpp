// SPDX-License-Identifier: Apache-2.0
#include "patients/TableCells.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The cases below show the rules' three values at work: NaN, a blank or "?" give -99 for menarche
// and height, "u" gives 0 for menarche and -90 for height, and a blank gives 3 for the status,
// while an absent value refuses that input.
const CellRule kMenarche{"age_at_menarche", CellType::Integer, -99.0, -99.0, 0.0};
const CellRule kAge{"age", CellType::Integer, 0.0, std::nullopt, std::nullopt};
const CellRule kHeight{"height_m", CellType::Number, -99.0, -99.0, -90.0};
const CellRule kStatus{"menopause_status", CellType::Integer, 3.0, 3.0, std::nullopt};
const CellRule kFlag{"lcis", CellType::Flag, 0.0, std::nullopt, std::nullopt};
// A Place rule with a NaN value, so that a blank member place is taken as NaN rather than refused.
const CellRule kMember{"member", CellType::Place, kNaN, std::nullopt, std::nullopt};

} // namespace

// Each kind of cell against each kind of rule: the value taken, or NaN for a refusal.
TEST(TableCells, EachCellUnderEachRule)
{
    struct Case {
        const char* name;
        CellKind kind;
        double number;
        const char* text;
        const CellRule& rule;
        double expected; // NaN: refused (for Place: NaN and taken, see below)
        bool refused;
    };
    const Case cases[] = {
        {"whole number", CellKind::Number, 12, "", kMenarche, 12, false},
        {"fraction for an age", CellKind::Number, 12.5, "", kMenarche, kNaN, true},
        {"beyond int", CellKind::Number, 4e9, "", kMenarche, kNaN, true},
        {"infinite", CellKind::Number, kInf, "", kHeight, kNaN, true},
        {"fraction for a number", CellKind::Number, 1.62, "", kHeight, 1.62, false},
        {"NaN number is unknown", CellKind::Number, kNaN, "", kMenarche, -99, false},
        {"missing is unknown", CellKind::Missing, 0, "", kHeight, -99, false},
        {"missing without unknown", CellKind::Missing, 0, "", kAge, kNaN, true},
        {"missing status", CellKind::Missing, 0, "", kStatus, 3, false},
        {"question mark", CellKind::Text, 0, "?", kMenarche, -99, false},
        {"u of an age", CellKind::Text, 0, "u", kMenarche, 0, false},
        {"u of a number", CellKind::Text, 0, "u", kHeight, -90, false},
        {"u without its code", CellKind::Text, 0, "u", kStatus, kNaN, true},
        {"question mark without code", CellKind::Text, 0, "?", kAge, kNaN, true},
        {"number as text", CellKind::Text, 0, "45", kAge, kNaN, true},
        {"logical", CellKind::Logical, 0, "True", kFlag, kNaN, true},
        {"other", CellKind::Other, 0, "[1, 2]", kAge, kNaN, true},
        {"flag 1", CellKind::Number, 1, "", kFlag, 1, false},
        {"flag -0", CellKind::Number, -0.0, "", kFlag, 0, false},
        {"flag 2", CellKind::Number, 2, "", kFlag, kNaN, true},
        {"member 7", CellKind::Number, 7, "", kMember, 7, false},
        {"member 8", CellKind::Number, 8, "", kMember, kNaN, true},
        {"member blank", CellKind::Missing, 0, "", kMember, kNaN, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // TakeCell returns nullopt for a refusal; for a Place rule a taken blank is NaN, so NaN
        // expectations are compared with isnan instead of equality.
        const std::optional<double> value = TakeCell(c.kind, c.number, c.text, c.rule);
        ASSERT_EQ(!value.has_value(), c.refused);
        if (!value)
            continue;
        if (std::isnan(c.expected)) {
            EXPECT_TRUE(std::isnan(*value));
        } else {
            EXPECT_EQ(*value, c.expected);
        }
        // A flag given as -0.0 must come back as +0, so the sign bit is checked besides the value.
        if (c.rule.type == CellType::Flag) {
            EXPECT_FALSE(std::signbit(*value));
        }
    }
}

// A column gives every row a value, NaN and one problem per refused cell naming row, column,
// value and rule; an absent column gives the value of a new record.
TEST(TableCells, ColumnsCollectOneProblemPerRefusedCell)
{
    // Rows 1 ("13" as text), 4 (the fraction 14.5) and 5 (a logical) are refused as NaN, row 2 (a
    // blank) becomes -99 and row 3 ("u") becomes 0; problem rows count from 0, as the checks show.
    CellColumn mixed;
    mixed.numbers = {13, 0, 0, 0, 14.5, 0};
    mixed.kinds = {CellKind::Number, CellKind::Text,   CellKind::Missing,
                   CellKind::Text,   CellKind::Number, CellKind::Logical};
    mixed.texts = {"", "13", "", "u", "", "True"};
    std::vector<double> values;
    std::vector<CellProblem> problems;
    TakeCells(&mixed, 6, kMenarche, values, problems);
    ASSERT_EQ(values.size(), 6u);
    EXPECT_EQ(values[0], 13);
    EXPECT_TRUE(std::isnan(values[1]));
    EXPECT_EQ(values[2], -99);
    EXPECT_EQ(values[3], 0);
    EXPECT_TRUE(std::isnan(values[4]));
    EXPECT_TRUE(std::isnan(values[5]));
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_EQ(problems[0].row, 1u);
    EXPECT_EQ(problems[0].column, "age_at_menarche");
    // A text cell's value is shown in quotes, while numbers and logicals are shown bare, as 14.5
    // and True.
    EXPECT_EQ(problems[0].value, "'13'");
    EXPECT_EQ(problems[0].Message(), "expected a whole number, or ?, u or a blank when not known; found '13'");
    EXPECT_EQ(problems[1].row, 4u);
    EXPECT_EQ(problems[1].value, "14.5");
    EXPECT_EQ(problems[2].value, "True");

    problems.clear();
    // All three cells are numbers: NaN becomes the unknown value -99, and infinity is refused and
    // shown as "inf".
    const CellColumn numbers = CellColumn::OfNumbers({1.7, kNaN, kInf});
    TakeCells(&numbers, 3, kHeight, values, problems);
    EXPECT_EQ(values[0], 1.7);
    EXPECT_EQ(values[1], -99.0);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].value, "inf");
    EXPECT_EQ(problems[0].rule, "a finite number, or ?, u or a blank when not known");

    problems.clear();
    // A null column gives every one of the 2 rows the value of a new record, 3 for the status
    // rule, with no problems.
    TakeCells(nullptr, 2, kStatus, values, problems);
    EXPECT_EQ(values, (std::vector<double>{3.0, 3.0}));
    EXPECT_TRUE(problems.empty());
    // The rule's text names only the inputs that the rule allows, so "u" appears only where the
    // rule gives it a value.
    EXPECT_EQ(CellRuleText(kAge), "a whole number");
    EXPECT_EQ(CellRuleText(kStatus), "a whole number, or ? or a blank when not known");
}
