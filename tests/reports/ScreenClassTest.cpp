// SPDX-License-Identifier: Apache-2.0
#include "reports/ScreenClass.h"

#include <gtest/gtest.h>

TEST(ScreenClass, Classification)
{
    struct Row {
        int w, d, screenClass;
        bool largeFonts;
    };
    // At 96 dpi, widths of 1024 or more give class 0, 800 and 1000 give 1, and 640 gives 3. At 120
    // dpi, 1024 gives 2, 800 gives 4 and 1280 gives 0; 1920 at 144 dpi gives 0. Every row above 96
    // dpi reports large fonts.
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
    // As -1 and 5 show, numbers outside 0 to 4 give no class.
    EXPECT_FALSE(ScreenClass::FromNumber(-1).has_value());
    EXPECT_FALSE(ScreenClass::FromNumber(5).has_value());
}
