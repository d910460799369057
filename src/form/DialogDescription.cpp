// SPDX-License-Identifier: Apache-2.0
#include "form/DialogDescription.h"

#include "patients/PatientRecord.h"

#include <cctype>
#include <stdexcept>
#include <utility>

const DialogFieldInfo& DialogDescription::Field(int id) const
{
    // A linear search in description order, so the first field with the id wins; an undescribed id
    // throws std::out_of_range.
    for (const DialogFieldInfo& field : fields)
        if (field.id == id)
            return field;
    throw std::out_of_range("dialog field " + std::to_string(id) + " is not described");
}

DialogFieldInfo DialogEntry(int id, std::string section, std::string row, std::string label, std::string name)
{
    // Kind, readOnly and ranged keep DialogFieldInfo's defaults: an entry, editable and unranged.
    DialogFieldInfo field;
    field.id = id;
    field.section = std::move(section);
    field.row = std::move(row);
    field.label = std::move(label);
    field.accessibleName = std::move(name);
    return field;
}

DialogFieldInfo DialogCheck(int id, std::string section, std::string row, std::string label, std::string name)
{
    DialogFieldInfo field = DialogEntry(id, std::move(section), std::move(row), std::move(label), std::move(name));
    field.kind = DialogFieldKind::kCheck;
    return field;
}

DialogFieldInfo DialogCount(int id, std::string section, std::string row, std::string label, std::string name)
{
    DialogFieldInfo field = DialogEntry(id, std::move(section), std::move(row), std::move(label), std::move(name));
    field.ranged = true;
    field.rangeMin = 0;
    // The upper bound is kGroupCapacity, as many relatives as a group holds.
    field.rangeMax = kGroupCapacity;
    return field;
}

DialogFieldInfo ShownOnly(DialogFieldInfo field)
{
    field.readOnly = true;
    return field;
}

std::string PlainLabel(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        // For "Age at \novarian \ncancer:", newlines become spaces and a space after a space is
        // skipped, giving "Age at ovarian cancer:". Leading spaces are dropped too.
        const char shown = c == '\n' ? ' ' : c;
        if (shown == ' ' && (out.empty() || out.back() == ' '))
            continue;
        out += shown;
    }
    // Closing colons and spaces go in any mix, so "Uncle: " becomes "Uncle".
    while (!out.empty() && (out.back() == ':' || out.back() == ' '))
        out.pop_back();
    return out;
}

std::string LowerFirst(std::string text)
{
    // One-letter texts stay as they are, since the second letter is needed to decide.
    if (text.size() > 1 && std::isupper(static_cast<unsigned char>(text[0]))
        && !std::isupper(static_cast<unsigned char>(text[1])))
        text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}
