// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "patients/PatientRecord.h"
#include "reports/DrawingSurface.h"
#include "reports/FamilyTreeLayout.h"
#include "reports/ScreenClass.h"

#include <string>
#include <vector>

// Lays out the woman's pedigree in area (LayoutFamilyTree) and draws it: circles for women,
// squares for men, solid black for breast cancer, cross-hatched for ovarian cancer, an arrow at
// the woman, and under each woman her label lines (age, "Ov " and "Bil " ages, genetic test).
// Draws in "Times New Roman" and a 1-unit solid black pen and restores the surface's previous
// selection. Reads the record only. Returns the layout drawn; its area is larger than the one
// asked for when the tree did not fit at the readable label size.
FamilyTreeLayout DrawFamilyTree(DrawingSurface& surface, const PatientRecord& record, const FamilyTreeGeometry& g,
                                const TreeRect& area);

// The tree's width measure: the largest of 2 (maternal aunts + uncle count) + 4,
// 2 (paternal aunts + uncle count) + 4 and 1.5 w + e + 0.8 (less half the first sibling family's
// extra nieces), w = (daughters - 1, or 0) + sibling families, e = sum of (nieces - 1) over the
// families with nieces.
double FamilyTreeWidthMeasure(const PatientRecord& record);
// A tree is wide from a measure of 12.9; wide trees get narrower positions and smaller symbols.
inline constexpr double kWideTreeMeasure = 12.9;
bool IsWideFamilyTree(const PatientRecord& record);

// Label lines under one relative, top to bottom: her age ("?" for -99, "u" for 0, or "Ov " and
// the age when her ovarian cancer is her only cancer and at that age), "Ov " and her age at
// ovarian cancer, "Bil " and her age at the second breast, and her test ("Neg", "BRCA1",
// "BRCA2"). Lines that do not apply are left out.
std::vector<std::string> RelativeLabelLines(const RelativeRecord& relative);
// The woman's own lines: her age "%d", "Ov " and her age at ovarian cancer ("?" for -99, else
// "%d", so 0 prints "0"), and her test.
std::vector<std::string> WomanLabelLines(const PatientRecord& record);

// Caller geometries. W and H are the frame's size; X and Y a printer's horizontal and vertical
// dots per inch. th and the font size by screen class: th 12 for classes 0 and 2, 10 for 1 and
// 4, 8 for 3; size 90 for class 0, 80 for 1 and 2, 60 for 3 and 4. The printed geometries keep
// their labels at 6 point or more on paper.
FamilyTreeGeometry FormTreeGeometry(const PatientRecord& record, int W, int H, ScreenClass screenClass);
FamilyTreeGeometry FamilyViewTreeGeometry(const PatientRecord& record, int W, int H);
FamilyTreeGeometry PreviewTreeGeometry(const PatientRecord& record, int W, int H, ScreenClass screenClass);
FamilyTreeGeometry FamilyViewPrintTreeGeometry(int pageWidth, int X, int Y);
FamilyTreeGeometry PreviewPrintTreeGeometry(int pageWidth, int X, int Y);
FamilyTreeGeometry PreviewClipboardTreeGeometry();
