// SPDX-License-Identifier: Apache-2.0
#include "reports/IconArray.h"

#include "RecordingSurface.h"

#include <gtest/gtest.h>

namespace {

// Each icon must add exactly two rectangles, so the total is 2 * outOf. For {15, 100, 2, 400} that
// is 15 with her fill, 2 white with the population pen, and 183 others, 200 in all.
TEST(IconArrayTest, MarksExactlyHerWomenAndThePopulationsWithinItsBox)
{
    struct Case {
        int count, outOf, populationCount, width;
    };
    for (const Case c :
         {Case{15, 100, 2, 400}, Case{100, 100, 0, 150}, Case{4, 1000, 16, 900}, Case{0, 1000, 0, 100}}) {
        SCOPED_TRACE(testing::Message() << c.count << " of " << c.outOf);
        RecordingSurface surface;
        const IconArrayGeometry g{30, 50, c.width, 14, Voice::Woman};
        DrawIconArray(surface, g, ExplainedFigure{c.count, c.outOf, c.populationCount, {}});

        int hers = 0, population = 0, other = 0;
        // The box's height comes from IconArrayHeight for outOf, so its bottom depends on how many
        // icons there are.
        const int bottom = g.top + IconArrayHeight(g, c.outOf);
        for (const auto& item : surface.Items()) {
            // Texts are left out of the box check; only shapes must lie within left to left +
            // width and top to bottom.
            if (item.kind == RecordingSurface::Kind::Text)
                continue;
            EXPECT_GE(item.x1, g.left);
            EXPECT_LE(item.x2, g.left + g.width);
            EXPECT_GE(item.y1, g.top);
            EXPECT_LE(item.y2, bottom);
            // Lines and ellipses still had to pass the bounds above, but only rectangles are
            // counted.
            if (item.kind != RecordingSurface::Kind::Rectangle)
                continue;
            const auto& state = item.state;
            if (state.fill.colour == kIconHers)
                ++hers;
            else if (state.fill.colour == kWhite && state.pen.colour == kIconPopulation)
                ++population;
            else
                ++other;
        }
        EXPECT_EQ(hers, c.count);
        EXPECT_EQ(population, c.populationCount);
        EXPECT_EQ(hers + population + other, 2 * c.outOf);
        // Every Save the routine made must be matched by a Restore, and there must be no extra
        // Restore.
        EXPECT_TRUE(surface.Balanced());
    }
}

} // namespace
