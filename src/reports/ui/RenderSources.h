// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "evaluation/RiskResults.h"
#include "patients/PatientRecord.h"

#include <QString>

#include <optional>
#include <string>
#include <vector>

// Where corvane-render takes its patients and their results from: a patient file (by default
// the example file that comes with the program), evaluated by the risk model.

struct RenderPatient {
    std::string name; // file-name stem of the pictures: her position in the file and her id
    PatientRecord record;
};

// The example patient file, at corvane/examples/families.txt in the data folder beside the
// program's folder (share/ beside bin/), where it is installed and where the build puts it.
QString ExamplePatientsPath();

// Reads the patient file at path into patients, each named "<position>-<id>" ("3-Ashk-03"), the
// id kept to letters, digits, '_', '.' and '-' (others become '_') since it becomes part of file
// names; a patient without an id is named by her position alone. Returns nothing on success,
// else the reader's message (naming the file, or the record and field), patients untouched.
std::optional<std::string> ReadRenderPatients(const QString& path, std::vector<RenderPatient>& patients);

RiskResults RenderResults(const PatientRecord& record);
