// SPDX-License-Identifier: Apache-2.0
#include "evaluation/BatchRiskFile.h"

#include "evaluation/EvaluatePatient.h"
#include "evaluation/PatientRiskRow.h"
#include "patients/NumberText.h"
#include "patients/PrintableText.h"

#include <charconv>
#include <ostream>

namespace {

// "*" stands in for an empty id so that every line keeps five fields.
void AppendId(std::string& out, const PatientRecord& record)
{
    out += record.id.empty() ? std::string_view("*") : std::string_view(record.id);
}

// The lines of one chunk of consecutive patients, ready to be written in list order.
struct RiskFileChunk {
    // Filled on a worker thread and written whole by the consumer in list order, together with the
    // problems of the same patients.
    std::string lines;
    std::vector<RiskFileProblem> problems;
};

} // namespace

void AppendRiskFileNumber(std::string& out, double value)
{
    // printf's "%.5g" in the C locale, "nan" and "inf" included, at a fraction of snprintf's cost.
    char text[32];
    // Only the characters up to result.ptr are appended, so the buffer needs no terminating NUL.
    const auto result = FormatGeneral(text, text + sizeof text, value, 5);
    out.append(text, result.ptr);
}

RiskFileProblem MakeRiskFileProblem(int position, const PatientRecord& record, PosteriorStatus status)
{
    // Empty ids become "*", as in the file; the reason is taken from the record itself, so a range
    // failure names its value.
    return {position, record.id.empty() ? std::string("*") : record.id, status, EvaluationProblemText(status, record)};
}

std::string RiskFileProblemText(const RiskFileProblem& problem)
{
    return "warning: patient " + std::to_string(problem.position) + " (id " + PrintableId(problem.id)
           + "): " + (problem.reason.empty() ? PosteriorStatusText(problem.status) : problem.reason)
           + "; her risks are written as nan";
}

PosteriorStatus AppendRiskFileLine(std::string& out, PatientRecord& record, const PopulationIncidence& incidence,
                                   GeneticParameters& params, const PenetranceTable& pen)
{
    const PatientRiskRow row = EvaluateRiskRow(record, incidence, params, pen, false);
    AppendId(out, record);
    // For a status other than Ok the four numbers are "nan", so the line still has five fields.
    if (row.status != PosteriorStatus::Ok) {
        out += "\tnan\tnan\tnan\tnan\n";
        return row.status;
    }
    out += '\t';
    AppendRiskFileNumber(out, row.risk10);
    out += '\t';
    AppendRiskFileNumber(out, row.risk10Population);
    out += '\t';
    AppendRiskFileNumber(out, row.brca1);
    out += '\t';
    AppendRiskFileNumber(out, row.brca2);
    out += '\n';
    return row.status;
}

BatchRiskOutcome WriteRiskFileParallel(PatientBatchSource& source, const WorkerModel& model, std::ostream& out,
                                       const BatchRiskOptions& options)
{
    PatientBatchOptions batch;
    batch.jobs = options.jobs;
    batch.stop = options.stop;
    batch.progress = options.progress;

    // Runs on worker threads with that worker's own model; the first line of each chunk reserves
    // 4096 bytes so that later appends rarely reallocate.
    const PatientEvaluator<RiskFileChunk> evaluate = [](PatientRecord& record, int position, WorkerModel& worker,
                                                        RiskFileChunk& chunk) {
        if (chunk.lines.empty())
            chunk.lines.reserve(4096);
        const PosteriorStatus status =
            AppendRiskFileLine(chunk.lines, record, worker.incidence, worker.params, worker.pen);
        // Problems are stored in the chunk rather than reported here, so that they reach
        // options.problem in list order, on one thread.
        if (status != PosteriorStatus::Ok)
            chunk.problems.push_back(MakeRiskFileProblem(position, record, status));
    };
    int problems = 0;
    // Called in list order, one chunk at a time; returning a message stops the batch.
    const PatientChunkConsumer<RiskFileChunk> write = [&](int, int,
                                                          RiskFileChunk& chunk) -> std::optional<std::string> {
        out.write(chunk.lines.data(), static_cast<std::streamsize>(chunk.lines.size()));
        // Checked after each chunk, so a failing output stops the batch early instead of
        // evaluating the remaining patients.
        if (!out)
            return "Could not write the risk file";
        // Problems are counted and reported only once their chunk has been written, so the outcome
        // never counts lines that were not written.
        problems += static_cast<int>(chunk.problems.size());
        if (options.problem)
            for (const RiskFileProblem& problem : chunk.problems)
                options.problem(problem);
        return std::nullopt;
    };
    const PatientBatchOutcome outcome = RunPatientChunks<RiskFileChunk>(source, model, batch, evaluate, write);
    // Written lines are the delivered patients, since each patient gives exactly one line.
    return {outcome.delivered, problems, outcome.cancelled, outcome.error};
}

BatchRiskOutcome WriteRiskFileParallel(const RiskRecordSource& source, const PopulationIncidence& incidence,
                                       const GeneticParameters& params, const PenetranceTable& pen, std::ostream& out,
                                       const BatchRiskOptions& options)
{
    // Adapts the one-record-per-call source into chunks of options.chunkSize records, where 0
    // means 64 as the header states.
    PatientFunctionBatchSource records(source, options.chunkSize);
    return WriteRiskFileParallel(records, WorkerModel(incidence, params, pen), out, options);
}
