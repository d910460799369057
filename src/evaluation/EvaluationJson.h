// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "evaluation/RiskResults.h"
#include "patients/PatientRecord.h"

#include <nlohmann/json.hpp>

// One evaluated woman as a JSON object, the keys in this order:
//
//   id                       her id as in the file, "*" when empty
//   patient                  her position in the file, from 1
//   age                      her age in years
//   risk10, risk10Population, lifetimeRisk, lifetimeRiskPopulation,
//   noBrca, brca1, brca2, noBrcaPopulation, brca1Population, brca2Population
//                            fractions from 0 to 1
//   texts                    the ten result texts under the same ten keys ("7.030%")
//   horizon                  years of the lifetime risk
//   chart                    startAge, step, intervals n, and the arrays ages, personal,
//                            population of n + 1 values (index 0: her present age, risk 0)
//   posterior                the 6 x 3 genotype probabilities, rows MajorGenotype 0..5,
//                            columns MinorGenotype 0..2
//   explained                her figures as women of 100 or 1,000 (ExplainRisk, the clinician's
//                            words): risk10 and lifetime each {count, outOf, populationCount,
//                            sentence}, carrier {sentence}
//   version                  the version text of the program (CorvaneVersion())
//
// `corvane-cli evaluate --json` prints it and the Python module returns it as a dict, so both
// always carry the same keys. results must come from a successful EvaluatePatient of record.
nlohmann::ordered_json EvaluationJson(const PatientRecord& record, int position, const RiskResults& results);
