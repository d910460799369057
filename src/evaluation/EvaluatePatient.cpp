// SPDX-License-Identifier: Apache-2.0
#include "evaluation/EvaluatePatient.h"

#include "evaluation/ModelInputRanges.h"
#include "model/GenotypePosterior.h"
#include "model/RiskProjection.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace {

// The fraction is scaled to a percentage before formatting; 0.0234567 with "%5.3f%%" gives
// "2.346%".
std::string FormatPercent(const char* format, double fraction)
{
    char text[64];
    std::snprintf(text, sizeof text, format, 100.0 * fraction);
    return text;
}

} // namespace

// Years until age 80, but never fewer than 10: age 45 gives 35 and age 75 gives 10.
int LifetimeHorizon(int age)
{
    const int toEighty = 80 - age;
    return toEighty > 10 ? toEighty : 10;
}

// Ten-year steps until fewer than four fit, then five-year steps: age 40 gives 4 intervals of 10;
// age 60 gives 24 / 10 = 2, so it becomes 24 / 5 = 4 intervals of 5. At age 85 and above both
// divisions truncate to 0 or less, which the clamp turns into 0.
ChartSteps RiskChartSteps(int age)
{
    ChartSteps chart;
    chart.intervals = (84 - age) / 10;
    chart.step = 10;
    if (chart.intervals <= 3) {
        chart.step = 5;
        chart.intervals = (84 - age) / 5;
    }
    // The curves hold index 0 and at most nine further points.
    chart.intervals = std::clamp(chart.intervals, 0, RiskCurve::kCapacity - 1);
    return chart;
}

std::string PercentText3(double fraction)
{
    return FormatPercent("%5.3f%%", fraction);
}

std::string PercentText2(double fraction)
{
    return FormatPercent("%5.2f%%", fraction);
}

PosteriorStatus EvaluatePatient(PatientRecord& record, const PopulationIncidence& incidence, GeneticParameters& params,
                                const PenetranceTable& pen, RiskResults& results)
{
    // Cleared first so that nothing from an earlier patient survives in the text fields, which
    // stay empty wherever no value is computed.
    results = RiskResults{};
    constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();
    // On a range problem every value is NaN and the return comes before SetAncestry, so params is
    // left unchanged.
    if (ValidateModelInputs(record)) {
        results.startAge = record.age;
        results.risk10Value = results.risk10PopulationValue = kNoValue;
        results.lifetimeRiskValue = results.lifetimeRiskPopulationValue = kNoValue;
        results.noBrcaValue = results.brca1Value = results.brca2Value = kNoValue;
        results.noBrcaPopulationValue = results.brca1PopulationValue = results.brca2PopulationValue = kNoValue;
        return PosteriorStatus::ValueOutOfRange;
    }
    // Changes the caller's params; the population carrier probabilities further down depend on
    // this ancestry.
    params.SetAncestry(record.ashkenazi);

    GenotypePosterior posterior;
    // A status other than Ok leaves the personal values NaN, but the population values are still
    // computed for the same age.
    const PosteriorStatus status = ComputeGenotypePosterior(record, params, pen, posterior);
    const bool ok = status == PosteriorStatus::Ok;
    const int age = record.age;

    if (ok) {
        results.risk10Value = ComputeRisk(record, 10, params, pen, posterior);
        results.risk10 = PercentText3(results.risk10Value);
    } else {
        results.risk10Value = kNoValue;
    }
    results.risk10PopulationValue = incidence.PopulationRisk(age, 10);
    results.risk10Population = PercentText3(results.risk10PopulationValue);

    results.horizon = LifetimeHorizon(age);
    if (ok) {
        results.lifetimeRiskValue = ComputeRisk(record, results.horizon, params, pen, posterior);
        results.lifetimeRisk = PercentText3(results.lifetimeRiskValue);
    } else {
        results.lifetimeRiskValue = kNoValue;
    }
    results.lifetimeRiskPopulationValue = incidence.PopulationRisk(age, results.horizon);
    results.lifetimeRiskPopulation = PercentText3(results.lifetimeRiskPopulationValue);

    const ChartSteps chart = RiskChartSteps(age);
    results.startAge = age;
    results.step = chart.step;
    results.intervals = chart.intervals;
    // With 0 intervals, for example at age 85, lastIndex is -1.
    results.lastIndex = chart.intervals - 1;
    // Points start at index 1; index 0 is not set by this loop.
    for (int i = 1; i <= chart.intervals; ++i) {
        const auto index = static_cast<std::size_t>(i);
        results.curve.population[index] = incidence.PopulationRisk(age, i * chart.step);
        if (ok)
            results.curve.personal[index] = ComputeRisk(record, i * chart.step, params, pen, posterior);
    }

    if (ok) {
        const CarrierProbabilities personal = CarrierProbabilitiesOf(posterior);
        results.noBrcaValue = personal.none;
        results.brca1Value = personal.brca1;
        results.brca2Value = personal.brca2;
        results.noBrca = PercentText2(personal.none);
        results.brca1 = PercentText3(personal.brca1);
        results.brca2 = PercentText3(personal.brca2);
        results.posterior = posterior.p;
    } else {
        results.noBrcaValue = results.brca1Value = results.brca2Value = kNoValue;
    }
    // Derived from params after SetAncestry, so the population column matches the woman's own
    // ancestry answer.
    const CarrierProbabilities population = PopulationCarrierProbabilities(params);
    results.noBrcaPopulationValue = population.none;
    results.brca1PopulationValue = population.brca1;
    results.brca2PopulationValue = population.brca2;
    results.noBrcaPopulation = PercentText2(population.none);
    results.brca1Population = PercentText3(population.brca1);
    results.brca2Population = PercentText3(population.brca2);
    return status;
}

std::string PosteriorStatusText(PosteriorStatus status)
{
    switch (status) {
    // Ok has no problem text; RiskFileProblemText relies on a non-empty reason for every other
    // status.
    case PosteriorStatus::Ok: return "";
    case PosteriorStatus::InconsistentGeneticTests:
        return "the genetic test results of the family contradict each other (no genotype fits them all)";
    case PosteriorStatus::BeyondModelLimits:
        return "the family exceeds the model's limits (a count outside 0 to 7, or more than seven siblings of one parent)";
    case PosteriorStatus::ValueOutOfRange: return "a value lies outside its valid range";
    }
    // Reached only by a value outside the listed enumerators.
    return "unknown problem";
}

std::string EvaluationProblemText(PosteriorStatus status, const PatientRecord& record)
{
    // Validation is run again to name the exact column and value; any other status gets the
    // general text.
    if (status == PosteriorStatus::ValueOutOfRange)
        if (const std::optional<ModelInputProblem> problem = ValidateModelInputs(record))
            return ModelInputProblemText(*problem);
    return PosteriorStatusText(status);
}

std::vector<EvaluationRefusal> EvaluationRefusals(const PatientRecord& record, const GeneticParameters& params,
                                                  const PenetranceTable& pen)
{
    std::vector<EvaluationRefusal> refusals;
    // Every range problem is listed, not only the first one ValidateModelInputs reports.
    for (ModelInputProblem& problem : ModelInputProblems(record)) {
        std::string reason = ModelInputProblemText(problem);
        refusals.push_back(EvaluationRefusal{PosteriorStatus::ValueOutOfRange, std::move(problem.column),
                                             std::move(problem.value), std::move(problem.allowed), std::move(reason)});
    }
    // With any range problem the posterior is not computed, since its inputs are invalid.
    if (!refusals.empty())
        return refusals;
    // A copy, because params is const and SetAncestry changes its object.
    GeneticParameters own = params;
    own.SetAncestry(record.ashkenazi);
    GenotypePosterior posterior;
    const PosteriorStatus status = ComputeGenotypePosterior(record, own, pen, posterior);
    if (status != PosteriorStatus::Ok)
        refusals.push_back(EvaluationRefusal{status, "", "", "", PosteriorStatusText(status)});
    return refusals;
}
