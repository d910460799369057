// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "patients/PatientRecord.h"

// Relative-risk factors of the woman's own history. Each is normalised so that the population
// has mean 1, except BenignDiseaseFactor, a plain multiplier. An unknown or meaningless input
// gives 1.0 or the stated average. W below is the woman's age in years.

// Parity 0 (nulliparous): 1 / M. Parous by age at first child a: a < -5 ("?"): U;
// -5..0 (not known whether she has children): 1.0; 1..16, 17..33, 34, >= 35: the ParityTable
// category's r / M.
double ParityFactor(const PatientRecord& record);

// Age at menarche a <= 0 (unknown): 1.0; else the MenarcheTable category's r divided by the
// table's mean (categories: <= 10, 11..16, >= 17).
double MenarcheFactor(const PatientRecord& record);

// Relative risk of the age at menopause, 1.14 per five-year class, normalised by
// N = sum of w_j 1.14^j. No information: 1.0. Premenopausal: the expected relative risk over
// the classes still to come (1.0 under 35). Postmenopausal with a known age A: 1.14^((A-32)/5)/N;
// "u" (A = 0): 1.0; A unknown: the expected relative risk over the classes already passed
// (1.0 from 57). Perimenopausal: the record's ageAtMenopause is set to W, then as
// postmenopausal.
double MenopauseFactor(PatientRecord& record);

// Height part (heights above 100 taken as centimetres; unknown height: the whole factor is 1.0),
// times a body-mass-index part for women not counted as premenopausal whose weight is known.
double BodySizeFactor(const PatientRecord& record);

// Body-mass index weight / height^2 as the density factor takes it: heights above 100 taken as
// centimetres, no test for unknown values.
double DensityBodyMassIndex(const PatientRecord& record);

// Expected density relative risk for a woman of age W, menopausal status code s and body-mass
// index b (capped at 29; a non-finite index counts as the cap). Kept within 1.0 and 6.1 under
// 50, within 1.0 and 7.1 from 50.
double ExpectedDensityRisk(int age, double status, double bodyMassIndex);

// Not tested or percentage below -0.1: 1.0. Else DensityTable relative risk of the density
// category divided by ExpectedDensityRisk(W, status, DensityBodyMassIndex). Always finite.
double DensityFactor(const PatientRecord& record);

// 8.0 for LCIS, else 4.0 for atypical hyperplasia, else 2.0 for hyperplasia, else 1.0.
double BenignDiseaseFactor(const PatientRecord& record);

// The product of the six factors in the order above (so the menopause write precedes the body
// size factor).
double PersonalRiskFactor(PatientRecord& record);
