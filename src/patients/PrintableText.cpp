// SPDX-License-Identifier: Apache-2.0
#include "patients/PrintableText.h"

namespace {

// Length of the valid UTF-8 sequence starting at text[pos], or 0 when the bytes there are not
// one (a stray continuation byte, an overlong form, a surrogate, beyond U+10FFFF, or cut short).
std::size_t Utf8SequenceLength(std::string_view text, std::size_t pos, char32_t& code)
{
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    std::size_t length = 0;
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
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
    if (pos + length > text.size())
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char next = byte(pos + i);
        if ((next & 0xC0u) != 0x80u)
            return 0;
        code = (code << 6) | (next & 0x3Fu);
    }
    const char32_t smallest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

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
    while (pos < text.size() && chars < maxChars) {
        char32_t code = 0;
        const std::size_t length = Utf8SequenceLength(text, pos, code);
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
    if (pos < text.size())
        out += "...";
    return out;
}

std::string PrintableId(std::string_view id)
{
    return id.empty() ? std::string("*") : PrintableText(id, kPrintableIdChars);
}
