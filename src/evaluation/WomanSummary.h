// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "evaluation/ExplainedRisk.h"
#include "evaluation/RiskResults.h"
#include "patients/PatientRecord.h"

#include <string>
#include <vector>

// The one-page summary a woman takes home, in plain words (all of them from PlainWords): her two
// icon arrays with their sentences, her chance of carrying a BRCA1 or BRCA2 change, what was
// taken into account (her factors, her relatives in words), what the figures do not cover, and
// lines for the clinician's name and the date. No advice: that is the clinician's.
struct WomanSummary {
    std::string title;
    std::string forWhom; // "For: 1002" ("" for a woman without an id)
    std::string intro;
    ExplainedRisk explained; // Voice::Woman
    std::string next10Heading, lifetimeHeading;
    std::string genesHeading, genesMeaning;
    std::string takenInHeading;
    std::vector<std::string> herFactors;
    std::vector<std::string> family;
    std::string notCoveredHeading;
    std::vector<std::string> notCovered;
    std::string clinician, date;
};

// record as the user gave it (before the evaluation's changes); results and unavailable as for
// ExplainRisk.
WomanSummary MakeWomanSummary(const PatientRecord& record, const RiskResults& results,
                              const std::string& unavailable = {});

// The summary's words as running text, headings and sentences one a line, for reading checks.
std::string WomanSummaryText(const WomanSummary& summary);
