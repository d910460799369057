// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "model/GeneticParameters.h"
#include "model/ModelTables.h"

#include <array>

// Probability of each of the woman's 18 genotypes: p[g][m], row g a MajorGenotype, column m a
// MinorGenotype. The caller owns it; after a successful ComputeGenotypePosterior it sums to 1.
struct GenotypePosterior {
    GenotypeArray p{};
};

// Probabilities of carrying no mutation, a BRCA1 or a BRCA2 mutation. With row sums R[g]:
// none R[0], BRCA1 R[1] + R[3] + R[4] / 2, BRCA2 R[2] + R[5] + R[4] / 2.
struct CarrierProbabilities {
    double none = 0.0;
    double brca1 = 0.0;
    double brca2 = 0.0;
};

// The carrier probabilities from row sums R[g] of a posterior or from population frequencies.
CarrierProbabilities CarrierProbabilitiesFromMajor(const std::array<double, 6>& rowSums);
// The woman's, from her posterior.
CarrierProbabilities CarrierProbabilitiesOf(const GenotypePosterior& posterior);
// The population's, from the major genotype frequencies in place of the row sums.
CarrierProbabilities PopulationCarrierProbabilities(const GeneticParameters& params);
