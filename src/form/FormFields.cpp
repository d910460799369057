// SPDX-License-Identifier: Apache-2.0
#include "form/FormFields.h"

#include "patients/PatientRecord.h"

namespace {

struct RelativeColumn {
    FormRelative relative;
    const char* box;
    const char* breastLabel;
    int member;
    FormField numberField;
    RelativeFields fields;
};

// clang-format off
const RelativeColumn kColumns[kFormRelativeCount] = {
    {kFormMother, "Mother:", "Breast cancer:", 0, kNoField,
     {kFieldMotherBreast, kFieldMotherAge, kFieldMotherBilateral, kFieldMotherOvarian, kFieldMotherOvarianText,
      kFieldMotherBilateralText}},
    {kFormSister1, "Sisters:", "Breast cancer:", 1, kFieldSistersNumber,
     {kFieldSister1Breast, kFieldSister1Age, kFieldSister1Bilateral, kFieldSister1Ovarian, kFieldSister1OvarianText,
      kFieldSister1BilateralText}},
    {kFormSister2, "Sisters:", "Breast cancer:", 2, kFieldSistersNumber,
     {kFieldSister2Breast, kFieldSister2Age, kFieldSister2Bilateral, kFieldSister2Ovarian, kFieldSister2OvarianText,
      kFieldSister2BilateralText}},
    {kFormSister3, "Sisters:", "Breast cancer:", 3, kFieldSistersNumber,
     {kFieldSister3Breast, kFieldSister3Age, kFieldSister3Bilateral, kFieldSister3Ovarian, kFieldSister3OvarianText,
      kFieldSister3BilateralText}},
    {kFormMaternalGran, "Maternal Gran:", "Breast cancer:", 0, kNoField,
     {kFieldMaternalGranBreast, kFieldMaternalGranAge, kNoField, kFieldMaternalGranOvarian,
      kFieldMaternalGranOvarianText, kNoField}},
    {kFormPaternalGran, "Paternal Gran:", "Breast cancer:", 0, kNoField,
     {kFieldPaternalGranBreast, kFieldPaternalGranAge, kNoField, kFieldPaternalGranOvarian,
      kFieldPaternalGranOvarianText, kNoField}},
    {kFormMaternalAunt1, "Maternal aunts:", "Breast cancer:", 1, kFieldMaternalAuntsNumber,
     {kFieldMaternalAunt1Breast, kFieldMaternalAunt1Age, kNoField, kFieldMaternalAunt1Ovarian,
      kFieldMaternalAunt1OvarianText, kNoField}},
    {kFormMaternalAunt2, "Maternal aunts:", "Breast cancer:", 2, kFieldMaternalAuntsNumber,
     {kFieldMaternalAunt2Breast, kFieldMaternalAunt2Age, kNoField, kFieldMaternalAunt2Ovarian,
      kFieldMaternalAunt2OvarianText, kNoField}},
    {kFormPaternalAunt1, "Paternal aunts:", "Breast cancer:", 1, kFieldPaternalAuntsNumber,
     {kFieldPaternalAunt1Breast, kFieldPaternalAunt1Age, kNoField, kFieldPaternalAunt1Ovarian,
      kFieldPaternalAunt1OvarianText, kNoField}},
    {kFormPaternalAunt2, "Paternal aunts:", "Breast cancer:", 2, kFieldPaternalAuntsNumber,
     {kFieldPaternalAunt2Breast, kFieldPaternalAunt2Age, kNoField, kFieldPaternalAunt2Ovarian,
      kFieldPaternalAunt2OvarianText, kNoField}},
    {kFormDaughter1, "Daughters:", "Breast\ncancer:", 1, kFieldDaughtersNumber,
     {kFieldDaughter1Breast, kFieldDaughter1Age, kNoField, kFieldDaughter1Ovarian, kFieldDaughter1OvarianText,
      kNoField}},
    {kFormDaughter2, "Daughters:", "Breast\ncancer:", 2, kFieldDaughtersNumber,
     {kFieldDaughter2Breast, kFieldDaughter2Age, kNoField, kFieldDaughter2Ovarian, kFieldDaughter2OvarianText,
      kNoField}},
};
// clang-format on

FormFieldInfo Plain(FormField id, FieldKind kind, const char* box, const char* label)
{
    FormFieldInfo info;
    info.id = id;
    info.kind = kind;
    info.box = box;
    info.label = label;
    return info;
}

FormFieldInfo Radio(FormField id, const char* box, std::array<const char*, 4> choices)
{
    FormFieldInfo info = Plain(id, kKindRadio, box, "");
    info.choices = choices;
    while (info.choiceCount < 4 && choices[static_cast<std::size_t>(info.choiceCount)] != nullptr)
        ++info.choiceCount;
    return info;
}

FormFieldInfo Number(FormField id, const char* box)
{
    FormFieldInfo info = Plain(id, kKindPlainInt, box, "Number:");
    info.ranged = true;
    info.rangeMin = 0;
    info.rangeMax = kGroupCapacity; // as many as the record's group holds
    return info;
}

std::array<FormFieldInfo, kFormFieldCount> BuildTable()
{
    const char* personal = "Personal factors";
    const char* hrt = "HRT use";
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

    put(Number(kFieldSistersNumber, "Sisters:"));
    put(Number(kFieldMaternalAuntsNumber, "Maternal aunts:"));
    put(Number(kFieldPaternalAuntsNumber, "Paternal aunts:"));
    put(Number(kFieldDaughtersNumber, "Daughters:"));

    for (const RelativeColumn& c : kColumns) {
        auto relative = [&](FormField id, FieldKind kind, const char* label) {
            if (id == kNoField)
                return;
            FormFieldInfo info = Plain(id, kind, c.box, label);
            info.member = c.member;
            put(info);
        };
        relative(c.fields.breast, kKindCheck, c.breastLabel);
        relative(c.fields.age, kKindIntEntry, "Age:");
        relative(c.fields.bilateral, kKindCheck, "Bilateral:");
        relative(c.fields.ovarian, kKindCheck, "Ovarian:");
        relative(c.fields.ovarianText, kKindReadOnlyText, "");
        relative(c.fields.bilateralText, kKindReadOnlyText, "");
    }
    return t;
}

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

const FormFieldInfo& FieldInfo(FormField id)
{
    return Table()[static_cast<std::size_t>(id)];
}

std::span<const FormField> ExchangeOrder()
{
    return kExchangeOrder;
}

const RelativeFields& FieldsOf(FormRelative relative)
{
    return kColumns[relative].fields;
}

FormField GroupNumberField(FormRelative relative)
{
    return kColumns[relative].numberField;
}

int GroupMember(FormRelative relative)
{
    return kColumns[relative].member;
}
