// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "evaluation/ExplainedRisk.h"
#include "reports/DrawingSurface.h"

#include <string>
#include <vector>

// An icon array: two grids side by side, her women of 100 (or 1,000) on the left, the women of
// her age in the general population on the right, each under a caption and a count ("15 in
// 100"). Her women are filled dark; the population's are white with a thick outline in a second
// colour; the others are light grey. Fill and outline differ, so the arrays read in black and
// white and to colour-blind eyes. 100 women are drawn as figures in 10 rows of 10, 1,000 as
// squares in 25 rows of 40.
struct IconArrayGeometry {
    // The whole array: both grids and the gap between them; at least 100 units wide.
    int left = 0, top = 0, width = 0;
    int fontHeight = 12;            // "Arial", cell height
    Voice voice = Voice::Clinician; // "her" or "your" in the captions
};

inline constexpr Rgb kIconHers{0, 63, 127};       // dark blue
inline constexpr Rgb kIconPopulation{213, 94, 0}; // vermillion
inline constexpr Rgb kIconOther{200, 200, 200};   // light grey

// The height the array takes.
int IconArrayHeight(const IconArrayGeometry& g, int outOf);

// Draws the array; selects its font, pens and fills and restores the caller's.
void DrawIconArray(DrawingSurface& surface, const IconArrayGeometry& g, const ExplainedFigure& figure);

// Words broken into lines no wider than width in the surface's selected font; a word wider than
// the line stands on a line of its own.
std::vector<std::string> WrapText(DrawingSurface& surface, const std::string& text, int width);

// The explained results in the clinician's words, from top down within width: for the 10-year
// and the lifetime risk a heading, the array and its sentence (one under the other, or with
// columns 2 side by side), then the carrier chance; the reason alone when there are no figures.
// fontHeight is the sentences' "Arial" cell height. Returns the height drawn; with draw false
// only measures.
int DrawExplainedRisk(DrawingSurface& surface, int left, int top, int width, int fontHeight,
                      const ExplainedRisk& explained, bool draw = true, int columns = 1);
