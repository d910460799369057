// SPDX-License-Identifier: Apache-2.0
#include "patients/NumberText.h"

#include <fast_float/fast_float.h>

#include <cmath>
#include <cstdio>
#include <cstring>

std::from_chars_result PortableParseDouble(const char* first, const char* last, double& value)
{
    double parsed = 0.0;
    const fast_float::from_chars_result result = fast_float::from_chars(first, last, parsed);
    if (result.ec != std::errc{})
        return {first, std::errc::invalid_argument};
    // fast_float rounds a text beyond the range to infinity and a tiny one to zero where the
    // standard reports result_out_of_range.
    const bool spelledInfinity = std::isinf(parsed) && first != last
                                 && (first[*first == '-' ? 1 : 0] == 'i' || first[*first == '-' ? 1 : 0] == 'I');
    // Only a text starting with 'i' or 'I' after an optional '-' is a real infinity; "1e999" also
    // gives infinity and is reported out of range with value unchanged.
    if (std::isinf(parsed) && !spelledInfinity)
        return {result.ptr, std::errc::result_out_of_range};
    // A zero is out of range only when the mantissa before 'e' holds a digit 1 to 9: "1e-999"
    // fails, while "0e5" and "-0.000" are true zeros.
    if (parsed == 0.0) {
        const char* mantissaEnd = first;
        while (mantissaEnd != result.ptr && *mantissaEnd != 'e' && *mantissaEnd != 'E')
            ++mantissaEnd;
        for (const char* c = first; c != mantissaEnd; ++c) {
            if (*c >= '1' && *c <= '9')
                return {result.ptr, std::errc::result_out_of_range};
        }
    }
    value = parsed;
    return {result.ptr, std::errc{}};
}

std::to_chars_result PortableFormatGeneral(char* first, char* last, double value, int precision)
{
    char text[64];
    // Formatting into a local buffer first means nothing is written to [first, last) when the text
    // is too long; only the characters are copied, no terminating zero.
    const int length = std::snprintf(text, sizeof text, "%.*g", precision, value);
    if (length < 0 || length >= static_cast<int>(sizeof text) || length > last - first)
        return {last, std::errc::value_too_large};
    std::memcpy(first, text, static_cast<std::size_t>(length));
    return {first + length, std::errc{}};
}

#if defined(__EMSCRIPTEN__)

std::from_chars_result ParseDouble(const char* first, const char* last, double& value)
{
    return PortableParseDouble(first, last, value);
}

std::to_chars_result FormatGeneral(char* first, char* last, double value, int precision)
{
    return PortableFormatGeneral(first, last, value, precision);
}

#else

std::from_chars_result ParseDouble(const char* first, const char* last, double& value)
{
    // Builds whose library has floating-point charconv use it directly.
    return std::from_chars(first, last, value, std::chars_format::general);
}

std::to_chars_result FormatGeneral(char* first, char* last, double value, int precision)
{
    return std::to_chars(first, last, value, std::chars_format::general, precision);
}

#endif

std::optional<long long> ParseWholeNumber(std::string_view text)
{
    long long value = 0;
    // std::from_chars takes an optional '-' but no '+' or spaces; an empty text, an overflow or
    // any trailing character gives nullopt.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}
