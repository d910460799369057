// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "evaluation/RiskResults.h"
#include "patients/PatientRecord.h"
#include "reports/DrawingSurface.h"
#include "reports/ScreenClass.h"

#include <cstdint>
#include <string>
#include <vector>

// What the summary tells, gathered by the caller from three places.
struct SummaryInputs {
    // The patient form's current values (not the record's).
    struct FormPart {
        int ageAtMenarche = kUnknownInt;
        int parityChoice = kParityUnknown; // ParityAnswer: 0 nulliparous, 1 parous, 2 unknown
        int ageAtFirstChild = 0;
        int menopauseChoice = kMenopauseNoInformation; // MenopauseStatus
        int ageAtMenopause = kUnknownInt;
        bool imperial = false;           // units shown on the form
        double feet = 0.0, inches = 0.0; // shown in imperial units
        double stone = 0.0, pounds = 0.0;
    } form;
    // From the current record.
    struct RecordPart {
        double heightM = kUnknownNumber;  // negative: unknown
        double weightKg = kUnknownNumber; // negative: unknown
        int hrtUse = kHrtNever;           // HrtUse
        double hrtYearsUsed = 0.0;
        double hrtYearsSinceUse = 0.0;
        std::uint8_t hyperplasia = 0, lcis = 0, atypicalHyperplasia = 0;
        int ovarianCancer = 0;
        int ageAtOvarianCancer = kUnknownInt;
        int ashkenazi = 0;
    } record;
    // The evaluated results, in per cent, as the "Risks" dialog showed them.
    struct ResultsPart {
        int age = 0; // the chart's start age
        double risk10 = 0.0, risk10Population = 0.0;
        double lifetimeRisk = 0.0, lifetimeRiskPopulation = 0.0;
        double brca1 = 0.0, brca2 = 0.0; // the woman's own
    } results;
};

SummaryInputs::RecordPart SummaryRecordPart(const PatientRecord& record);
// Reads each shown text's leading number ("12.346%" gives 12.346; a text without one gives 0),
// so the summary carries the dialog's rounding.
SummaryInputs::ResultsPart SummaryResultsPart(const RiskResults& results);

// The left column's sentences: seven always, then benign disease, ovarian cancer and Ashkenazi
// inheritance when they apply, without gaps.
std::vector<std::string> SummaryLeftLines(const SummaryInputs& in);
// The right column's six result sentences, each per cent value "%.4g", and a seventh, the
// ModelDataNote, for a woman under 20 or over 84.
std::vector<std::string> SummaryRightLines(const SummaryInputs::ResultsPart& results);

// Draws both columns in the surface's selected font, left-aligned: left line k at
// (x, y + k lineHeight), right line k at (xRight, y + k lineHeight). Selects nothing.
void DrawPatientSummary(DrawingSurface& surface, const SummaryInputs& in, int x, int y, int xRight, int lineHeight);

struct SummaryPlacement {
    int x = 0, y = 0, xRight = 0, lineHeight = 0;
};
// The preview dialog (client width W), the printed page and the clipboard picture.
SummaryPlacement PreviewSummaryPlacement(int W, ScreenClass screenClass);
SummaryPlacement PrintedSummaryPlacement(int pageWidth, int X, int Y);
SummaryPlacement ClipboardSummaryPlacement();
