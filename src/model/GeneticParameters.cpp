// SPDX-License-Identifier: Apache-2.0
#include "model/GeneticParameters.h"

GeneticParameters::GeneticParameters()
{
    // Both setters also fill the genotype frequency arrays, so a new object already has them
    // consistent with q1, q2 and q3. theta keeps its member default.
    SetMajorAlleles(kDefaultQ1, kDefaultQ2);
    SetMinorAllele(kDefaultQ3);
}

void GeneticParameters::SetMajorAlleles(double brca1Frequency, double brca2Frequency)
{
    q1 = brca1Frequency;
    q2 = brca2Frequency;
    // n is the frequency of the no-mutation allele. With the defaults, n = 1 - 0.00055 - 0.0006 =
    // 0.99885, so the kNoMutation frequency n * n is about 0.99770.
    const double n = 1.0 - q1 - q2;
    majorFrequency = {n * n, 2.0 * n * q1, 2.0 * n * q2, q1 * q1, 2.0 * q1 * q2, q2 * q2};
}

void GeneticParameters::SetMinorAllele(double riskAlleleFrequency)
{
    q3 = riskAlleleFrequency;
    minorFrequency = {(1.0 - q3) * (1.0 - q3), 2.0 * (1.0 - q3) * q3, q3 * q3};
}

void GeneticParameters::SetAncestry(int ashkenazi)
{
    if (ashkenazi != 0)
        SetMajorAlleles(kAshkenaziQ1, kAshkenaziQ2);
    else
        SetMajorAlleles(kDefaultQ1, kDefaultQ2);
}
