// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "evaluation/RiskResults.h"
#include "model/FamilyLikelihood.h"
#include "model/GeneticParameters.h"
#include "model/PenetranceTable.h"
#include "model/PopulationIncidence.h"
#include "patients/PatientRecord.h"

#include <string>
#include <vector>

// Lifetime horizon H in years for a woman of that age: up to age 80, never fewer than 10 years.
int LifetimeHorizon(int age);

// The chart's age step and interval count for a woman of that age: n = (84 - age) / 10 with
// step 10 when that gives more than three intervals, else n = (84 - age) / 5 with step 5
// (divisions truncate toward zero). n is kept within 0 and RiskCurve::kCapacity - 1 = 9: below 1
// (from age 80 on) there is no chart; ages below -15 would need more points than the curves hold.
struct ChartSteps {
    int step = 0;
    int intervals = 0;
};
ChartSteps RiskChartSteps(int age);

// The percentage texts of the results: "%5.3f%%" of 100 x fraction, and "%5.2f%%" for the two
// no-gene texts. 0.0123 -> "1.230%", 0.05 -> " 5.00%" with two decimals.
std::string PercentText3(double fraction);
std::string PercentText2(double fraction);

// Evaluates one woman into `results`:
//   SetAncestry(record.ashkenazi) on params; her genotype posterior; R10 = ComputeRisk over 10
//   years, P10 = PopulationRisk(age, 10); H = LifetimeHorizon(age), RL and PL over H years; the
//   chart points i = 1..n at i x step years (index 0 of both series is 0); the carrier
//   probabilities of the posterior (S1 + S3 + S4 / 2 for BRCA1, S2 + S5 + S4 / 2 for BRCA2) and
//   of params.majorFrequency.
// The record is the model's to change: a perimenopausal woman's age at menopause becomes her age.
//
// First every value the model reads is checked against its valid range (ValidateModelInputs).
// A value outside it gives ValueOutOfRange before any computation: params and the record are
// left as they were, every fraction (personal and population) is NaN, every text is empty, the
// chart has no interval (startAge holds her age as stored) and the posterior is all 0.
//
// When the posterior cannot be computed (inconsistent genetic tests, a family beyond the model's
// limits) the status says why; the population figures, the horizon, the chart geometry and the
// population series are still filled, every personal fraction is NaN, the personal texts and
// series are empty or 0 and the posterior is all 0. Nothing personal may be shown then.
PosteriorStatus EvaluatePatient(PatientRecord& record, const PopulationIncidence& incidence, GeneticParameters& params,
                                const PenetranceTable& pen, RiskResults& results);

// A sentence for the user saying why a woman could not be evaluated ("" for Ok). For
// ValueOutOfRange only a general sentence: EvaluationProblemText names the value.
std::string PosteriorStatusText(PosteriorStatus status);

// The sentence for a status of this record, naming for ValueOutOfRange the field, its value and
// its valid range ("Age at menopause is 442, outside its valid range: 10 to 75 years, or ? or u
// when not known"); PosteriorStatusText for the others, "" for Ok. Give the record as it was
// evaluated.
std::string EvaluationProblemText(PosteriorStatus status, const PatientRecord& record);

// One thing EvaluatePatient refuses in a record, in the words of the evaluation's status and
// reason.
struct EvaluationRefusal {
    PosteriorStatus status = PosteriorStatus::ValueOutOfRange;
    std::string column;  // the women's table column of her own value refused; "" otherwise
    std::string value;   // the value refused; "" for the family as a whole
    std::string allowed; // its valid range; "" for the family as a whole
    std::string reason;  // as EvaluationProblemText gives it
};

// Everything EvaluatePatient would refuse in the record, one entry each, before running it: every
// value outside its valid range (in ModelInputProblems' order, so the first is the evaluation's
// reason); when there is none, a family beyond the model's limits, or genetic test results that
// contradict each other (the posterior is worked out for that, on a copy of params). Empty when
// she would be evaluated. The record is not changed.
std::vector<EvaluationRefusal> EvaluationRefusals(const PatientRecord& record, const GeneticParameters& params,
                                                  const PenetranceTable& pen);
