// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "model/GeneticParameters.h"
#include "model/PenetranceTable.h"
#include "model/PopulationIncidence.h"

// The three model objects an evaluation needs, built in the order the penetrance table requires.
// Build once; afterwards only params changes (SetAncestry, once per evaluated woman). Threads
// that evaluate at the same time share incidence and pen and each take their own copy of params.
struct RiskModel {
    PopulationIncidence incidence;
    GeneticParameters params;
    PenetranceTable pen{params, incidence};
};
