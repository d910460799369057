// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <array>

// Allele and genotype frequencies of the two loci. Invariant: majorFrequency and minorFrequency
// always match q1, q2 and q3 (the setters recompute them).
struct GeneticParameters {
    static constexpr double kDefaultQ1 = 0.00055;
    static constexpr double kDefaultQ2 = 0.0006;
    static constexpr double kAshkenaziQ1 = 0.0075;
    static constexpr double kAshkenaziQ2 = 0.0054;
    static constexpr double kDefaultQ3 = 0.1139;

    double q1 = 0.0; // BRCA1 allele frequency
    double q2 = 0.0; // BRCA2 allele frequency
    double q3 = 0.0; // minor risk-allele frequency
    // Hardy-Weinberg frequency of each MajorGenotype: (1-q1-q2)^2, 2(1-q1-q2)q1, 2(1-q1-q2)q2,
    // q1^2, 2 q1 q2, q2^2.
    std::array<double, 6> majorFrequency{};
    // Frequency of each MinorGenotype: (1-q3)^2, 2(1-q3)q3, q3^2.
    std::array<double, 3> minorFrequency{};
    // Survival exponent of each MinorGenotype: a woman with m risk alleles has breast-cancer-free
    // survival S0^theta[m], S0 the baseline survival of her major genotype.
    std::array<double, 3> theta{1.0, 13.0377, 13.0377};

    // The default (non-Ashkenazi) frequencies.
    GeneticParameters();

    void SetMajorAlleles(double brca1Frequency, double brca2Frequency);
    void SetMinorAllele(double riskAlleleFrequency);
    // Nonzero: the Ashkenazi frequencies of BRCA1 and BRCA2; zero: the defaults. Changes only
    // q1, q2 and majorFrequency.
    void SetAncestry(int ashkenazi);
};
