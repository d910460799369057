// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "evaluation/RiskTable.h"
#include "patients/StopToken.h"

#include <chrono>
#include <concepts>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#if !defined(__EMSCRIPTEN__)
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stop_token>
#include <thread>
#endif

// Long work (an evaluation, a reading, a check of many patients) run for a front end that must
// stay free while it goes on: the window's event loop, Python's and R's main thread, which alone
// may notice an interrupt. The work runs on a thread of its own; the caller's thread follows it
// (how many patients are done), may stop it, and gets one outcome in which any failure is one
// message.
//
// Outcome is the work's result: default-constructible, movable, with a field
// `std::optional<std::string> error` that receives kWatchedRunFailure + what() when the work
// throws.
template <class Outcome>
concept WatchedOutcome = std::default_initializable<Outcome> && std::movable<Outcome> && requires(Outcome outcome)
{
    outcome.error = std::string();
};

// The start of the message of work that threw.
inline constexpr char kWatchedRunFailure[] = "Could not evaluate the patients: ";

// The work's control: its progress goes to the watcher, its stop comes from the watcher; toAges is
// the caller's.
template <WatchedOutcome Outcome>
using WatchedWork = std::function<Outcome(const RiskRunControl&)>;

// Calls work(control), turning an exception into the outcome's error.
template <WatchedOutcome Outcome>
Outcome RunCatching(const WatchedWork<Outcome>& work, const RiskRunControl& control)
{
    try {
        return work(control);
    } catch (const std::exception& e) {
        Outcome failed;
        failed.error = std::string(kWatchedRunFailure) + e.what();
        return failed;
    }
}

#if !defined(__EMSCRIPTEN__)

// The work started on its own thread when constructed. Destroying a run that has not been
// finished stops it and waits for it, so an exception on the caller's thread (an interrupt
// raised by R) never leaves work running on data that is about to go.
template <WatchedOutcome Outcome>
class WatchedRun {
public:
    WatchedRun(WatchedWork<Outcome> work, std::vector<int> toAges = {})
    {
        RiskRunControl control;
        control.toAges = std::move(toAges);
        control.progress = [this](int done) { m_done.store(done, std::memory_order_relaxed); };
        control.stop = m_stop.get_token();
        m_thread = std::thread([this, work = std::move(work), control = std::move(control)] {
            Outcome outcome = RunCatching(work, control);
            std::lock_guard lock(m_mutex);
            m_outcome = std::move(outcome);
            m_finished = true;
            m_changed.notify_all();
        });
    }
    ~WatchedRun()
    {
        if (m_thread.joinable()) {
            m_stop.request_stop();
            m_thread.join();
        }
    }
    WatchedRun(const WatchedRun&) = delete;
    WatchedRun& operator=(const WatchedRun&) = delete;

    // True once the work has ended; waits at most timeout for it.
    bool WaitFor(std::chrono::milliseconds timeout)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, timeout, [this] { return m_finished; });
    }
    // The patients done so far, as the work last reported.
    int Done() const { return m_done.load(std::memory_order_relaxed); }
    // Asks the work to stop; it ends at its next look at the stop token.
    void Cancel() { m_stop.request_stop(); }
    // Waits for the work's end and gives its outcome; once only.
    Outcome Finish()
    {
        m_thread.join();
        return std::move(m_outcome);
    }

private:
    std::stop_source m_stop;
    std::atomic<int> m_done{0};
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_finished = false;
    Outcome m_outcome;
    std::thread m_thread;
};

#endif

// Runs work on its own thread while this thread calls watch(done) every `every` (a tenth of a
// second by default) and once more when the work has ended. watch returns false to cancel: the
// work is then asked to stop, watch is not called again, and the outcome is the work's (its
// cancelled flag, where it has one, says so). An exception thrown by watch stops the work, waits
// for it and passes on.
//
// The WebAssembly build has no threads here: the work runs on the calling thread, inside the
// page's Web Worker, which the page stops by ending the worker; watch is called once at the end.
template <WatchedOutcome Outcome>
Outcome RunWatched(std::type_identity_t<WatchedWork<Outcome>> work, const std::function<bool(int done)>& watch,
                   std::vector<int> toAges = {}, std::chrono::milliseconds every = std::chrono::milliseconds(100))
{
#if defined(__EMSCRIPTEN__)
    (void)every;
    int done = 0;
    RiskRunControl control;
    control.toAges = std::move(toAges);
    control.progress = [&done](int count) { done = count; };
    Outcome outcome = RunCatching(work, control);
    watch(done);
    return outcome;
#else
    WatchedRun<Outcome> run(std::move(work), std::move(toAges));
    bool watching = true;
    for (;;) {
        const bool finished = run.WaitFor(every);
        if (watching && !watch(run.Done())) {
            watching = false;
            run.Cancel();
        }
        if (finished)
            break;
    }
    return run.Finish();
#endif
}
