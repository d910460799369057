#include "form/FormRules.h"

#include "form/FormValues.h"
#include "form/ValueEntry.h"

#include <gtest/gtest.h>

TEST(FormRules, UnitConversions)
{
    const ImperialHeight h = HeightToImperial(1.65);
    EXPECT_EQ(h.feet, 5.0);
    EXPECT_EQ(FormatNumberEntry(h.inches), "4.961");
    const ImperialWeight w = WeightToImperial(60.0);
    EXPECT_EQ(w.stone, 9.0);
    EXPECT_EQ(FormatNumberEntry(w.pounds), "6.278");

    // And back: the metric display rounds the converted values to what was typed.
    EXPECT_EQ(FormatNumberEntry(HeightForMetricDisplay(HeightFromImperial(h.feet, h.inches))), "1.65");
    EXPECT_EQ(FormatNumberEntry(WeightForMetricDisplay(WeightFromImperial(w.stone, w.pounds))), "60");

    // A stored height above 100 is read as centimetres.
    const ImperialHeight cm = HeightToImperial(165.0);
    EXPECT_EQ(cm.feet, 5.0);
    EXPECT_EQ(FormatNumberEntry(cm.inches), "4.961");
    EXPECT_EQ(FormatNumberEntry(HeightForMetricDisplay(165.0)), "165");

    const struct {
        double feet, inches, stone, pounds, heightM, weightKg;
    } toMetric[] = {
        {0, 10, 0, 0, -99.0, 0.0},                 // zero feet: unknown height
        {6, 0, 10, 0, 1.8288, 63.5026},
        {5, -1, -1, 3, -99.0, -99.0},               // negative inches or stone: unknown
        {-99, -99, -99, -99, -99.0, -99.0},         // "?"
        {-90, -90, 11, -90, -99.0, -99.0},          // "u"
    };
    for (const auto& c : toMetric) {
        SCOPED_TRACE(::testing::Message() << c.feet << " ft " << c.inches << " in");
        EXPECT_NEAR(HeightFromImperial(c.feet, c.inches), c.heightM, 1e-9);
        EXPECT_NEAR(WeightFromImperial(c.stone, c.pounds), c.weightKg, 1e-9);
    }
    EXPECT_EQ(FormatNumberEntry(HeightFromImperial(0, 10)), "?");

    for (const double unknown : {-99.0, 0.0}) {
        EXPECT_EQ(HeightToImperial(unknown).feet, -99.0);
        EXPECT_EQ(WeightToImperial(unknown).pounds, -99.0);
    }
    // -90 ("u") is converted by the formulas like any other value.
    EXPECT_EQ(HeightToImperial(-90.0).feet, -295.0);

    // The metric display keeps values that rounding would move too far.
    EXPECT_EQ(HeightForMetricDisplay(1.65432), 1.65432);
    EXPECT_EQ(HeightForMetricDisplay(1.650004), 1.65);
    EXPECT_EQ(WeightForMetricDisplay(60.05), 60.05);
    EXPECT_EQ(WeightForMetricDisplay(59.9995), 60.0);
}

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

TEST(FormRules, RelativesEnabledByCount)
{
    const struct {
        FormField number;
        int count;
        FormField first, second, third; // relatives 1-3 (third kNoField for groups of two)
        bool e1, e2, e3;
    } cases[] = {
        {kFieldSistersNumber, 0, kFieldSister1Age, kFieldSister2Bilateral, kFieldSister3OvarianText, false, false, false},
        {kFieldSistersNumber, 1, kFieldSister1Age, kFieldSister2Bilateral, kFieldSister3OvarianText, true, false, false},
        {kFieldSistersNumber, 3, kFieldSister1Breast, kFieldSister2BilateralText, kFieldSister3Age, true, true, true},
        {kFieldSistersNumber, 5, kFieldSister1Ovarian, kFieldSister2Age, kFieldSister3Breast, true, true, true},
        {kFieldDaughtersNumber, 1, kFieldDaughter1Breast, kFieldDaughter2OvarianText, kNoField, true, false, false},
        {kFieldPaternalAuntsNumber, 2, kFieldPaternalAunt1Age, kFieldPaternalAunt2Ovarian, kNoField, true, true, false},
        {kFieldMaternalAuntsNumber, 0, kFieldMaternalAunt1Age, kFieldMaternalAunt2Breast, kNoField, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << FieldInfo(c.number).box << " " << c.count);
        FormValues v;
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
        EXPECT_TRUE(s.Enabled(kFieldMotherBilateral));
        EXPECT_TRUE(s.Enabled(kFieldPaternalGranOvarianText));
    }
}

TEST(FormRules, PersonalFactorStates)
{
    FormValues v;
    FieldStates s = ComputeFieldStates(v); // the initial form
    EXPECT_FALSE(s.Enabled(kFieldAgeFirstChild));
    EXPECT_FALSE(s.Enabled(kFieldAgeAtMenopause));
    EXPECT_FALSE(s.Visible(kFieldAgeAtOvarianCancer));
    EXPECT_TRUE(s.Visible(kFieldHeightM));
    EXPECT_FALSE(s.Visible(kFieldWeightStone));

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
