// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Text taken from a file or typed by a user, made safe to put into a message for a terminal or a
// message box:
//   - printable UTF-8 is kept as it is;
//   - control characters (bytes 0x00-0x1F and 0x7F, and U+0080-U+009F) and bytes that are not
//     part of valid UTF-8 are shown as \xNN, one per byte, so that no escape sequence reaches the
//     terminal and a Latin-1 "Zo\xEB" stays recognisable;
//   - text longer than maxChars characters is cut after maxChars characters and "..." is
//     appended: "ABCDEFGH...".
// The result is valid UTF-8 of at most 16 x maxChars + 3 bytes.
std::string PrintableText(std::string_view text, std::size_t maxChars);

// Ids in messages are shortened to this many characters.
inline constexpr std::size_t kPrintableIdChars = 40;

// A patient id for a message: PrintableText of the id, "*" when it is empty.
std::string PrintableId(std::string_view id);
