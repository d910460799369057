// SPDX-License-Identifier: Apache-2.0
#include "evaluation/PatientBatch.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

// What one chunk brings to the delivery: its patients' results, or the failure that ends the run.
struct Delivery {
    // Always sequence % window; since at most the window's number of chunks are in flight, two
    // undelivered chunks never share a slot.
    int slot = 0; // where the PatientChunkWork keeps the chunk's result
    int firstPosition = 0;
    int count = 0;
    // A failure of the source or an exception; it is recorded only after this chunk's count has
    // been handled in order.
    std::optional<std::string> error;
    // Set for the source's last chunk and for any failing one; the run stops once this chunk is
    // reached in order.
    bool last = false;
};

std::string EvaluationFailure(const std::exception& e)
{
    return std::string("Could not evaluate the patients: ") + e.what();
}

// Shared state of one run. Claiming takes m_claimMutex (chunks are claimed one at a time, in
// order, and at most m_window ahead of the delivery); delivering takes m_deliverMutex: whoever
// finishes the next chunk in order hands it and any later ones already waiting to the consumer.
class Engine {
public:
    Engine(PatientBatchSource& source, const PatientBatchOptions& options, PatientChunkWork& work)
        : m_source(source), m_options(options), m_work(work), m_window(PatientBatchWindow(options.jobs)),
          m_lastProgressTime(std::chrono::steady_clock::now())
    {
    }

    void Work(int worker);
    void FinalProgress();
    PatientBatchOutcome Outcome() const { return m_outcome; }

private:
    bool Claim(PatientChunk& chunk);
    void Deliver(int sequence, Delivery delivery);
    void DeliverReady();
    void Stop(std::optional<std::string> error, bool cancelled);

    PatientBatchSource& m_source;
    const PatientBatchOptions& m_options;
    PatientChunkWork& m_work;
    const int m_window;

    std::mutex m_claimMutex;
    int m_nextSequence = 0;
    bool m_claimsEnded = false;

    std::mutex m_deliverMutex;
    std::condition_variable m_delivered;
    std::map<int, Delivery> m_waiting;
    int m_nextToDeliver = 0;
    bool m_stopped = false;
    int m_lastProgress = 0;
    std::chrono::steady_clock::time_point m_lastProgressTime;
    PatientBatchOutcome m_outcome;
};

bool Engine::Claim(PatientChunk& chunk)
{
    std::lock_guard claim(m_claimMutex);
    {
        std::unique_lock deliver(m_deliverMutex);
        // Blocks while the window is full: m_nextSequence - m_nextToDeliver counts chunks claimed
        // and not yet delivered. With a window of 8 and chunk 3 next to deliver, claiming sequence
        // 11 waits until chunk 3 is handed on. A stop wakes this wait through notify_all.
        m_delivered.wait(deliver, [&] { return m_stopped || m_nextSequence - m_nextToDeliver < m_window; });
        if (m_stopped)
            return false;
    }
    // Once the source has said it has no more, it is not asked again.
    if (m_claimsEnded)
        return false;
    if (m_options.stop.stop_requested()) {
        Stop(std::nullopt, true);
        return false;
    }
    // Reset before the source's Claim, since each worker reuses one chunk and a source may set
    // only some fields (the file list source leaves records to Fill).
    chunk.sequence = m_nextSequence;
    chunk.firstPosition = 0;
    chunk.count = 0;
    chunk.records = nullptr;
    chunk.last = false;
    if (!m_source.Claim(m_nextSequence, chunk)) {
        m_claimsEnded = true;
        return false;
    }
    ++m_nextSequence;
    return true;
}

void Engine::Stop(std::optional<std::string> error, bool cancelled)
{
    bool first = false;
    {
        std::lock_guard deliver(m_deliverMutex);
        // Only the first stop records its outcome and abandons the source; an error is kept only
        // if none was set before, so the earliest failure wins.
        if (!m_stopped) {
            first = true;
            m_stopped = true;
            if (error && !m_outcome.error)
                m_outcome.error = std::move(error);
            m_outcome.cancelled = m_outcome.cancelled || cancelled;
        }
        // Wakes claimers waiting for window space so they see m_stopped and return false.
        m_delivered.notify_all();
    }
    // Abandon is called outside the lock; the m_stopped transition, checked under m_deliverMutex
    // here and in Deliver, lets at most one of the two call it.
    if (first)
        m_source.Abandon();
}

void Engine::Deliver(int sequence, Delivery delivery)
{
    bool stoppedHere = false;
    {
        std::lock_guard deliver(m_deliverMutex);
        // Chunks may finish out of order; each waits in the map, keyed by sequence, until every
        // earlier chunk has been handed on.
        m_waiting.emplace(sequence, std::move(delivery));
        const bool wasStopped = m_stopped;
        DeliverReady();
        // The last chunk stops the run as well; only a stop that leaves chunks undone matters
        // to the source.
        stoppedHere = m_stopped && !wasStopped && (m_outcome.error || m_outcome.cancelled);
        // Delivered chunks free window space, so claimers blocked in Claim are woken.
        m_delivered.notify_all();
    }
    if (stoppedHere)
        m_source.Abandon();
}

// Under m_deliverMutex.
void Engine::DeliverReady()
{
    // Hands on consecutive chunks from m_nextToDeliver while they are present: if 5 and 6 wait and
    // 4 arrives, all three go in one pass. After a stop, chunks are still removed and counted,
    // only not delivered, so the window keeps draining.
    for (auto next = m_waiting.find(m_nextToDeliver); next != m_waiting.end(); next = m_waiting.find(m_nextToDeliver)) {
        Delivery& ready = next->second;
        if (!m_stopped && m_options.stop.stop_requested()) {
            m_stopped = true;
            m_outcome.cancelled = true;
        }
        // A zero count (stop requested before evaluating, an exception, or an empty last chunk)
        // has no result to hand on.
        if (!m_stopped && ready.count > 0) {
            std::optional<std::string> failure;
            try {
                failure = m_work.Deliver(ready.slot, ready.firstPosition, ready.count);
            } catch (const std::exception& e) {
                failure = EvaluationFailure(e);
            }
            if (failure) {
                m_outcome.error = std::move(failure);
                m_stopped = true;
            } else {
                m_outcome.delivered += ready.count;
                const auto now = std::chrono::steady_clock::now();
                // Reports after progressEvery more patients or once progressPeriod has passed
                // since the last report; with 500 and chunks of 64, the eighth chunk brings
                // delivered to 512 and triggers it. A progressEvery of 0 leaves only the period.
                if (m_options.progress
                    && ((m_options.progressEvery > 0 && m_outcome.delivered - m_lastProgress >= m_options.progressEvery)
                        || now - m_lastProgressTime >= m_options.progressPeriod)) {
                    m_lastProgress = m_outcome.delivered;
                    m_lastProgressTime = now;
                    m_options.progress(m_outcome.delivered);
                }
            }
        }
        // The source's error is taken after the records it read before failing have been
        // delivered.
        if (!m_stopped && ready.error) {
            m_outcome.error = std::move(ready.error);
            m_stopped = true;
        }
        // The last chunk ends the run without an error; Deliver then does not abandon the source.
        if (ready.last)
            m_stopped = true;
        m_waiting.erase(next);
        ++m_nextToDeliver;
    }
}

void Engine::Work(int worker)
{
    PatientChunk chunk;
    while (Claim(chunk)) {
        Delivery delivery;
        delivery.slot = chunk.sequence % m_window;
        try {
            // Fill runs outside both locks, so filling (expanding a file's records) and evaluating
            // proceed in parallel across workers.
            delivery.error = m_source.Fill(chunk);
            delivery.firstPosition = chunk.firstPosition;
            delivery.count = chunk.count;
            // A failing chunk ends this worker's loop as well as the run.
            delivery.last = chunk.last || delivery.error.has_value();
            // A stop requested after claiming skips the evaluation; the zeroed count keeps
            // DeliverReady from handing on an unevaluated slot.
            if (chunk.count > 0 && !m_options.stop.stop_requested())
                m_work.Evaluate(worker, delivery.slot, chunk);
            else
                delivery.count = 0;
        } catch (const std::exception& e) {
            // An exception from Fill or Evaluate drops this chunk's records and ends the run with
            // its message.
            delivery.count = 0;
            delivery.error = EvaluationFailure(e);
            delivery.last = true;
        }
        const bool last = delivery.last;
        Deliver(chunk.sequence, std::move(delivery));
        // No further claims after a last chunk; other workers stop when Claim sees m_stopped or
        // the ended source.
        if (last)
            break;
    }
}

void Engine::FinalProgress()
{
    // Reports the final count unless the last report already gave it; runs on the calling thread
    // after every helper has been joined.
    if (m_options.progress && m_outcome.delivered > m_lastProgress)
        m_options.progress(m_outcome.delivered);
}

} // namespace

int PatientBatchWindow(int jobs)
{
    // Four chunks per job, with jobs below 1 counted as 1: 3 jobs give 12, 0 jobs give 4.
    return 4 * std::max(1, jobs);
}

PatientBatchOutcome RunPatientChunkWork(PatientBatchSource& source, const PatientBatchOptions& options,
                                        PatientChunkWork& work)
{
    Engine engine(source, options, work);
    const int jobs = std::max(1, options.jobs);
    std::vector<std::thread> helpers;
    helpers.reserve(static_cast<std::size_t>(jobs - 1));
    try {
        for (int i = 1; i < jobs; ++i)
            helpers.emplace_back([&engine, i] { engine.Work(i); });
    } catch (const std::system_error&) {
        // Fewer threads than asked for: the ones started, and this one, do all the work.
    }
    // The calling thread works too, so a run of one job starts no thread.
    engine.Work(0);
    for (std::thread& helper : helpers)
        helper.join();
    engine.FinalProgress();
    return engine.Outcome();
}
