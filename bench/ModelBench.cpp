// SPDX-License-Identifier: Apache-2.0
#include "FamilyTestData.h"
#include "model/FamilyLikelihood.h"
#include "model/GeneticParameters.h"
#include "model/PenetranceTable.h"
#include "model/PopulationIncidence.h"
#include "model/RiskProjection.h"

#include <benchmark/benchmark.h>

namespace {

// Mother, two sisters, both grandmothers, two aunts a side, one daughter, a few ages unknown.
PatientRecord TypicalFamily()
{
    // Returns the first of VariedFamilies named "typical family", built afresh by its build
    // function.
    for (const Family& f : VariedFamilies())
        if (f.name == "typical family")
            return f.build();
    // When no family has that name, an empty default record comes back, and the benchmark then
    // times that record without failing.
    return {};
}

PatientRecord LargestFamily()
{
    // Takes the last entry of VariedFamilies.
    return VariedFamilies().back().build();
}

// One patient as the batch evaluates her: the posterior, then the 10-year risk.
void EvaluatePatient(benchmark::State& state, const PatientRecord& family)
{
    const RiskModel& model = Model();
    GeneticParameters params = model.params;
    for (auto _ : state) {
        // The record is copied inside the loop so every round starts from the same family,
        // whatever the two calls may do to r.
        PatientRecord r = family;
        // params is copied once outside the loop, so the ancestry is set on it again each round
        // from the record's flag before the posterior.
        params.SetAncestry(r.ashkenazi);
        GenotypePosterior post;
        benchmark::DoNotOptimize(ComputeGenotypePosterior(r, params, model.pen, post));
        // Both results go through DoNotOptimize so the evaluation cannot be dropped as unused; 10
        // is the risk horizon.
        benchmark::DoNotOptimize(ComputeRisk(r, 10, params, model.pen, post));
    }
}

void BM_TypicalFamily(benchmark::State& state)
{
    EvaluatePatient(state, TypicalFamily());
}
BENCHMARK(BM_TypicalFamily)->Unit(benchmark::kMicrosecond);

void BM_LargestFamily(benchmark::State& state)
{
    EvaluatePatient(state, LargestFamily());
}
BENCHMARK(BM_LargestFamily)->Unit(benchmark::kMicrosecond);

void BM_PenetranceTableConstruction(benchmark::State& state)
{
    const RiskModel& model = Model();
    for (auto _ : state) {
        PenetranceTable pen(model.params, model.incidence);
        // Reading one entry keeps the construction from being optimised away.
        benchmark::DoNotOptimize(pen.survival[14][0][0]);
    }
}
BENCHMARK(BM_PenetranceTableConstruction)->Unit(benchmark::kMicrosecond);

} // namespace
