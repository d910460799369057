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

// A patient id (bytes) as UTF-8 text for a screen that shows only UTF-8 (the web page): valid
// UTF-8 is kept; every byte that is not part of it is read as Windows-1252 (Latin-1 with its
// printable characters at 0x80-0x9F), the single-byte text a non-UTF-8 id nearly always is, so
// that the Latin-1 "M\xFCller-01" shows as "Müller-01".
std::string ShownId(std::string_view id);

// The id to store for text a field shows, where the field showed ShownId(shownFrom) before:
//   shownFrom itself when text is that shown text, so that an id not edited keeps every byte;
//   else, when shownFrom was not valid UTF-8, text written back in that single-byte encoding
//   (each character that has a byte there as that byte, any other as UTF-8), so that an edited
//   Latin-1 id stays Latin-1;
//   else text as it is.
std::string StoredId(std::string_view text, std::string_view shownFrom);
