// SPDX-License-Identifier: Apache-2.0
#include "form/FieldDescriptions.h"

#include "evaluation/ModelInputRanges.h"
#include "form/FormValues.h"
#include "form/ValueEntry.h"

#include <cctype>
#include <cstdio>

namespace {

// "Hyperplasia\n(without atypia):" -> "Hyperplasia (without atypia)"; "Sisters:" -> "Sisters".
std::string Plain(const char* label)
{
    // Line breaks become spaces, then trailing colons and spaces are stripped: "Paternal\naunts:"
    // gives "Paternal aunts".
    std::string text;
    for (const char* p = label; *p != '\0'; ++p)
        text += *p == '\n' ? ' ' : *p;
    while (!text.empty() && (text.back() == ':' || text.back() == ' '))
        text.pop_back();
    return text;
}

// Text of a single character, or starting with two capitals, comes back unchanged: "Menarche"
// gives "menarche", "LCIS" stays.
std::string Lower(std::string text)
{
    // Only the first letter: names such as "LCIS", "HRT" and "Ashkenazi" keep their capitals.
    if (text.size() > 1 && std::isupper(static_cast<unsigned char>(text[0]))
        && !std::isupper(static_cast<unsigned char>(text[1])))
        text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}

// The one word for a member of a group's column: "sister", "aunt", "daughter".
const char* MemberNoun(const char* box)
{
    // Every box other than "Sisters" and "Daughters" is an aunt group, so both aunt columns get
    // "aunt".
    const std::string b = Plain(box);
    if (b == "Sisters")
        return "sister";
    if (b == "Daughters")
        return "daughter";
    return "aunt";
}

std::string Range(const ModelInputRange& range)
{
    char text[64];
    // %g drops needless zeros, e.g. 1 and 125 give "1 to 125"; snprintf cuts text that does not
    // fit the 64 bytes.
    std::snprintf(text, sizeof text, "%g to %g", range.low, range.high);
    return text;
}

// The value a relative's field holds, as the name and tooltip say it.
const char* RelativeValue(FormField field, const RelativeFields& f)
{
    if (field == f.breast)
        return "breast cancer";
    if (field == f.age)
        return "age";
    if (field == f.bilateral)
        return "bilateral breast cancer";
    if (field == f.ovarian)
        return "ovarian cancer";
    if (field == f.ovarianText)
        return "age at ovarian cancer";
    // The one field left of a relative's six is the text of her second breast cancer age.
    return "age at second breast cancer";
}

// The relative whose column holds field, or kFormRelativeCount.
FormRelative RelativeOf(FormField field)
{
    // Each relative's six fields are searched; the first relative holding the field is returned,
    // and kFormRelativeCount means the field is no relative's.
    for (int r = 0; r < kFormRelativeCount; ++r) {
        const RelativeFields& f = FieldsOf(static_cast<FormRelative>(r));
        for (FormField x : {f.breast, f.age, f.bilateral, f.ovarian, f.ovarianText, f.bilateralText})
            if (x == field)
                return static_cast<FormRelative>(r);
    }
    return kFormRelativeCount;
}

std::string RadioGroup(FormField field)
{
    // These radio groups get names of their own; any other radio group is named by its box.
    switch (field) {
    case kFieldUnits: return "Measurements";
    case kFieldParity: return "Parity";
    case kFieldMenopauseStatus: return "Menopausal status";
    case kFieldHrtUse: return "HRT use";
    case kFieldHrtType: return "HRT type";
    default: return Plain(FieldInfo(field).box);
    }
}

// The suffixes start with a space because they follow a sentence that already ends with a full
// stop.
const std::string kIntUnknowns = " ? = not known; u = unknown.";
const std::string kRelativeUnknowns =
    " ? = not known (an age is estimated from the woman's); u = unknown (she is left out of the calculation).";
const std::string kNumberUnknowns = " ? = not known; u = unknown; 0 also means not known.";

std::string Years(const ModelInputRange& range)
{
    // A range of 1 to 125 in "years" gives "1 to 125 years.".
    return Range(range) + " " + range.unit + ".";
}

} // namespace

std::string FieldAccessibleName(FormField field, int choice)
{
    const FormFieldInfo& info = FieldInfo(field);
    // Radio fields are named first, then relatives' fields, then the named special fields, and all
    // others by box and label.
    if (info.kind == kKindRadio) {
        const std::string group = RadioGroup(field);
        // -1 and any other choice outside the buttons name the whole group.
        if (choice < 0 || choice >= info.choiceCount)
            return group;
        // The button's own text is added, e.g. "Parity" and "Parous" give "Parity, parous".
        return group + ", " + Lower(Plain(info.choices[static_cast<std::size_t>(choice)]));
    }
    const FormRelative relative = RelativeOf(field);
    if (relative != kFormRelativeCount) {
        const RelativeFields& f = FieldsOf(relative);
        std::string name = Plain(info.box);
        // member is the relative's number within her group; 0 adds no member part, so the name is
        // just box and value.
        if (info.member > 0)
            name += ", " + std::string(MemberNoun(info.box)) + " " + std::to_string(info.member);
        return name + ", " + RelativeValue(field, f);
    }
    switch (field) {
    case kFieldSistersNumber:
    case kFieldMaternalAuntsNumber:
    case kFieldPaternalAuntsNumber:
    case kFieldDaughtersNumber: return Plain(info.box) + ", number";
    case kFieldPatientId: return "Patient id";
    case kFieldPatientNumber: return "Patient number";
    case kFieldHeightFeet: return "Height, feet";
    case kFieldHeightInches: return "Height, inches";
    case kFieldWeightStone: return "Weight, stone";
    case kFieldWeightPounds: return "Weight, pounds";
    default: break;
    }
    const std::string label = Plain(info.label);
    // A field in a box is named "box, label" with the label's first letter lowered, e.g. "Personal
    // factors, menarche"; a field outside any box is named by its label alone.
    return info.box[0] != '\0' ? Plain(info.box) + ", " + Lower(label) : label;
}

std::string FieldToolTip(FormField field)
{
    const FormFieldInfo& info = FieldInfo(field);
    const FormRelative relative = RelativeOf(field);
    // Of a relative's fields, only the boxes and the age have tooltips; her two age texts get an
    // empty one.
    if (relative != kFormRelativeCount) {
        const RelativeFields& f = FieldsOf(relative);
        if (field == f.breast)
            return "Tick when she had breast cancer; her age is then her age at diagnosis.";
        if (field == f.age)
            return "Her age at her first breast cancer, or the age she reached, in whole years: "
                   + Years(kRelativeAgeRange) + kRelativeUnknowns;
        if (field == f.bilateral)
            return "Tick when both breasts were affected; her age at the second is asked for.";
        if (field == f.ovarian)
            return "Tick when she had ovarian cancer; her age at it is asked for.";
        return {};
    }
    switch (field) {
    case kFieldPatientId:
        return "The patient's id: any text without spaces or tabs, at most 255 bytes. Find (Ctrl+F) and the "
               "patient list search it.";
    case kFieldPatientNumber: return "Her place in the file, from 1 to the number of patients: type one to go there.";
    case kFieldWomanAge: return "Her age now, in whole years: " + Years(kWomanAgeRange) + " It has no unknown answer.";
    case kFieldMenarche: return "Her age at her first period, in whole years: " + Years(kMenarcheRange) + kIntUnknowns;
    case kFieldAgeFirstChild:
        return "Her age at the birth of her first child, in whole years: " + Years(kFirstChildRange) + kIntUnknowns;
    case kFieldAgeAtMenopause:
        return "Her age at menopause, in whole years: " + Years(kMenopauseAgeRange) + kIntUnknowns;
    case kFieldAgeAtOvarianCancer:
        return "Her age at ovarian cancer, in whole years: " + Years(kOwnOvarianAgeRange) + kIntUnknowns;
    case kFieldHeightM:
        // The metres range is followed by the centimetres range that a number above 100 is read
        // in.
        return "Her height in metres: " + Years(kHeightMetresRange) + " A number above 100 is read as centimetres, "
               + Range(kHeightCentimetresRange) + "." + kNumberUnknowns;
    case kFieldWeightKg: return "Her weight in kilograms: " + Years(kWeightRange) + kNumberUnknowns;
    case kFieldHeightFeet: return "Her height: the feet (with the inches beside)." + kNumberUnknowns;
    case kFieldHeightInches: return "Her height: the inches (with the feet above)." + kNumberUnknowns;
    case kFieldWeightStone: return "Her weight: the stones (with the pounds below)." + kNumberUnknowns;
    case kFieldWeightPounds: return "Her weight: the pounds (with the stones above)." + kNumberUnknowns;
    case kFieldUnits: return "Metric (m, kg) or imperial (ft and in, stone and lb) entries of height and weight.";
    case kFieldParity: return "Whether she has had children; Unknown when not known.";
    case kFieldMenopauseStatus: return "Her menopausal status; No information when not known.";
    case kFieldHyperplasia: return "Tick for hyperplasia without atypia.";
    case kFieldAtypicalHyperplasia: return "Tick for atypical hyperplasia.";
    case kFieldLcis: return "Tick for lobular carcinoma in situ (LCIS).";
    case kFieldOvarianCancer: return "Tick when she has had ovarian cancer; her age at it is then asked for.";
    case kFieldAshkenazi: return "Tick when her family is of Ashkenazi Jewish inheritance.";
    case kFieldHrtUse:
        return "Hormone replacement therapy: never, stopped 5 or more years ago, stopped less than 5 years "
               "ago, or current user.";
    // The entry takes any length; risks are calculated for lengths within the model's range.
    case kFieldHrtYearsUsed:
        return "Years of HRT use, a number, 0 or more; risks are calculated for " + Years(kHrtYearsRange);
    case kFieldHrtYearsIntended:
        return "Years of HRT use intended, in all, a number, 0 or more; risks are calculated for "
               + Years(kHrtYearsRange);
    case kFieldHrtYearsSinceUse:
        // The range is built here from 0 to kMaxHrtYearsSinceUse, in years.
        return "Years since HRT was last used, a number: " + Years({0.0, kMaxHrtYearsSinceUse, "years"});
    case kFieldHrtType: return "The type of HRT: oestrogen only or combined.";
    case kFieldSistersNumber:
    case kFieldMaternalAuntsNumber:
    case kFieldPaternalAuntsNumber:
    case kFieldDaughtersNumber:
        // The count where the dialog takes over, 4 for sisters and 3 for the others, matches
        // dialogFrom in the form controller's kGroupActions.
        return "How many " + Lower(Plain(info.box)) + " she has, a whole number: " + std::to_string(info.rangeMin)
               + " to " + std::to_string(info.rangeMax) + ". From " + (field == kFieldSistersNumber ? "4" : "3")
               + " on, the others are entered in a dialog.";
    default: return {};
    }
}
