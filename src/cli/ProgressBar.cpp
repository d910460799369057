// SPDX-License-Identifier: Apache-2.0
#include "cli/ProgressBar.h"

#include <algorithm>
#include <ostream>
#include <string>

namespace {

constexpr int kBarWidth = 40;
constexpr auto kQuietStart = std::chrono::milliseconds(500);
constexpr auto kRedrawInterval = std::chrono::milliseconds(100);

} // namespace

// total is raised to at least 1 so that Update never divides by zero: a total of 0 is drawn as 1.
ProgressBar::ProgressBar(std::ostream& out, int total, bool enabled)
    : m_out(out), m_total(std::max(total, 1)), m_enabled(enabled), m_start(Clock::now())
{
}

void ProgressBar::Update(int done)
{
    if (!m_enabled)
        return;
    const Clock::time_point now = Clock::now();
    // m_lastDraw is read only once something has been shown, so it is never used before the first
    // draw sets it.
    if (now - m_start < kQuietStart || (m_shown && now - m_lastDraw < kRedrawInterval))
        return;
    m_lastDraw = now;
    m_shown = true;
    // Held as long long so that clamped * 100 and clamped * 40 cannot overflow int; 50000 of
    // 100000 gives 20 filled cells and 50%.
    const long long clamped = std::clamp(done, 0, m_total);
    const int filled = static_cast<int>(clamped * kBarWidth / m_total);
    const int percent = static_cast<int>(clamped * 100 / m_total);
    std::string line = "\r[";
    line.append(static_cast<std::size_t>(filled), '#');
    line.append(static_cast<std::size_t>(kBarWidth - filled), '.');
    line += "] " + std::to_string(percent) + "%  " + std::to_string(clamped) + "/" + std::to_string(m_total);
    m_out << line << std::flush;
}

void ProgressBar::Clear()
{
    if (!m_shown)
        return;
    m_shown = false;
    // 70 spaces cover the 40-cell bar plus its brackets, percent and counts, and the trailing '\r'
    // leaves the cursor at the line's start for the next output.
    m_out << '\r' << std::string(kBarWidth + 30, ' ') << '\r' << std::flush;
}
