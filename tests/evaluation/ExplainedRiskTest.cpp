// SPDX-License-Identifier: Apache-2.0
#include "evaluation/ExplainedRisk.h"

#include "evaluation/EvaluatePatient.h"

#include <gtest/gtest.h>

namespace {

// Builds results from the printed texts alone and leaves every numeric Value field untouched, so
// anything ExplainRisk shows must come from the texts. The horizon comes from LifetimeHorizon, as
// an evaluation would set it.
RiskResults Results(double risk10, double risk10Population, double lifetime, double lifetimePopulation, double brca1,
                    double brca2, int age = 45)
{
    RiskResults r;
    r.risk10 = PercentText3(risk10);
    r.risk10Population = PercentText3(risk10Population);
    r.lifetimeRisk = PercentText3(lifetime);
    r.lifetimeRiskPopulation = PercentText3(lifetimePopulation);
    r.brca1 = PercentText3(brca1);
    r.brca2 = PercentText3(brca2);
    r.startAge = age;
    r.horizon = LifetimeHorizon(age);
    return r;
}

TEST(ExplainedRiskTest, CountsFollowThePrintedPercentage)
{
    struct Case {
        double personal, population;
        int count, outOf, populationCount;
        const char* sentence;
    };
    // Worked counts: 0.15294 prints 15.294%, which is 15 in 100, and 0.0231 prints 2.310%, which
    // is 2. In 1,000, 0.0155 gives 15.5, rounded to 16, and 0.00049 gives 0.49, rounded to 0,
    // which reads "fewer than 1". In the last row 0.0249996 prints 2.500%, giving 3 where the raw
    // fraction would give 2.
    const Case cases[] = {
        {0.15294, 0.0231, 15, 100, 2,
         "Of 100 women with the same family history and risk factors, about 15 will develop breast cancer in the next "
         "10 years. Of 100 women of her age in the general population, about 2 will."},
        // 0.5 % exactly is half a woman in 100: rounded up, and counted in 100.
        {0.005, 0.0155, 1, 100, 2,
         "Of 100 women with the same family history and risk factors, about 1 will develop breast cancer in the next "
         "10 years. Of 100 women of her age in the general population, about 2 will."},
        // Below 0.5 in 100: both counts in 1,000.
        {0.004, 0.0155, 4, 1000, 16,
         "Of 1,000 women with the same family history and risk factors, about 4 will develop breast cancer in the "
         "next 10 years (fewer than 1 in 100). Of 1,000 women of her age in the general population, about 16 will."},
        {0.2, 0.00049, 200, 1000, 0,
         "Of 1,000 women with the same family history and risk factors, about 200 will develop breast cancer in the "
         "next 10 years. Of 1,000 women of her age in the general population, fewer than 1 will (fewer than 1 in "
         "100)."},
        // 99.6 % rounds to all 100 women, but not every woman will: "more than 99".
        {0.996, 0.0231, 100, 100, 2,
         "Of 100 women with the same family history and risk factors, more than 99 will develop breast cancer in the "
         "next 10 years. Of 100 women of her age in the general population, about 2 will."},
        // 15.4996 % prints as 15.500 %, which rounds half up to 16.
        {0.154996, 0.0249996, 16, 100, 3, nullptr},
    };
    for (const Case& c : cases) {
        // Only the 10-year figures vary between cases. The clinician voice writes "her" where the
        // woman's voice writes "your".
        const ExplainedRisk e = ExplainRisk(Results(c.personal, c.population, 0.3, 0.1, 0.1, 0.1), Voice::Clinician);
        SCOPED_TRACE(c.personal);
        // No message is expected while every figure is printed.
        ASSERT_FALSE(e.message);
        EXPECT_EQ(e.risk10.count, c.count);
        EXPECT_EQ(e.risk10.outOf, c.outOf);
        EXPECT_EQ(e.risk10.populationCount, c.populationCount);
        // The last case checks only the counts, with no sentence.
        if (c.sentence) {
            EXPECT_EQ(e.risk10.sentence, c.sentence);
        }
    }
}

TEST(ExplainedRiskTest, LifetimeRunsToEightyOrTenYears)
{
    // At 45 the horizon is 35 years, so the lifetime sentence ends at the age of 80, written in
    // the woman's own voice.
    const ExplainedRisk at45 = ExplainRisk(Results(0.1, 0.02, 0.3, 0.1, 0.1, 0.1, 45), Voice::Woman);
    EXPECT_EQ(at45.lifetime.sentence, "Of 100 women with the same family history and risk factors, about 30 will "
                                      "develop breast cancer by the age of 80. Of 100 women of your age in the general "
                                      "population, about 10 will.");
    // At 74 the lifetime horizon is the 10-year minimum, so the stated age is 74 + 10 = 84.
    EXPECT_EQ(ExplainRisk(Results(0.1, 0.02, 0.1, 0.02, 0.1, 0.1, 74), Voice::Clinician).lifetimeAge, 84);
}

TEST(ExplainedRiskTest, CarrierChanceInWords)
{
    struct Case {
        int thousandths;
        const char* words;
    };
    // The argument is in thousandths of a percent: 32000 is 32 %, read as about 1 in 3, and 7000
    // as about 1 in 14. From 499 down the words become "less than 1 in 100", with 40 shown as
    // below 0.1 %. At the top, 99960 shows 99.9 %, not 100.
    const Case cases[] = {
        {32000, "about 1 in 3 (32 %)"},          {19101, "about 1 in 5 (19 %)"},
        {7000, "about 1 in 14 (7 %)"},           {45000, "about 45 in 100 (45 %)"},
        {70000, "about 70 in 100 (70 %)"},       {3000, "about 3 in 100 (3 %)"},
        {500, "about 1 in 100 (1 %)"},           {499, "less than 1 in 100 (0.5 %)"},
        {400, "less than 1 in 100 (0.4 %)"},     {40, "less than 1 in 100 (below 0.1 %)"},
        {50000, "about 1 in 2 (50 %)"},          {99600, "more than 99 in 100 (99.6 %)"},
        {99960, "more than 99 in 100 (99.9 %)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CarrierChanceWords(c.thousandths), c.words) << c.thousandths;
    // The printed carrier texts 19.101% and 12.899% add up to 32.000%, which is the 32000 case
    // above.
    EXPECT_EQ(ExplainRisk(Results(0.1, 0.02, 0.3, 0.1, 0.19101, 0.12899), Voice::Woman).carrierSentence,
              "The chance that you carry a change in the BRCA1 or BRCA2 gene is about 1 in 3 (32 %).");
}

TEST(ExplainedRiskTest, MissingFiguresGiveTheMessageAndNoArray)
{
    // Missing figures are given as empty texts. The message string is passed in and returned
    // unchanged.
    RiskResults refused = Results(0.1, 0.02, 0.3, 0.1, 0.1, 0.1);
    refused.risk10.clear();
    refused.brca1.clear();
    const ExplainedRisk e = ExplainRisk(refused, Voice::Clinician, "The family's genetic test results contradict");
    ASSERT_TRUE(e.message);
    EXPECT_EQ(*e.message, "The family's genetic test results contradict");
    // With a message present, no sentence is built and the counts stay 0.
    EXPECT_TRUE(e.risk10.sentence.empty());
    EXPECT_EQ(e.risk10.count, 0);
}

} // namespace
