#pragma once

#include <string>

#include "evaluation/RiskResults.h"
#include "patients/PatientRecord.h"
#include "reports/DrawingSurface.h"
#include "reports/FamilyTree.h"
#include "reports/PatientSummary.h"
#include "reports/RiskChart.h"

// The one-page risk report: the text summary across the top, the family tree in the middle and
// the risk chart below it. One composition serves the printer, the PDF file and the clipboard
// picture; only the geometry differs.

// The patient behind a report, as the form view hands it over: the current record (tree and
// summary) and the form's shown values (summary).
struct ReportPatient {
    PatientRecord record;
    SummaryInputs::FormPart form;
};

// Everything the page draws. The summary's results part carries the "Risks" dialog's rounding
// (parsed back from its texts), never the unrounded fractions.
struct ReportInputs {
    PatientRecord record;
    SummaryInputs summary;
    RiskChartData chart;
};

// Gathers the inputs from an evaluation's results (its texts and curves as the evaluation set
// them) and the patient.
ReportInputs MakeReportInputs(const RiskResults& results, const ReportPatient& patient);

struct ReportPageGeometry {
    // White ground from (0, 0) to (fillWidth, fillHeight); 0 leaves the ground as it is (paper).
    int fillWidth = 0, fillHeight = 0;
    // The summary's font: face and classic height (negative: em height in surface units).
    std::string summaryFace = "Arial";
    int summaryFontHeight = -14;
    SummaryPlacement summary;
    FamilyTreeGeometry tree;
    RiskChartGeometry chart;
};

// The printed page at X by Y dots per inch with a printable width of pageWidth dots, laid out in
// inches from the top-left of the printable area: summary from (X/2, Y/4) with lines Y/4 apart
// and its right column at pageWidth/2, the tree's parents' line 4 Y down (dx = X/2, dy = 2Y/5),
// the chart's plot from (X, 6.5 Y) to (5 X, 10 Y). The summary is 11 point Arial. screenDpi
// turns the tree's label size into a height, as on screen.
ReportPageGeometry PrintedReportPageGeometry(int pageWidth, int X, int Y, int screenDpi = 96);

// The clipboard picture, 600 by 1000 units on a white ground, the summary in 11 point (9 point
// when largeFonts) at the screen's resolution screenDpi.
inline constexpr int kReportPictureWidth = 600;
inline constexpr int kReportPictureHeight = 1000;
ReportPageGeometry ClipboardReportPageGeometry(bool largeFonts, int screenDpi = 96);

// Draws the page: ground, summary, tree, then the chart (nothing of the chart when its interval
// count is below 1, for a woman of 80 or more). Leaves the surface's selection as it found it.
void DrawReportPage(DrawingSurface& surface, const ReportPageGeometry& g, const ReportInputs& in);
