// SPDX-License-Identifier: Apache-2.0
#include "model/GenotypePosterior.h"

CarrierProbabilities CarrierProbabilitiesFromMajor(const std::array<double, 6>& r)
{
    // A B1 B2 genotype counts half towards each mutation, so the three results add up to the sum
    // of r. For a full posterior that sum is 1.
    return {r[0], r[1] + r[3] + 0.5 * r[4], r[2] + r[5] + 0.5 * r[4]};
}

CarrierProbabilities CarrierProbabilitiesOf(const GenotypePosterior& posterior)
{
    // Each major row is summed over its three minor genotypes before the carrier split.
    std::array<double, 6> rowSums{};
    for (int g = 0; g < kMajorGenotypeCount; ++g)
        rowSums[g] = posterior.p[g][0] + posterior.p[g][1] + posterior.p[g][2];
    return CarrierProbabilitiesFromMajor(rowSums);
}

CarrierProbabilities PopulationCarrierProbabilities(const GeneticParameters& params)
{
    // The six frequencies are the expansion of (n + q1 + q2)^2 = 1, so these probabilities also
    // sum to 1.
    return CarrierProbabilitiesFromMajor(params.majorFrequency);
}
