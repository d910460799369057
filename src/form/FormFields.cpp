// SPDX-License-Identifier: Apache-2.0
#include "form/FormFields.h"

#include "patients/PatientFields.h"
#include "patients/PatientRecord.h"

#include <cstring>
#include <stdexcept>

namespace {

// One column of relatives on the form. kColumns holds one per FormRelative and is indexed by that
// value in FieldsOf, GroupNumberField and GroupMember, so its rows must stay in the enum's order.
struct RelativeColumn {
    FormRelative relative;
    // BuildTable looks this name up with RowOf, so a misspelled name throws logic_error the first
    // time FieldInfo is called.
    const char* relation; // the member of kFamilyFields
    // The box caption shared by all the column's fields. A group's "Number:" entry takes it from
    // its member-1 column.
    const char* box;
    // Differs only for daughters, whose label is "Breast\ncancer:".
    const char* breastLabel;
    // 0 for a single relative (mother, either gran) and 1 to 3 for the place within a group. It
    // adds the "_<member>" part of the name in TieToRecord and picks the column that creates the
    // group's count field.
    int member;
    // kNoField for relatives without a group count. Sisters 1 to 3 share kFieldSistersNumber.
    FormField numberField;
    // Members are kNoField where the column has no such field. Only the mother and sisters have
    // "Bilateral:" and its read-only text.
    RelativeFields fields;
};

// clang-format off
const RelativeColumn kColumns[kFormRelativeCount] = {
    {kFormMother, "mother", "Mother:", "Breast cancer:", 0, kNoField,
     {kFieldMotherBreast, kFieldMotherAge, kFieldMotherBilateral, kFieldMotherOvarian, kFieldMotherOvarianText,
      kFieldMotherBilateralText}},
    {kFormSister1, "sisters", "Sisters:", "Breast cancer:", 1, kFieldSistersNumber,
     {kFieldSister1Breast, kFieldSister1Age, kFieldSister1Bilateral, kFieldSister1Ovarian, kFieldSister1OvarianText,
      kFieldSister1BilateralText}},
    {kFormSister2, "sisters", "Sisters:", "Breast cancer:", 2, kFieldSistersNumber,
     {kFieldSister2Breast, kFieldSister2Age, kFieldSister2Bilateral, kFieldSister2Ovarian, kFieldSister2OvarianText,
      kFieldSister2BilateralText}},
    {kFormSister3, "sisters", "Sisters:", "Breast cancer:", 3, kFieldSistersNumber,
     {kFieldSister3Breast, kFieldSister3Age, kFieldSister3Bilateral, kFieldSister3Ovarian, kFieldSister3OvarianText,
      kFieldSister3BilateralText}},
    {kFormMaternalGran, "maternalGrandmother", "Maternal Gran:", "Breast cancer:", 0, kNoField,
     {kFieldMaternalGranBreast, kFieldMaternalGranAge, kNoField, kFieldMaternalGranOvarian,
      kFieldMaternalGranOvarianText, kNoField}},
    {kFormPaternalGran, "paternalGrandmother", "Paternal Gran:", "Breast cancer:", 0, kNoField,
     {kFieldPaternalGranBreast, kFieldPaternalGranAge, kNoField, kFieldPaternalGranOvarian,
      kFieldPaternalGranOvarianText, kNoField}},
    {kFormMaternalAunt1, "maternalAunts", "Maternal aunts:", "Breast cancer:", 1, kFieldMaternalAuntsNumber,
     {kFieldMaternalAunt1Breast, kFieldMaternalAunt1Age, kNoField, kFieldMaternalAunt1Ovarian,
      kFieldMaternalAunt1OvarianText, kNoField}},
    {kFormMaternalAunt2, "maternalAunts", "Maternal aunts:", "Breast cancer:", 2, kFieldMaternalAuntsNumber,
     {kFieldMaternalAunt2Breast, kFieldMaternalAunt2Age, kNoField, kFieldMaternalAunt2Ovarian,
      kFieldMaternalAunt2OvarianText, kNoField}},
    {kFormPaternalAunt1, "paternalAunts", "Paternal aunts:", "Breast cancer:", 1, kFieldPaternalAuntsNumber,
     {kFieldPaternalAunt1Breast, kFieldPaternalAunt1Age, kNoField, kFieldPaternalAunt1Ovarian,
      kFieldPaternalAunt1OvarianText, kNoField}},
    {kFormPaternalAunt2, "paternalAunts", "Paternal aunts:", "Breast cancer:", 2, kFieldPaternalAuntsNumber,
     {kFieldPaternalAunt2Breast, kFieldPaternalAunt2Age, kNoField, kFieldPaternalAunt2Ovarian,
      kFieldPaternalAunt2OvarianText, kNoField}},
    {kFormDaughter1, "daughters", "Daughters:", "Breast\ncancer:", 1, kFieldDaughtersNumber,
     {kFieldDaughter1Breast, kFieldDaughter1Age, kNoField, kFieldDaughter1Ovarian, kFieldDaughter1OvarianText,
      kNoField}},
    {kFormDaughter2, "daughters", "Daughters:", "Breast\ncancer:", 2, kFieldDaughtersNumber,
     {kFieldDaughter2Breast, kFieldDaughter2Age, kNoField, kFieldDaughter2Ovarian, kFieldDaughter2OvarianText,
      kNoField}},
};
// clang-format on

FormFieldInfo Plain(FormField id, FormFieldKind kind, const char* box, const char* label)
{
    // Sets only these four members; every other member of FormFieldInfo keeps its default value.
    FormFieldInfo info;
    info.id = id;
    info.kind = kind;
    info.box = box;
    info.label = label;
    return info;
}

// The label stays empty and the choice texts carry the wording. choiceCount counts the leading
// non-null choices, so {"Metric:", "Imperial:", nullptr, nullptr} gives 2 and four texts give 4.
FormFieldInfo Radio(FormField id, const char* box, std::array<const char*, 4> choices)
{
    FormFieldInfo info = Plain(id, kKindRadio, box, "");
    info.choices = choices;
    while (info.choiceCount < 4 && choices[static_cast<std::size_t>(info.choiceCount)] != nullptr)
        ++info.choiceCount;
    return info;
}

// A group's "Number:" entry, limited to 0 to kGroupCapacity. A count above what the record's group
// can store is therefore out of range.
FormFieldInfo Number(FormField id, const char* box)
{
    FormFieldInfo info = Plain(id, kKindPlainInt, box, "Number:");
    info.ranged = true;
    info.rangeMin = 0;
    info.rangeMax = kGroupCapacity; // as many as the record's group holds
    return info;
}

// The fields that show one of the woman's own fields of the record: its member in kPatientFields.
// clang-format off
const std::pair<FormField, const char*> kOwnMembers[] = {
    {kFieldWomanAge, "age"}, {kFieldMenarche, "ageAtMenarche"}, {kFieldHeightM, "heightM"},
    {kFieldWeightKg, "weightKg"}, {kFieldParity, "parity"}, {kFieldAgeFirstChild, "ageAtFirstChild"},
    {kFieldMenopauseStatus, "menopause.status"}, {kFieldAgeAtMenopause, "menopause.ageAtMenopause"},
    {kFieldHyperplasia, "hyperplasia"}, {kFieldAtypicalHyperplasia, "atypicalHyperplasia"}, {kFieldLcis, "lcis"},
    {kFieldOvarianCancer, "ovarianCancer"}, {kFieldAgeAtOvarianCancer, "ageAtOvarianCancer"},
    {kFieldAshkenazi, "ashkenazi"}, {kFieldHrtUse, "hrtUse"}, {kFieldHrtYearsUsed, "hrtYearsUsed"},
    {kFieldHrtYearsIntended, "hrtYearsIntended"}, {kFieldHrtYearsSinceUse, "hrtYearsSinceUse"},
    {kFieldHrtType, "hrtType"},
};
// The form's own fields, which stand for no single field of the record.
const std::pair<FormField, const char*> kFormOnlyNames[] = {
    {kFieldPatientId, "id"}, {kFieldPatientNumber, "patient_number"}, {kFieldHeightFeet, "height_feet"},
    {kFieldHeightInches, "height_inches"}, {kFieldWeightStone, "weight_stone"}, {kFieldWeightPounds, "weight_pounds"},
    {kFieldUnits, "units"},
};
// clang-format on

// The row of a table whose member is member; a member the table does not have is a fault of the
// tables above, found by the first use of the form.
template <class Rows>
int RowOf(const Rows& rows, const char* member)
{
    // A linear search comparing each row's member text with strcmp, returning the first match's
    // index. Rows only needs elements with a const char* member, which covers kRelativeFields,
    // kFamilyFields and kPatientFieldInfo.
    int index = 0;
    for (const auto& row : rows) {
        if (std::strcmp(row.member, member) == 0)
            return index;
        ++index;
    }
    // Not reached when the tables agree. Because Table builds everything at once, this throw
    // surfaces from the first FieldInfo call.
    throw std::logic_error(std::string("the record has no field ") + member);
}

// Links a field to one group of the record and names it from the record's column names. With a
// group column C and an item column A, mother's age becomes C_A and sister 2's age C_2_A.
// info.member must already be set, as the relative lambda in BuildTable does.
void TieToRecord(FormFieldInfo& info, int relation, const char* item)
{
    info.relation = relation;
    std::string name = kFamilyFields[static_cast<std::size_t>(relation)].column;
    // A null item marks the group's count field; member is not read on this path, so Number's
    // default is enough.
    if (item == nullptr) {
        info.name = name + "_count";
        return;
    }
    info.relativeItem = RowOf(kRelativeFields, item);
    if (info.member > 0)
        name += "_" + std::to_string(info.member);
    info.name = name + "_" + kRelativeFields[static_cast<std::size_t>(info.relativeItem)].column;
}

// Each entry is stored at the index of its own id, so the table can be read by FormField directly.
// Slots never passed to put keep a default FormFieldInfo, and a second put with the same id
// replaces the first.
std::array<FormFieldInfo, kFormFieldCount> BuildTable()
{
    const char* personal = "Personal factors";
    const char* hrt = "HRT use";
    // Value-initialised, so unfilled slots hold defaults rather than indeterminate values.
    std::array<FormFieldInfo, kFormFieldCount> t{};
    auto put = [&t](const FormFieldInfo& info) { t[static_cast<std::size_t>(info.id)] = info; };

    put(Plain(kFieldPatientId, kKindFreeText, "", "Patient id:"));
    put(Plain(kFieldPatientNumber, kKindPlainInt, "", "Patient no.:"));
    put(Plain(kFieldWomanAge, kKindPlainInt, personal, "Woman's age:"));
    put(Plain(kFieldMenarche, kKindIntEntry, personal, "Menarche:"));
    put(Plain(kFieldHeightM, kKindNumberEntry, personal, "Height (m):"));
    put(Plain(kFieldWeightKg, kKindNumberEntry, personal, "Weight (kg):"));
    FormFieldInfo feet = Plain(kFieldHeightFeet, kKindNumberEntry, personal, "ft:");
    feet.heading = "Height:";
    put(feet);
    put(Plain(kFieldHeightInches, kKindNumberEntry, personal, "in:"));
    FormFieldInfo stone = Plain(kFieldWeightStone, kKindNumberEntry, personal, "stone:");
    stone.heading = "Weight:";
    put(stone);
    put(Plain(kFieldWeightPounds, kKindNumberEntry, personal, "lb:"));
    // Units is a form-only choice; kFormOnlyNames below gives it its name, and it maps to no field
    // of the record.
    put(Radio(kFieldUnits, "Measurements", {"Metric:", "Imperial:", nullptr, nullptr}));
    put(Radio(kFieldParity, personal, {"Nulliparous:", "Parous:", "Unknown:", nullptr}));
    put(Plain(kFieldAgeFirstChild, kKindIntEntry, personal, "Age First Child:"));
    put(Radio(kFieldMenopauseStatus, personal,
              {"Premenopausal:", "Perimenopausal:", "Postmenopausal:", "No information:"}));
    put(Plain(kFieldAgeAtMenopause, kKindIntEntry, personal, "Age at menopause:"));
    put(Plain(kFieldHyperplasia, kKindCheck, personal, "Hyperplasia\n(without atypia):"));
    put(Plain(kFieldAtypicalHyperplasia, kKindCheck, personal, "Atypical\nhyperplasia:"));
    put(Plain(kFieldLcis, kKindCheck, personal, "LCIS:"));
    put(Plain(kFieldOvarianCancer, kKindCheck, personal, "Ovarian\ncancer:"));
    put(Plain(kFieldAgeAtOvarianCancer, kKindIntEntry, personal, "Age at ovarian cancer:"));
    put(Plain(kFieldAshkenazi, kKindCheck, personal, "Ashkenazi inheritance:"));

    put(Radio(kFieldHrtUse, hrt, {"Never:", "5 or more years ago:", "Less than 5 years ago:", "Current user:"}));
    put(Plain(kFieldHrtYearsUsed, kKindFreeText, hrt, "Length of use (years):"));
    put(Plain(kFieldHrtYearsIntended, kKindFreeText, hrt, "Intended length of use:"));
    put(Plain(kFieldHrtYearsSinceUse, kKindFreeText, hrt, "How long ago HRT last used:"));
    put(Radio(kFieldHrtType, hrt, {"Oestrogen only:", "Combined:", nullptr, nullptr}));

    // Runs once per column of kColumns, adding that relative's fields and, for the first member of
    // each group, the group's count field.
    for (const RelativeColumn& c : kColumns) {
        // Only the member-1 column of a group creates the count field, so sisters 1 to 3 produce
        // one kFieldSistersNumber entry, not three.
        if (c.numberField != kNoField && c.member == 1) {
            FormFieldInfo count = Number(c.numberField, c.box);
            TieToRecord(count, RowOf(kFamilyFields, c.relation), nullptr);
            put(count);
        }
        // Skips fields the column lacks, so grans, aunts and daughters get no "Bilateral:"
        // entries.
        auto relative = [&](FormField id, FormFieldKind kind, const char* label, const char* item) {
            if (id == kNoField)
                return;
            FormFieldInfo info = Plain(id, kind, c.box, label);
            info.member = c.member;
            TieToRecord(info, RowOf(kFamilyFields, c.relation), item);
            put(info);
        };
        // The item texts must match members of kRelativeFields exactly; RowOf throws otherwise.
        relative(c.fields.breast, kKindCheck, c.breastLabel, "affectedBreast");
        relative(c.fields.age, kKindIntEntry, "Age:", "age");
        relative(c.fields.bilateral, kKindCheck, "Bilateral:", "bilateral");
        relative(c.fields.ovarian, kKindCheck, "Ovarian:", "affectedOvary");
        // The read-only texts beside "Ovarian:" and "Bilateral:" are tied to the record like the
        // boxes, only with kKindReadOnlyText.
        relative(c.fields.ovarianText, kKindReadOnlyText, "", "ageAtOvarianCancer");
        relative(c.fields.bilateralText, kKindReadOnlyText, "", "ageAtSecondBreast");
    }
    // Runs after every put, so it adds the record link and replaces the name on entries that
    // already hold their kind and labels. Dotted members such as "menopause.status" are matched as
    // whole strings.
    for (const auto& [field, member] : kOwnMembers) {
        FormFieldInfo& info = t[static_cast<std::size_t>(field)];
        info.patientField = RowOf(kPatientFieldInfo, member);
        info.name = kPatientFieldInfo[static_cast<std::size_t>(info.patientField)].column;
    }
    // These fields stand for no single record field, so they get a fixed name and no record index.
    for (const auto& [field, name] : kFormOnlyNames)
        t[static_cast<std::size_t>(field)].name = name;
    return t;
}

// The table is built once, on the first call, through the function-local static; each later call
// returns the same array.
const std::array<FormFieldInfo, kFormFieldCount>& Table()
{
    static const std::array<FormFieldInfo, kFormFieldCount> table = BuildTable();
    return table;
}

// clang-format off
const FormField kExchangeOrder[] = {
    kFieldDaughtersNumber, kFieldSistersNumber, kFieldWomanAge,
    kFieldSister1Breast, kFieldSister2Breast, kFieldMotherBreast, kFieldMaternalGranBreast, kFieldPaternalGranBreast,
    kFieldPaternalAuntsNumber, kFieldPaternalAunt1Breast, kFieldPaternalAunt2Breast,
    kFieldMaternalAuntsNumber, kFieldMaternalAunt1Breast, kFieldMaternalAunt2Breast,
    kFieldDaughter1Breast, kFieldDaughter2Breast, kFieldSister3Breast,
    kFieldMenopauseStatus,
    kFieldMotherBilateral, kFieldSister1Bilateral, kFieldSister2Bilateral, kFieldSister3Bilateral,
    kFieldAtypicalHyperplasia, kFieldLcis,
    kFieldMotherOvarian, kFieldSister1Ovarian, kFieldSister2Ovarian, kFieldSister3Ovarian,
    kFieldOvarianCancer, kFieldUnits,
    kFieldDaughter1Ovarian, kFieldDaughter2Ovarian, kFieldPaternalAunt1Ovarian, kFieldPaternalAunt2Ovarian,
    kFieldMaternalAunt1Ovarian, kFieldMaternalAunt2Ovarian, kFieldPaternalGranOvarian, kFieldMaternalGranOvarian,
    kFieldHrtUse, kFieldHrtYearsUsed,
    kFieldSister2Age, kFieldSister3Age, kFieldAgeFirstChild, kFieldDaughter1Age, kFieldDaughter2Age,
    kFieldMaternalAunt1Age, kFieldMaternalAunt2Age, kFieldMaternalGranAge, kFieldHeightFeet, kFieldHeightM,
    kFieldHeightInches, kFieldMotherAge, kFieldAgeAtOvarianCancer, kFieldPaternalAunt1Age, kFieldPaternalAunt2Age,
    kFieldPaternalGranAge, kFieldWeightPounds, kFieldSister1Age, kFieldWeightStone, kFieldWeightKg,
    kFieldMenarche, kFieldAgeAtMenopause,
    kFieldHrtYearsIntended, kFieldHrtYearsSinceUse, kFieldHrtType, kFieldParity, kFieldHyperplasia,
    kFieldAshkenazi, kFieldPatientNumber, kFieldPatientId,
};
// clang-format on

} // namespace

// id indexes the table unchecked, so it must lie in 0 to kFormFieldCount - 1.
const FormFieldInfo& FieldInfo(FormField id)
{
    return Table()[static_cast<std::size_t>(id)];
}

// The span views the static array, so it stays valid for the whole program. The order is the
// listed one, not FormField value order.
std::span<const FormField> ExchangeOrder()
{
    return kExchangeOrder;
}

// Unused members of the returned fields are kNoField, so callers must check before using them.
const RelativeFields& FieldsOf(FormRelative relative)
{
    return kColumns[relative].fields;
}

FormField GroupNumberField(FormRelative relative)
{
    // kNoField for the mother and the grans, which belong to no counted group.
    return kColumns[relative].numberField;
}

// 0 for single relatives, otherwise 1 to 3, e.g. kFormSister3 gives 3 and kFormDaughter2 gives 2.
int GroupMember(FormRelative relative)
{
    return kColumns[relative].member;
}
