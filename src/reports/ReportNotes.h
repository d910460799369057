// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "patients/PatientRecord.h"
#include "reports/DrawingSurface.h"

#include <string>
#include <vector>

// What the report page says around its results: the header line that files it, the legend of
// the family tree and the footer notes.

// Who and what the report is of.
struct ReportHeader {
    std::string id;        // the patient's id as in the file; empty when she has none
    int patientNumber = 0; // her position in the file, from 1; 0 when not known
    int patientCount = 0;  // patients in the file
    std::string fileName;  // the patient file's name without its folder; empty when there is none
    std::string date;      // the report's date, YYYY-MM-DD
};

// "Brca1Fam-02, patient 2 of 8 in families.txt" ("no id" for an empty id; the parts not known
// are left out).
std::string ReportHeaderLeft(const ReportHeader& header);
// "Report of 2025-05-12, Corvane 6.0.0" with the program's version.
std::string ReportHeaderRight(const ReportHeader& header);

// Today's date in the local time zone, YYYY-MM-DD.
std::string TodayText();

// True when the model takes an age of its own for some relative it reads: a relative whose age
// is unknown ("?", -99 or any negative value) is evaluated at an estimated age.
bool HasEstimatedRelativeAge(const PatientRecord& record);

// The footer: the span of the lifetime risk (her age to age + horizon), that relatives' unknown
// ages were estimated (only when agesEstimated), and who the figures are for.
std::vector<std::string> ReportFooterLines(int age, int horizon, bool agesEstimated);

// The legend of the family tree: its symbols (breast cancer, ovarian cancer, both, the arrow at
// the woman) and its labels ("Ov", "Bil", "Neg", "BRCA1", "BRCA2", "?"), in rows that wrap at
// the given width.
struct LegendGeometry {
    int x = 0, y = 0; // top-left
    int width = 0;    // entries wrap to a new row past x + width
    std::string face = "Arial";
    int fontHeight = -11;      // classic height of the explanations (negative: em)
    int labelFontHeight = -12; // the sample labels, in the tree's "Times New Roman"
    int symbolHalf = 5;        // half-size of the sample symbols
};

// Height of the legend at g's width, in surface units. Selects nothing it does not restore.
int TreeLegendHeight(DrawingSurface& surface, const LegendGeometry& g);
// Draws the legend; returns its height.
int DrawTreeLegend(DrawingSurface& surface, const LegendGeometry& g);
