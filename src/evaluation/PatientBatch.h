// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "evaluation/PatientBatchSources.h"
#include "evaluation/RiskModel.h"
#include "patients/PatientRecord.h"
#include "patients/StopToken.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

// A parallel, streaming run over the patients of a file or a list: records are taken in bounded
// chunks from a source (PatientBatchSources.h), `jobs` workers evaluate them with a caller-given
// per-patient function, and the results reach a caller-given consumer in list order, whatever
// the number of jobs. Memory stays bounded whatever the number of patients: at most
// PatientBatchWindow(jobs) chunks are in flight at once.
//
//   PatientFileBatchSource source(stream);            // or PatientListBatchSource, ...
//   if (auto error = source.ReadHeader()) ...;
//   const PatientBatchOutcome outcome = RunPatientBatch<Row>(
//       source, WorkerModel(model), options,
//       [](PatientRecord& record, int position, WorkerModel& model, Row& row) { ... },
//       [](int firstPosition, std::span<Row> rows) -> std::optional<std::string> { ...; return {}; });
//
// RunPatientChunks is the same with one result per chunk that the evaluator adds to (the lines
// of a text file, say) instead of one result per patient.

// The model as one worker sees it: the shared tables, only read, and its own genetic parameters
// (SetAncestry changes them for every woman).
struct WorkerModel {
    const PopulationIncidence& incidence;
    GeneticParameters params;
    const PenetranceTable& pen;

    explicit WorkerModel(const RiskModel& model) : incidence(model.incidence), params(model.params), pen(model.pen) {}
    WorkerModel(const PopulationIncidence& incidence, const GeneticParameters& params, const PenetranceTable& pen)
        : incidence(incidence), params(params), pen(pen)
    {
    }
};

struct PatientBatchOptions {
    int jobs = 1; // worker threads, at least 1
    // Called in list order, on one thread at a time, with the patients delivered so far: after
    // every `progressEvery` patients or `progressPeriod`, whichever comes first, and once at the
    // end of a run that delivered any. It runs on a worker thread.
    std::function<void(int delivered)> progress;
    int progressEvery = 500;
    std::chrono::milliseconds progressPeriod{100};
    // A stop request ends the run: no further chunk is evaluated or delivered.
    StopToken stop;
};

struct PatientBatchOutcome {
    int delivered = 0;                // patients delivered to the consumer
    bool cancelled = false;           // the stop token ended the run
    std::optional<std::string> error; // the source's failure, the consumer's, or an exception
};

// Chunks in flight at once (claimed and not yet delivered) in a run with that many jobs.
int PatientBatchWindow(int jobs);

// What a run does with its chunks, for RunPatientChunkWork: the typed side of the engine.
class PatientChunkWork {
public:
    virtual ~PatientChunkWork() = default;

    // Evaluates a filled chunk on worker thread `worker` (0 to jobs - 1) into result slot `slot`
    // (0 to PatientBatchWindow(jobs) - 1). A slot is not given out again before its result has
    // been delivered or dropped.
    virtual void Evaluate(int worker, int slot, PatientChunk& chunk) = 0;

    // Hands on the result in slot, for the count patients from the 1-based firstPosition; called
    // in list order, on one thread at a time (a worker thread). A message stops the run.
    virtual std::optional<std::string> Deliver(int slot, int firstPosition, int count) = 0;
};

// Runs the batch; returns when every worker has finished. An exception thrown by Evaluate or
// Deliver ends the run with "Could not evaluate the patients: <what>".
PatientBatchOutcome RunPatientChunkWork(PatientBatchSource& source, const PatientBatchOptions& options,
                                        PatientChunkWork& work);

// Evaluates one patient on a worker thread into result (for RunPatientChunks: adds her to the
// result of her chunk). position is her 1-based place in the list; model belongs to the calling
// worker. The record is the worker's to change (the model stores a perimenopausal woman's age
// as her age at menopause; with PatientListBatchSource that change reaches the list).
template <class Result>
using PatientEvaluator = std::function<void(PatientRecord& record, int position, WorkerModel& model, Result& result)>;

// Receives results in list order, a run of consecutive patients at a time, on one thread at a
// time (a worker thread): the 1-based place of results[0] and the results. A message stops the
// run with that error.
template <class Result>
using PatientConsumer = std::function<std::optional<std::string>(int firstPosition, std::span<Result> results)>;

// Receives the result of each chunk in list order, on one thread at a time (a worker thread):
// the 1-based place of the chunk's first patient, its number of patients and its result. A
// message stops the run with that error.
template <class ChunkResult>
using PatientChunkConsumer =
    std::function<std::optional<std::string>(int firstPosition, int count, ChunkResult& result)>;

// The PatientChunkWork of RunPatientChunks: one WorkerModel per worker, made on the worker's
// thread at its first chunk, and one ChunkResult per slot, made anew before each chunk. Each
// sits on cache lines of its own, as the workers write them at the same time.
template <class ChunkResult>
class PatientChunkRun final : public PatientChunkWork {
public:
    PatientChunkRun(const WorkerModel& model, int jobs, const PatientEvaluator<ChunkResult>& evaluate,
                    const PatientChunkConsumer<ChunkResult>& consume)
        : m_model(model), m_evaluate(evaluate), m_consume(consume), m_workers(static_cast<std::size_t>(jobs)),
          m_slots(static_cast<std::size_t>(PatientBatchWindow(jobs)))
    {
    }

    void Evaluate(int worker, int slot, PatientChunk& chunk) override
    {
        std::optional<WorkerModel>& model = m_workers[static_cast<std::size_t>(worker)].model;
        if (!model)
            model.emplace(m_model);
        ChunkResult& result = m_slots[static_cast<std::size_t>(slot)].result;
        result = ChunkResult{};
        for (int i = 0; i < chunk.count; ++i)
            m_evaluate(chunk.records[i], chunk.firstPosition + i, *model, result);
    }

    std::optional<std::string> Deliver(int slot, int firstPosition, int count) override
    {
        return m_consume(firstPosition, count, m_slots[static_cast<std::size_t>(slot)].result);
    }

private:
    struct alignas(64) Worker {
        std::optional<WorkerModel> model;
    };
    struct alignas(64) Slot {
        ChunkResult result;
    };

    const WorkerModel& m_model;
    const PatientEvaluator<ChunkResult>& m_evaluate;
    const PatientChunkConsumer<ChunkResult>& m_consume;
    std::vector<Worker> m_workers;
    std::vector<Slot> m_slots;
};

// Runs the batch with one default-constructed ChunkResult per chunk; returns when every worker
// has finished. Each worker evaluates with its own copy of model. An exception thrown by
// evaluate or consume ends the run with "Could not evaluate the patients: <what>".
template <class ChunkResult>
PatientBatchOutcome RunPatientChunks(PatientBatchSource& source, const WorkerModel& model,
                                     const PatientBatchOptions& options, const PatientEvaluator<ChunkResult>& evaluate,
                                     const PatientChunkConsumer<ChunkResult>& consume)
{
    PatientChunkRun<ChunkResult> run(model, std::max(1, options.jobs), evaluate, consume);
    return RunPatientChunkWork(source, options, run);
}

// The same with one Result per patient.
template <class Result>
PatientBatchOutcome RunPatientBatch(PatientBatchSource& source, const WorkerModel& model,
                                    const PatientBatchOptions& options, const PatientEvaluator<Result>& evaluate,
                                    const PatientConsumer<Result>& consume)
{
    const PatientEvaluator<std::vector<Result>> evaluateInto =
        [&evaluate](PatientRecord& record, int position, WorkerModel& worker, std::vector<Result>& results) {
            evaluate(record, position, worker, results.emplace_back());
        };
    const PatientChunkConsumer<std::vector<Result>> consumeChunk = [&consume](int firstPosition, int,
                                                                              std::vector<Result>& results) {
        return consume(firstPosition, std::span<Result>(results));
    };
    return RunPatientChunks<std::vector<Result>>(source, model, options, evaluateInto, consumeChunk);
}
