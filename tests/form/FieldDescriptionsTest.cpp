// SPDX-License-Identifier: Apache-2.0
#include "form/FieldDescriptions.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// Each row gives the exact accessible name expected; a choice of -1 asks for the field's own name,
// and a choice from 0 up names one option of a radio field, so kFieldParity gives "Parity" for -1
// and "Parity, parous" for choice 1.
TEST(FieldDescriptionsTest, NamesSayWhichRelativeAndWhichValue)
{
    struct Row {
        FormField field;
        int choice;
        const char* name;
    };
    const Row rows[] = {
        {kFieldSister2Age, -1, "Sisters, sister 2, age"},
        {kFieldMaternalAunt1Breast, -1, "Maternal aunts, aunt 1, breast cancer"},
        {kFieldPaternalAunt2Ovarian, -1, "Paternal aunts, aunt 2, ovarian cancer"},
        {kFieldDaughter1Breast, -1, "Daughters, daughter 1, breast cancer"},
        {kFieldMotherBilateral, -1, "Mother, bilateral breast cancer"},
        {kFieldMotherOvarianText, -1, "Mother, age at ovarian cancer"},
        {kFieldSister3BilateralText, -1, "Sisters, sister 3, age at second breast cancer"},
        {kFieldPaternalGranAge, -1, "Paternal Gran, age"},
        {kFieldSistersNumber, -1, "Sisters, number"},
        {kFieldPatientId, -1, "Patient id"},
        {kFieldWomanAge, -1, "Personal factors, woman's age"},
        {kFieldHyperplasia, -1, "Personal factors, hyperplasia (without atypia)"},
        {kFieldLcis, -1, "Personal factors, LCIS"},
        {kFieldHeightFeet, -1, "Height, feet"},
        {kFieldParity, 1, "Parity, parous"},
        {kFieldParity, -1, "Parity"},
        {kFieldHrtUse, 2, "HRT use, less than 5 years ago"},
        {kFieldMenopauseStatus, 3, "Menopausal status, no information"},
        {kFieldHrtYearsUsed, -1, "HRT use, length of use (years)"},
    };
    // The expected name is put on the trace so that a failing row can be found among the otherwise
    // identical checks.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(FieldAccessibleName(row.field, row.choice), row.name);
    }
}

// Walks every field index from 0 to kFormFieldCount - 1: a radio field gives one name per choice,
// up to choiceCount, and any other kind gives one name, asked for with -1.
TEST(FieldDescriptionsTest, EveryFieldAndChoiceHasANameOfItsOwn)
{
    // The first field and choice to produce a name is recorded under that name, so a second use of
    // it can report which entry had it first.
    std::map<std::string, std::string> seen; // name -> what it named first
    for (int i = 0; i < kFormFieldCount; ++i) {
        const auto field = static_cast<FormField>(i);
        const FormFieldInfo& info = FieldInfo(field);
        const int names = info.kind == kKindRadio ? info.choiceCount : 1;
        for (int c = 0; c < names; ++c) {
            const std::string name = FieldAccessibleName(field, info.kind == kKindRadio ? c : -1);
            const std::string what = "field " + std::to_string(i) + " choice " + std::to_string(c);
            SCOPED_TRACE(what + ": " + name);
            // A usable name is not empty, fits on one line and does not end in a colon.
            EXPECT_FALSE(name.empty());
            EXPECT_EQ(name.find('\n'), std::string::npos);
            EXPECT_NE(name.back(), ':');
            // emplace adds nothing when the name is already in the map; added is then false and at
            // points to the earlier entry, which the failure message names.
            const auto [at, added] = seen.emplace(name, what);
            EXPECT_TRUE(added) << "also the name of " << at->second;
        }
    }
}

// Each listed fragment only has to occur somewhere in the tooltip, so the order of the fragments
// and the rest of the text are left free.
TEST(FieldDescriptionsTest, TooltipsGiveRangeAndUnknownAnswers)
{
    struct Row {
        FormField field;
        std::vector<const char*> says;
    };
    const Row rows[] = {
        {kFieldSister1Age, {"1 to 125 years", "? = not known", "u = unknown (she is left out"}},
        {kFieldWomanAge, {"1 to 110 years", "no unknown answer"}},
        {kFieldMenarche, {"5 to 30 years", "? = not known; u = unknown."}},
        {kFieldHeightM, {"0.3 to 2.5 m", "centimetres, 100 to 250", "0 also means not known"}},
        {kFieldWeightKg, {"2 to 600 kg"}},
        // What the entry takes (it refuses nothing else), and the lengths risks are calculated for.
        {kFieldHrtYearsUsed, {"0 or more", "calculated for 0 to 80 years"}},
        {kFieldHrtYearsIntended, {"0 or more", "calculated for 0 to 80 years"}},
        {kFieldHrtYearsSinceUse, {"0 to 5 years"}},
        {kFieldDaughtersNumber, {"0 to 7", "From 3 on"}},
        {kFieldSistersNumber, {"From 4 on"}},
    };
    for (const Row& row : rows) {
        const std::string tip = FieldToolTip(row.field);
        SCOPED_TRACE(tip);
        for (const char* part : row.says)
            EXPECT_NE(tip.find(part), std::string::npos) << part;
    }
    // Every field a user can change has one.
    for (int i = 0; i < kFormFieldCount; ++i) {
        const auto field = static_cast<FormField>(i);
        SCOPED_TRACE(FieldAccessibleName(field));
        // A tooltip is empty exactly when the field is read-only text, so every other field kind
        // must have one.
        EXPECT_EQ(FieldToolTip(field).empty(), FieldInfo(field).kind == kKindReadOnlyText);
    }
}

} // namespace
