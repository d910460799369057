// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <string>

// How a run of the risk file ended, for the line the window's status bar keeps afterwards.
struct RiskFileEnd {
    enum class Outcome {
        Written,   // the file is complete
        Cancelled, // the user stopped the run; an earlier file at the path was left as it was
        Failed,    // it could not be written (the reason has been shown)
    };
    Outcome outcome = Outcome::Failed;
    std::string fileName; // without folder
    int written = 0;      // patients with a line in the file (those not evaluated included)
    int notEvaluated = 0; // of them, those whose risks are written as nan
};

// "Risk file risks.txt written: 120 patients." / "... 120 patients, 2 could not be evaluated." /
// "Risk file cancelled; risks.txt was left as it was." / "Risk file risks.txt could not be written."
std::string RiskFileStatusText(const RiskFileEnd& end);
