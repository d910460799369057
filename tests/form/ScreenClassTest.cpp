// SPDX-License-Identifier: Apache-2.0
#include "form/ScreenClass.h"

#include <gtest/gtest.h>

TEST(ScreenClass, Classification)
{
    struct Row {
        int w, d, screenClass;
        bool largeFonts;
    };
    // Each row gives a width in pixels and a dots-per-inch value with the expected class number
    // and large-fonts flag; for example 800 px at 120 dpi is expected to be class 4 with large
    // fonts, while 1280 px at 120 dpi stays class 0 even though large fonts is still set.
    const Row rows[] = {
        {1024, 96, 0, false}, {800, 96, 1, false},  {640, 96, 3, false},  {1024, 120, 2, true},
        {800, 120, 4, true},  {1280, 120, 0, true}, {1000, 96, 1, false}, {1920, 144, 0, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << r.w << " px at " << r.d << " dpi");
        const ScreenClassification c = ClassifyScreen(r.w, r.d);
        EXPECT_EQ(c.screenClass.Number(), r.screenClass);
        EXPECT_EQ(c.largeFonts, r.largeFonts);
    }
}

TEST(ScreenClass, NamedArrangements)
{
    struct Row {
        int number;
        bool standard, fullWidth, small, compact, largeFonts;
    };
    // One row for each class number 0 to 4 with the five predicates it should report: only class 0
    // is standard, classes 0 and 2 are full width, and classes 3 and 4 are small.
    const Row rows[] = {
        {0, true, true, false, false, false}, {1, false, false, false, true, false},
        {2, false, true, false, false, true}, {3, false, false, true, true, false},
        {4, false, false, true, false, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.number);
        const std::optional<ScreenClass> c = ScreenClass::FromNumber(r.number);
        ASSERT_TRUE(c.has_value());
        EXPECT_EQ(c->Number(), r.number);
        EXPECT_EQ(c->IsStandard(), r.standard);
        EXPECT_EQ(c->IsFullWidth(), r.fullWidth);
        EXPECT_EQ(c->IsSmall(), r.small);
        EXPECT_EQ(c->UsesCompactLayout(), r.compact);
        EXPECT_EQ(c->ImpliesLargeFonts(), r.largeFonts);
    }
    // Numbers on either side of the range 0 to 4 give an empty optional.
    EXPECT_FALSE(ScreenClass::FromNumber(-1).has_value());
    EXPECT_FALSE(ScreenClass::FromNumber(5).has_value());
}
