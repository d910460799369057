// SPDX-License-Identifier: Apache-2.0
#include "form/UnitConversions.h"

#include "form/ValueEntry.h"

#include <gtest/gtest.h>

TEST(UnitConversions, MetricAndImperial)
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
        {0, 10, 0, 0, -99.0, 0.0},                                        // zero feet: unknown height
        {6, 0, 10, 0, 1.8288, 63.5026},     {5, -1, -1, 3, -99.0, -99.0}, // negative inches or stone: unknown
        {-99, -99, -99, -99, -99.0, -99.0},                               // "?"
        {-90, -90, 11, -90, -99.0, -99.0},                                // "u"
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
