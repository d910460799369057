/*
 * Checks the portable number conversions against the standard library's std::from_chars and
 * std::to_chars. Parsing must give the same error code, stop at the same character and produce the
 * same bits, and general-notation formatting at precisions 5 and 6 must produce the same text. The
 * inputs are hand-picked edge texts, a million random bit patterns written in several forms, a
 * million short typed-style decimals, and a too-small buffer, all run through two shared
 * comparison helpers.
 */
#include "patients/NumberText.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// The standard library's conversions, which the native build uses.
std::from_chars_result StandardParse(const char* first, const char* last, double& value)
{
    // General format reads fixed and scientific notation but not hexadecimal, so "0x10" matches
    // only its leading 0.
    return std::from_chars(first, last, value, std::chars_format::general);
}

void ExpectSameParse(const std::string& text)
{
    double standard = 12345.0;
    double portable = 12345.0;
    const char* first = text.data();
    const char* last = first + text.size();
    const std::from_chars_result a = StandardParse(first, last, standard);
    const std::from_chars_result b = PortableParseDouble(first, last, portable);
    ASSERT_EQ(a.ec, b.ec) << "'" << text << "'";
    // With no number matched, only the error code is compared; a result out of range still
    // compares the characters consumed but not the value.
    if (a.ec == std::errc::invalid_argument)
        return;
    ASSERT_EQ(a.ptr - first, b.ptr - first) << "'" << text << "'";
    if (a.ec == std::errc{}) {
        // Comparing bit patterns tells -0.0 from 0.0 and separates NaN signs and payloads, which
        // == would not.
        ASSERT_EQ(std::bit_cast<std::uint64_t>(standard), std::bit_cast<std::uint64_t>(portable)) << "'" << text << "'";
    }
}

void ExpectSameFormat(double value, int precision)
{
    char standard[64];
    char portable[64];
    const std::to_chars_result a =
        std::to_chars(standard, standard + sizeof standard, value, std::chars_format::general, precision);
    const std::to_chars_result b = PortableFormatGeneral(portable, portable + sizeof portable, value, precision);
    ASSERT_EQ(a.ec, b.ec);
    // Failure messages show the value as its 64-bit pattern.
    ASSERT_EQ(std::string(standard, a.ptr), std::string(portable, b.ptr))
        << std::bit_cast<std::uint64_t>(value) << " at precision " << precision;
}

double RandomDouble(std::mt19937_64& random)
{
    // Any 64-bit pattern, so NaNs, infinities, subnormals and -0.0 all come up.
    return std::bit_cast<double>(random());
}

} // namespace

TEST(NumberTextTest, EdgeTextsParseAsTheStandardLibraryParsesThem)
{
    const std::vector<std::string> texts = {
        "",
        "-",
        "+1",
        " 1",
        "1 ",
        ".",
        "-.",
        ".5",
        "5.",
        "-0",
        "0",
        "0.0",
        "00012",
        "1e",
        "1e+",
        "1e-5x",
        "1E5",
        "1.5e308",
        "1.8e308",
        "-1.8e308",
        "1e400",
        "1e-400",
        "-1e-400",
        "0e-400",
        "0.000e999",
        "4.9e-324",
        "2.4e-324",
        "2.5e-324",
        "2.2250738585072011e-308",
        "2.2250738585072014e-308",
        "1.7976931348623157e308",
        "1.7976931348623158e308",
        "1.7976931348623159e308",
        "inf",
        "-inf",
        "INF",
        "infinity",
        "Infinity",
        "infin",
        "nan",
        "-nan",
        "NaN",
        "nan(123)",
        "nan(",
        "0x10",
        "1,5",
        "99.5",
        "-99",
        "-90",
        "1e-7",
        "0.1",
        "123456789012345678901234567890",
        "0.00000000000000000000000000000000000001",
        "9007199254740993",
        "1.00000000000000011102230246251565404236316680908203125",
        "1.00000000000000011102230246251565404236316680908203124",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        ExpectSameParse(text);
    }
}

TEST(NumberTextTest, MillionsOfValuesReadBackAndWriteAsTheStandardLibraryDoes)
{
    std::mt19937_64 random(20261213);
    char text[64];
    for (int i = 0; i < 1'000'000; ++i) {
        const double value = RandomDouble(random);
        // Shortest round-trip text and a 17-digit one, as other programs write them.
        for (const int precision : {0, 17, 9}) {
            const std::to_chars_result written =
                precision == 0 ? std::to_chars(text, text + sizeof text, value)
                               : std::to_chars(text, text + sizeof text, value, std::chars_format::general, precision);
            ExpectSameParse(std::string(text, written.ptr));
        }
        for (const int precision : {5, 6})
            ExpectSameFormat(value, precision);
    }
}

TEST(NumberTextTest, MillionsOfEntriesInTheRangesPeopleTypeAgree)
{
    // Ages, weights, heights and risks as typed and as written back: short decimals.
    std::mt19937_64 random(7);
    std::uniform_int_distribution<int> digits(1, 12);
    std::uniform_int_distribution<int> digit(0, 9);
    std::uniform_int_distribution<int> exponent(-330, 330);
    std::uniform_int_distribution<int> coin(0, 7);
    for (int i = 0; i < 1'000'000; ++i) {
        std::string text;
        if (coin(random) == 0)
            text += '-';
        const int count = digits(random);
        // Five draws in eight place a point before digit index 0 to count. A position equal to
        // count is never reached by the loop and leaves the text without a point, as the other
        // three draws do.
        const int point = coin(random) < 5 ? digit(random) % (count + 1) : -1;
        for (int d = 0; d < count; ++d) {
            if (d == point)
                text += '.';
            text += static_cast<char>('0' + digit(random));
        }
        // Exponents run past both ends of the double range, into overflow and underflow.
        if (coin(random) == 0)
            text += "e" + std::to_string(exponent(random));
        ExpectSameParse(text);
        double value = 0.0;
        if (PortableParseDouble(text.data(), text.data() + text.size(), value).ec == std::errc{}) {
            for (const int precision : {5, 6})
                ExpectSameFormat(value, precision);
        }
    }
}

TEST(NumberTextTest, FormattingIntoTooSmallABufferFailsLikeTheStandardLibrary)
{
    char small[4];
    // 123.456 at precision 6 needs 7 characters. Into 4 the call must fail with value_too_large
    // and point at the buffer's end, as std::to_chars does, and 7 is exactly enough.
    const std::to_chars_result result = PortableFormatGeneral(small, small + sizeof small, 123.456, 6);
    EXPECT_EQ(result.ec, std::errc::value_too_large);
    EXPECT_EQ(result.ptr, small + sizeof small);
    char exact[7];
    const std::to_chars_result fits = PortableFormatGeneral(exact, exact + sizeof exact, 123.456, 6);
    ASSERT_EQ(fits.ec, std::errc{});
    EXPECT_EQ(std::string(exact, fits.ptr), "123.456");
}
