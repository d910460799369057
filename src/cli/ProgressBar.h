// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <chrono>
#include <iosfwd>

// A one-line progress bar for long runs on a terminal: "[#####.....]  50%  50000/100000".
// Nothing is drawn while disabled or during the first half second, so short runs stay silent;
// afterwards the line is redrawn at most ten times a second.
class ProgressBar {
public:
    ProgressBar(std::ostream& out, int total, bool enabled);
    // done of total items are finished.
    void Update(int done);
    // Erases the bar if it is shown (before other output on the same stream, and at the end).
    void Clear();

private:
    using Clock = std::chrono::steady_clock;

    std::ostream& m_out;
    int m_total;
    bool m_enabled;
    bool m_shown = false;
    Clock::time_point m_start;
    Clock::time_point m_lastDraw;
};
