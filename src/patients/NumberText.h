// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <charconv>
#include <optional>
#include <string_view>

// Decimal text of doubles, the same bytes wherever the core is built. The standard library's
// floating-point std::from_chars and std::to_chars are used where the library has them; the
// WebAssembly build's library lacks them and takes the portable forms below, which give the
// same results: tests compare the two over millions of values.

// Reads a double from [first, last) as std::from_chars with chars_format::general does: an
// optional '-', decimal digits with an optional point and exponent, "inf", "infinity", "nan"
// (case-insensitive); no leading '+' or space. On success ec is errc{} and ptr is one past the
// last character read; text that is no number gives invalid_argument; a finite text whose value
// lies beyond the double's range, or a non-zero text that rounds to zero, gives
// result_out_of_range. value is changed only on success.
std::from_chars_result ParseDouble(const char* first, const char* last, double& value);

// Writes value as printf's "%.<precision>g" writes it in the C locale (precision 1 to 17),
// "nan", "-nan", "inf" and "-inf" included. Gives value_too_large (and ptr == last) when the
// text does not fit [first, last).
std::to_chars_result FormatGeneral(char* first, char* last, double value, int precision);

// The portable forms: fast_float parses (exactly, with correct rounding) and snprintf formats.
std::from_chars_result PortableParseDouble(const char* first, const char* last, double& value);
std::to_chars_result PortableFormatGeneral(char* first, char* last, double value, int precision);

// The whole number that text is, in decimal with an optional minus sign and nothing else;
// nullopt for anything else (a blank, a sign alone, a number too large, trailing characters).
std::optional<long long> ParseWholeNumber(std::string_view text);
