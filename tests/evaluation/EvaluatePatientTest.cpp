// SPDX-License-Identifier: Apache-2.0
#include "evaluation/EvaluatePatient.h"

#include "FamilyTestData.h"
#include "evaluation/RiskModel.h"
#include "model/RiskProjection.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Each call gets a fresh copy of the model's parameters, so whatever EvaluatePatient does with
// them stays within that call and cannot carry into the next test row.
RiskResults Evaluate(PatientRecord record, PosteriorStatus expected = PosteriorStatus::Ok)
{
    GeneticParameters params = Model().params;
    RiskResults results;
    // EXPECT rather than ASSERT: a wrong status is reported but the results are still returned,
    // which the refusal cases below need because they check what a refused evaluation leaves
    // behind.
    EXPECT_EQ(EvaluatePatient(record, Model().incidence, params, Model().pen, results), expected);
    return results;
}

} // namespace

TEST(EvaluatePatient, HorizonAndChartByAge)
{
    // Expected lifetime horizon, chart step and chart point count for each age. The rows follow
    // horizon = 80 - age with a minimum of 10 years, and intervals = (84 - age) / step, with a
    // 10-year step below 45, a 5-year step from 45 and 0 when the quotient is negative. For
    // example, age 54 gives 26, 5 and 30 / 5 = 6 points, ending at 84.
    const struct {
        int age, horizon, step, intervals;
    } rows[] = {
        {40, 40, 10, 4},                 // chart to 80
        {44, 36, 10, 4},                 // to 84
        {45, 35, 5, 7},                  // (84 - 45) / 10 = 3: five-year steps to 80
        {54, 26, 5, 6},                  // to 84
        {69, 11, 5, 3},  {70, 10, 5, 2}, // lifetime = 10 years from 70 on
        {72, 10, 5, 2},  {80, 10, 5, 0}, // no chart
        {95, 10, 5, 0},                  // (84 - 95) / 5 is negative: still no chart
        {1, 79, 10, 8},                  // the youngest age that can be evaluated
    };
    for (const auto& row : rows) {
        SCOPED_TRACE("age " + std::to_string(row.age));
        PatientRecord record = PlainWoman(row.age);
        const RiskResults r = Evaluate(record);
        EXPECT_EQ(r.horizon, row.horizon);
        EXPECT_EQ(r.startAge, row.age);
        EXPECT_EQ(r.step, row.step);
        EXPECT_EQ(r.intervals, row.intervals);
        // lastIndex is one below intervals, so an age with no chart expects -1.
        EXPECT_EQ(r.lastIndex, row.intervals - 1);

        GeneticParameters params = Model().params;
        GenotypePosterior post;
        // The posterior is computed separately here, so each curve point can be compared with a
        // direct ComputeRisk call that uses the same inputs.
        ASSERT_EQ(ComputeGenotypePosterior(record, params, Model().pen, post), PosteriorStatus::Ok);
        // Every slot up to the capacity is checked. Point 0 and the slots past the last interval
        // must stay exactly 0.0, and point i lies i * step years ahead: 10, 20, 30 and 40 years
        // for a woman of 40.
        for (int i = 0; i < RiskCurve::kCapacity; ++i) {
            const auto k = static_cast<std::size_t>(i);
            const bool drawn = i >= 1 && i <= row.intervals;
            // Exact equality, not a tolerance: each personal curve point must be the very value
            // ComputeRisk returns for that span.
            EXPECT_EQ(r.curve.personal[k], drawn ? ComputeRisk(record, i * row.step, params, Model().pen, post) : 0.0)
                << "point " << i;
            EXPECT_EQ(r.curve.population[k], drawn ? Model().incidence.PopulationRisk(row.age, i * row.step) : 0.0)
                << "point " << i;
        }
        // The population lifetime figure covers the same horizon as the personal one: 80 - age, or
        // 10 years.
        EXPECT_EQ(r.lifetimeRiskPopulationValue, Model().incidence.PopulationRisk(row.age, row.horizon));
        // Where the horizon is 10 years, the lifetime texts must match the 10-year texts exactly.
        if (row.horizon == 10) {
            EXPECT_EQ(r.lifetimeRisk, r.risk10);
            EXPECT_EQ(r.lifetimeRiskPopulation, r.risk10Population);
        }
    }
    // The steps alone keep within the curves' capacity for any age (-20 would need 10 intervals).
    EXPECT_EQ(RiskChartSteps(-20).intervals, RiskCurve::kCapacity - 1);
}

// PercentText3 rounds to three decimals. PercentText2 rounds to two and pads to six characters, so
// 1.23% gains a leading space while 100.00% fills the width. The last two rows sit either side of
// half a thousandth of a percent: 0.00049% prints 0.000% and 0.00051% prints 0.001%.
TEST(EvaluatePatient, PercentTexts)
{
    const struct {
        double fraction;
        const char* three;
        const char* two;
    } rows[] = {
        {0.0123, "1.230%", " 1.23%"},    {0.985, "98.500%", "98.50%"}, {0.05, "5.000%", " 5.00%"},
        {0.0, "0.000%", " 0.00%"},       {1.0, "100.000%", "100.00%"}, {0.0000049, "0.000%", " 0.00%"},
        {0.0000051, "0.001%", " 0.00%"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.fraction);
        EXPECT_EQ(PercentText3(row.fraction), row.three);
        EXPECT_EQ(PercentText2(row.fraction), row.two);
    }
}

TEST(EvaluatePatient, WomanOfFortyWithNothingKnown)
{
    const RiskResults r = Evaluate(PlainWoman(40));
    // Each tolerance is half a unit of the last decimal compared, so these fix the values as
    // rounded to four or six decimals.
    EXPECT_NEAR(r.risk10Value, 0.0160, 5e-5);
    EXPECT_NEAR(r.lifetimeRiskValue, 0.0973, 5e-5);
    EXPECT_NEAR(r.brca1Value, 0.000741, 5e-7);
    EXPECT_NEAR(r.brca2Value, 0.001045, 5e-7);
    EXPECT_EQ(r.risk10Population, "1.606%");
    EXPECT_EQ(r.lifetimeRiskPopulation, "9.736%");
    EXPECT_EQ(r.noBrcaPopulation, "99.77%");
    EXPECT_EQ(r.brca1Population, "0.110%");
    EXPECT_EQ(r.brca2Population, "0.120%");
    // Every text shows its own fraction.
    EXPECT_EQ(r.risk10, PercentText3(r.risk10Value));
    EXPECT_EQ(r.lifetimeRisk, PercentText3(r.lifetimeRiskValue));
    EXPECT_EQ(r.noBrca, PercentText2(r.noBrcaValue));
    EXPECT_EQ(r.brca1, PercentText3(r.brca1Value));
    EXPECT_EQ(r.brca2, PercentText3(r.brca2Value));
    // The three carrier figures share the whole probability between them.
    EXPECT_NEAR(r.noBrcaValue + r.brca1Value + r.brca2Value, 1.0, 1e-12);

    // The full posterior table must also sum to 1, not only its three summaries.
    double total = 0.0;
    for (const auto& row : r.posterior)
        for (double p : row)
            total += p;
    EXPECT_NEAR(total, 1.0, 1e-12);
}

TEST(EvaluatePatient, AllWeightOnNoMutation)
{
    PatientRecord r = PlainWoman(50);
    // With her own negative test, the texts are expected to read exactly 100% for no mutation and
    // 0% for each gene.
    r.geneticTest = kTestNegative;
    const RiskResults results = Evaluate(r);
    EXPECT_EQ(results.noBrca, "100.00%");
    EXPECT_EQ(results.brca1, "0.000%");
    EXPECT_EQ(results.brca2, "0.000%");
}

TEST(EvaluatePatient, AshkenaziChangesPopulationAndPersonalCarrierTexts)
{
    const RiskModel& model = Model();
    // One parameter object serves all three calls, so an ancestry used for one evaluation must not
    // survive into the next.
    GeneticParameters params = model.params; // reused, as one window reuses its parameters
    RiskResults plain, ashkenazi, plainAgain;
    PatientRecord r = VariedFamilies()[2].build(); // the typical family
    r.ashkenazi = 0;
    ASSERT_EQ(EvaluatePatient(r, model.incidence, params, model.pen, plain), PosteriorStatus::Ok);
    r.ashkenazi = 1;
    ASSERT_EQ(EvaluatePatient(r, model.incidence, params, model.pen, ashkenazi), PosteriorStatus::Ok);
    r.ashkenazi = 0;
    ASSERT_EQ(EvaluatePatient(r, model.incidence, params, model.pen, plainAgain), PosteriorStatus::Ok);

    // The population carrier figures change with ancestry alone, and the personal carrier values
    // rise with it too.
    EXPECT_EQ(plain.noBrcaPopulation, "99.77%");
    EXPECT_EQ(ashkenazi.noBrcaPopulation, "97.44%");
    EXPECT_EQ(ashkenazi.brca1Population, "1.490%");
    EXPECT_EQ(ashkenazi.brca2Population, "1.073%");
    EXPECT_GT(ashkenazi.brca1Value, plain.brca1Value);
    EXPECT_GT(ashkenazi.brca2Value, plain.brca2Value);
    EXPECT_NE(ashkenazi.brca1, plain.brca1);
    // Nothing of the previous woman's ancestry stays behind.
    EXPECT_EQ(plainAgain.brca1Value, plain.brca1Value);
    EXPECT_EQ(plainAgain.risk10Value, plain.risk10Value);
}

TEST(EvaluatePatient, PosteriorFailureLeavesNoPersonalFigures)
{
    // A BRCA1 result for her, with negative results for both parents, is the contradiction
    // expected to give InconsistentGeneticTests.
    PatientRecord inconsistent = PlainWoman(40);
    inconsistent.geneticTest = kTestBrca1;
    inconsistent.mother.geneticTest = kTestNegative;
    inconsistent.fatherGeneticTest = kTestNegative;
    PatientRecord beyondLimits = PlainWoman(40);
    // Seven maternal aunts plus a maternal uncle's daughter make a family the test expects the
    // model to refuse as beyond its limits.
    beyondLimits.maternalAunts.count = 7;
    beyondLimits.maternalUncleDaughters.count = 1;

    const struct {
        const char* name;
        PatientRecord record;
        PosteriorStatus status;
    } rows[] = {
        {"inconsistent tests", inconsistent, PosteriorStatus::InconsistentGeneticTests},
        {"beyond the limits", beyondLimits, PosteriorStatus::BeyondModelLimits},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A refused posterior still yields the population side. Its figures match the woman of 40
        // with nothing known, and her chart keeps four intervals with population points. Meanwhile
        // every personal figure is NaN, every personal text is empty and the personal curve is all
        // zeros.
        const RiskResults r = Evaluate(row.record, row.status);
        EXPECT_FALSE(PosteriorStatusText(row.status).empty());
        for (double v : {r.risk10Value, r.lifetimeRiskValue, r.noBrcaValue, r.brca1Value, r.brca2Value})
            EXPECT_TRUE(std::isnan(v));
        for (const std::string* text : {&r.risk10, &r.lifetimeRisk, &r.noBrca, &r.brca1, &r.brca2})
            EXPECT_EQ(*text, "");
        for (double v : r.curve.personal)
            EXPECT_EQ(v, 0.0);
        EXPECT_EQ(r.risk10Population, "1.606%");
        EXPECT_EQ(r.brca1Population, "0.110%");
        EXPECT_EQ(r.intervals, 4);
        EXPECT_GT(r.curve.population[4], 0.0);
    }
}

TEST(EvaluatePatient, PerimenopausalWomanGetsHerAgeAsAgeAtMenopause)
{
    PatientRecord r = PlainWoman(49);
    // Perimenopausal, with the age at menopause unknown.
    r.SetMenopause(kPerimenopausal, kUnknownInt);
    GeneticParameters params = Model().params;
    RiskResults results;
    ASSERT_EQ(EvaluatePatient(r, Model().incidence, params, Model().pen, results), PosteriorStatus::Ok);
    // EvaluatePatient takes the record by reference and writes her current age into her age at
    // menopause.
    EXPECT_EQ(r.menopause.ageAtMenopause, 49);
}
