// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "model/GeneticParameters.h"
#include "model/ModelReporter.h"
#include "model/ModelTables.h"
#include "model/PopulationIncidence.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

// Messages of the baseline-survival root finder.
inline constexpr const char* kRootNotBracketedMessage = "Root must be bracketed in rtsafe";
inline constexpr const char* kTooManyIterationsMessage = "Maximum number of iterations exceeded in rtsafe";

// Baseline survival s in [0, 1] of a major genotype such that its minor genotypes mix back to
// the target: sum over m of minorFrequency[m] s^theta[m] = target. Safeguarded Newton-Raphson
// with bisection (rtsafe) on [0, 1], accuracy 1e-7, at most 100 iterations.
// When f(0) and f(1) have the same sign: returns 1.0 if |f(1)| < 1e-10, else reports
// kRootNotBracketedMessage and searches anyway. After 100 iterations reports
// kTooManyIterationsMessage and returns 0.0. A target within [0, 1] triggers neither.
double SolveBaselineSurvival(double target, const GeneticParameters& params, ModelReporter& reporter);

// For every genotype (g, m): the probability of being free of breast cancer at every age, of a
// first breast cancer in each five-year band from 20, and the likelihood ratios of ovarian-cancer
// histories against a non-carrier. Built once; afterwards only read. The allele frequencies of
// the genetic parameters at construction do not matter; their minor frequencies and exponents do.
//
// Ages are whole years. Below startAge (20) a woman is free of breast cancer with probability 1;
// from startAge + bandWidth * bandCount (90) on the last band's values hold.
class PenetranceTable {
public:
    static constexpr int kBandCount = PopulationIncidence::kBandCount;
    using BandTable = std::array<GenotypeArray, kBandCount + 1>;
    using OvarianTable = std::array<std::array<double, 6>, 3>; // [class][i], age 20 + 10 i

    // Cumulative ovarian-cancer probability at ages 20, 30, ..., 70 of the population, BRCA1 and
    // BRCA2 carriers (the population row becomes the non-carrier row at construction).
    static constexpr OvarianTable kOvarianCumulative{{
        {0.0, 0.000205, 0.00072, 0.00228, 0.00587, 0.01133},
        {0.0, 0.001, 0.005, 0.16, 0.3, 0.42},
        {0.0, 0.00036, 0.001263, 0.004, 0.074, 0.27},
    }};

    int startAge = PopulationIncidence::kStartAge;
    int bandWidth = 5;
    int bandCount = kBandCount;
    BandTable survival{};                // T1[k][g][m]: free of breast cancer at startAge + bandWidth k
    BandTable decrement{};               // T2[k][g][m] = T1[k-1] - T1[k]: first cancer in band k; T2[0] = 0
    OvarianTable ovarianCumulative{};    // OC[class][i]; class 0 holds the non-carriers
    OvarianTable ovarianOnsetRatio{};    // IR[class][i], i = 1..5: ratio of decade increments
    OvarianTable ovarianSurvivalRatio{}; // SR[class][i], i = 1..5: ratio of survivals

    // Solves the baseline survival of every band of the three curves; root-finder messages go to
    // the reporter.
    PenetranceTable(const GeneticParameters& params, const PopulationIncidence& incidence, ModelReporter& reporter);
    PenetranceTable(const GeneticParameters& params, const PopulationIncidence& incidence);

    // Probability of being free of breast cancer through the year of that age: 1.0 below 20,
    // linear within a band whose end is the age 24, 29, ...
    double SurvivalAt(int age, int g, int m) const;
    // Probability of a first breast cancer in the band containing that age (band 1 below 20,
    // the last band from 90 on).
    double BandDecrement(int age, int g, int m) const;
    // 1.0 below 20, else SurvivalAt(age, g, m)^r.
    double SurvivalPower(double r, int age, int g, int m) const;
    // Risk of a first breast cancer within `years` years for a woman free of it at `age`, with
    // survival raised to r. A numerator at or below 1e-100 is returned undivided.
    double ConditionalRisk(double r, int age, int years, int g, int m) const;
    // Per-breast decrement of the band of that age, each breast having survival sqrt(T1).
    double BreastDecrement(int age, int g, int m) const;
    // Likelihood ratio against a non-carrier of an ovarian-cancer history known at `age`
    // (affected = 1: cancer by the end of the decade; else free of it then; 1.0 below 20).
    double OvarianRatio(int affected, int age, int g) const;
    // The same for a history whose onset age is known (affected = 1: onset in that decade,
    // 1.0 from 70 on; else free of it then; 1.0 below 20 when unaffected).
    double OvarianRatioAtOnset(int affected, int age, int g) const;

private:
    int OvarianDecade(int age) const;

    // For age startAge + i, i from 0 to bandWidth * bandCount - 1: the band k + 1 = i / bandWidth
    // + 1 whose end follows the age, and the weight (bandWidth - r - 1) / bandWidth, r = i mod
    // bandWidth, of that band's decrement in SurvivalAt. The lookups need no division then.
    struct AgeStep {
        int band = 0;
        double weight = 0.0;
    };
    std::vector<AgeStep> m_ageSteps;
};

// The lookups are called many thousands of times a patient; they are defined here so that the
// compiler can keep what a caller's loop over genotypes shares out of the loop.

inline double PenetranceTable::SurvivalAt(int age, int g, int m) const
{
    if (age < startAge)
        return 1.0;
    const auto i = static_cast<std::size_t>(age - startAge);
    if (i >= m_ageSteps.size())
        return survival[bandCount][g][m];
    const AgeStep step = m_ageSteps[i];
    return survival[step.band][g][m] + step.weight * decrement[step.band][g][m];
}

inline double PenetranceTable::BandDecrement(int age, int g, int m) const
{
    if (age < startAge)
        return decrement[1][g][m];
    const auto i = static_cast<std::size_t>(age - startAge);
    return decrement[i < m_ageSteps.size() ? m_ageSteps[i].band : bandCount][g][m];
}

inline double PenetranceTable::SurvivalPower(double r, int age, int g, int m) const
{
    if (age < startAge)
        return 1.0;
    const double s = SurvivalAt(age, g, m);
    // pow(s, 1) is s exactly; the model always passes 1.
    return r == 1.0 ? s : std::pow(s, r);
}

inline double PenetranceTable::ConditionalRisk(double r, int age, int years, int g, int m) const
{
    constexpr double kNegligibleRisk = 1e-100;
    const double s1 = SurvivalPower(r, age, g, m);
    const double v = s1 - SurvivalPower(r, age + years, g, m);
    if (v <= kNegligibleRisk)
        return v;
    return v / s1;
}

inline double PenetranceTable::BreastDecrement(int age, int g, int m) const
{
    int k = 0;
    if (age >= startAge) {
        k = (age - startAge) / bandWidth;
        if (k >= bandCount)
            k = bandCount - 1;
    }
    return std::sqrt(survival[k][g][m]) - std::sqrt(survival[k + 1][g][m]);
}

inline int PenetranceTable::OvarianDecade(int age) const
{
    // Integer division truncates toward zero, so ages from 11 to 29 all fall in decade 1.
    const int d = (age - startAge) / 10 + 1;
    return std::clamp(d, 1, 5);
}

inline double PenetranceTable::OvarianRatio(int affected, int age, int g) const
{
    const int d = OvarianDecade(age);
    const int c = OvarianClass(g);
    if (affected == 1)
        return ovarianCumulative[c][d] / ovarianCumulative[0][d];
    if (age < startAge)
        return 1.0;
    return ovarianSurvivalRatio[c][d];
}

inline double PenetranceTable::OvarianRatioAtOnset(int affected, int age, int g) const
{
    const int d = OvarianDecade(age);
    const int c = OvarianClass(g);
    if (age < startAge && affected == 0)
        return 1.0;
    if (age < 70)
        return affected == 1 ? ovarianOnsetRatio[c][d] : ovarianSurvivalRatio[c][d];
    return affected == 1 ? 1.0 : ovarianSurvivalRatio[c][d];
}
