// SPDX-License-Identifier: Apache-2.0
#include "evaluation/RunLimits.h"

#include <algorithm>
#include <charconv>
#include <thread>

// hardware_concurrency gives 0 when the count is unknown. Example: 8 cores give 8, and 512 give
// 256.
int DefaultRiskJobs()
{
    const unsigned cores = std::thread::hardware_concurrency();
    return cores == 0 ? 1 : static_cast<int>(std::min(cores, static_cast<unsigned>(kMaxRiskJobs)));
}

int RiskJobs(int jobs)
{
    // Example: 0 or -3 give the default, 4 gives 4, and 300 gives 256.
    return jobs < kMinRiskJobs ? DefaultRiskJobs() : std::min(jobs, kMaxRiskJobs);
}

std::optional<std::string> RiskJobsProblem(const std::string& text)
{
    int jobs = 0;
    const char* end = text.data() + text.size();
    // The whole text must be the number: "4x" and "4 " fail because stop is not at end. A leading
    // space or '+' fails, and an overflow sets error.
    const auto [stop, error] = std::from_chars(text.data(), end, jobs);
    if (error == std::errc{} && stop == end && jobs >= kMinRiskJobs && jobs <= kMaxRiskJobs)
        return std::nullopt;
    return "needs a whole number of worker threads from " + std::to_string(kMinRiskJobs) + " to "
           + std::to_string(kMaxRiskJobs) + ", not '" + text + "'";
}
