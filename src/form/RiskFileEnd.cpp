// SPDX-License-Identifier: Apache-2.0
#include "form/RiskFileEnd.h"

namespace {

std::string Patients(int count)
{
    // Singular only for exactly one: 1 gives "1 patient", while 0 and 2 give "0 patients" and "2
    // patients".
    return std::to_string(count) + (count == 1 ? " patient" : " patients");
}

} // namespace

std::string RiskFileStatusText(const RiskFileEnd& end)
{
    switch (end.outcome) {
    case RiskFileEnd::Outcome::Written: {
        std::string text = "Risk file " + end.fileName + " written: " + Patients(end.written);
        if (end.notEvaluated > 0)
            text += ", " + std::to_string(end.notEvaluated) + " could not be evaluated";
        return text + ".";
    }
    case RiskFileEnd::Outcome::Cancelled: return "Risk file cancelled; " + end.fileName + " was left as it was.";
    case RiskFileEnd::Outcome::Failed: break;
    }
    // Reached for Failed and for any value outside the enum, so every path returns text.
    return "Risk file " + end.fileName + " could not be written.";
}
