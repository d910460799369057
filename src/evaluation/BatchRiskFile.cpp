#include "evaluation/BatchRiskFile.h"

#include "evaluation/EvaluatePatient.h"
#include "evaluation/ModelInputRanges.h"
#include "model/GenotypePosterior.h"
#include "model/RiskProjection.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <exception>
#include <system_error>
#include <map>
#include <mutex>
#include <ostream>
#include <thread>

namespace {

void AppendField(std::string& out, double value)
{
    char text[32];
    const int length = std::snprintf(text, sizeof text, "%.5g", value);
    out.append(text, static_cast<std::size_t>(length));
}

void AppendId(std::string& out, const PatientRecord& record)
{
    out += record.id.empty() ? std::string_view("*") : std::string_view(record.id);
}

// The lines of one chunk of consecutive patients, ready to be written in list order.
struct ChunkResult {
    std::string lines;
    std::vector<RiskFileProblem> problems;
    int count = 0;
};

// Shared state of one parallel batch. Reading takes readMutex (the source is read by one thread
// at a time, in order); writing takes writeMutex. A worker reads a chunk, evaluates it without
// any lock and hands its lines over; whoever completes the next chunk in list order writes it
// and any later chunks already waiting.
class ParallelBatch {
public:
    ParallelBatch(const RiskRecordSource& source, const PopulationIncidence& incidence,
                  const GeneticParameters& params, const PenetranceTable& pen, std::ostream& out,
                  const BatchRiskOptions& options, int chunkSize)
        : m_source(source), m_incidence(incidence), m_params(params), m_pen(pen), m_out(out), m_options(options),
          m_chunkSize(chunkSize), m_window(4 * std::max(1, options.jobs))
    {
    }

    void Work();
    BatchRiskOutcome Outcome() const;

private:
    // Takes the next chunk index and reads up to m_chunkSize records into records; false when
    // nothing is left to do.
    bool ReadChunk(std::vector<PatientRecord>& records, int& count, int& chunk, int& firstPosition);
    void Deliver(int chunk, ChunkResult result);
    void Fail(const std::string& message);

    const RiskRecordSource& m_source;
    const PopulationIncidence& m_incidence;
    const GeneticParameters& m_params;
    const PenetranceTable& m_pen;
    std::ostream& m_out;
    const BatchRiskOptions& m_options;
    const int m_chunkSize;
    const int m_window; // chunks taken but not yet written, at most

    std::atomic<bool> m_stop{false};

    std::mutex m_readMutex;
    bool m_sourceEnded = false;
    int m_nextChunk = 0;
    int m_recordsRead = 0;

    std::mutex m_writeMutex;
    std::condition_variable m_written;
    std::map<int, ChunkResult> m_waiting;
    int m_nextToWrite = 0;
    int m_linesWritten = 0;
    int m_problems = 0;
    std::optional<std::string> m_error;
};

bool ParallelBatch::ReadChunk(std::vector<PatientRecord>& records, int& count, int& chunk, int& firstPosition)
{
    std::unique_lock read(m_readMutex);
    {
        // Keep the chunks waiting to be written bounded when one worker lags behind the others.
        std::unique_lock write(m_writeMutex);
        m_written.wait(write, [&] { return m_stop || m_nextChunk - m_nextToWrite < m_window; });
    }
    if (m_stop || m_sourceEnded)
        return false;
    chunk = m_nextChunk++;
    firstPosition = m_recordsRead;
    count = 0;
    std::string error;
    while (count < m_chunkSize) {
        if (!m_source(records[static_cast<std::size_t>(count)], error)) {
            m_sourceEnded = true;
            if (!error.empty()) {
                std::lock_guard write(m_writeMutex);
                if (!m_error)
                    m_error = error;
            }
            break;
        }
        ++count;
    }
    m_recordsRead += count;
    return true;
}

void ParallelBatch::Deliver(int chunk, ChunkResult result)
{
    std::lock_guard write(m_writeMutex);
    m_waiting.emplace(chunk, std::move(result));
    for (auto next = m_waiting.find(m_nextToWrite); next != m_waiting.end(); next = m_waiting.find(m_nextToWrite)) {
        ChunkResult& ready = next->second;
        if (!m_stop) {
            m_out.write(ready.lines.data(), static_cast<std::streamsize>(ready.lines.size()));
            if (!m_out) {
                if (!m_error)
                    m_error = "Could not write the risk file";
                m_stop = true;
            } else {
                m_linesWritten += ready.count;
                m_problems += static_cast<int>(ready.problems.size());
                if (m_options.problem)
                    for (const RiskFileProblem& problem : ready.problems)
                        m_options.problem(problem);
                if (m_options.progress && ready.count > 0)
                    m_options.progress(m_linesWritten);
            }
        }
        m_waiting.erase(next);
        ++m_nextToWrite;
    }
    m_written.notify_all();
}

void ParallelBatch::Fail(const std::string& message)
{
    std::lock_guard write(m_writeMutex);
    if (!m_error)
        m_error = message;
    m_stop = true;
    m_written.notify_all();
}

void ParallelBatch::Work()
{
    try {
        GeneticParameters params = m_params;
        std::vector<PatientRecord> records(static_cast<std::size_t>(m_chunkSize));
        int count = 0, chunk = 0, firstPosition = 0;
        while (ReadChunk(records, count, chunk, firstPosition)) {
            ChunkResult result;
            result.count = count;
            result.lines.reserve(static_cast<std::size_t>(count) * 48);
            for (int i = 0; i < count; ++i) {
                PatientRecord& record = records[static_cast<std::size_t>(i)];
                const PosteriorStatus status = AppendRiskFileLine(result.lines, record, m_incidence, params, m_pen);
                if (status != PosteriorStatus::Ok)
                    result.problems.push_back(MakeRiskFileProblem(firstPosition + i + 1, record, status));
            }
            Deliver(chunk, std::move(result));
        }
    } catch (const std::exception& e) {
        Fail(std::string("Could not evaluate the patients: ") + e.what());
    }
}

BatchRiskOutcome ParallelBatch::Outcome() const
{
    return {m_linesWritten, m_problems, m_error};
}

} // namespace

RiskFileProblem MakeRiskFileProblem(int position, const PatientRecord& record, PosteriorStatus status)
{
    return {position, record.id.empty() ? std::string("*") : record.id, status, EvaluationProblemText(status, record)};
}

std::string RiskFileProblemText(const RiskFileProblem& problem)
{
    return "warning: patient " + std::to_string(problem.position) + " (id " + problem.id + "): "
        + (problem.reason.empty() ? PosteriorStatusText(problem.status) : problem.reason)
        + "; her risks are written as nan";
}

PosteriorStatus AppendRiskFileLine(std::string& out, PatientRecord& record, const PopulationIncidence& incidence,
                                   GeneticParameters& params, const PenetranceTable& pen)
{
    GenotypePosterior posterior;
    PosteriorStatus status = PosteriorStatus::ValueOutOfRange;
    if (!ValidateModelInputs(record)) {
        params.SetAncestry(record.ashkenazi);
        status = ComputeGenotypePosterior(record, params, pen, posterior);
    }

    AppendId(out, record);
    if (status != PosteriorStatus::Ok) {
        out += "\tnan\tnan\tnan\tnan\n";
        return status;
    }
    const double risk10 = ComputeRisk(record, 10, params, pen, posterior);
    const double population10 = incidence.PopulationRisk(record.age, 10);
    const CarrierProbabilities carrier = CarrierProbabilitiesOf(posterior);
    out += '\t';
    AppendField(out, risk10);
    out += '\t';
    AppendField(out, population10);
    out += '\t';
    AppendField(out, carrier.brca1);
    out += '\t';
    AppendField(out, carrier.brca2);
    out += '\n';
    return status;
}

void WriteRiskFile(std::vector<PatientRecord>& records, const PopulationIncidence& incidence,
                   GeneticParameters& params, const PenetranceTable& pen, std::ostream& out,
                   std::vector<RiskFileProblem>* problems)
{
    std::string buffer;
    for (std::size_t i = 0; i < records.size(); ++i) {
        PatientRecord& record = records[i];
        const PosteriorStatus status = AppendRiskFileLine(buffer, record, incidence, params, pen);
        if (status != PosteriorStatus::Ok && problems)
            problems->push_back(MakeRiskFileProblem(static_cast<int>(i) + 1, record, status));
        if (buffer.size() >= (1u << 16) || i + 1 == records.size()) {
            out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            buffer.clear();
        }
    }
}

BatchRiskOutcome WriteRiskFileParallel(const RiskRecordSource& source, const PopulationIncidence& incidence,
                                       const GeneticParameters& params, const PenetranceTable& pen,
                                       std::ostream& out, const BatchRiskOptions& options)
{
    const int jobs = std::max(1, options.jobs);
    // A record is several kilobytes: bound the records held at once by all workers together, and
    // keep a chunk small enough to stay in cache between its reading and its evaluation.
    const int chunkSize = options.chunkSize > 0 ? options.chunkSize : std::clamp(512 / jobs, 16, 128);
    ParallelBatch batch(source, incidence, params, pen, out, options, chunkSize);
    std::vector<std::thread> helpers;
    helpers.reserve(static_cast<std::size_t>(jobs - 1));
    try {
        for (int i = 1; i < jobs; ++i)
            helpers.emplace_back([&batch] { batch.Work(); });
    } catch (const std::system_error&) {
        // Fewer threads than asked for: the ones started, and this one, do all the work.
    }
    batch.Work();
    for (std::thread& helper : helpers)
        helper.join();
    return batch.Outcome();
}
