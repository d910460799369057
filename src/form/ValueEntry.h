// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The entry kinds of the patient form and the relatives dialogs: text typed by the user to a
// stored value and back. Locale-independent: the decimal separator is always '.'.
//
// IntEntry and NumberEntry accept a number, "u" or "?":
//
//   typed  IntEntry  NumberEntry
//   "?"    -99       -99.0
//   "u"    0         -90.0
//
// Only the first kEntryTextLimit characters of an entry are looked at. White space is any of
// blank, tab, line feed, carriage return, vertical tab and form feed, alike before and after a
// value ("\r5", " 5" and "5\r" all give 5).

inline constexpr std::size_t kEntryTextLimit = 31;

inline constexpr const char* kIntEntryMessage = "Please enter an integer, u or ?";
inline constexpr const char* kNumberEntryMessage = "Please enter a number, u or ?";
inline constexpr const char* kPlainIntMessage = "Please enter an integer.";
inline constexpr const char* kPatientIdMessage = "A patient id cannot contain spaces or tabs.";
// The patient file holds ids of at most 255 bytes (kMaxIdBytes).
inline constexpr const char* kPatientIdLengthMessage = "A patient id can hold at most 255 bytes.";

// Text of an IntEntry to its value, or nothing when the text is not an answer.
//  - leading white space is skipped;
//  - "?" gives -99 and a lower-case "u" gives 0, whatever follows them ("U" is not an answer);
//  - otherwise an optional sign and decimal digits, then only white space; a value beyond
//    the 32-bit range is clamped to INT_MIN or INT_MAX;
//  - a result of 0 is accepted only when the number (after the white space) starts with the
//    digit 0, so empty text,
//    a lone sign and "-0" fail.
std::optional<int> ParseIntEntry(std::string_view text);

// Text of a NumberEntry to its value, or nothing when the text is not an answer. As
// ParseIntEntry with "?" giving -99.0 and "u" -90.0, and a decimal number with optional
// fraction and exponent ("1.5", ".5", "-2e3"). A result of exactly 0.0 is accepted only when
// the number starts with the digit 0 (".0" and "-0" fail). Numbers whose magnitude lies beyond
// the range of a double (overflow or underflow to zero) are refused; hexadecimal, "inf" and
// "nan" are not numbers here.
std::optional<double> ParseNumberEntry(std::string_view text);

// A stored IntEntry value as shown: -99 "?", 0 "u", else "%d".
std::string FormatIntEntry(int value);
// A stored NumberEntry value as shown: within 1e-7 of -99.0 "?", within 1e-7 of -90.0 "u",
// else "%g" (six significant digits, trailing zeros dropped, exponent form from 1e6 up).
std::string FormatNumberEntry(double value);
// "%g" of any double, with '.' as the decimal point.
std::string FormatG(double value);

// A plain integer entry: optional white space, optional sign, decimal digits, optional white
// space. Values
// beyond the 32-bit range are clamped. Nothing when the text is not a whole number.
std::optional<int> ParsePlainInt(std::string_view text);
// The message for a plain integer entry limited to minValue .. maxValue.
std::string PlainIntRangeMessage(int minValue, int maxValue);

// A duration text read as C's sscanf("%lf") does: leading white space skipped, a decimal number
// taken, anything after it ignored. Nothing when the text does not begin with a number (blank
// text included) or the number lies beyond the range of a double. Empty text is not handled
// here: the form stores 0.0 for it.
std::optional<double> ScanLeadingNumber(std::string_view text);

// A patient id must be one token of the patient file: no space, tab or other white space.
// An empty id is allowed.
bool IsValidPatientId(std::string_view id);
