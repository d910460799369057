// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "evaluation/ExplainedRisk.h"
#include "evaluation/RiskResults.h"
#include "form/FormValues.h"
#include "patients/PatientRecord.h"
#include "reports/DrawingSurface.h"
#include "reports/FamilyTree.h"
#include "reports/PatientSummary.h"
#include "reports/ReportNotes.h"
#include "reports/RiskChart.h"

#include <string>
#include <vector>

// The risk report: a header line that files it (the patient's id and number, the patient file,
// the date, the program and its version), the text summary, the family tree with its legend, the
// risk chart and the footer notes. One composition serves the printer, the PDF file and the
// clipboard picture; only the geometry differs.

// The patient behind a report, as the form view hands it over: the current record (tree and
// summary), the form's shown values (summary), and where she stands in which file (header).
struct ReportPatient {
    PatientRecord record;
    SummaryInputs::FormPart form;
    int number = 0;       // her position in the file, from 1; 0 when not known
    int count = 0;        // patients in the file
    std::string fileName; // the patient file's name without its folder
    // The patient file's path, which a report saved or printed to a file never replaces; empty
    // for a file not saved yet.
    std::string patientFile;
};

// Everything the page draws. The summary's results part carries the "Risks" dialog's rounding
// (parsed back from its texts), never the unrounded fractions.
struct ReportInputs {
    PatientRecord record;
    SummaryInputs summary;
    RiskChartData chart;
    ReportHeader header;
    std::vector<std::string> footer;
    std::string patientFile; // as in ReportPatient
    ExplainedRisk explained; // her figures as women, in the clinician's words
};

// The summary's form part from the form's values: menarche, parity and first child, menopause
// status and age, units, and the imperial height and weight as shown.
SummaryInputs::FormPart SummaryFormPart(const FormValues& values);
// The form part of a record shown in metric units (the form's load direction).
SummaryInputs::FormPart SummaryFormPartOfRecord(const PatientRecord& record);

// Gathers the inputs from an evaluation's results (its texts and curves as the evaluation set
// them) and the patient; date is the report's date, YYYY-MM-DD.
ReportInputs MakeReportInputs(const RiskResults& results, const ReportPatient& patient,
                              const std::string& date = TodayText());

struct ReportPageGeometry {
    // The sheet: a printer's printable area in dots, or the picture's size. Pictures get a white
    // ground; on paper the ground is left as it is.
    int width = 0, height = 0;
    bool fillGround = false;
    int left = 0, right = 0; // the margins of the header, legend and footer
    int gap = 0;             // between the parts
    std::string face = "Arial";
    int headerFontHeight = -12; // classic heights (negative: em)
    int notesFontHeight = -11;  // the legend and the footer
    int headerY = 0, ruleY = 0; // the header line's top and the rule under it
    // The summary's font: face and classic height.
    std::string summaryFace = "Arial";
    int summaryFontHeight = -14;
    SummaryPlacement summary;
    // The tree and its legend stand in a band from under the summary (one line below its longest
    // column) down to treeBandBottom.
    FamilyTreeGeometry tree;
    int treeBandBottom = 0;
    RiskChartGeometry chart;
    // The footer lines stand from footerY, footerLineHeight apart.
    int footerY = 0, footerLineHeight = 0;
};

// The printed page at X by Y dots per inch on a printable area of pageWidth by pageHeight dots,
// laid out in inches from its top-left corner: the header a quarter inch down, the summary from
// (X/2, 0.6 Y) with lines Y/4 apart and its right column at pageWidth/2, the tree's parents' line
// nominally 4 Y down (dx = X/2, dy = 2Y/5), the chart's plot from (X, 6.5 Y) to (5 X, 10 Y), the
// footer under the chart. On a page too short for the footer the chart moves up. The summary is 11
// point Arial, the header 9 point, the legend and footer about 8 point. screenDpi turns the tree's
// label size into a height, as on screen.
ReportPageGeometry PrintedReportPageGeometry(int pageWidth, int pageHeight, int X, int Y, int screenDpi = 96);

// The clipboard picture, 600 by 1040 units on a white ground (the page's 600 by 1000 and the
// footer under it; larger when the tree grows), the summary in 11 point (9 point when
// largeFonts) at the screen's resolution screenDpi.
inline constexpr int kReportPictureWidth = 600;
inline constexpr int kReportPictureHeight = 1040;
ReportPageGeometry ClipboardReportPageGeometry(bool largeFonts, int screenDpi = 96);

// One sheet of the report as it is drawn.
struct ReportSheet {
    int width = 0, height = 0; // the sheet's size, larger than the geometry's where the tree grew
    bool first = true;         // header, summary, chart and footer; else the header and the tree
    bool tree = true;          // the tree and its legend; else a note that they are on the next sheet
    bool explained = false;    // the header and her results as women of 100, on paper the last sheet
    FamilyTreeLayout treeLayout;
    LegendGeometry legend; // placed under the tree
    int shift = 0;         // how far the chart and footer moved down for a grown tree
};

// What to do with a tree that does not fit its band at the readable label size: a picture grows
// (the parts below the tree move down, the picture widens); paper puts the tree on a second
// sheet of its own, which itself grows when even a whole sheet is too small.
enum class TreeOverflow { GrowSheet, NextSheet };

// Plans the sheets: one, or two for paper when the tree moves to a sheet of its own; on paper a
// last sheet shows her results as women of 100 (none when she has no figures). surface
// measures the fonts (selections are restored).
std::vector<ReportSheet> PlanReportSheets(DrawingSurface& surface, const ReportPageGeometry& g, const ReportInputs& in,
                                          TreeOverflow overflow);

// Draws one planned sheet: ground, header, then on the first sheet the summary, the tree or the
// note, the chart (nothing of it when its interval count is below 1, for a woman of 80 or more)
// and the footer; on a tree's own sheet the tree. Leaves the surface's selection as it found it.
void DrawReportSheet(DrawingSurface& surface, const ReportPageGeometry& g, const ReportInputs& in,
                     const ReportSheet& sheet);

// The first sheet, grown to hold the whole tree: plans and draws it; returns it.
ReportSheet DrawReportPage(DrawingSurface& surface, const ReportPageGeometry& g, const ReportInputs& in);

// The note on the first sheet when the tree is on the next.
inline constexpr char kTreeOnNextPage[] = "The family tree is on the next page.";
