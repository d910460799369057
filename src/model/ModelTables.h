// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "patients/PatientRecord.h"

#include <array>

// Constant tables of the risk model: the genotype coding of the two loci, Mendelian
// transmission, and the relative-risk tables of the personal factors. All are compile-time
// constants, so they exist before any code runs and never change.

// Major locus: alleles N (no mutation), B1 (BRCA1), B2 (BRCA2); six unordered genotypes.
enum MajorGenotype : int {
    kNoMutation = 0, // N N
    kBrca1 = 1,      // N B1
    kBrca2 = 2,      // N B2
    kBrca1Homo = 3,  // B1 B1
    kBrca1Brca2 = 4, // B1 B2
    kBrca2Homo = 5,  // B2 B2
};
inline constexpr int kMajorGenotypeCount = 6;
// Minor (low-penetrance) locus: MinorGenotype m = 0, 1, 2 copies of the risk allele.
inline constexpr int kMinorGenotypeCount = 3;

// A value per genotype (g, m): row g a MajorGenotype, column m a MinorGenotype.
using GenotypeArray = std::array<std::array<double, kMinorGenotypeCount>, kMajorGenotypeCount>;

// Ovarian class of a major genotype, which also picks its breast-cancer curve:
// 0 non-carrier (g = 0), 1 BRCA1 (g = 1, 3, 4), 2 BRCA2 (g = 2, 5).
constexpr int OvarianClass(int g)
{
    return g == 0 ? 0 : (g == 2 || g == 5) ? 2 : 1;
}

// Whether a genetic test result allows major genotype g: a negative test allows only g = 0, a
// BRCA1 finding only g = 1, a BRCA2 finding only g = 2; no test allows all. A stored code reaches
// here through GeneticTestOf, so a code outside 0..3 allows all.
constexpr bool GeneticTestAllows(GeneticTestResult test, int g)
{
    switch (test) {
    case kTestNone: return true;
    case kTestNegative: return g == kNoMutation;
    case kTestBrca1: return g == kBrca1;
    case kTestBrca2: return g == kBrca2;
    }
    return true;
}

// Probability that major genotype g passes N, B1 or B2 to a child.
constexpr double MajorPassesN(int g)
{
    return (g == 0 ? 1.0 : 0.0) + ((g == 1 ? 1.0 : 0.0) + (g == 2 ? 1.0 : 0.0)) / 2;
}
constexpr double MajorPassesB1(int g)
{
    return (g == 3 ? 1.0 : 0.0) + ((g == 4 ? 1.0 : 0.0) + (g == 1 ? 1.0 : 0.0)) / 2;
}
constexpr double MajorPassesB2(int g)
{
    return (g == 5 ? 1.0 : 0.0) + ((g == 4 ? 1.0 : 0.0) + (g == 2 ? 1.0 : 0.0)) / 2;
}

using MajorTransmissionTable = std::array<std::array<std::array<double, 6>, 6>, 6>;
using MinorTransmissionTable = std::array<std::array<std::array<double, 3>, 3>, 3>;

// TransmissionMajor[p][q][c]: probability that a child of parents with major genotypes p and q
// has major genotype c. Each parent passes one of its two alleles with probability 1/2.
inline constexpr MajorTransmissionTable TransmissionMajor = [] {
    MajorTransmissionTable t{};
    for (int p = 0; p < 6; ++p)
        for (int q = 0; q < 6; ++q) {
            t[p][q][0] = MajorPassesN(p) * MajorPassesN(q);
            t[p][q][1] = MajorPassesB1(p) * MajorPassesN(q) + MajorPassesN(p) * MajorPassesB1(q);
            t[p][q][2] = MajorPassesB2(p) * MajorPassesN(q) + MajorPassesN(p) * MajorPassesB2(q);
            t[p][q][3] = MajorPassesB1(p) * MajorPassesB1(q);
            t[p][q][4] = MajorPassesB2(p) * MajorPassesB1(q) + MajorPassesB1(p) * MajorPassesB2(q);
            t[p][q][5] = MajorPassesB2(p) * MajorPassesB2(q);
        }
    return t;
}();

// TransmissionMinor[i][j][c]: probability that a child of parents with i and j copies of the
// risk allele has c copies.
inline constexpr MinorTransmissionTable TransmissionMinor = [] {
    MinorTransmissionTable t{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            t[i][j][0] = (2 - i) * (2 - j) * 0.25;
            t[i][j][1] = (i + j - i * j) * 0.5;
            t[i][j][2] = i * j * 0.25;
        }
    return t;
}();

// The nonzero entries of TransmissionMajor[p][q], so that sums over a child's genotype can
// skip the impossible ones (at most four children are possible for any pair of parents).
struct MajorChildren {
    int count = 0;
    std::array<int, 6> genotype{};
    std::array<double, 6> probability{};
};
inline constexpr std::array<std::array<MajorChildren, 6>, 6> TransmissionMajorChildren = [] {
    std::array<std::array<MajorChildren, 6>, 6> t{};
    for (int p = 0; p < 6; ++p)
        for (int q = 0; q < 6; ++q)
            for (int c = 0; c < 6; ++c)
                if (TransmissionMajor[p][q][c] != 0.0) {
                    MajorChildren& e = t[p][q];
                    e.genotype[e.count] = c;
                    e.probability[e.count] = TransmissionMajor[p][q][c];
                    ++e.count;
                }
    return t;
}();

// A category of a personal factor: its population proportion w and relative risk r.
struct FactorCategory {
    double w;
    double r;
};

// Parity and age at first child: 0 nulliparous, 1 first child before 17, 2..19 at ages 17..34,
// 20 at 35 or later.
inline constexpr std::array<FactorCategory, 21> ParityTable{{
    {0.1424, 1.0},  {0.0214, 0.58}, {0.0237, 0.65}, {0.0396, 0.65}, {0.056, 0.63},  {0.0676, 0.66}, {0.0751, 0.68},
    {0.0813, 0.73}, {0.0847, 0.74}, {0.0774, 0.76}, {0.0694, 0.82}, {0.0576, 0.84}, {0.0484, 0.86}, {0.0371, 0.91},
    {0.0291, 0.98}, {0.0225, 0.99}, {0.0161, 1.0},  {0.013, 1.02},  {0.0094, 1.02}, {0.0075, 1.04}, {0.0206, 1.11},
}};

// Age at menarche: 0 at 10 or less, 1..6 at 11..16, 7 at 17 or more.
inline constexpr std::array<FactorCategory, 8> MenarcheTable{{
    {0.0335, 1.16},
    {0.1066, 1.07},
    {0.1975, 1.07},
    {0.2559, 1.0},
    {0.1885, 0.98},
    {0.1069, 0.93},
    {0.0635, 0.88},
    {0.0476, 0.81},
}};

// Population mean relative risk (sum w r) / (sum w) of a factor table.
template <std::size_t N>
constexpr double TableMean(const std::array<FactorCategory, N>& table)
{
    double wr = 0.0;
    double w = 0.0;
    for (const FactorCategory& c : table) {
        wr += c.w * c.r;
        w += c.w;
    }
    return wr / w;
}

// M, about 0.80894.
inline constexpr double kParityMean = TableMean(ParityTable);
// U = (1 - w0 / M) / (1 - w0): parous with the age at first child unknown, about 0.96078.
inline constexpr double kParousUnknownFactor = (1.0 - ParityTable[0].w / kParityMean) / (1.0 - ParityTable[0].w);
// About 0.99873.
inline constexpr double kMenarcheMean = TableMean(MenarcheTable);

// Relative risk by mammographic density category c (0 below 1e-7 per cent, 1 below 10,
// 2 below 25, 3 below 50, 4 below 75, 5 from 75), row 0 for women under 50, row 1 from 50.
inline constexpr std::array<std::array<double, 6>, 2> DensityTable{{
    {1.0, 1.8, 2.9, 2.9, 3.5, 6.1},
    {1.0, 1.0, 1.9, 2.2, 4.6, 7.1},
}};
