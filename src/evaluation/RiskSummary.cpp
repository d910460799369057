/*
 * Computes one woman's summary figures from her genotype posterior. The population figures come
 * from her age alone, so they are set whatever the status is.
 */
#include "evaluation/RiskSummary.h"

#include "evaluation/EvaluatePatient.h"
#include "model/GenotypePosterior.h"
#include "model/RiskProjection.h"

#include <limits>

PosteriorStatus EvaluateRiskSummary(PatientRecord& record, const PopulationIncidence& incidence,
                                    GeneticParameters& params, const PenetranceTable& pen, RiskSummary& summary)
{
    params.SetAncestry(record.ashkenazi);
    GenotypePosterior posterior;
    const PosteriorStatus status = ComputeGenotypePosterior(record, params, pen, posterior);
    const int age = record.age;
    // The horizon and both population risks are set before the status check, so a failed posterior
    // still leaves them filled.
    const int horizon = LifetimeHorizon(age);
    summary.risk10Population = incidence.PopulationRisk(age, 10);
    summary.lifetimeRiskPopulation = incidence.PopulationRisk(age, horizon);
    // On failure, her four figures become NaN and the status is returned so the caller can say
    // why.
    if (status != PosteriorStatus::Ok) {
        constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();
        summary.risk10 = summary.lifetimeRisk = summary.brca1 = summary.brca2 = kNoValue;
        return status;
    }
    summary.risk10 = ComputeRisk(record, 10, params, pen, posterior);
    summary.lifetimeRisk = ComputeRisk(record, horizon, params, pen, posterior);
    const CarrierProbabilities carrier = CarrierProbabilitiesOf(posterior);
    summary.brca1 = carrier.brca1;
    summary.brca2 = carrier.brca2;
    return status;
}
