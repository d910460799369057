#pragma once

#include <string>
#include <vector>

#include "evaluation/RiskResults.h"
#include "patients/PatientRecord.h"
#include "reports/PatientSummary.h"

// Where corvane-render takes its patients and their results from. For now a few demonstration
// families built in code and fixed demonstration results; a patient file and the evaluation
// replace the two functions below without touching the drawing.

struct RenderPatient {
    std::string name; // file-name stem of the pictures
    PatientRecord record;
};

std::vector<RenderPatient> RenderPatients();
RiskResults RenderResults(const PatientRecord& record);
