// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "model/GeneticParameters.h"
#include "model/GenotypePosterior.h"
#include "model/PenetranceTable.h"
#include "patients/PatientRecord.h"

// A relative risk r acting on a risk p through the survival: 1 - (1 - p)^r.
double ApplyRelativeRisk(double p, double r);
void ApplyRelativeRiskInPlace(double& p, double r);

// Risk of breast cancer within `years` whole years from the woman's present age, without HRT:
// the genotype-specific conditional risks mixed by the posterior, raised by the product of the
// personal factors. No competing mortality. 0 for years 0. May set the age at menopause of a
// perimenopausal woman to her age; changes nothing else.
double ProjectRisk(PatientRecord& record, int years, const GeneticParameters& params, const PenetranceTable& pen,
                   const GenotypePosterior& posterior);

// ProjectRisk with the effect of hormone replacement therapy: 1.02 per year of exposure for
// oestrogen only (hrtType 0), 1.04 for combined therapy. Never and stopped five or more years
// ago: no effect. Stopped less than five years ago: the exposure of hrtYearsUsed acts for the
// remaining 5 - hrtYearsSinceUse years (none when that is not positive). Current users: an
// averaged exposure over the intended use plus five years. When the effect covers only the
// first n years of the horizon, the risk after them is carried over from the unadjusted
// projection as a conditional risk.
double ComputeRisk(PatientRecord& record, int years, const GeneticParameters& params, const PenetranceTable& pen,
                   const GenotypePosterior& posterior);
