// SPDX-License-Identifier: Apache-2.0
#include "patients/PrintableText.h"

namespace {

// Length of the valid UTF-8 sequence starting at text[pos], or 0 when the bytes there are not
// one (a stray continuation byte, an overlong form, a surrogate, beyond U+10FFFF, or cut short).
std::size_t Utf8SequenceLength(std::string_view text, std::size_t pos, char32_t& code)
{
    // The lambda reads each byte as unsigned char, so the comparisons against 0x80 and the other
    // bounds below hold whether plain char is signed or not.
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    std::size_t length = 0;
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    // Lead bytes 0xC0 and 0xC1 are left out because they could only begin an overlong two-byte
    // form, and 0xF5 and above would pass U+10FFFF. Each branch keeps the payload bits of its
    // lead: 5, 4 or 3.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07u;
    } else {
        return 0;
    }
    // A sequence cut short by the end of the text is refused instead of being read past the end.
    if (pos + length > text.size())
        return 0;
    // Each continuation byte must be 10xxxxxx and adds six bits. For example, C3 A9 gives (0x03 <<
    // 6) | 0x29 = 0xE9.
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char next = byte(pos + i);
        if ((next & 0xC0u) != 0x80u)
            return 0;
        code = (code << 6) | (next & 0x3Fu);
    }
    // This rejects overlong forms, such as E0 80 80 decoding to 0, which is below 0x800. It also
    // rejects surrogates and values above U+10FFFF.
    const char32_t smallest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

// Emits \x and two uppercase hex digits, high nibble first, so the byte 0xEB becomes "\xEB".
void AppendEscaped(std::string& out, unsigned char byte)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 0x0F];
}

} // namespace

std::string PrintableText(std::string_view text, std::size_t maxChars)
{
    std::string out;
    std::size_t pos = 0;
    std::size_t chars = 0;
    // chars counts characters, not output bytes. A stray byte counts as one, and so does a control
    // character even when it is escaped as several bytes.
    while (pos < text.size() && chars < maxChars) {
        char32_t code = 0;
        const std::size_t length = Utf8SequenceLength(text, pos, code);
        // Only the bad byte is escaped, and decoding restarts at the next byte, so one broken lead
        // does not swallow the valid text after it.
        if (length == 0) {
            AppendEscaped(out, static_cast<unsigned char>(text[pos]));
            ++pos;
        } else if (code < 0x20 || (code >= 0x7F && code <= 0x9F)) {
            for (std::size_t i = 0; i < length; ++i)
                AppendEscaped(out, static_cast<unsigned char>(text[pos + i]));
            pos += length;
        } else {
            out.append(text.substr(pos, length));
            pos += length;
        }
        ++chars;
    }
    // The ellipsis is added only when text was left unread, so text of exactly maxChars characters
    // gets none.
    if (pos < text.size())
        out += "...";
    return out;
}

std::string PrintableId(std::string_view id)
{
    return id.empty() ? std::string("*") : PrintableText(id, kPrintableIdChars);
}

namespace {

// The characters of Windows-1252 at 0x80-0x9F; its five unassigned bytes stand for themselves.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char32_t Windows1252Character(unsigned char byte)
{
    // Only 0x80-0x9F are looked up in the table. Every other byte is taken as the code point of
    // the same value.
    return byte >= 0x80 && byte < 0xA0 ? kWindows1252High[byte - 0x80] : byte;
}

// Writes code as one to four UTF-8 bytes according to its range. Values from Windows1252Character
// stay below 0x10000, so ShownId never reaches the four-byte branch.
void AppendUtf8(std::string& out, char32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0u | (code >> 6));
        out += static_cast<char>(0x80u | (code & 0x3Fu));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0u | (code >> 12));
        out += static_cast<char>(0x80u | ((code >> 6) & 0x3Fu));
        out += static_cast<char>(0x80u | (code & 0x3Fu));
    } else {
        out += static_cast<char>(0xF0u | (code >> 18));
        out += static_cast<char>(0x80u | ((code >> 12) & 0x3Fu));
        out += static_cast<char>(0x80u | ((code >> 6) & 0x3Fu));
        out += static_cast<char>(0x80u | (code & 0x3Fu));
    }
}

bool IsUtf8(std::string_view text)
{
    // Stops at the first invalid sequence. An empty text counts as UTF-8.
    for (std::size_t pos = 0; pos < text.size();) {
        char32_t code = 0;
        const std::size_t length = Utf8SequenceLength(text, pos, code);
        if (length == 0)
            return false;
        pos += length;
    }
    return true;
}

} // namespace

std::string ShownId(std::string_view id)
{
    std::string out;
    out.reserve(id.size());
    // Each byte outside valid UTF-8 becomes one character. In "M\xFC", the byte 0xFC becomes
    // U+00FC and is written as C3 BC.
    for (std::size_t pos = 0; pos < id.size();) {
        char32_t code = 0;
        const std::size_t length = Utf8SequenceLength(id, pos, code);
        if (length == 0) {
            AppendUtf8(out, Windows1252Character(static_cast<unsigned char>(id[pos])));
            ++pos;
        } else {
            out.append(id.substr(pos, length));
            pos += length;
        }
    }
    return out;
}

std::string StoredId(std::string_view text, std::string_view shownFrom)
{
    // An unedited field gives back the original bytes, invalid ones included.
    if (text == ShownId(shownFrom))
        return std::string(shownFrom);
    // ShownId leaves valid UTF-8 unchanged, so such text is stored as it stands.
    if (IsUtf8(shownFrom))
        return std::string(text);
    std::string out;
    for (std::size_t pos = 0; pos < text.size();) {
        char32_t code = 0;
        std::size_t length = Utf8SequenceLength(text, pos, code);
        if (length == 0) {
            out += text[pos++]; // not UTF-8 itself: kept as it is
            continue;
        }
        // Code points below 0x80 and from 0xA0 to 0xFF map to the byte of the same value, so "ü"
        // (U+00FC) becomes the byte 0xFC. Any other code point is searched for in the 0x80-0x9F
        // table. One with no byte there stays UTF-8, so the result can mix the two encodings.
        int byte = code < 0x80 || (code >= 0xA0 && code <= 0xFF) ? static_cast<int>(code) : -1;
        for (int b = 0x80; byte < 0 && b < 0xA0; ++b)
            if (kWindows1252High[b - 0x80] == code)
                byte = b;
        if (byte >= 0)
            out += static_cast<char>(byte);
        else
            out.append(text.substr(pos, length));
        pos += length;
    }
    return out;
}
