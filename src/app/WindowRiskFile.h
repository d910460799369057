// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "app/FormServices.h"
#include "form/RiskFileEnd.h"

#include <QString>

#include <optional>

struct GeneticParameters;
class PatientFile;
class PenetranceTable;
class PopulationIncidence;

// Writes the risk file of every patient in the list to path, as `corvane-cli batch` writes it
// (the same bytes), with `jobs` worker threads (0: every core). progress is called on this
// thread about every tenth of a second with the lines written so far; when it returns false the
// run stops and path is left as it was. The result is the failure to show, or the patients that
// could not be evaluated (their lines hold nan); nullopt when all went well or on a cancel.
// end, when given, is set to how the run ended.
std::optional<QString> RunRiskFileWithProgress(const PatientFile& patients, const QString& path,
                                               const PopulationIncidence& incidence, const GeneticParameters& params,
                                               const PenetranceTable& pen, int jobs,
                                               const FormServices::RiskFileProgress& progress,
                                               RiskFileEnd* end = nullptr);
