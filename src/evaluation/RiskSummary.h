#pragma once

#include "model/FamilyLikelihood.h"
#include "model/GeneticParameters.h"
#include "model/PenetranceTable.h"
#include "model/PopulationIncidence.h"
#include "patients/PatientRecord.h"

// The figures of one woman in a table of results: EvaluatePatient's numbers without the texts,
// the chart and the population carrier figures, for runs over many patients.
struct RiskSummary {
    double risk10 = 0.0;                 // ComputeRisk over 10 years
    double risk10Population = 0.0;       // PopulationRisk(age, 10)
    double lifetimeRisk = 0.0;           // ComputeRisk over H = LifetimeHorizon(age) years
    double lifetimeRiskPopulation = 0.0; // PopulationRisk(age, H)
    double brca1 = 0.0;                  // S1 + S3 + S4 / 2 of her genotype posterior
    double brca2 = 0.0;                  // S2 + S5 + S4 / 2
};

// Evaluates one woman as EvaluatePatient does (SetAncestry with her own answer, the posterior,
// then the 10-year risk before the lifetime risk), so every figure equals EvaluatePatient's to
// the last bit and the 10-year risk and carrier probabilities equal the risk file's. When the
// posterior cannot be computed the status says why and her own four figures are NaN; the
// population figures are filled all the same. A perimenopausal woman's age at menopause becomes
// her age.
PosteriorStatus EvaluateRiskSummary(PatientRecord& record, const PopulationIncidence& incidence,
                                    GeneticParameters& params, const PenetranceTable& pen, RiskSummary& summary);
