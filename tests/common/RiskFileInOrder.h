// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "evaluation/BatchRiskFile.h"
#include "model/GeneticParameters.h"
#include "model/PenetranceTable.h"
#include "model/PopulationIncidence.h"
#include "patients/PatientRecord.h"

#include <ostream>
#include <string>
#include <vector>

// The risk file of a whole list written the plain way, one woman after the other on this thread:
// what the parallel run (WriteRiskFileParallel) must write byte for byte. Changes the records as
// AppendRiskFileLine does; patients that could not be evaluated are added to problems when given.
inline void WriteRiskFileInOrder(std::vector<PatientRecord>& records, const PopulationIncidence& incidence,
                                 GeneticParameters& params, const PenetranceTable& pen, std::ostream& out,
                                 std::vector<RiskFileProblem>* problems = nullptr)
{
    std::string lines;
    for (std::size_t i = 0; i < records.size(); ++i) {
        PatientRecord& record = records[i];
        const PosteriorStatus status = AppendRiskFileLine(lines, record, incidence, params, pen);
        if (status != PosteriorStatus::Ok && problems)
            problems->push_back(MakeRiskFileProblem(static_cast<int>(i) + 1, record, status));
    }
    out.write(lines.data(), static_cast<std::streamsize>(lines.size()));
}
