// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "evaluation/PatientBatch.h"
#include "model/FamilyLikelihood.h"
#include "model/GeneticParameters.h"
#include "model/PenetranceTable.h"
#include "model/PopulationIncidence.h"
#include "patients/PatientRecord.h"
#include "patients/StopToken.h"

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

// The batch risk file: one line per patient, in list order, nothing else (no header, no count).
// Each line holds five fields separated by one TAB and ends with '\n':
//
//   id   the record's id, "*" when empty
//   R10  ComputeRisk over 10 years                        "%.5g"
//   P10  PopulationRisk(age, 10)                          "%.5g"
//   B1   BRCA1 carrier probability S1 + S3 + S4 / 2       "%.5g"
//   B2   BRCA2 carrier probability S2 + S5 + S4 / 2       "%.5g"
//
// with S the row sums of the woman's genotype posterior, computed after SetAncestry with her own
// Ashkenazi answer. "%.5g": 0.0234567 -> "0.023457", 0.5 -> "0.5", 0 -> "0", 1.2e-05 -> "1.2e-05".
// A woman who cannot be evaluated (a value outside its valid range, see ValidateModelInputs, or
// a posterior that cannot be computed, see PosteriorStatus) gets "nan" in all four number
// fields, so that every patient keeps one line of five fields.

// Appends a number as printf's "%.5g" writes it (the same text, byte for byte).
void AppendRiskFileNumber(std::string& out, double value);

// A patient the risk file could not evaluate.
struct RiskFileProblem {
    int position = 0; // 1-based place in the list
    std::string id;   // as in the file ("*" when empty)
    PosteriorStatus status = PosteriorStatus::Ok;
    std::string reason; // EvaluationProblemText of her record; PosteriorStatusText(status) when empty
};

// The problem of the woman at that 1-based position, evaluated with that status.
RiskFileProblem MakeRiskFileProblem(int position, const PatientRecord& record, PosteriorStatus status);

// "warning: patient 3 (id P003): <reason>; her risks are written as nan", the id as PrintableId
// shows it.
std::string RiskFileProblemText(const RiskFileProblem& problem);

// Evaluates one woman and appends her line (with its '\n') to out: first her values are checked
// (ValueOutOfRange, before any computation), then her posterior. params gets her ancestry;
// a perimenopausal woman's age at menopause becomes her age.
PosteriorStatus AppendRiskFileLine(std::string& out, PatientRecord& record, const PopulationIncidence& incidence,
                                   GeneticParameters& params, const PenetranceTable& pen);

// Supplies the patients of a batch in list order, one per call: fills record and returns true;
// returns false after the last one, or on a failure with its message in error.
using RiskRecordSource = PatientRecordFunction;

struct BatchRiskOptions {
    int jobs = 1; // worker threads, at least 1
    // Records taken at a time from a RiskRecordSource; 0 chooses 64.
    int chunkSize = 0;
    // Called in list order, on one thread at a time, for every patient that could not be evaluated.
    std::function<void(const RiskFileProblem&)> problem;
    // Called with the number of lines written so far, every few hundred patients or tenth of a
    // second, and at the end.
    std::function<void(int written)> progress;
    // A stop request ends the batch after the lines written so far (the outcome says cancelled).
    StopToken stop;
};

struct BatchRiskOutcome {
    int written = 0;                  // lines written
    int problems = 0;                 // of them, nan lines
    bool cancelled = false;           // stopped by the stop token
    std::optional<std::string> error; // the source's failure, or a failed write of out
};

// Writes the risk file of every patient the source yields, evaluating with `jobs` threads, each
// with its own copy of model's genetic parameters (see PatientBatch.h). Lines are written in list
// order, so the output is the same byte for byte whatever the number of jobs, and memory stays
// bounded whatever the number of patients.
//
// When the source fails, exactly the lines of the patients before the refused one have been
// written, and the outcome's error holds the source's message. A write that fails on out stops
// the batch with "Could not write the risk file".
BatchRiskOutcome WriteRiskFileParallel(PatientBatchSource& source, const WorkerModel& model, std::ostream& out,
                                       const BatchRiskOptions& options);
BatchRiskOutcome WriteRiskFileParallel(const RiskRecordSource& source, const PopulationIncidence& incidence,
                                       const GeneticParameters& params, const PenetranceTable& pen, std::ostream& out,
                                       const BatchRiskOptions& options);
