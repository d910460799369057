// SPDX-License-Identifier: Apache-2.0
#include "cli/Commands.h"
#include "cli/ProgressBar.h"
#include "cli/StandardPaths.h"
#include "evaluation/BatchRiskFile.h"
#include "evaluation/PatientBatchSources.h"
#include "evaluation/RiskModel.h"
#include "evaluation/RunLimits.h"
#include "evaluation/Version.h"
#include "patients/AtomicFile.h"
#include "patients/FdOutputBuffer.h"
#include "patients/PatientFileFormat.h"
#include "patients/PatientFileGuard.h"
#include "patients/PatientFileIO.h"

#include <CLI/CLI.hpp>

#include <fstream>
#include <iostream>
#include <memory>
#include <ostream>

#include <unistd.h>

namespace {

// The options are filled by CLI11 during the parse and read by the callback.
struct BatchOptions {
    std::string input;
    std::string output; // empty: standard output
    int jobs = 0;       // 0: every core
};

// Returns 2 when the output path is refused, 1 when the input cannot be read or the risk file
// cannot be written, and 0 otherwise. A patient written as nan still counts as success.
int RunBatch(const BatchOptions& options, CliContext& context)
{
    // The check runs only when the input is a file. A refusal counts as bad usage and comes before
    // anything is opened.
    if (auto refusal = IsStandardStream(options.input)
                           ? std::nullopt
                           : CheckNotPatientFile(options.output, options.input, "risk file")) {
        context.err << *refusal << "\n";
        return 2;
    }
    std::ifstream in;
    if (auto error = OpenCliInput(options.input, in)) {
        context.err << *error << "\n";
        return 1;
    }
    // Workers read the file's blocks in parallel; the reader's checks and messages apply.
    PatientFileBatchSource records(in);
    // The header is read before any worker starts, so a refused header stops the command with
    // nothing written.
    if (auto error = records.ReadHeader()) {
        context.err << InputName(options.input) << ": " << *error << "\n";
        return 1;
    }

    const RiskModel model;
    // The bar goes to the terminal only; piped or redirected standard error stays clean.
    const bool showProgress = &context.err == &std::cerr && ::isatty(STDERR_FILENO) == 1;
    ProgressBar progress(context.err, records.AnnouncedCount(), showProgress);
    BatchRiskOptions batchOptions;
    batchOptions.jobs = RiskJobs(options.jobs);
    // The bar is cleared first so a warning starts on a line of its own.
    batchOptions.problem = [&](const RiskFileProblem& problem) {
        progress.Clear();
        context.err << RiskFileProblemText(problem) << "\n";
    };
    batchOptions.progress = [&progress](int written) { progress.Update(written); };

    BatchRiskOutcome outcome;
    std::optional<std::string> saveError;
    bool writeFailed = false; // the risk file, not the patient file, failed
    // Standard output is written directly, with no temporary file, so a failure can leave part of
    // the output behind. The failure shows only in the stream's state after the flush.
    if (options.output.empty()) {
        outcome = WriteRiskFileParallel(records, WorkerModel(model), context.out, batchOptions);
        context.out.flush();
        writeFailed = !context.out;
    } else {
        // writeFailed is read before the failbit is set, so an input error is not counted as a
        // write failure. The failbit on an input error makes the atomic write fail, so the target
        // is not replaced.
        saveError = WriteFileAtomically(options.output, [&](std::ostream& out) {
            outcome = WriteRiskFileParallel(records, WorkerModel(model), out, batchOptions);
            writeFailed = !out;
            if (outcome.error)
                out.setstate(std::ios::failbit);
        });
        // A save error with no input error means the save itself failed. With an input error, the
        // save error comes from the failbit set above, and the input error is reported instead.
        writeFailed = writeFailed || (saveError && !outcome.error);
    }
    progress.Clear();

    // Write failures are reported before input errors, and each returns 1.
    if (writeFailed) {
        if (options.output.empty())
            context.err << "Could not write the risk file to standard output: "
                        << OutputFailureReason(context.out, "the output stream failed") << "\n";
        else
            context.err << saveError.value_or("Could not save '" + options.output + "'") << "\n";
        return 1;
    }
    if (outcome.error) {
        context.err << InputName(options.input) << ": " << *outcome.error << "\n";
        if (!options.output.empty())
            context.err << "Nothing was written to '" << options.output << "'.\n";
        return 1;
    }
    // The summary is printed only for a file. On standard output, the risk lines themselves are
    // the output.
    if (!options.output.empty()) {
        context.out << "Wrote the risks of " << outcome.written << (outcome.written == 1 ? " patient" : " patients")
                    << " to " << options.output;
        if (outcome.problems > 0)
            context.out << " (" << outcome.problems << " written as nan)";
        context.out << " with Corvane " << CorvaneVersion() << "\n";
    }
    return 0;
}

} // namespace

void AddBatchCommand(CLI::App& app, CliContext& context)
{
    // The shared pointer keeps the options alive in the callback after this function returns.
    auto options = std::make_shared<BatchOptions>();
    CLI::App* command = app.add_subcommand(
        "batch",
        "Write the risk file of every patient: one line per patient in file order, five TAB-separated fields (id or *, 10-year risk, 10-year population risk, BRCA1 and BRCA2 carrier probability, \"%.5g\"). A patient who cannot be evaluated gets nan and a warning on standard error. OUT appears only when complete; a refused patient file leaves it as it was.");
    command->add_option("PATIENTS", options->input, "Patient file to evaluate (-: standard input)")->required();
    command->add_option("-o,--output", options->output, "Risk file to write (default or -: standard output)");
    const std::string jobsRange = std::to_string(kMinRiskJobs) + " to " + std::to_string(kMaxRiskJobs);
    // The validator passes when RiskJobsProblem gives no message. Otherwise its message becomes
    // CLI11's error for the option.
    command->add_option("-j,--jobs", options->jobs, "Worker threads, " + jobsRange + " (default: every core)")
        ->check(CLI::Validator([](const std::string& value) { return RiskJobsProblem(value).value_or(""); },
                               std::to_string(kMinRiskJobs) + ".." + std::to_string(kMaxRiskJobs)));
    command->callback([options, &context] {
        // "-" is turned into an empty path, so RunBatch has only one case for standard output.
        if (IsStandardStream(options->output))
            options->output.clear();
        context.status = RunBatch(*options, context);
    });
}
