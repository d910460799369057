// SPDX-License-Identifier: Apache-2.0
// The window's patient list without a window: opening a patient file into the list, saving it,
// and the window's risk-file run (RunRiskFileWithProgress, the routine behind the Edit menu's "&Risk")
// against the run of `corvane-cli batch` (the same engine reading the file's blocks), both in this
// process with the same jobs, so that only the runs themselves are compared. Rounds alternate
// between the two; medians count. Both risk files must be the same bytes.
//
//   window_list_bench FILE [--jobs N] [--rounds R] [--save OUT] [--risks OUT]
//
// --save writes the opened list back as the window's Save does; --risks keeps the window's risk
// file (both for comparing with the files of another build).
#include "app/WindowRiskFile.h"
#include "evaluation/BatchRiskFile.h"
#include "evaluation/PatientBatchSources.h"
#include "evaluation/RiskModel.h"
#include "patients/AtomicFile.h"
#include "patients/PatientFile.h"
#include "patients/PatientFileIO.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

long PeakKilobytes()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return std::move(text).str();
}

// What `corvane-cli batch FILE -o OUT --jobs N` does once its model is built.
bool CliRun(const std::string& input, const std::string& output, const RiskModel& model, int jobs)
{
    std::ifstream in;
    if (auto error = OpenInputFile(input, in)) {
        std::cerr << *error << "\n";
        return false;
    }
    PatientFileBatchSource records(in);
    if (auto error = records.ReadHeader()) {
        std::cerr << *error << "\n";
        return false;
    }
    BatchRiskOptions options;
    options.jobs = jobs;
    options.progress = [](int) {};
    BatchRiskOutcome outcome;
    const auto error = WriteFileAtomically(output, [&](std::ostream& out) {
        outcome = WriteRiskFileParallel(records, WorkerModel(model), out, options);
        if (outcome.error)
            out.setstate(std::ios::failbit);
    });
    if (error || outcome.error) {
        std::cerr << error.value_or(outcome.error.value_or("")) << "\n";
        return false;
    }
    return true;
}

int Usage()
{
    std::cerr << "usage: window_list_bench FILE [--jobs N] [--rounds R] [--save OUT] [--risks OUT]\n";
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return Usage();
    const std::string input = argv[1];
    int jobs = 2, rounds = 5;
    std::string saveTo, risksTo;
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--jobs")
            jobs = std::max(1, std::atoi(argv[i + 1]));
        else if (option == "--rounds")
            rounds = std::max(1, std::atoi(argv[i + 1]));
        else if (option == "--save")
            saveTo = argv[i + 1];
        else if (option == "--risks")
            risksTo = argv[i + 1];
        else
            return Usage();
    }

    // Opened once for the peak memory, then again in each round into a new list, as File Open does.
    const long peakBefore = PeakKilobytes();
    PatientFile patients;
    std::vector<double> opening;
    for (int round = 0; round <= rounds; ++round) {
        PatientFile opened;
        const auto start = Clock::now();
        if (auto error = OpenPatientFile(round == 0 ? patients : opened, input)) {
            std::cerr << *error << "\n";
            return 1;
        }
        opening.push_back(Seconds(start));
        if (round == 0)
            std::printf(
                "opened %d patients: the list takes %.1f MB (%.0f bytes a patient); peak memory %.1f MB (%.1f MB before opening)\n",
                patients.Count(), static_cast<double>(patients.CompactBytes()) / 1e6,
                static_cast<double>(patients.CompactBytes()) / patients.Count(), PeakKilobytes() / 1024.0,
                peakBefore / 1024.0);
    }
    std::printf(
        "opening the file into the list: %.3f s the first time, median of %d more %.3f s (goal at most 0.5 s)\n",
        opening.front(), rounds, Median(std::vector<double>(opening.begin() + 1, opening.end())));

    const std::string dir = std::filesystem::temp_directory_path().string();
    const std::string stem = dir + "/corvane-window-bench-" + std::to_string(::getpid());
    auto start = Clock::now();
    if (auto error = SavePatientFile(patients, saveTo.empty() ? stem + "-saved.txt" : saveTo)) {
        std::cerr << *error << "\n";
        return 1;
    }
    std::printf("saved them in %.3f s\n", Seconds(start));
    if (saveTo.empty())
        std::remove((stem + "-saved.txt").c_str());

    const RiskModel model;
    const std::string cliOut = stem + "-cli.txt";
    const std::string windowOut = risksTo.empty() ? stem + "-window.txt" : risksTo;
    std::vector<double> cli, window;
    for (int round = 0; round < rounds; ++round) {
        start = Clock::now();
        if (!CliRun(input, cliOut, model, jobs))
            return 1;
        cli.push_back(Seconds(start));
        start = Clock::now();
        const auto message = RunRiskFileWithProgress(patients, QString::fromStdString(windowOut), model.incidence,
                                                     model.params, model.pen, jobs, [](int, int) { return true; });
        window.push_back(Seconds(start));
        if (message && !message->contains(QStringLiteral("could not be evaluated"))) {
            std::cerr << message->toStdString() << "\n";
            return 1;
        }
    }
    const bool same = ReadAll(cliOut) == ReadAll(windowOut);
    std::remove(cliOut.c_str());
    if (risksTo.empty())
        std::remove(windowOut.c_str());
    const double a = Median(window), b = Median(cli);
    std::printf("risk file, %d jobs, medians of %d rounds: window %.3f s, batch %.3f s\n", jobs, rounds, a, b);
    std::printf("window's risk-file run against the batch: %.2fx its time (goal at most 1.2x)\n", a / b);
    std::printf("risk files: %s\n", same ? "the same bytes" : "DIFFERENT");
    return same ? 0 : 1;
}
