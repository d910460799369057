/*
 * Converts the text typed into form entries to stored values and back. ParseIntEntry and
 * ParseNumberEntry cut the text to kEntryTextLimit and answer '?' and 'u' before any number.
 * ScanInt or ScanNumber then skip white space, scan a number and report where it ended. The parser
 * accepts the number only when white space alone follows it and a zero result starts with the
 * digit 0. ParsePlainInt and ScanLeadingNumber reuse the scanners with looser rules, and the
 * Format functions map the answer codes back to '?' and 'u'.
 */
#include "form/ValueEntry.h"

#include "patients/NumberText.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <system_error>

namespace {

// White space: blank, tab, line feed, carriage return, vertical tab, form feed. Every entry
// kind treats all of them alike, before and after its value.
bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::size_t SkipSpace(std::string_view text, std::size_t pos)
{
    while (pos < text.size() && IsSpace(text[pos]))
        ++pos;
    return pos;
}

struct IntScan {
    bool converted = false; // at least one digit
    long long value = 0;    // clamped to the int range
    std::size_t end = 0;    // first character after the number
};

// Base-10 conversion the way strtol does it on a 32-bit long: white space, optional sign,
// digits; the value saturates at the int range.
IntScan ScanInt(std::string_view text, std::size_t pos)
{
    IntScan scan;
    pos = SkipSpace(text, pos);
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    long long magnitude = 0;
    const long long limit = static_cast<long long>(INT_MAX) + 1;
    std::size_t digits = pos;
    while (digits < text.size() && IsDigit(text[digits])) {
        // Saturates at INT_MAX + 1, so a long run of digits cannot overflow, since magnitude * 10
        // stays far inside long long.
        magnitude = std::min(limit, magnitude * 10 + (text[digits] - '0'));
        ++digits;
    }
    if (digits == pos)
        return scan;
    scan.converted = true;
    // The extra 1 is kept only for a minus sign: "-2147483648" gives INT_MIN, while "2147483648"
    // is cut to INT_MAX.
    scan.value = negative ? -magnitude : std::min(magnitude, static_cast<long long>(INT_MAX));
    scan.end = digits;
    return scan;
}

struct NumberScan {
    bool converted = false; // a decimal number was found
    bool inRange = true;    // its value is a finite, non-underflowing double
    double value = 0.0;
    std::size_t end = 0;
};

// A decimal number as strtod reads it, without hexadecimal, infinities and NaN:
// [sign] digits [. digits] [e [sign] digits], at least one mantissa digit.
NumberScan ScanNumber(std::string_view text, std::size_t pos)
{
    NumberScan scan;
    pos = SkipSpace(text, pos);
    const std::size_t start = pos;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
        ++pos;
    std::size_t mantissaDigits = 0;
    while (pos < text.size() && IsDigit(text[pos])) {
        ++pos;
        ++mantissaDigits;
    }
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        while (pos < text.size() && IsDigit(text[pos])) {
            ++pos;
            ++mantissaDigits;
        }
    }
    // A lone sign or a lone '.' has no mantissa digit and is not a number.
    if (mantissaDigits == 0)
        return scan;
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        std::size_t exp = pos + 1;
        if (exp < text.size() && (text[exp] == '+' || text[exp] == '-'))
            ++exp;
        // An 'e' without digits after it is not part of the number: in "2e" or "2e+" the number
        // ends before the 'e'.
        if (exp < text.size() && IsDigit(text[exp])) {
            while (exp < text.size() && IsDigit(text[exp]))
                ++exp;
            pos = exp;
        }
    }
    scan.converted = true;
    scan.end = pos;

    // from_chars knows no leading '+'.
    std::size_t first = start;
    if (text[first] == '+')
        ++first;
    const char* begin = text.data() + first;
    const char* end = text.data() + pos;
    const auto [ptr, ec] = ParseDouble(begin, end, scan.value);
    // The value is out of range when the parse reports an error, stops short of the scanned text
    // or gives a non-finite value. converted stays true and end still marks the scanned text.
    scan.inRange = ec == std::errc{} && ptr == end && std::isfinite(scan.value);
    return scan;
}

bool OnlySpaceFrom(std::string_view text, std::size_t pos)
{
    return SkipSpace(text, pos) == text.size();
}

} // namespace

std::optional<int> ParseIntEntry(std::string_view text)
{
    // Characters past the limit are dropped before anything else, so whatever stands there is
    // never seen.
    text = text.substr(0, kEntryTextLimit);
    const std::size_t pos = SkipSpace(text, 0);
    if (pos < text.size() && text[pos] == '?')
        return -99;
    if (pos < text.size() && text[pos] == 'u')
        return 0;
    const IntScan scan = ScanInt(text, pos);
    // converted is checked first, so text[pos] is read only after a digit was found. "+0" and "-0"
    // have a sign at pos and fail.
    if (!scan.converted || (scan.value == 0 && text[pos] != '0'))
        return std::nullopt;
    if (!OnlySpaceFrom(text, scan.end))
        return std::nullopt;
    return static_cast<int>(scan.value);
}

std::optional<double> ParseNumberEntry(std::string_view text)
{
    text = text.substr(0, kEntryTextLimit);
    const std::size_t pos = SkipSpace(text, 0);
    if (pos < text.size() && text[pos] == '?')
        return -99.0;
    if (pos < text.size() && text[pos] == 'u')
        return -90.0;
    const NumberScan scan = ScanNumber(text, pos);
    if (!scan.converted || !scan.inRange || (scan.value == 0.0 && text[pos] != '0'))
        return std::nullopt;
    if (!OnlySpaceFrom(text, scan.end))
        return std::nullopt;
    return scan.value;
}

std::string FormatIntEntry(int value)
{
    if (value == -99)
        return "?";
    if (value == 0)
        return "u";
    return std::to_string(value);
}

std::string FormatG(double value)
{
    char buffer[64];
    const auto [ptr, ec] = FormatGeneral(buffer, buffer + sizeof buffer, value, 6);
    if (ec != std::errc{})
        return {};
    return std::string(buffer, ptr);
}

std::string FormatNumberEntry(double value)
{
    // Tolerances rather than equality, so a stored -99.0000000001 still shows as "?".
    if (std::fabs(value + 99.0) <= 1e-7)
        return "?";
    if (std::fabs(value + 90.0) <= 1e-7)
        return "u";
    return FormatG(value);
}

std::optional<int> ParsePlainInt(std::string_view text)
{
    // There is no '?' or 'u', no length limit and no zero rule here, so "-0" gives 0.
    const IntScan scan = ScanInt(text, SkipSpace(text, 0));
    if (!scan.converted || SkipSpace(text, scan.end) != text.size())
        return std::nullopt;
    return static_cast<int>(scan.value);
}

std::string PlainIntRangeMessage(int minValue, int maxValue)
{
    return "Please enter an integer between " + std::to_string(minValue) + " and " + std::to_string(maxValue) + ".";
}

std::optional<double> ScanLeadingNumber(std::string_view text)
{
    // Unlike the entry parsers, this does not check what follows the number: "12.5 days" gives
    // 12.5.
    const NumberScan scan = ScanNumber(text, 0);
    if (!scan.converted || !scan.inRange)
        return std::nullopt;
    return scan.value;
}

bool IsValidPatientId(std::string_view id)
{
    // Only white space is checked; the id's length is not checked here.
    for (const char c : id)
        if (IsSpace(c))
            return false;
    return true;
}
