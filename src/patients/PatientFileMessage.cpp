// SPDX-License-Identifier: Apache-2.0
#include "patients/PatientFileMessage.h"

#include "patients/PrintableText.h"

#include <cctype>
#include <string_view>

namespace {

bool Take(std::string_view& text, std::string_view prefix)
{
    // substr clamps to the text's length, so text shorter than the prefix compares unequal instead
    // of throwing.
    if (text.substr(0, prefix.size()) != prefix)
        return false;
    text.remove_prefix(prefix.size());
    return true;
}

bool TakeNumber(std::string_view& text, int& value)
{
    std::size_t digits = 0;
    // At most nine digits are taken, so the largest value, 999999999, fits an int and stoi cannot
    // overflow. Any further digits stay in text, and the next Take fails on them.
    while (digits < text.size() && digits < 9 && std::isdigit(static_cast<unsigned char>(text[digits])) != 0)
        ++digits;
    if (digits == 0)
        return false;
    value = std::stoi(std::string(text.substr(0, digits)));
    text.remove_prefix(digits);
    return true;
}

// Text up to the next quote, which is taken too.
bool TakeQuoted(std::string_view& text, std::string& value)
{
    const std::size_t end = text.find('\'');
    if (end == std::string_view::npos)
        return false;
    value.assign(text.substr(0, end));
    text.remove_prefix(end + 1);
    return true;
}

} // namespace

PatientFilePlace PlaceOfPatientFileMessage(const std::string& message)
{
    // none carries the whole message as the problem, with record 0. Any mismatch below returns it
    // and discards what was already parsed.
    PatientFilePlace none;
    none.problem = message;

    PatientFilePlace place;
    std::string_view text = message;
    if (!Take(text, "Record ") || !TakeNumber(text, place.record))
        return none;
    if (Take(text, " (id ")) {
        const std::size_t end = text.find("): ");
        if (end == std::string_view::npos)
            return none;
        place.id = std::string(text.substr(0, end));
        // Only the ")" is removed, so the ": " after it is taken by the step below, as it is for a
        // record without an id.
        text.remove_prefix(end + 1);
    }
    if (!Take(text, ": "))
        return none;
    if (Take(text, "field '")) {
        if (!TakeQuoted(text, place.field))
            return none;
        // The group, member, quoted item and count parts may come in any order and may repeat. The
        // loop ends at the first text that starts none of them.
        for (;;) {
            if (Take(text, " group ")) {
                if (!TakeNumber(text, place.group))
                    return none;
            } else if (Take(text, " member ")) {
                if (!TakeNumber(text, place.member))
                    return none;
            } else if (Take(text, " '")) {
                if (!TakeQuoted(text, place.item))
                    return none;
            } else if (Take(text, " count")) {
                place.count = true;
            } else {
                break;
            }
        }
        if (!Take(text, ": "))
            return none;
    }
    // Whatever follows the last ": " taken is the problem text.
    place.problem.assign(text);
    return place;
}

std::string PatientFileMessageNaming(std::string_view fileName, const std::string& message)
{
    constexpr std::string_view kTheFile = "The file ";
    // rfind with position 0 only tests whether the message starts with "The file ".
    if (message.rfind(kTheFile, 0) != 0)
        return message;
    // Long enough for any file name a file system allows.
    return PrintableText(fileName, 255) + " " + message.substr(kTheFile.size());
}
