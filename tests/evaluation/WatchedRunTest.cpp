// SPDX-License-Identifier: Apache-2.0
#include "evaluation/WatchedRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Tests RunWatched, which runs a piece of work given a RiskRunControl (a stop token, a progress
// callback and the ages to report at) and calls a watcher with each count of steps done. The
// watcher's false answer asks the work to stop, and failures come back either as the outcome's
// error or as a rethrown exception. Counted records what the work saw and how far it got, so each
// test can check both.
struct Counted {
    int done = 0;
    bool stopped = false;
    std::vector<int> toAges;
    std::optional<std::string> error;
};

// Counts to `until`, reporting each step, unless stopped first; `ended` is set as it returns.
WatchedWork<Counted> Counting(int until, std::atomic<bool>& ended)
{
    return [until, &ended](const RiskRunControl& control) {
        Counted outcome;
        outcome.toAges = control.toAges;
        for (; outcome.done < until; ++outcome.done) {
            // Checked before each step, so a stop requested after step n ends the loop with done
            // equal to n.
            if (control.stop.stop_requested()) {
                outcome.stopped = true;
                break;
            }
            control.progress(outcome.done + 1);
            std::this_thread::sleep_for(1ms);
        }
        if (!outcome.stopped)
            outcome.done = until;
        // Set last, so a test can tell that the work had returned before RunWatched did.
        ended = true;
        return outcome;
    };
}

TEST(WatchedRun, TheWatcherFollowsTheWorkToItsEnd)
{
    std::atomic<bool> ended = false;
    std::vector<int> seen;
    const Counted outcome = RunWatched<Counted>(
        Counting(60, ended),
        [&](int done) {
            seen.push_back(done);
            return true;
        },
        {75, 80}, 5ms);
    EXPECT_EQ(outcome.done, 60);
    EXPECT_FALSE(outcome.stopped);
    EXPECT_EQ(outcome.toAges, (std::vector<int>{75, 80}));
    ASSERT_GE(seen.size(), 2u);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(seen.back(), 60); // once more after the end
}

TEST(WatchedRun, AWatcherThatDeclinesStopsTheWorkAndIsNotAskedAgain)
{
    std::atomic<bool> ended = false;
    int callsAfterDeclining = 0;
    bool declined = false;
    const Counted outcome = RunWatched<Counted>(
        Counting(1'000'000, ended),
        [&](int done) {
            if (declined)
                ++callsAfterDeclining;
            declined = done >= 5;
            return !declined;
        },
        {}, 2ms);
    EXPECT_TRUE(outcome.stopped);
    // The watcher declines on seeing 5, and the work may finish a few more steps before it notices
    // the stop.
    EXPECT_GE(outcome.done, 5);
    EXPECT_LT(outcome.done, 1'000'000);
    EXPECT_EQ(callsAfterDeclining, 0);
}

TEST(WatchedRun, FailuresBecomeOneMessageOrPassOnAfterTheWorkHasStopped)
{
    const Counted failed = RunWatched<Counted>(
        [](const RiskRunControl&) -> Counted { throw std::runtime_error("no memory for the table"); },
        [](int) { return true; });
    EXPECT_EQ(failed.error, "Could not evaluate the patients: no memory for the table");

    // The watcher's own exception (an interrupt raised by R) stops the work and waits for it.
    std::atomic<bool> ended = false;
    EXPECT_THROW(RunWatched<Counted>(
                     Counting(1'000'000, ended), [](int) -> bool { throw std::runtime_error("interrupted"); }, {}, 2ms),
                 std::runtime_error);
    EXPECT_TRUE(ended);
}

} // namespace
