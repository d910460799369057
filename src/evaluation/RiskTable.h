// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "evaluation/EvaluatePatient.h"
#include "evaluation/RiskStatus.h"
#include "evaluation/RunLimits.h"
#include "patients/CompactPatientRecord.h"
#include "patients/PatientRecord.h"
#include "patients/PatientTables.h"
#include "patients/StopToken.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The results of many patients as columns, one row per patient in list order: what the Python
// module turns into a data frame. Rows come from EvaluateRiskRow through the parallel batch
// engine (evaluation/PatientBatch.h), so the figures equal the risk file's to the last bit
// whatever the number of jobs.
struct RiskTable {
    std::vector<std::int64_t> position; // 1-based place in the list
    std::vector<std::string> id;        // "*" when empty
    std::vector<std::int64_t> age;      // years
    // Fractions from 0 to 1; all NaN for a woman who cannot be evaluated, as in the risk file.
    std::vector<double> risk10, risk10Population, lifetimeRisk, lifetimeRiskPopulation, brca1, brca2;
    std::vector<RiskStatus> status;
    std::vector<std::string> reason; // "" when ok, else why she cannot be evaluated (EvaluationProblemText)
    // With RiskRunControl::toAges: column i holds the risks up to toAges[i] (PatientRiskRow.h),
    // NaN where the row is not ok.
    std::vector<std::vector<double>> toAgeRisk, toAgePopulation;

    std::size_t Rows() const { return position.size(); }
};

// How a caller follows and stops a run: progress gets the number of patients done so far, in
// order, from a worker thread, every few hundred patients or a tenth of a second; a stop request
// ends the run early.
struct RiskRunControl {
    std::function<void(int done)> progress;
    StopToken stop;
    std::vector<int> toAges; // further horizons: risks up to these ages
};

struct RiskTableOutcome {
    RiskTable table;                        // the rows done (all of them on success)
    std::optional<std::string> sourceError; // the patient file's reader refused a record (its message)
    std::optional<std::string> error;       // any other failure
    bool cancelled = false;                 // stopped by the stop request
};

// Evaluates a list in memory with `jobs` workers (at least 1). The records are the model's to
// change (a perimenopausal woman's age at menopause becomes her age).
RiskTableOutcome EvaluateRiskTable(std::vector<PatientRecord>& records, int jobs, const RiskRunControl& control);

// Evaluates the patients of two tables (patients/PatientTables.h) with `jobs` workers, each
// making the records of its chunk from the cells as it takes the chunk, so that the records are
// never all held at once. conversion gets the tables' problems as RecordsFromCells gives them
// (records left empty). A woman with a problem keeps her position, id and age; her figures are
// NaN, her status BadValue and her reason her first problem ("relatives row 3, column 'age':
// ...") and how many more ("(and 2 more)").
RiskTableOutcome EvaluateRiskCells(const CellTablesReader& tables, int jobs, const RiskRunControl& control,
                                   TablesConversion& conversion);
// The same from the cells themselves, whose reading control.stop also stops: a stop before the
// reading has ended gives a cancelled outcome with no rows.
RiskTableOutcome EvaluateRiskCells(const WomenCells& women, const RelativesCells& relatives, int jobs,
                                   const RiskRunControl& control, TablesConversion& conversion);

// What a check of two tables finds before a run: the cells they cannot take (conversion, as
// RecordsFromCells gives it, records left empty), then for each woman whose cells were all taken
// what the evaluation would refuse in her record (EvaluationRefusals), in the women's order.
struct TablesCheck {
    struct Refusal {
        std::size_t woman = 0; // her 0-based row
        EvaluationRefusal refusal;
    };
    TablesConversion conversion;
    std::vector<Refusal> refusals;
    bool cancelled = false;           // stopped by the stop request: the lists are incomplete
    std::optional<std::string> error; // the check could not be made (a run that failed)
};

TablesCheck CheckRiskCells(const CellTablesReader& tables, const RiskRunControl& control);
// The same from the cells themselves, whose reading control.stop also stops (cancelled).
TablesCheck CheckRiskCells(const WomenCells& women, const RelativesCells& relatives, const RiskRunControl& control);

struct CompactReadOutcome {
    std::vector<CompactPatientRecord> records; // the records read (all of them on success)
    std::optional<std::string> sourceError;    // the reader's message for a refused file
    std::optional<std::string> error;          // any other failure
    bool cancelled = false;
};

// Reads a whole patient file from a stream into compact records with `jobs` workers reading its
// blocks in parallel: the reading, checks and messages of the risk file's batch, and memory for
// the compact records alone. progress counts the records read.
CompactReadOutcome ReadCompactPatients(std::istream& in, int jobs, const RiskRunControl& control);

class PatientFileBatchSource;

// Evaluates a patient file read from a stream, in bounded memory whatever its size: the same
// reading, with the same checks and messages, as the risk file's batch.
//
//   RiskFileEvaluation evaluation(stream);
//   if (auto error = evaluation.ReadHeader()) ...;   // kBadPatientCountMessage
//   RiskTableOutcome outcome = evaluation.Run(jobs, control);
class RiskFileEvaluation {
public:
    explicit RiskFileEvaluation(std::istream& in);
    ~RiskFileEvaluation();
    RiskFileEvaluation(const RiskFileEvaluation&) = delete;
    RiskFileEvaluation& operator=(const RiskFileEvaluation&) = delete;

    std::optional<std::string> ReadHeader();
    int AnnouncedCount() const; // patients announced by the header
    // On a refused record: the rows before it and sourceError.
    RiskTableOutcome Run(int jobs, const RiskRunControl& control);

private:
    std::unique_ptr<PatientFileBatchSource> m_source;
};
