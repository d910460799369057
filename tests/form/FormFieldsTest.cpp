// SPDX-License-Identifier: Apache-2.0
#include "form/FormFields.h"

#include "form/FormValues.h"
#include "patients/PatientFields.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// The record's value a field is tied to, reached through the record's field tables.
int& TiedRelativeItem(PatientRecord& record, const FormFieldInfo& info)
{
    const FamilyField& relation = kFamilyFields[static_cast<std::size_t>(info.relation)];
    const RelativeField& item = kRelativeFields[static_cast<std::size_t>(info.relativeItem)];
    if (relation.kind == RelationKind::Single)
        return record.*relation.single.*item.item;
    RelativeGroup& group = record.*relation.group;
    group.count = info.member;
    return group.members[static_cast<std::size_t>(info.member - 1)].*item.item;
}

} // namespace

// A field's name is what every front end calls it: one each, and a field of the record's is
// named by the record's column, so that the page, Python and R agree.
TEST(FormFields, EveryFieldHasANameOfItsOwn)
{
    std::set<std::string> names;
    for (int f = 0; f < kFormFieldCount; ++f) {
        const FormFieldInfo& info = FieldInfo(static_cast<FormField>(f));
        SCOPED_TRACE(f);
        EXPECT_FALSE(info.name.empty());
        EXPECT_TRUE(names.insert(info.name).second) << info.name;
        if (info.patientField >= 0) {
            EXPECT_EQ(info.name, kPatientFieldInfo[static_cast<std::size_t>(info.patientField)].column);
        }
    }
    EXPECT_EQ(FieldInfo(kFieldSister2Age).name, "sisters_2_age");
    EXPECT_EQ(FieldInfo(kFieldMotherOvarian).name, "mother_affected_ovary");
    EXPECT_EQ(FieldInfo(kFieldMaternalGranOvarianText).name, "maternal_grandmother_age_at_ovarian_cancer");
    EXPECT_EQ(FieldInfo(kFieldDaughtersNumber).name, "daughters_count");
    EXPECT_EQ(FieldInfo(kFieldMenarche).name, "age_at_menarche");
    EXPECT_EQ(FieldInfo(kFieldHeightFeet).name, "height_feet");
}

// Each box and whole-number entry tied to the record shows the record's value it is tied to.
TEST(FormFields, EachFieldShowsTheValueItIsTiedTo)
{
    int checked = 0;
    for (int f = 0; f < kFormFieldCount; ++f) {
        const auto field = static_cast<FormField>(f);
        const FormFieldInfo& info = FieldInfo(field);
        const bool check = info.kind == kKindCheck;
        if (!check && info.kind != kKindIntEntry && info.kind != kKindPlainInt)
            continue;
        if (info.patientField < 0 && info.relativeItem < 0)
            continue;
        SCOPED_TRACE(info.name);
        PatientRecord record;
        record.age = 70;
        record.parity = kParous;
        const int value = check ? 1 : 47;
        if (info.patientField >= 0)
            kPatientFieldInfo[static_cast<std::size_t>(info.patientField)].set(record, value);
        else
            TiedRelativeItem(record, info) = value;
        FormValues values;
        const FormEntries entries = LoadRecordIntoForm(record, values);
        if (check) {
            EXPECT_EQ(entries.Choice(field), 1);
        } else {
            EXPECT_EQ(entries.Text(field), "47");
        }
        ++checked;
    }
    EXPECT_GT(checked, 40);
}
