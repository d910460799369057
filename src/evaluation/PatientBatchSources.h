// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "patients/PatientRecord.h"

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// Where the patients of a batch run (PatientBatch.h) come from: the interface the engine claims
// chunks through, and its four sources: a list in memory, the window's compact list, a function
// and a patient file read from a stream.

// Consecutive patients handed to one worker.
struct PatientChunk {
    int sequence = 0;                 // the chunk's place in the run, from 0, in the order chunks are claimed
    int firstPosition = 0;            // 1-based place of records[0] in the list
    int count = 0;                    // patients in the chunk
    PatientRecord* records = nullptr; // count records: into storage or into the caller's list
    bool last = false;                // the source has nothing after this chunk

    std::vector<PatientRecord> storage; // the worker's own records, reused from chunk to chunk
};

// Where the patients of a run come from. The engine calls Claim on one thread at a time, in
// chunk order, then Fill for that chunk on the claiming thread without any lock of its own.
class PatientBatchSource {
public:
    virtual ~PatientBatchSource() = default;

    // Claims the next chunk (sets chunk.sequence to `sequence`; what else the source needs for
    // Fill it keeps by sequence); false when the source has nothing more to give. Should be
    // quick: it is serial.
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
    std::mutex m_failureMutex;
    int m_failedSequence = -1; // the chunk claimed when the function failed
    std::string m_failure;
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
    int AnnouncedCount() const; // patients announced by the header

    bool Claim(int sequence, PatientChunk& chunk) override;
    std::optional<std::string> Fill(PatientChunk& chunk) override;
    void Abandon() override;

private:
    std::unique_ptr<PatientFileBlocks> m_blocks;
};
