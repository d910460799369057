#pragma once

#include "evaluation/RiskModel.h"
#include "evaluation/StopToken.h"
#include "patients/PatientRecord.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

// A parallel, streaming run over the patients of a file or a list: records are taken in bounded
// chunks, `jobs` workers evaluate them with a caller-given per-patient function, and the results
// reach a caller-given consumer in list order, whatever the number of jobs. Memory stays bounded
// whatever the number of patients: at most about 4 x jobs chunks are in flight at once.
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

// Consecutive patients handed to one worker.
struct PatientChunk {
    int sequence = 0;                 // the chunk's place in the run, from 0, in the order chunks are claimed
    int firstPosition = 0;            // 1-based place of records[0] in the list
    int count = 0;                    // patients in the chunk
    PatientRecord* records = nullptr; // count records: into storage or into the caller's list
    bool last = false;                // the source has nothing after this chunk

    std::vector<PatientRecord> storage; // the worker's own records, reused from chunk to chunk
    std::shared_ptr<void> sourceData;   // what the source keeps with a claimed chunk
};

// Where the patients of a run come from. The engine calls Claim on one thread at a time, in
// chunk order, then Fill for that chunk on the claiming thread without any lock of its own.
class PatientBatchSource {
public:
    virtual ~PatientBatchSource() = default;

    // Claims the next chunk (sets chunk.sequence to `sequence` and whatever the source needs in
    // chunk); false when the source has nothing more to give. Should be quick: it is serial.
    virtual bool Claim(int sequence, PatientChunk& chunk) = 0;

    // Sets chunk.firstPosition, count, records and last for a claimed chunk. Chunks are filled
    // on several threads at once; the source keeps list order (it may wait for the chunks claimed
    // before). On a failure returns the message: the chunk's count records are those before the
    // refused one, and the run ends after them.
    virtual std::optional<std::string> Fill(PatientChunk& chunk) = 0;

    // Called once when the run stops early (cancel, consumer failure, an exception), from the
    // thread that stops it, so that a source waiting in Fill can give up.
    virtual void Abandon() {}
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

// Evaluates one patient on a worker thread into result (for RunPatientChunks: adds her to the
// result of her chunk). position is her 1-based place in the
// list; model belongs to the calling worker. The record is the worker's to change (the model
// stores a perimenopausal woman's age as her age at menopause; with PatientListBatchSource that
// change reaches the list).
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

namespace patient_batch_detail {

// What the typed front ends give the engine: per worker, a function that evaluates a filled
// chunk into an opaque output; and the consumer of those outputs.
struct Callbacks {
    std::function<std::function<std::shared_ptr<void>(PatientChunk&)>()> makeWorker;
    std::function<std::optional<std::string>(int firstPosition, int count, void* output)> deliver;
};

PatientBatchOutcome Run(PatientBatchSource& source, const PatientBatchOptions& options, const Callbacks& callbacks);

} // namespace patient_batch_detail

// Runs the batch with one default-constructed ChunkResult per chunk; returns when every worker
// has finished. Each worker evaluates with its own copy of model. An exception thrown by
// evaluate or consume ends the run with "Could not evaluate the patients: <what>".
template <class ChunkResult>
PatientBatchOutcome RunPatientChunks(PatientBatchSource& source, const WorkerModel& model,
                                     const PatientBatchOptions& options, const PatientEvaluator<ChunkResult>& evaluate,
                                     const PatientChunkConsumer<ChunkResult>& consume)
{
    patient_batch_detail::Callbacks callbacks;
    callbacks.makeWorker = [&model, &evaluate] {
        auto worker = std::make_shared<WorkerModel>(model);
        return std::function<std::shared_ptr<void>(PatientChunk&)>([worker, &evaluate](PatientChunk& chunk) {
            auto result = std::make_shared<ChunkResult>();
            for (int i = 0; i < chunk.count; ++i)
                evaluate(chunk.records[i], chunk.firstPosition + i, *worker, *result);
            return std::shared_ptr<void>(std::move(result));
        });
    };
    callbacks.deliver = [&consume](int firstPosition, int count, void* output) {
        return consume(firstPosition, count, *static_cast<ChunkResult*>(output));
    };
    return patient_batch_detail::Run(source, options, callbacks);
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

// ---- Sources ------------------------------------------------------------------------------

// The records of a list in memory, evaluated in place: changes the evaluation makes to a record
// stay in the list. The list must not change during the run.
class PatientListBatchSource : public PatientBatchSource {
public:
    // chunkSize 0 chooses 64.
    explicit PatientListBatchSource(std::vector<PatientRecord>& records, int chunkSize = 0);
    bool Claim(int sequence, PatientChunk& chunk) override;
    std::optional<std::string> Fill(PatientChunk& chunk) override;

private:
    std::vector<PatientRecord>& m_records;
    int m_chunkSize;
    std::size_t m_next = 0;
};

class PatientFile;

// The records of a PatientFile (the window's compact list), each expanded into the worker's own
// record while its chunk is filled, on the workers' threads: the list itself is not changed,
// and must not change during the run.
class PatientFileListBatchSource : public PatientBatchSource {
public:
    // chunkSize 0 chooses 64.
    explicit PatientFileListBatchSource(const PatientFile& file, int chunkSize = 0);
    bool Claim(int sequence, PatientChunk& chunk) override;
    std::optional<std::string> Fill(PatientChunk& chunk) override;

private:
    const PatientFile& m_file;
    int m_chunkSize;
    int m_next = 0;
};

// Supplies patients in list order, one per call: fills record and returns true; returns false
// after the last one, or on a failure with its message in error.
using PatientRecordFunction = std::function<bool(PatientRecord& record, std::string& error)>;

// Patients from a function, called on one thread at a time in list order while a chunk is
// claimed. The records are copies, so the function's own data are not changed.
class PatientFunctionBatchSource : public PatientBatchSource {
public:
    // chunkSize 0 chooses 64.
    explicit PatientFunctionBatchSource(PatientRecordFunction next, int chunkSize = 0);
    bool Claim(int sequence, PatientChunk& chunk) override;
    std::optional<std::string> Fill(PatientChunk& chunk) override;

private:
    PatientRecordFunction m_next;
    int m_chunkSize;
    bool m_ended = false;
    int m_read = 0;
};

class PatientFileBlocks;

// The patients of a patient file read from a stream, with the reader's checks and messages
// (PatientFileReader): a refused record ends the run after the records before it with the
// reader's message, as does anything after the last record.
//
// The file is cut into blocks of whole lines that the workers read in parallel, each block
// taken as starting where a record starts. That holds for every block after one that ended
// where its last record ended, which is the case for files written one record a line. Where it
// does not hold (a record over several lines across a block's end, a fault, a count that does
// not match), the rest of the file is read record by record in order, as PatientFileReader does,
// so that what is read and every message are the same in all cases.
class PatientFileBatchSource : public PatientBatchSource {
public:
    // in must stay valid during the run. blockBytes 0 chooses 16 KiB.
    explicit PatientFileBatchSource(std::istream& in, std::size_t blockBytes = 0);
    ~PatientFileBatchSource() override;

    // Reads the header; on failure returns the reader's message (kBadPatientCountMessage).
    // Must succeed before the run.
    std::optional<std::string> ReadHeader();
    int Count() const; // patients announced by the header

    bool Claim(int sequence, PatientChunk& chunk) override;
    std::optional<std::string> Fill(PatientChunk& chunk) override;
    void Abandon() override;

private:
    std::unique_ptr<PatientFileBlocks> m_blocks;
};
