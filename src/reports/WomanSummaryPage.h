// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "evaluation/WomanSummary.h"
#include "reports/DrawingSurface.h"

// The woman's summary laid out on pages: the title and whom it is for, the words on the figures,
// the two icon arrays side by side with their sentences, the carrier chance, what was taken into
// account, what the figures do not cover, and the clinician's and date lines at the foot of the
// last page. Lines are wrapped to the page; a block is never split, and what does not fit goes
// on a further page, so nothing overlaps and nothing is cut.
struct WomanSummaryGeometry {
    int width = 0, height = 0;                    // the sheet in surface units
    int left = 0, right = 0, top = 0, bottom = 0; // margins
    int bodyFontHeight = 40;                      // "Arial", cell heights
    int headingFontHeight = 48;
    int titleFontHeight = 72;
    bool fillGround = false; // pictures get a white ground; paper is left as it is
};

// The geometry for a page of width by height dots at X by Y dots per inch: margins of 0.6 inch,
// 11-point body text, 13-point headings, 18-point title.
WomanSummaryGeometry PrintedWomanSummaryGeometry(int width, int height, int X, int Y);

// How many pages the summary takes at this geometry (1 unless the family is very large).
int WomanSummaryPageCount(DrawingSurface& surface, const WomanSummaryGeometry& g, const WomanSummary& summary);
// Draws page `page` (from 0) of the summary; selects its fonts, pens and fills and restores the
// caller's.
void DrawWomanSummaryPage(DrawingSurface& surface, const WomanSummaryGeometry& g, const WomanSummary& summary,
                          int page);
