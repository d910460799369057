// SPDX-License-Identifier: Apache-2.0
#include "reports/WomanSummaryPage.h"

#include "RecordingSurface.h"
#include "TreeChecks.h"
#include "evaluation/EvaluatePatient.h"
#include "evaluation/RiskModel.h"
#include "patients/PatientFileFormat.h"
#include "reports/IconArray.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Reads every patient of the example file and builds her summary from the record as read.
// Evaluation works on a separate copy, with the problem text for the returned status. ReadHeader
// and ReadNext are expected to return false; a true return fails the calling test, but the loop
// still runs to the announced count.
std::vector<WomanSummary> ExampleSummaries()
{
    std::ifstream in(CORVANE_SOURCE_DIR "/examples/families.txt", std::ios::binary);
    PatientFileReader reader(in);
    EXPECT_FALSE(reader.ReadHeader());
    const RiskModel model;
    std::vector<WomanSummary> summaries;
    for (int i = 1; i <= reader.AnnouncedCount(); ++i) {
        PatientRecord given;
        EXPECT_FALSE(reader.ReadNext(given));
        PatientRecord record = given;
        // Each patient gets a fresh copy of the model's parameters, so every evaluation starts
        // from the model's own values.
        GeneticParameters params = model.params;
        RiskResults results;
        const PosteriorStatus status = EvaluatePatient(record, model.incidence, params, model.pen, results);
        summaries.push_back(MakeWomanSummary(given, results, EvaluationProblemText(status, record)));
    }
    return summaries;
}

// Every example patient's summary on A4 and on Letter at 600 dots per inch: one page, her women
// filled exactly, nothing outside the margins, no text over another text or over a figure.
TEST(WomanSummaryPageTest, FitsOnePageWithoutOverlapOnA4AndLetter)
{
    struct Paper {
        const char* name;
        int width, height;
    };
    // Both sizes are in dots at 600 dpi: A4 (210 by 297 mm) gives 4961 by 7016, Letter (8.5 by 11
    // in) gives 5100 by 6600.
    for (const Paper paper : {Paper{"A4", 4961, 7016}, Paper{"Letter", 5100, 6600}}) {
        const WomanSummaryGeometry g = PrintedWomanSummaryGeometry(paper.width, paper.height, 600, 600);
        int patient = 0;
        for (const WomanSummary& summary : ExampleSummaries()) {
            SCOPED_TRACE(testing::Message() << paper.name << ", patient " << ++patient);
            RecordingSurface surface;
            // Page 0 is drawn only once the summary is known to need exactly one page, since the
            // later checks cover a single page.
            ASSERT_EQ(WomanSummaryPageCount(surface, g, summary), 1);
            DrawWomanSummaryPage(surface, g, summary, 0);
            EXPECT_TRUE(surface.Balanced());

            // Each of her icons is a rectangle filled with kIconHers. There should be one per
            // counted woman in the 10-year and lifetime arrays. When the explanation carries a
            // message, no icons are drawn and none may appear.
            int filled = 0;
            for (const auto& item : surface.Items())
                if (item.kind == RecordingSurface::Kind::Rectangle && item.state.fill.colour == kIconHers)
                    ++filled;
            const int expected =
                summary.explained.message ? 0 : summary.explained.risk10.count + summary.explained.lifetime.count;
            EXPECT_EQ(filled, expected);

            const DrawnTree drawn = TreeFromRecording(surface);
            // The page box is the area inside the margins. Its right and bottom edges are the full
            // width and height less those margins.
            const DrawnBox page{double(g.left), double(g.top), double(g.width - g.right), double(g.height - g.bottom),
                                "page"};
            for (const auto* boxes : {&drawn.symbols, &drawn.labels})
                for (const DrawnBox& b : *boxes)
                    EXPECT_TRUE(b.left >= page.left && b.right <= page.right && b.top >= page.top
                                && b.bottom <= page.bottom)
                        << b.what;
            // Each pair of labels is tested once, with j starting past i. Every label is also
            // tested against every drawn circle and square.
            for (std::size_t i = 0; i < drawn.labels.size(); ++i) {
                for (std::size_t j = i + 1; j < drawn.labels.size(); ++j)
                    EXPECT_FALSE(Overlap(drawn.labels[i], drawn.labels[j]))
                        << drawn.labels[i].what << " / " << drawn.labels[j].what;
                for (const DrawnBox& symbol : drawn.symbols)
                    EXPECT_FALSE(Overlap(drawn.labels[i], symbol)) << drawn.labels[i].what << " / " << symbol.what;
            }
        }
    }
}

// A family too large for one page goes on to a second, the clinician's lines at the end.
TEST(WomanSummaryPageTest, LargeFamilyTakesAFurtherPage)
{
    PatientRecord rec;
    rec.age = 40;
    rec.sisters.count = 7;
    rec.nieces.count = 7;
    rec.maternalAunts.count = 7;
    rec.maternalCousins.count = 7;
    for (int i = 0; i < 7; ++i) {
        rec.sisters.members[static_cast<std::size_t>(i)] = {1, 0, 0, 30 + i, kUnknownInt, kUnknownInt, kTestNone};
        rec.maternalAunts.members[static_cast<std::size_t>(i)] = {1, 0, 0, 50 + i, kUnknownInt, kUnknownInt, kTestNone};
        for (auto* set : {&rec.nieces, &rec.maternalCousins}) {
            auto& group = set->groups[static_cast<std::size_t>(i)];
            group.count = 7;
            for (auto& m : group.members)
                m = {1, 0, 1, 25, 30, kUnknownInt, kTestNegative};
        }
    }
    const WomanSummary summary = MakeWomanSummary(rec, RiskResults{});
    const WomanSummaryGeometry g = PrintedWomanSummaryGeometry(4961, 7016, 600, 600);
    RecordingSurface surface;
    const int pages = WomanSummaryPageCount(surface, g, summary);
    EXPECT_GE(pages, 2);
    for (int page = 0; page < pages; ++page) {
        RecordingSurface drawnPage;
        DrawWomanSummaryPage(drawnPage, g, summary, page);
        for (const DrawnBox& b : TreeFromRecording(drawnPage).labels)
            EXPECT_LE(b.bottom, g.height - g.bottom) << "page " << page << ": " << b.what;
    }
}

} // namespace
