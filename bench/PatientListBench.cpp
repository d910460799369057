// SPDX-License-Identifier: Apache-2.0
// The window's patient list on 100,000 patients: one keystroke in its search box (the search
// over every id, then the rows a screen shows), the first keystroke on the whole list and
// later ones that narrow it. The goal is 50 ms a keystroke.
//
// Ids are a surname and a clinic number ("Okafor-0012345"), longer than the generator's own, so
// that the search scans about as many bytes as a clinic's file holds.
#include "PatientGenerator.h"
#include "form/PatientList.h"
#include "patients/PatientFile.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kPatients = 100000;
constexpr int kVisibleRows = 40;

const PatientFile& Patients()
{
    static const PatientFile patients = [] {
        const char* const surnames[] = {"Okafor", "Smith",    "Nguyen",  "Garcia",  "Kowalski", "Murphy", "Jensen",
                                        "Rossi",  "Haddad",   "Tanaka",  "Dubois",  "Fischer",  "Silva",  "Novak",
                                        "Patel",  "Andersen", "Johnson", "Mueller", "Cohen",    "Brown"};
        PatientFile file;
        file.Reserve(kPatients);
        PatientGenerator generator;
        std::vector<PatientRecord> chunk;
        std::vector<PatientRecord> first;
        for (int i = 1; i <= kPatients; ++i) {
            PatientRecord record = generator.Next(i);
            char number[16];
            std::snprintf(number, sizeof number, "-%07d", i);
            record.id = std::string(surnames[i % 20]) + number;
            (i == 1 ? first : chunk).push_back(std::move(record));
            if (chunk.size() == 1000 || i == kPatients) {
                if (!first.empty()) {
                    file.Replace(first);
                    first.clear();
                }
                file.Append(chunk);
                chunk.clear();
            }
        }
        return file;
    }();
    return patients;
}

// state.range(0) is how many letters of "mith-00123" have been typed.
void Keystroke(benchmark::State& state)
{
    const PatientFile& patients = Patients();
    const std::string text = std::string("mith-00123").substr(0, static_cast<std::size_t>(state.range(0)));
    const SessionRisks risks;
    std::size_t shown = 0;
    for (auto _ : state) {
        const std::vector<int> matches = MatchingPatients(patients, text);
        shown = matches.size();
        for (std::size_t r = 0; r < matches.size() && r < kVisibleRows; ++r)
            benchmark::DoNotOptimize(ListRow(patients, risks, matches[r]));
    }
    state.counters["matches"] = static_cast<double>(shown);
}
BENCHMARK(Keystroke)->DenseRange(0, 10, 2)->Unit(benchmark::kMillisecond);

// A search that matches nothing: the whole scan without rows.
void KeystrokeWithoutMatch(benchmark::State& state)
{
    const PatientFile& patients = Patients();
    for (auto _ : state)
        benchmark::DoNotOptimize(MatchingPatients(patients, "zzq"));
}
BENCHMARK(KeystrokeWithoutMatch)->Unit(benchmark::kMillisecond);

} // namespace
