// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <optional>
#include <string>

// The limits of a run over many patients, the same in corvane-cli, the window, Python and R.

// Worker threads: 1 to 256. 0 stands for the default, one per core (at most 256).
inline constexpr int kMinRiskJobs = 1;
inline constexpr int kMaxRiskJobs = 256;

// The further horizons of a run (RiskRunControl::toAges): whole ages from 1 to 110, the ages
// the model has tables for.
inline constexpr int kMinToAge = 1;
inline constexpr int kMaxToAge = 110;

// One worker per core, 1 when the number of cores is not known, at most kMaxRiskJobs.
int DefaultRiskJobs();

// The workers of a run asked for with jobs: DefaultRiskJobs() for 0 (or less), else jobs capped
// at kMaxRiskJobs.
int RiskJobs(int jobs);

// What is wrong with a number of workers given as text ("4"), or nothing when it is a whole
// number from kMinRiskJobs to kMaxRiskJobs: "needs a whole number of worker threads from 1 to
// 256, not 'x'".
std::optional<std::string> RiskJobsProblem(const std::string& text);
