// SPDX-License-Identifier: Apache-2.0
#include "form/FormRules.h"

#include "form/FormValues.h"

#include <gtest/gtest.h>

// Each row gives one HRT answer and the states it should produce. The years-used entry stays
// visible for every answer but is enabled only for the two answers of recent use. Intended years
// shows only for current use. Years since use shows only for stopping less than five years ago.
// HRT type shows for both of these.
TEST(FormRules, HrtStates)
{
    const struct {
        int hrtUse;
        bool lengthEnabled, intendedVisible, sinceVisible, typeVisible;
    } cases[] = {
        {kHrtNever, false, false, false, false},
        {kHrtStoppedFiveOrMoreYearsAgo, false, false, false, false},
        {kHrtStoppedLessThanFiveYearsAgo, true, false, true, true},
        {kHrtCurrent, true, true, false, true},
    };
    // Starting from a default FormValues for each row means hrtUse is the only value that differs
    // between rows.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hrtUse);
        FormValues v;
        v.hrtUse = c.hrtUse;
        const FieldStates s = ComputeFieldStates(v);
        EXPECT_EQ(s.Enabled(kFieldHrtYearsUsed), c.lengthEnabled);
        EXPECT_TRUE(s.Visible(kFieldHrtYearsUsed));
        EXPECT_EQ(s.Visible(kFieldHrtYearsIntended), c.intendedVisible);
        EXPECT_EQ(s.Visible(kFieldHrtYearsSinceUse), c.sinceVisible);
        EXPECT_EQ(s.Visible(kFieldHrtType), c.typeVisible);
    }
}

// A group's count decides how many of its relatives' entries are enabled.
TEST(FormRules, RelativesEnabledByCount)
{
    const struct {
        FormField number;
        int count;
        // Each row checks a different kind of entry (age, breast, bilateral text, ovarian text) so
        // the count is shown to govern a relative's whole row.
        FormField first, second, third; // relatives 1-3 (third kNoField for groups of two)
        // A count of 5 sisters still enables exactly the three sister rows the form holds.
        bool e1, e2, e3;
    } cases[] = {
        {kFieldSistersNumber, 0, kFieldSister1Age, kFieldSister2Bilateral, kFieldSister3OvarianText, false, false,
         false},
        {kFieldSistersNumber, 1, kFieldSister1Age, kFieldSister2Bilateral, kFieldSister3OvarianText, true, false,
         false},
        {kFieldSistersNumber, 3, kFieldSister1Breast, kFieldSister2BilateralText, kFieldSister3Age, true, true, true},
        {kFieldSistersNumber, 5, kFieldSister1Ovarian, kFieldSister2Age, kFieldSister3Breast, true, true, true},
        {kFieldDaughtersNumber, 1, kFieldDaughter1Breast, kFieldDaughter2OvarianText, kNoField, true, false, false},
        {kFieldPaternalAuntsNumber, 2, kFieldPaternalAunt1Age, kFieldPaternalAunt2Ovarian, kNoField, true, true, false},
        {kFieldMaternalAuntsNumber, 0, kFieldMaternalAunt1Age, kFieldMaternalAunt2Breast, kNoField, false, false,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << FieldInfo(c.number).box << " " << c.count);
        FormValues v;
        // Only the group under test gets its count and every other group is left at zero, so no
        // row can be enabled by another group's count.
        v.sistersCount = c.number == kFieldSistersNumber ? c.count : 0;
        v.daughtersCount = c.number == kFieldDaughtersNumber ? c.count : 0;
        v.paternalAuntsCount = c.number == kFieldPaternalAuntsNumber ? c.count : 0;
        v.maternalAuntsCount = c.number == kFieldMaternalAuntsNumber ? c.count : 0;
        const FieldStates s = ComputeFieldStates(v);
        EXPECT_EQ(s.Enabled(c.first), c.e1);
        EXPECT_EQ(s.Enabled(c.second), c.e2);
        if (c.third != kNoField) {
            EXPECT_EQ(s.Enabled(c.third), c.e3);
        }
        // The mother and the paternal grandmother are single relatives with no count, so their
        // entries stay enabled in every row.
        EXPECT_TRUE(s.Enabled(kFieldMotherBilateral));
        EXPECT_TRUE(s.Enabled(kFieldPaternalGranOvarianText));
    }
}

// A default FormValues is the form as first shown. Age at first child and age at menopause are
// disabled, the ovarian-cancer age is hidden, and the metric entries are the ones shown.
TEST(FormRules, PersonalFactorStates)
{
    FormValues v;
    FieldStates s = ComputeFieldStates(v); // the initial form
    EXPECT_FALSE(s.Enabled(kFieldAgeFirstChild));
    EXPECT_FALSE(s.Enabled(kFieldAgeAtMenopause));
    EXPECT_FALSE(s.Visible(kFieldAgeAtOvarianCancer));
    EXPECT_TRUE(s.Visible(kFieldHeightM));
    EXPECT_FALSE(s.Visible(kFieldWeightStone));

    // Each of these four values is what one of the checks below depends on. Setting all of them
    // flips each of those states from the first form.
    v.parity = kParous;
    v.menopauseStatus = kPostmenopausal;
    v.ovarianCancer = 1;
    v.units = kUnitsImperial;
    s = ComputeFieldStates(v);
    EXPECT_TRUE(s.Enabled(kFieldAgeFirstChild));
    EXPECT_TRUE(s.Enabled(kFieldAgeAtMenopause));
    EXPECT_TRUE(s.Visible(kFieldAgeAtOvarianCancer));
    EXPECT_FALSE(s.Visible(kFieldWeightKg));
    EXPECT_TRUE(s.Visible(kFieldHeightInches));
}
