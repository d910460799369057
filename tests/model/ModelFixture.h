#pragma once

#include "model/GeneticParameters.h"
#include "model/PenetranceTable.h"
#include "model/PopulationIncidence.h"

// The three model objects, built once for all tests as the application builds them.
struct ModelObjects {
    PopulationIncidence incidence;
    GeneticParameters params;
    PenetranceTable pen{params, incidence};
};

inline const ModelObjects& Model()
{
    static const ModelObjects model;
    return model;
}
