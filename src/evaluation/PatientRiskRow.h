// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "model/FamilyLikelihood.h"
#include "model/GeneticParameters.h"
#include "model/PenetranceTable.h"
#include "model/PopulationIncidence.h"
#include "patients/PatientRecord.h"

#include <span>

// The figures of one patient in a table of many patients (the risk file, a data frame): the
// evaluation of EvaluatePatient without the texts, the chart and the posterior. Each number is
// computed as EvaluatePatient computes it, in the same order, so both give the same bits.
struct PatientRiskRow {
    PosteriorStatus status = PosteriorStatus::Ok;
    int age = 0;     // her age in years, as in the record
    int horizon = 0; // years of the lifetime risk: to age 80, at least 10 (0 for ValueOutOfRange)
    // Fractions from 0 to 1. The personal figures are NaN when status is not Ok; the
    // population figures too for ValueOutOfRange (her age may be the value), else they are filled.
    double risk10 = 0.0;                 // ComputeRisk over 10 years
    double risk10Population = 0.0;       // PopulationRisk(age, 10)
    double lifetimeRisk = 0.0;           // ComputeRisk over horizon years (NaN unless asked for)
    double lifetimeRiskPopulation = 0.0; // PopulationRisk(age, horizon) (NaN unless asked for)
    double brca1 = 0.0;                  // S1 + S3 + S4 / 2 of her genotype posterior
    double brca2 = 0.0;                  // S2 + S5 + S4 / 2
};

// The risk from her present age up to a chosen age, hers and an average woman's, computed as
// the 10-year and lifetime figures are (ComputeRisk and PopulationRisk over toAge - age years):
// to age + 10 gives exactly risk10, to age + horizon exactly the lifetime figures. NaN when
// toAge lies before her age or the row has no figures. No competing mortality: the risk of
// dying of other causes first is not taken off. From age 90 on the tables hold their last band,
// so a later age adds nothing.
struct ToAgeRisk {
    double risk = 0.0;
    double population = 0.0;
};

// Evaluates one woman: first ValidateModelInputs (ValueOutOfRange, before any computation), then
// SetAncestry(record.ashkenazi) on params, her posterior, the 10-year risk and, when withLifetime,
// the lifetime risk, then the risks up to each of toAges into toAgeRisks (as many). The record is
// the model's to change (a perimenopausal woman's age at menopause becomes her age).
PatientRiskRow EvaluateRiskRow(PatientRecord& record, const PopulationIncidence& incidence, GeneticParameters& params,
                               const PenetranceTable& pen, bool withLifetime = true, std::span<const int> toAges = {},
                               std::span<ToAgeRisk> toAgeRisks = {});
