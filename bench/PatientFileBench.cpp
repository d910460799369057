// SPDX-License-Identifier: Apache-2.0
// Reading and writing a 100,000-patient file, in memory and through a file.
//
// ReadFromBuffer builds 100,000 fixed-size records of about 8.7 KB each; its time is dominated by
// first touching that memory, which the one-at-a-time reader (the batch command's way) avoids.
// OpenFromFile and SaveToFile work on the window's list, which keeps its records compact (its
// "list_MB" counter: the megabytes the compact records take).
#include "PatientGenerator.h"
#include "patients/PatientFile.h"
#include "patients/PatientFileFormat.h"
#include "patients/PatientFileIO.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace {

constexpr int kPatients = 100000;

// Built once: the records take about 870 MB, their text about 20 MB.
std::vector<PatientRecord>& Records()
{
    static std::vector<PatientRecord> records = [] {
        std::vector<PatientRecord> r;
        r.reserve(kPatients);
        PatientGenerator generator;
        for (int i = 1; i <= kPatients; ++i)
            r.push_back(generator.Next(i));
        return r;
    }();
    return records;
}

const std::string& Text()
{
    static const std::string text = FormatPatientFile(Records());
    return text;
}

std::string TempPath(const char* name)
{
    return (std::filesystem::temp_directory_path()
            / (std::string("corvane-bench-") + std::to_string(::getpid()) + name))
        .string();
}

void WriteToBuffer(benchmark::State& state)
{
    const auto& records = Records();
    for (auto _ : state) {
        std::string text = FormatPatientFile(records);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Text().size()));
}

void ReadFromBuffer(benchmark::State& state)
{
    const std::string& text = Text();
    for (auto _ : state) {
        PatientFileReadResult result = ReadPatientFile(text);
        if (!result.Ok())
            state.SkipWithError(result.error.c_str());
        benchmark::DoNotOptimize(result.records.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void ReadFromBufferOneAtATime(benchmark::State& state)
{
    const std::string& text = Text();
    for (auto _ : state) {
        std::istringstream in(text);
        PatientFileReader reader(in);
        auto error = reader.ReadHeader();
        PatientRecord record;
        for (int i = 0; !error && i < reader.AnnouncedCount(); ++i)
            error = reader.ReadNext(record);
        if (error)
            state.SkipWithError(error->c_str());
        benchmark::DoNotOptimize(record.age);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void SaveToFile(benchmark::State& state)
{
    PatientFile file;
    file.Replace(Records());
    const std::string path = TempPath("-save.txt");
    for (auto _ : state) {
        if (auto error = SavePatientFile(file, path))
            state.SkipWithError(error->c_str());
    }
    std::remove(path.c_str());
}

void OpenFromFile(benchmark::State& state)
{
    const std::string path = TempPath("-open.txt");
    std::ofstream(path, std::ios::binary) << Text();
    PatientFile file;
    for (auto _ : state) {
        if (auto error = OpenPatientFile(file, path))
            state.SkipWithError(error->c_str());
        state.PauseTiming();
        state.counters["list_MB"] = static_cast<double>(file.CompactBytes()) / 1e6;
        file.New(); // frees the records, so each round builds the list afresh
        state.ResumeTiming();
    }
    std::remove(path.c_str());
}

} // namespace

BENCHMARK(WriteToBuffer)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadFromBuffer)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadFromBufferOneAtATime)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveToFile)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenFromFile)->Unit(benchmark::kMillisecond);
