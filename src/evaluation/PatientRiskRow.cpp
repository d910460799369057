// SPDX-License-Identifier: Apache-2.0
#include "evaluation/PatientRiskRow.h"

#include "evaluation/EvaluatePatient.h"
#include "evaluation/ModelInputRanges.h"
#include "model/GenotypePosterior.h"
#include "model/RiskProjection.h"

#include <limits>

// Fills the row and the to-age slots from one posterior, so every personal figure rests on the
// same genotype probabilities; params is changed on the way.
PatientRiskRow EvaluateRiskRow(PatientRecord& record, const PopulationIncidence& incidence, GeneticParameters& params,
                               const PenetranceTable& pen, bool withLifetime, std::span<const int> toAges,
                               std::span<ToAgeRisk> toAgeRisks)
{
    // Every to-age slot starts as NaN, so a slot the loop below skips reads as no value: an age
    // before hers, a status that is not Ok, or more slots than toAges.
    constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();
    for (ToAgeRisk& figures : toAgeRisks)
        figures = ToAgeRisk{kNoValue, kNoValue};
    PatientRiskRow row;
    row.age = record.age;
    // A true result means a value out of range. horizon stays 0 and params is not touched, because
    // nothing is computed for this woman.
    if (ValidateModelInputs(record)) {
        // No arithmetic on a value outside its range, her age included.
        row.status = PosteriorStatus::ValueOutOfRange;
        row.risk10 = row.risk10Population = row.lifetimeRisk = row.lifetimeRiskPopulation = kNoValue;
        row.brca1 = row.brca2 = kNoValue;
        return row;
    }
    row.horizon = LifetimeHorizon(record.age);
    // SetAncestry changes params for each woman, so threads evaluating at the same time each need
    // their own copy.
    params.SetAncestry(record.ashkenazi);
    GenotypePosterior posterior;
    row.status = ComputeGenotypePosterior(record, params, pen, posterior);
    const bool ok = row.status == PosteriorStatus::Ok;

    row.risk10 = ok ? ComputeRisk(record, 10, params, pen, posterior) : kNoValue;
    // The population figures depend only on her age, so they are filled even when the posterior
    // failed.
    row.risk10Population = incidence.PopulationRisk(row.age, 10);
    if (withLifetime) {
        row.lifetimeRisk = ok ? ComputeRisk(record, row.horizon, params, pen, posterior) : kNoValue;
        row.lifetimeRiskPopulation = incidence.PopulationRisk(row.age, row.horizon);
    } else {
        row.lifetimeRisk = row.lifetimeRiskPopulation = kNoValue;
    }
    if (ok) {
        // Goes only as far as the shorter of the two spans; any extra toAgeRisks slots keep their
        // NaN.
        for (std::size_t i = 0; i < toAges.size() && i < toAgeRisks.size(); ++i) {
            // For example, at age 45, toAge 60 gives 15 years, while toAge 40 gives -5 and is
            // skipped.
            const int years = toAges[i] - row.age;
            if (years < 0)
                continue;
            toAgeRisks[i].risk = ComputeRisk(record, years, params, pen, posterior);
            toAgeRisks[i].population = incidence.PopulationRisk(row.age, years);
        }
        const CarrierProbabilities carrier = CarrierProbabilitiesOf(posterior);
        row.brca1 = carrier.brca1;
        row.brca2 = carrier.brca2;
    } else {
        row.brca1 = row.brca2 = kNoValue;
    }
    return row;
}
