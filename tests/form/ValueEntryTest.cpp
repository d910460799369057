// SPDX-License-Identifier: Apache-2.0
#include "form/ValueEntry.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>

namespace {

// One parse case: the text typed and the value expected, where nullopt means the entry is
// rejected.
struct IntCase {
    const char* text;
    std::optional<int> expected;
};

struct NumberCase {
    const char* text;
    std::optional<double> expected;
};

} // namespace

// "?" gives -99 and lowercase "u" gives 0 whatever follows the first non-blank character, as "?12"
// and " uhh" show. Uppercase "U", a signed zero, trailing text and decimals are rejected. Values
// out of range clamp to INT_MAX or INT_MIN instead of failing.
TEST(ValueEntry, ParseIntEntry)
{
    // clang-format off
    const IntCase cases[] = {
        {"?", -99},          {"  ? ", -99},      {"?12", -99},       {"\t?x", -99},
        {"u", 0},            {" uhh", 0},        {"U", std::nullopt}, {"0", 0},
        {"007", 7},          {"-5", -5},         {"+5", 5},          {" 42\t ", 42},
        {"", std::nullopt},  {"   ", std::nullopt}, {"abc", std::nullopt}, {"-", std::nullopt},
        {"-0", std::nullopt}, {"+0", std::nullopt}, {"00", 0},        {"12a", std::nullopt},
        {"12 13", std::nullopt}, {"1.5", std::nullopt}, {"- 5", std::nullopt},
        {"99999999999", INT_MAX}, {"-99999999999", INT_MIN}, {"2147483648", INT_MAX},
        {"-2147483648", INT_MIN},
        // Every kind of white space counts alike, before and after the value.
        {"\r5", 5}, {"\r0", 0}, {"5\r", 5}, {"\r\n?", -99}, {"\vu", 0}, {"\f7\n", 7}, {"\r-3\r\n", -3},
        // Only the first 31 characters count: the letter at position 32 is never seen.
        {"1                              x", 1},
        {"                               5", std::nullopt},
    };
    // clang-format on
    for (const IntCase& c : cases) {
        // The text is quoted in the trace so that leading and trailing white space can be seen
        // when a case fails.
        SCOPED_TRACE(::testing::Message() << "'" << c.text << "'");
        EXPECT_EQ(ParseIntEntry(c.text), c.expected);
    }
}

// The markers are the same as for integers, except that "u" reads as -90 here. Exponents and a
// trailing point are accepted. ".0", negative zeros, hex, "inf", "nan" and exponents that overflow
// or underflow are rejected, while "00.000" still gives 0.0.
TEST(ValueEntry, ParseNumberEntry)
{
    // clang-format off
    const NumberCase cases[] = {
        {"?", -99.0},          {" ? ", -99.0},        {"?5", -99.0},          {"u", -90.0},
        {"U", std::nullopt},   {"1.5", 1.5},          {" 1.65 ", 1.65},       {".5", 0.5},
        {"-.5", -0.5},         {"+2", 2.0},           {"1e3", 1000.0},        {"2.5E-1", 0.25},
        {"1.", 1.0},           {"0", 0.0},            {"0.0", 0.0},           {"00.000", 0.0},
        {".0", std::nullopt},  {"-0", std::nullopt},  {"-0.0", std::nullopt}, {"", std::nullopt},
        {"  ", std::nullopt},  {".", std::nullopt},   {"-", std::nullopt},    {"abc", std::nullopt},
        {"1.5kg", std::nullopt}, {"1 2", std::nullopt}, {"1e", std::nullopt}, {"0x10", std::nullopt},
        {"inf", std::nullopt}, {"nan", std::nullopt}, {"1e999", std::nullopt}, {"1e-999", std::nullopt},
        {"\r1.5", 1.5},      {"1.5\r\n", 1.5},      {"\r0", 0.0},          {"\n?", -99.0},
    };
    // clang-format on
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "'" << c.text << "'");
        EXPECT_EQ(ParseNumberEntry(c.text), c.expected);
    }
}

// For integers, -99 and 0 show as "?" and "u". For numbers, -99 and -90 show as markers, and so do
// values within a hair of them (-90.00000005 gives "u"), but -90.000001 shows as "-90". Other
// numbers get six significant digits, switching to exponent form at 1e6 and below 1e-4.
TEST(ValueEntry, FormatEntries)
{
    const struct {
        int value;
        const char* text;
    } ints[] = {{-99, "?"}, {0, "u"}, {7, "7"}, {-5, "-5"}, {-98, "-98"}, {INT_MIN, "-2147483648"}};
    for (const auto& c : ints) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(FormatIntEntry(c.value), c.text);
    }

    const struct {
        double value;
        const char* text;
        // clang-format off
    } numbers[] = {
        {-99.0, "?"},          {-99.00000005, "?"}, {-90.0, "u"},         {-90.00000005, "u"},
        {-90.000001, "-90"},   {-89.9999, "-89.9999"}, {1.65, "1.65"},    {60.0, "60"},
        {0.0, "0"},            {1.234567, "1.23457"}, {999999.0, "999999"}, {1000000.0, "1e+06"},
        {1234567.0, "1.23457e+06"}, {0.0001, "0.0001"}, {0.00001, "1e-05"}, {-2.5, "-2.5"},
    };
    // clang-format on
    for (const auto& c : numbers) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(FormatNumberEntry(c.value), c.text);
    }
}

// Round trip: formatting a value and parsing the text gives the same value back, markers included;
// 0.0 survives because "0" is accepted although "-0" is not.
TEST(ValueEntry, ShownValuesParseBack)
{
    for (const int v : {-99, 0, 1, 45, -3, 120}) {
        SCOPED_TRACE(v);
        EXPECT_EQ(ParseIntEntry(FormatIntEntry(v)), v);
    }
    for (const double v : {-99.0, -90.0, 1.65, 60.5, 0.0, 123456.0}) {
        SCOPED_TRACE(v);
        EXPECT_EQ(ParseNumberEntry(FormatNumberEntry(v)), v);
    }
}

TEST(ValueEntry, PlainIntAndLeadingNumber)
{
    // ParsePlainInt knows no markers, so "u" and "?" are rejected, yet an oversized value still
    // clamps to INT_MAX.
    const IntCase plain[] = {{"3", 3},
                             {" 5 ", 5},
                             {"-1", -1},
                             {"+2", 2},
                             {"0", 0},
                             {"", std::nullopt},
                             {"u", std::nullopt},
                             {"?", std::nullopt},
                             {"2x", std::nullopt},
                             {"1.0", std::nullopt},
                             {"99999999999", INT_MAX}};
    for (const IntCase& c : plain) {
        SCOPED_TRACE(::testing::Message() << "'" << c.text << "'");
        EXPECT_EQ(ParsePlainInt(c.text), c.expected);
    }
    EXPECT_EQ(PlainIntRangeMessage(0, 5), "Please enter an integer between 0 and 5.");

    // ScanLeadingNumber skips leading blanks, reads a number from the start and ignores what
    // follows, so "3abc" gives 3. Unlike ParseNumberEntry it accepts "-0" as 0. It rejects text
    // with no leading number, "?" and an overflowing exponent.
    const NumberCase leading[] = {{"2.5", 2.5},
                                  {"  7 years", 7.0},
                                  {"-1", -1.0},
                                  {"3abc", 3.0},
                                  {".5", 0.5},
                                  {"0", 0.0},
                                  {"-0", 0.0},
                                  {"x3", std::nullopt},
                                  {" ", std::nullopt},
                                  {"?", std::nullopt},
                                  {"1e999", std::nullopt}};
    for (const NumberCase& c : leading) {
        SCOPED_TRACE(::testing::Message() << "'" << c.text << "'");
        EXPECT_EQ(ScanLeadingNumber(c.text), c.expected);
    }
}

// An empty id is accepted, and letters, digits, hyphen and underscore pass; any space or tab
// fails, even a single trailing space.
TEST(ValueEntry, PatientIdTokens)
{
    EXPECT_TRUE(IsValidPatientId(""));
    EXPECT_TRUE(IsValidPatientId("AB-123_x"));
    EXPECT_FALSE(IsValidPatientId("Jane Doe"));
    EXPECT_FALSE(IsValidPatientId("12\t3"));
    EXPECT_FALSE(IsValidPatientId("id "));
}
