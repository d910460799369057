// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <array>

// The population's breast-cancer-free survival by age, and the survival curves of BRCA1
// carriers, BRCA2 carriers and non-carriers derived from it. Ages from 20 are cut into 14
// five-year bands; index k of a curve is the proportion free of breast cancer at age 20 + 5 k.
class PopulationIncidence {
public:
    static constexpr int kStartAge = 20;
    static constexpr int kBandCount = 14;
    using Curve = std::array<double, kBandCount + 1>;
    using DecadeCurve = std::array<double, 6>; // ages 20, 30, ..., 70

    // Population probability, from birth, of a first breast cancer in band k = 1..14
    // (ages 20-24, 25-29, ..., 85-89); index 0 is unused.
    static constexpr Curve kBandIncidence{0.0,      6e-05,    0.0004,   0.00133,  0.003035, 0.00563,  0.009015, 0.01221,
                                          0.012825, 0.013855, 0.012215, 0.014155, 0.01471,  0.016435, 0.01786};
    // Breast-cancer-free proportion of carriers at ages 20, 30, ..., 70.
    static constexpr DecadeCurve kBrca1Decades{1.0, 0.964, 0.82, 0.51, 0.36, 0.29};
    static constexpr DecadeCurve kBrca2Decades{1.0, 0.994, 0.88, 0.72, 0.52, 0.16};
    // Carrier proportions taken out of the population curve, and 1 / 0.9977. Fixed: they do
    // not follow the allele frequencies.
    static constexpr double kBrca1CarrierShare = 0.0011;
    static constexpr double kBrca2CarrierShare = 0.0012;
    static constexpr double kNonCarrierScale = 1.0023053021950485;

    int bandWidth = 5;
    int bandCount = kBandCount;
    Curve populationSurvival{};
    Curve brca1Survival{};
    Curve brca2Survival{};
    Curve nonCarrierSurvival{};
    DecadeCurve brca1Decades = kBrca1Decades;
    DecadeCurve brca2Decades = kBrca2Decades;

    PopulationIncidence();

    // Proportion free of breast cancer through the year of that age: 1.0 below 20, linear
    // within a band (age 24 is the band's end), the last band's value from 90 on.
    double PopulationSurvival(int age) const;

    // Population probability of a first breast cancer within `years` years for a woman free of
    // it at `age`: (S(age) - S(age + years)) / S(age).
    double PopulationRisk(int age, int years) const;
};
