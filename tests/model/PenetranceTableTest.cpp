/*
 * Checks the tables that the penetrance lookups rest on. These are genotype frequencies under both
 * ancestries, population survival and risk, and the carrier survival curves. They also include the
 * per-genotype survival and decrement tables, lookup edges and ovarian ratios, and the baseline
 * survival root finder with its messages. Most rows compare with fixed numbers at the precision
 * given; the rest check identities that must hold between lookups.
 */
#include "model/PenetranceTable.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "RecordBuilders.h"

TEST(GeneticParameters, GenotypeFrequencies)
{
    struct Row {
        const char* name;
        int ashkenazi;
        std::array<double, 6> major;
    };
    const Row rows[] = {
        {"default", 0, {0.9977013, 0.0010987, 0.0011986, 3.025e-07, 6.6e-07, 3.6e-07}},
        {"Ashkenazi", 1, {0.9743664, 0.0148065, 0.0106607, 5.625e-05, 8.1e-05, 2.916e-05}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GeneticParameters params;
        // Ancestry changes only the major frequencies; the minor frequencies are expected to match
        // in both rows.
        params.SetAncestry(row.ashkenazi);
        double sum = 0.0;
        for (int g = 0; g < 6; ++g) {
            EXPECT_NEAR(params.majorFrequency[g], row.major[g], 5e-8) << "g " << g;
            sum += params.majorFrequency[g];
        }
        EXPECT_NEAR(sum, 1.0, 1e-15);
        EXPECT_NEAR(params.minorFrequency[0], 0.7851732, 5e-8);
        EXPECT_NEAR(params.minorFrequency[1], 0.2018536, 5e-8);
        EXPECT_NEAR(params.minorFrequency[2], 0.0129732, 5e-8);
    }
}

TEST(GeneticParameters, AncestryRoundTripRestoresDefaultsExactly)
{
    const GeneticParameters fresh;
    GeneticParameters params;
    params.SetAncestry(1);
    // The comparisons are exact, not within a tolerance, so ancestry 0 must restore the defaults
    // bit for bit.
    EXPECT_EQ(params.q1, 0.0075);
    params.SetAncestry(0);
    EXPECT_EQ(params.q1, fresh.q1);
    EXPECT_EQ(params.q2, fresh.q2);
    EXPECT_EQ(params.majorFrequency, fresh.majorFrequency);
    EXPECT_EQ(params.minorFrequency, fresh.minorFrequency);
}

TEST(PopulationIncidence, SurvivalAndRisk)
{
    const PopulationIncidence& inc = Model().incidence;
    struct Row {
        int age;
        double survival;
    };
    // Survival is 1 below 20 and for -99, and falls linearly within each five-year band. Age 20 is
    // one fifth into a band losing 6e-05, so it is 1 − 0.2·6e-05 = 0.99994 + 0.8·6e-05. From 89 on
    // the value holds at 0.866265.
    const Row rows[] = {
        {-99, 1.0},     {19, 1.0},      {20, 0.99994 + 0.8 * 6e-05}, {24, 0.99994}, {25, 0.99994 - 0.2 * 0.0004},
        {89, 0.866265}, {95, 0.866265},
    };
    for (const Row& row : rows)
        EXPECT_NEAR(inc.PopulationSurvival(row.age), row.survival, 1e-12) << "age " << row.age;
    EXPECT_NEAR(inc.PopulationRisk(40, 10), 0.016057, 5e-7);
    EXPECT_NEAR(inc.PopulationRisk(40, 40), 0.097355, 5e-7);
    // Risk over a span is the relative drop in survival from its start; a span of 0 years gives 0.
    EXPECT_DOUBLE_EQ(inc.PopulationRisk(50, 10),
                     (inc.PopulationSurvival(50) - inc.PopulationSurvival(60)) / inc.PopulationSurvival(50));
    EXPECT_EQ(inc.PopulationRisk(40, 0), 0.0);
}

TEST(PopulationIncidence, CarrierCurvesPassThroughTheDecades)
{
    const PopulationIncidence& inc = Model().incidence;
    const double brca1[] = {0.964, 0.82, 0.51, 0.36, 0.29};
    const double brca2[] = {0.994, 0.88, 0.72, 0.52, 0.16};
    for (int i = 0; i < 5; ++i) {
        // Indices 2, 4, …, 10 are decade ends and must hit the given values; the odd indices lie
        // between them.
        EXPECT_NEAR(inc.brca1Survival[2 * i + 2], brca1[i], 1e-14) << "band " << 2 * i + 2;
        EXPECT_NEAR(inc.brca2Survival[2 * i + 2], brca2[i], 1e-14) << "band " << 2 * i + 2;
    }
    EXPECT_NEAR(inc.brca1Survival[1], 0.9953043, 5e-8);
    EXPECT_NEAR(inc.brca1Survival[3], 0.9201237, 5e-8);
    EXPECT_NEAR(inc.nonCarrierSurvival[1], 0.9999460, 5e-8);
    EXPECT_NEAR(inc.nonCarrierSurvival[14], 0.8678954, 5e-8);
    // From 70 the carrier curves fall with the population's band incidence.
    EXPECT_NEAR(inc.brca1Survival[11], 0.29 - 0.014155, 1e-14);
}

TEST(PenetranceTable, MinorGenotypesMixBackToTheirCurve)
{
    const RiskModel& model = Model();
    const PopulationIncidence& inc = model.incidence;
    const auto& nf = model.params.minorFrequency;
    for (int g = 0; g < 6; ++g) {
        const PopulationIncidence::Curve& curve = OvarianClass(g) == 0   ? inc.nonCarrierSurvival
                                                  : OvarianClass(g) == 1 ? inc.brca1Survival
                                                                         : inc.brca2Survival;
        // Mixed over the minor frequencies, each genotype's survival row must return its class
        // curve within 1e-7.
        for (int k = 0; k <= 14; ++k) {
            const auto& t1 = model.pen.survival[k][g];
            EXPECT_NEAR(nf[0] * t1[0] + nf[1] * t1[1] + nf[2] * t1[2], curve[k], 1e-7) << "g " << g << " k " << k;
            EXPECT_GE(t1[0], t1[1]); // a risk allele lowers survival
            EXPECT_EQ(t1[1], t1[2]);
            if (k > 0) {
                // decrement[k] for k ≥ 1 is the survival lost from index k−1 to k.
                EXPECT_DOUBLE_EQ(model.pen.decrement[k][g][0], model.pen.survival[k - 1][g][0] - t1[0]);
            }
        }
    }
}

// The lookups against the carrier curves the model is built on: mixed over the low-penetrance
// genotypes, a BRCA1 carrier's survival passes through the curve's stated values at the ends of
// the decades, and a non-carrier's holds its value at 89 from then on.
TEST(PenetranceTable, LookupsFollowTheCarrierCurves)
{
    const RiskModel& model = Model();
    const PenetranceTable& pen = model.pen;
    const auto& nf = model.params.minorFrequency;
    // Averages a major genotype's survival over the minor genotypes by their population
    // frequencies.
    const auto mixed = [&](int age, int g) {
        return nf[0] * pen.SurvivalAt(age, g, 0) + nf[1] * pen.SurvivalAt(age, g, 1)
               + nf[2] * pen.SurvivalAt(age, g, 2);
    };
    struct Row {
        const char* name;
        int age;
        int g;
        double survival;
    };
    const Row rows[] = {
        {"below 20", 19, 1, 1.0},
        {"BRCA1 at 29", 29, 1, 0.964},
        {"BRCA1 at 39", 39, 1, 0.82},
        {"BRCA1 at 49", 49, 1, 0.51},
        {"BRCA1 at 59", 59, 1, 0.36},
        {"BRCA1 at 69", 69, 1, 0.29},
        {"BRCA2 at 49", 49, 2, 0.72},
        {"non-carrier at 89", 89, 0, 0.8678954},
        {"non-carrier at 120", 120, 0, 0.8678954},
    };
    for (const Row& row : rows)
        EXPECT_NEAR(mixed(row.age, row.g), row.survival, 1e-7) << row.name;
}

// The edges and identities the header states, for every genotype.
TEST(PenetranceTable, LookupEdges)
{
    const PenetranceTable& pen = Model().pen;
    for (int g = 0; g < 6; ++g)
        for (int m = 0; m < 3; ++m) {
            SCOPED_TRACE("g " + std::to_string(g) + " m " + std::to_string(m));
            // Linear within a band (20 to 24).
            EXPECT_NEAR(pen.SurvivalAt(21, g, m) - pen.SurvivalAt(22, g, m),
                        pen.SurvivalAt(22, g, m) - pen.SurvivalAt(23, g, m), 1e-15);
            // Band 1 below 20, the last band from 90 on; the bands' decrements add up to the risk by 89.
            EXPECT_EQ(pen.BandDecrement(-99, g, m), pen.BandDecrement(20, g, m));
            EXPECT_EQ(pen.BandDecrement(95, g, m), pen.BandDecrement(89, g, m));
            double bands = 0.0;
            double breastBands = 0.0;
            // The 14 bands from 20 to 85 cover ages up to 89, so their decrements add to 1 −
            // S(89). The breast decrements add to 1 − √S(89).
            for (int age = 20; age < 90; age += 5) {
                bands += pen.BandDecrement(age, g, m);
                breastBands += pen.BreastDecrement(age, g, m);
            }
            EXPECT_NEAR(bands, 1.0 - pen.SurvivalAt(89, g, m), 1e-14);
            EXPECT_NEAR(breastBands, 1.0 - std::sqrt(pen.SurvivalAt(89, g, m)), 1e-14);
            // A power taken below 20 is 1, a power of 1.0 is plain survival, and ConditionalRisk
            // with 0 as its third argument is 0.
            EXPECT_EQ(pen.SurvivalPower(2.0, 17, g, m), 1.0);
            EXPECT_EQ(pen.SurvivalPower(1.0, 50, g, m), pen.SurvivalAt(50, g, m));
            EXPECT_EQ(pen.ConditionalRisk(1.0, 50, 0, g, m), 0.0);
        }
}

TEST(PenetranceTable, OvarianRatios)
{
    const PenetranceTable& pen = Model().pen;
    const auto& oc = pen.ovarianCumulative;
    EXPECT_NEAR(oc[0][1], (0.000205 - 0.0011 * 0.001 - 0.0012 * 0.00036) * 1.0023053021950485, 1e-18);
    struct Row {
        const char* name;
        double value;
        double expected;
    };
    // OvarianRatio is 1 for non-carriers and for an unaffected woman below 20. An affected woman
    // of unknown age uses decade 1. An unaffected woman compares survivals in the form (1 −
    // carrier)/(1 − oc). AtOnset uses the rise over the onset decade; tolerance is relative to
    // each expected value.
    const Row rows[] = {
        {"unaffected below 20", pen.OvarianRatio(0, -99, 1), 1.0},
        {"affected, age unknown: decade 1", pen.OvarianRatio(1, -99, 1), 0.001 / oc[0][1]},
        {"affected at 75: decade 5", pen.OvarianRatio(1, 75, 2), 0.27 / oc[0][5]},
        {"unaffected at 45", pen.OvarianRatio(0, 45, 1), (1 - 0.16) / (1 - oc[0][3])},
        {"non-carrier", pen.OvarianRatio(1, 45, 0), 1.0},
        {"onset at 45", pen.OvarianRatioAtOnset(1, 45, 4), (0.16 - 0.005) / (oc[0][3] - oc[0][2])},
        {"onset at 70", pen.OvarianRatioAtOnset(1, 70, 1), 1.0},
        {"onset unknown, unaffected", pen.OvarianRatioAtOnset(0, -99, 1), 1.0},
        {"onset at 72, unaffected", pen.OvarianRatioAtOnset(0, 72, 5), (1 - 0.27) / (1 - oc[0][5])},
    };
    for (const Row& row : rows)
        EXPECT_NEAR(row.value, row.expected, 1e-12 * row.expected) << row.name;
}

TEST(PenetranceTable, RootFinderMessages)
{
    const GeneticParameters params;
    {
        CollectingReporter reporter;
        const double s = SolveBaselineSurvival(0.5, params, reporter);
        EXPECT_TRUE(reporter.Messages().empty());
        // The returned s must solve nf0·s + (nf1 + nf2)·s^13.0377 = 0.5, with no message.
        const auto& nf = params.minorFrequency;
        EXPECT_NEAR(nf[0] * s + (nf[1] + nf[2]) * std::pow(s, 13.0377), 0.5, 1e-7);
    }
    {
        CollectingReporter reporter;
        // A target of 1 returns 1 exactly and reports nothing.
        EXPECT_EQ(SolveBaselineSurvival(1.0, params, reporter), 1.0);
        EXPECT_TRUE(reporter.Messages().empty());
    }
    {
        CollectingReporter reporter;
        // A target of 1.5 cannot be bracketed, so exactly one message is reported.
        SolveBaselineSurvival(1.5, params, reporter);
        ASSERT_EQ(reporter.Messages().size(), 1u);
        EXPECT_EQ(reporter.Messages()[0], "Root must be bracketed in rtsafe");
    }
    {
        CollectingReporter reporter;
        // A NaN target exhausts the iterations, returns 0 and reports that once.
        EXPECT_EQ(SolveBaselineSurvival(std::numeric_limits<double>::quiet_NaN(), params, reporter), 0.0);
        ASSERT_EQ(reporter.Messages().size(), 1u);
        EXPECT_EQ(reporter.Messages()[0], "Maximum number of iterations exceeded in rtsafe");
    }
    {
        CollectingReporter reporter;
        // Building the table from default parameters must not trigger any root-finder message.
        const PenetranceTable pen(params, Model().incidence, reporter);
        EXPECT_TRUE(reporter.Messages().empty());
    }
}
