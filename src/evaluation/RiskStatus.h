// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "model/FamilyLikelihood.h"

#include <array>
#include <cstdint>

// Why a row of a table of results has figures or not, as a fixed code beside the reason in
// words (EvaluationProblemText, or the table's problem):
//
//   code                 meaning
//   ok                   evaluated
//   out_of_range         a value lies outside its valid range, or the family exceeds the model's
//                        limits (more than seven siblings of one parent)
//   inconsistent_tests   the family's genetic test results contradict each other
//   bad_value            a cell of her table could not be taken (a text where a number belongs)
//
// Every figure of a row that is not ok is NaN.
enum class RiskStatus : std::uint8_t {
    Ok,
    OutOfRange,
    InconsistentTests,
    BadValue,
};

inline constexpr std::array<const char*, 4> kRiskStatusCodes{"ok", "out_of_range", "inconsistent_tests", "bad_value"};

constexpr const char* RiskStatusCode(RiskStatus status)
{
    return kRiskStatusCodes[static_cast<std::size_t>(status)];
}

constexpr RiskStatus RiskStatusOf(PosteriorStatus status)
{
    switch (status) {
    case PosteriorStatus::Ok: return RiskStatus::Ok;
    case PosteriorStatus::InconsistentGeneticTests: return RiskStatus::InconsistentTests;
    case PosteriorStatus::BeyondModelLimits:
    case PosteriorStatus::ValueOutOfRange: return RiskStatus::OutOfRange;
    }
    return RiskStatus::OutOfRange;
}
