// SPDX-License-Identifier: Apache-2.0
#include "evaluation/PatientBatchSources.h"

#include "patients/PatientFile.h"

#include <algorithm>

namespace {

// Records per chunk when a source is given a size of 0 or less.
constexpr int kDefaultChunk = 64;

} // namespace

// ---- PatientListBatchSource ----------------------------------------------------------------

PatientListBatchSource::PatientListBatchSource(std::vector<PatientRecord>& records, int chunkSize)
    : m_records(records), m_chunkSize(chunkSize > 0 ? chunkSize : kDefaultChunk)
{
}

// Called under the engine's claim lock, one chunk at a time, so m_next needs no lock of its own.
// The chunk points straight into the list, so an evaluator's change to a record reaches it. With
// 150 records and chunks of 64 the chunks hold 1 to 64, 65 to 128 and 129 to 150, the third marked
// last; an empty list yields no chunk at all.
bool PatientListBatchSource::Claim(int sequence, PatientChunk& chunk)
{
    if (m_next >= m_records.size())
        return false;
    const std::size_t count = std::min(m_records.size() - m_next, static_cast<std::size_t>(m_chunkSize));
    chunk.sequence = sequence;
    chunk.firstPosition = static_cast<int>(m_next) + 1;
    chunk.count = static_cast<int>(count);
    chunk.records = m_records.data() + m_next;
    m_next += count;
    chunk.last = m_next == m_records.size();
    return true;
}

// Nothing to read: Claim already pointed the chunk at the list's records.
std::optional<std::string> PatientListBatchSource::Fill(PatientChunk&)
{
    return std::nullopt;
}

// ---- PatientFileListBatchSource ------------------------------------------------------------

PatientFileListBatchSource::PatientFileListBatchSource(const PatientFile& file, int chunkSize)
    : m_file(file), m_chunkSize(chunkSize > 0 ? chunkSize : kDefaultChunk)
{
}

// Only decides the range; expanding its records is left to Fill, which runs outside the claim lock
// on the worker that claimed it.
bool PatientFileListBatchSource::Claim(int sequence, PatientChunk& chunk)
{
    if (m_next >= m_file.Count())
        return false;
    chunk.sequence = sequence;
    chunk.firstPosition = m_next + 1;
    chunk.count = std::min(m_file.Count() - m_next, m_chunkSize);
    m_next += chunk.count;
    chunk.last = m_next == m_file.Count();
    return true;
}

std::optional<std::string> PatientFileListBatchSource::Fill(PatientChunk& chunk)
{
    // Storage only grows, so a worker's chunk reuses it from one chunk to the next.
    if (chunk.storage.size() < static_cast<std::size_t>(chunk.count))
        chunk.storage.resize(static_cast<std::size_t>(chunk.count));
    for (int i = 0; i < chunk.count; ++i)
        m_file.ExpandInto(chunk.firstPosition - 1 + i, chunk.storage[static_cast<std::size_t>(i)]);
    chunk.records = chunk.storage.data();
    return std::nullopt;
}

// ---- PatientFunctionBatchSource ------------------------------------------------------------

PatientFunctionBatchSource::PatientFunctionBatchSource(PatientRecordFunction next, int chunkSize)
    : m_next(std::move(next)), m_chunkSize(chunkSize > 0 ? chunkSize : kDefaultChunk)
{
}

// Reads the records here rather than in Fill, since the function gives them one after another and
// the claim lock makes those calls sequential.
bool PatientFunctionBatchSource::Claim(int sequence, PatientChunk& chunk)
{
    if (m_ended)
        return false;
    chunk.sequence = sequence;
    chunk.firstPosition = m_read + 1;
    if (chunk.storage.size() < static_cast<std::size_t>(m_chunkSize))
        chunk.storage.resize(static_cast<std::size_t>(m_chunkSize));
    std::string error;
    int count = 0;
    while (count < m_chunkSize) {
        // A false return ends the source, with error set when it failed; the records read before
        // it stay in the chunk. If the function ends right at a chunk boundary, the next claim
        // yields a last chunk with no records.
        if (!m_next(chunk.storage[static_cast<std::size_t>(count)], error)) {
            m_ended = true;
            chunk.last = true;
            break;
        }
        ++count;
    }
    chunk.count = count;
    chunk.records = chunk.storage.data();
    m_read += count;
    // The failure is kept with its chunk's sequence under m_failureMutex, as Fill reads it on a
    // worker thread outside the claim lock.
    if (!error.empty()) {
        std::lock_guard lock(m_failureMutex);
        m_failedSequence = sequence;
        m_failure = std::move(error);
    }
    return true;
}

std::optional<std::string> PatientFunctionBatchSource::Fill(PatientChunk& chunk)
{
    std::lock_guard lock(m_failureMutex);
    // Only the chunk that hit the failure reports it; the engine then delivers that chunk's
    // records before stopping with the message.
    if (chunk.sequence == m_failedSequence)
        return m_failure;
    return std::nullopt;
}
