// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "model/ModelTables.h"

#include <array>
#include <string>

// Cumulative risk by age for the chart: index 0 is the woman's present age (risk 0), index i
// is i steps later. Fractions from 0 to 1. At most kCapacity points.
struct RiskCurve {
    static constexpr int kCapacity = 10;
    std::array<double, kCapacity> personal{};
    std::array<double, kCapacity> population{};
};

// What one evaluation shows: the ten texts of the "Risks" dialog, the raw fractions behind them,
// and the chart.
struct RiskResults {
    // Texts, "%5.3f%%" except the two no-gene texts, "%5.2f%%".
    std::string risk10, risk10Population;
    std::string lifetimeRisk, lifetimeRiskPopulation;
    std::string noBrca, brca1, brca2;
    std::string noBrcaPopulation, brca1Population, brca2Population;

    // Fractions from 0 to 1.
    double risk10Value = 0.0, risk10PopulationValue = 0.0;
    double lifetimeRiskValue = 0.0, lifetimeRiskPopulationValue = 0.0;
    double noBrcaValue = 0.0, brca1Value = 0.0, brca2Value = 0.0;
    double noBrcaPopulationValue = 0.0, brca1PopulationValue = 0.0, brca2PopulationValue = 0.0;

    int horizon = 0;    // lifetime horizon H in years
    int startAge = 0;   // the woman's age
    int step = 0;       // 10 or 5 years
    int intervals = 0;  // n; points 1..n are drawn
    int lastIndex = -1; // n - 1
    RiskCurve curve;

    // The woman's genotype posterior p[g][m] the risks were computed from (all 0 when the
    // evaluation failed).
    GenotypeArray posterior{};
};
