// SPDX-License-Identifier: Apache-2.0
// The batch risk file on generated patients, each benchmark with the ratio to what it is measured
// against (counters "ratio"):
//
//   BatchPerPatient       one job, time a patient (parse, evaluate, format) against the scalar
//                         floor: the family likelihood's multiply-adds at two a cycle, at the
//                         clock measured here
//   TwoJobsAgainstOne     the same patients with one job and with two, run in turn
//   BatchAgainstConvert   corvane-cli batch --jobs 2 -o and corvane-cli convert on one file,
//                         run in turn
//
// The machine may be shared: run with --benchmark_repetitions=5 and read the medians; the pairs
// are measured side by side, round after round, so that a change in load hits both alike.
#include "PatientGenerator.h"
#include "cli/Cli.h"
#include "evaluation/BatchRiskFile.h"
#include "evaluation/PatientBatchSources.h"
#include "evaluation/RiskModel.h"
#include "model/ModelTables.h"
#include "patients/PatientFileFormat.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr int kPatients = 20000;      // in memory, for the per-patient figures
constexpr int kFilePatients = 100000; // on disk, for the commands

// The generated patients and their file text.
struct Generated {
    std::vector<PatientRecord> records;
    std::string text;
};

const Generated& Patients()
{
    static const Generated generated = [] {
        Generated g;
        PatientGenerator generator;
        for (int i = 1; i <= kPatients; ++i)
            g.records.push_back(generator.Next(i));
        g.text = FormatPatientFile(g.records);
        return g;
    }();
    return generated;
}

const RiskModel& Model()
{
    static const RiskModel model;
    return model;
}

// An output that only counts what it is given.
class Discard : public std::streambuf {
protected:
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
};

// Reads a text in memory without copying it.
class TextInput : public std::streambuf {
public:
    explicit TextInput(const std::string& text)
    {
        char* begin = const_cast<char*>(text.data());
        setg(begin, begin, begin + text.size());
    }
};

double Seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// Writes the risk file of the generated patients from their text; returns the wall time.
double RunBatch(int jobs)
{
    TextInput text(Patients().text);
    std::istream in(&text);
    PatientFileBatchSource source(in);
    Discard discard;
    std::ostream out(&discard);
    BatchRiskOptions options;
    options.jobs = jobs;
    const auto start = std::chrono::steady_clock::now();
    if (source.ReadHeader())
        return -1.0;
    const BatchRiskOutcome outcome = WriteRiskFileParallel(source, WorkerModel(Model()), out, options);
    const double seconds = Seconds(std::chrono::steady_clock::now() - start);
    return outcome.error || outcome.written != kPatients ? -1.0 : seconds;
}

// ---- The scalar floor -----------------------------------------------------------------------
// Multiply-adds of the family likelihood as the posterior computes it (an a b + c, or a lone
// product, sum, quotient or root, counts one), from the shape of the family.

// Children of all 21 unordered major parent pairs: the terms of one transmitted sum.
int MajorChildrenTerms()
{
    int terms = 0;
    for (int p = 0; p < 6; ++p)
        for (int r = p; r < 6; ++r)
            terms += TransmissionMajorChildren[p][r].count;
    return terms;
}

struct LikelihoodOperations {
    const int childTerms = MajorChildrenTerms();
    const long vector = 18;                                       // 9 values: a lookup and a ratio
    const long transmitted = 6 * 6 * 3 + 6 * childTerms + 21 * 6; // inner sums, children, product
    const long collapse = 18 * 18;                                // the mate drawn from the population

    long Children(const RelativeGroup& group) const
    {
        return group.count == 0 ? 0 : group.count * (vector + transmitted) + collapse;
    }

    static const RelativeGroup& At(const RelativeGroupSet& set, int i)
    {
        static const RelativeGroup none;
        return i < set.count ? set.groups[i] : none;
    }

    // Sums over the 21 x 6 parent pairs: each pair's weight, then its children's three minor
    // genotypes. termsPerPair: the products a weight adds up (1, 2 or 4) and how each costs.
    long PairSums(bool parents) const
    {
        long n = 0;
        for (int p = 0; p < 6; ++p)
            for (int r = p; r < 6; ++r)
                for (int q = 0; q < 3; ++q)
                    for (int s = q; s < 3; ++s) {
                        const int terms = (p == r ? 1 : 2) * (q == s ? 1 : 2);
                        n += (parents ? 2 * terms : terms + 1) + 4L * TransmissionMajorChildren[p][r].count;
                    }
        return n;
    }

    long Side(const RelativeGroup& aunts, const RelativeGroupSet& cousins, const RelativeGroupSet& uncles) const
    {
        long n = vector + PairSums(false);
        for (int i = 0; i < aunts.count; ++i)
            n += Children(At(cousins, i)) + vector + 18 + transmitted;
        for (int k = 0; k < uncles.count; ++k)
            n += Children(uncles.groups[k]) + transmitted;
        return n;
    }

    long Of(const PatientRecord& r) const
    {
        long n = 126 * 2 + 18; // the frequency products
        n += Side(r.maternalAunts, r.maternalCousins, r.maternalUncleDaughters);
        n += Side(r.paternalAunts, r.paternalCousins, r.paternalUncleDaughters);
        n += vector + 36 + Children(r.maternalHalfSisters) + Children(r.paternalHalfSisters) + 18;
        const int siblings = std::max(r.sisters.count, r.nieces.count);
        for (int i = 0; i < siblings; ++i)
            n += Children(At(r.nieces, i)) + (i < r.sisters.count ? vector + 18 : 0) + transmitted;
        n += PairSums(true);
        n += Children(r.daughters) + vector + 36 + 18 + 18; // her own, the daughters, the normalisation
        return n;
    }
};

double ThreadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// Cycles a second of this core, from a chain of dependent register additions (one cycle each),
// timed on the thread's own clock so that time spent waiting for the core does not count.
double MeasuredClock()
{
#if defined(__x86_64__)
    double best = 0.0;
    for (int round = 0; round < 3; ++round) {
        constexpr long kLoops = 20'000'000;
        std::uint64_t x = 0;
        const std::uint64_t one = 1;
        const double start = ThreadSeconds();
        for (long i = 0; i < kLoops; ++i)
            asm volatile("add %1, %0\n\tadd %1, %0\n\tadd %1, %0\n\tadd %1, %0\n\t"
                         "add %1, %0\n\tadd %1, %0\n\tadd %1, %0\n\tadd %1, %0"
                         : "+r"(x)
                         : "r"(one));
        best = std::max(best, 8.0 * kLoops / (ThreadSeconds() - start));
    }
    return best;
#else
    return 0.0;
#endif
}

void BatchPerPatient(benchmark::State& state)
{
    const LikelihoodOperations count;
    double operations = 0.0;
    for (const PatientRecord& r : Patients().records)
        operations += static_cast<double>(count.Of(r));
    const double clock = MeasuredClock();
    // Two multiply-adds a cycle.
    const double floor = clock > 0.0 ? operations / kPatients / (2.0 * clock) : 0.0;

    double cpu = 0.0;
    for (auto _ : state) {
        const double start = ThreadSeconds();
        if (RunBatch(1) < 0.0)
            state.SkipWithError("the batch failed");
        cpu += ThreadSeconds() - start;
    }
    const double perPatient = cpu / static_cast<double>(state.iterations()) / kPatients;
    state.counters["us_a_patient"] = perPatient * 1e6;
    state.counters["floor_us"] = floor * 1e6;
    state.counters["ratio"] = floor > 0.0 ? perPatient / floor : 0.0;
    state.counters["operations"] = operations / kPatients;
    state.counters["GHz"] = clock * 1e-9;
}
BENCHMARK(BatchPerPatient)->Unit(benchmark::kMillisecond)->Iterations(3);

void TwoJobsAgainstOne(benchmark::State& state)
{
    double one = 0.0, two = 0.0;
    for (auto _ : state) {
        const double t1 = RunBatch(1);
        const double t2 = RunBatch(2);
        if (t1 < 0.0 || t2 < 0.0)
            state.SkipWithError("the batch failed");
        one += t1;
        two += t2;
        state.SetIterationTime(t1 + t2);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["one_job_ms"] = one / n * 1e3;
    state.counters["two_jobs_ms"] = two / n * 1e3;
    state.counters["ratio"] = one / two; // speed-up of two jobs
}
BENCHMARK(TwoJobsAgainstOne)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

std::string TempPath(const std::string& name)
{
    return (std::filesystem::temp_directory_path() / ("corvane-batch-bench-" + std::to_string(::getpid()) + name))
        .string();
}

int Cli(std::vector<std::string> args)
{
    args.insert(args.begin(), "corvane-cli");
    std::vector<const char*> argv;
    for (const std::string& a : args)
        argv.push_back(a.c_str());
    std::ostringstream out, err;
    return RunCli(static_cast<int>(argv.size()), argv.data(), out, err);
}

void BatchAgainstConvert(benchmark::State& state)
{
    const std::string patients = TempPath("-patients.txt");
    const std::string converted = TempPath("-converted.txt");
    const std::string risks = TempPath("-risks.txt");
    {
        PatientGenerator generator;
        std::string text;
        AppendPatientFileHeader(text, kFilePatients);
        for (int i = 1; i <= kFilePatients; ++i) {
            AppendPatientRecord(text, generator.Next(i));
            text += '\n';
        }
        std::ofstream(patients, std::ios::binary) << text;
    }
    double batch = 0.0, convert = 0.0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        const int batchStatus = Cli({"batch", patients, "-o", risks, "--jobs", "2"});
        const double b = Seconds(std::chrono::steady_clock::now() - start);
        start = std::chrono::steady_clock::now();
        const int convertStatus = Cli({"convert", patients, converted});
        const double c = Seconds(std::chrono::steady_clock::now() - start);
        if (batchStatus != 0 || convertStatus != 0)
            state.SkipWithError("a command failed");
        batch += b;
        convert += c;
        state.SetIterationTime(b + c);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["batch_ms"] = batch / n * 1e3;
    state.counters["convert_ms"] = convert / n * 1e3;
    state.counters["ratio"] = batch / convert;
    for (const std::string& path : {patients, converted, risks})
        std::remove(path.c_str());
}
BENCHMARK(BatchAgainstConvert)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
