#pragma once

#include <string>
#include <vector>

#include "evaluation/RiskResults.h"
#include "patients/PatientRecord.h"
#include "reports/PatientSummary.h"

// Where corvane-render takes its patients and their results from: a few demonstration families
// built in code (when no patient file is given), evaluated by the risk model.

struct RenderPatient {
    std::string name; // file-name stem of the pictures
    PatientRecord record;
};

std::vector<RenderPatient> RenderPatients();
RiskResults RenderResults(const PatientRecord& record);
