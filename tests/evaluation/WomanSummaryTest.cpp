// SPDX-License-Identifier: Apache-2.0
#include "evaluation/WomanSummary.h"

#include "evaluation/EvaluatePatient.h"
#include "evaluation/RiskModel.h"
#include "patients/PatientFileFormat.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>

namespace {

// Checks the plain-language summary for a woman. Every PlainText entry has words, and each
// affected or tested relative gets one sentence while the unaffected ones are counted. The summary
// text of each example family must reach a Flesch reading ease of at least 60, as measured by the
// external `style` program.
TEST(WomanSummaryTest, EveryWordComesFromTheTable)
{
    for (int i = 0; i < static_cast<int>(PlainText::Count); ++i)
        EXPECT_FALSE(PlainWords(static_cast<PlainText>(i)).empty()) << "plain text " << i;
    EXPECT_EQ(PlainWords(PlainText::WhoHalfSisterMother), "Your half-sister on your mother's side");
}

TEST(WomanSummaryTest, RelativesInWords)
{
    PatientRecord rec;
    rec.age = 45;
    rec.mother = {1, 0, 0, 45, kUnknownInt, kUnknownInt, kTestNone};
    rec.sisters.count = 3;
    rec.sisters.members[0] = {1, 1, 1, 40, 50, 44, kTestBrca1};
    rec.sisters.members[1] = {0, 0, 0, 38, kUnknownInt, kUnknownInt, kTestNegative};
    // She has no cancer and no test, so she gets no sentence and is one of the four counted below.
    rec.sisters.members[2] = {0, 0, 0, 36, kUnknownInt, kUnknownInt, kTestNone};
    rec.maternalGrandmother = {1, 0, 0, kUnknownInt, kUnknownInt, kUnknownInt, kTestNone};
    rec.nieces.count = 4; // three sisters' daughters, then a brother's
    rec.nieces.groups[3].count = 1;
    rec.nieces.groups[3].members[0] = {1, 0, 0, 30, kUnknownInt, kUnknownInt, kTestNone};
    rec.daughters.count = 2; // with the father's mother, 4 relatives without cancer

    const WomanSummary s = MakeWomanSummary(rec, RiskResults{});
    const std::vector<std::string> expected{
        "Your mother had breast cancer at 45.",
        "Your sister had breast cancer in both breasts at 40 and 44 and had ovarian cancer at 50 and had a gene "
        "test that found a change in BRCA1.",
        "Your sister had a gene test that found no change.",
        "Your mother's mother had breast cancer.",
        "Your brother's daughter had breast cancer at 30.",
        "We also counted 4 relatives who did not have breast or ovarian cancer.",
    };
    EXPECT_EQ(s.family, expected);
    ASSERT_TRUE(s.explained.message); // no figures were given
    // An empty record has no affected relatives, so the family part is the single fallback
    // sentence.
    EXPECT_EQ(MakeWomanSummary(PatientRecord{}, RiskResults{}).family,
              std::vector<std::string>{"None of the relatives we asked about had breast or ovarian cancer."});
}

// The Flesch reading ease of a text by diction's `style`.
double FleschOf(const std::string& text)
{
    const auto path = std::filesystem::temp_directory_path() / "corvane-summary-words.txt";
    std::ofstream(path) << text;
    // Standard error is merged in so that, when `style` is missing or fails, its message reaches
    // the failure text.
    FILE* pipe = popen(("style -L en " + path.string() + " 2>&1").c_str(), "r");
    // -1 makes the caller's check against 60 fail instead of passing silently.
    if (!pipe)
        return -1;
    std::string out;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe))
        out += buffer;
    pclose(pipe);
    std::smatch m;
    if (!std::regex_search(out, m, std::regex(R"(Flesch Index: ([0-9.]+))")))
        ADD_FAILURE() << "`style` (Debian's diction package, scripts/deps.sh) gave no Flesch index:\n" << out;
    return m.empty() ? -1 : std::stod(m[1]);
}

TEST(WomanSummaryTest, ReadsEasilyForEveryExamplePatient)
{
    std::ifstream in(CORVANE_SOURCE_DIR "/examples/families.txt", std::ios::binary);
    PatientFileReader reader(in);
    // Both reader calls must return a false value for the file to count as read.
    ASSERT_FALSE(reader.ReadHeader());
    const RiskModel model;
    for (int i = 1; i <= reader.AnnouncedCount(); ++i) {
        PatientRecord given;
        ASSERT_FALSE(reader.ReadNext(given));
        // EvaluatePatient gets this copy, and the summary is made from the record as read, with
        // the evaluated copy used only for the problem text.
        PatientRecord record = given;
        // The model is const, so its parameters are copied before they are passed on.
        GeneticParameters params = model.params;
        RiskResults results;
        const PosteriorStatus status = EvaluatePatient(record, model.incidence, params, model.pen, results);
        const WomanSummary s = MakeWomanSummary(given, results, EvaluationProblemText(status, record));
        EXPECT_GE(FleschOf(WomanSummaryText(s)), 60.0) << "patient " << i << ":\n" << WomanSummaryText(s);
    }
}

} // namespace
