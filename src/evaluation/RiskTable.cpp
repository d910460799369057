// SPDX-License-Identifier: Apache-2.0
#include "evaluation/RiskTable.h"

#include "evaluation/EvaluatePatient.h"
#include "evaluation/PatientBatch.h"
#include "evaluation/PatientBatchSources.h"
#include "evaluation/PatientRiskRow.h"
#include "evaluation/RiskModel.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// Built on the first call and kept for the program's life; a function-local static is initialised
// once even when several threads call it first. Every run and check reads this one model, and each
// batch worker gets a WorkerModel made from it.
const RiskModel& Model()
{
    static const RiskModel model;
    return model;
}

// One patient's result as a worker leaves it, before the writing callback moves it into the
// table's columns. toAge holds one entry per horizon, and problem stays empty for a patient whose
// status is Ok.
struct Row {
    PatientRiskRow figures;
    std::vector<ToAgeRisk> toAge;
    std::string id;
    std::string problem; // why she cannot be evaluated
};

// Passes a source through, keeping its failure apart from the run's other ones.
class WatchedSource : public PatientBatchSource {
public:
    explicit WatchedSource(PatientBatchSource& source) : m_source(source) {}
    bool Claim(int sequence, PatientChunk& chunk) override { return m_source.Claim(sequence, chunk); }
    // Fills run on several workers at once, so only the first failure reported is kept, under the
    // mutex. Run compares it with the batch's own error so that the source's message is reported
    // once, as sourceError.
    std::optional<std::string> Fill(PatientChunk& chunk) override
    {
        std::optional<std::string> error = m_source.Fill(chunk);
        if (error) {
            std::lock_guard lock(m_mutex);
            if (!m_error)
                m_error = error;
        }
        return error;
    }
    void Abandon() override { m_source.Abandon(); }
    // Read by Run only after the batch has returned.
    std::optional<std::string> Error()
    {
        std::lock_guard lock(m_mutex);
        return m_error;
    }

private:
    PatientBatchSource& m_source;
    std::mutex m_mutex;
    std::optional<std::string> m_error;
};

// Reserves every column for the expected number of rows so that the writer's push_backs do not
// reallocate. The to-age outer vectors must already have one column per horizon, because only the
// inner columns are reserved. An estimate that is too small, or zero, only costs reallocations.
void Reserve(RiskTable& table, std::size_t rows)
{
    for (auto* column : {&table.position, &table.age})
        column->reserve(rows);
    for (auto* column : {&table.risk10, &table.risk10Population, &table.lifetimeRisk, &table.lifetimeRiskPopulation,
                         &table.brca1, &table.brca2})
        column->reserve(rows);
    table.id.reserve(rows);
    table.status.reserve(rows);
    table.reason.reserve(rows);
    for (auto& columns : {&table.toAgeRisk, &table.toAgePopulation})
        for (auto& column : *columns)
            column.reserve(rows);
}

// A worker evaluates each record into a Row through the first lambda. The second lambda takes
// finished rows as a span with the 1-based position of its first row and appends them, so the
// table's row order is the order of these spans. That lambda is the only code here that writes the
// table.
RiskTableOutcome Run(PatientBatchSource& source, int jobs, const RiskRunControl& control, std::size_t expectedRows)
{
    WatchedSource watched(source);
    RiskTableOutcome outcome;
    RiskTable& table = outcome.table;
    const std::vector<int>& toAges = control.toAges;
    // The horizons are fixed before any row is written: both to-age tables get one column per
    // entry of toAges, and each column grows in step with the others.
    table.toAgeRisk.resize(toAges.size());
    table.toAgePopulation.resize(toAges.size());
    Reserve(table, expectedRows);

    PatientBatchOptions options;
    // A jobs value of 0 or less becomes one worker here; RiskJobs' default is not applied.
    options.jobs = std::max(1, jobs);
    options.progress = control.progress;
    options.stop = control.stop;
    const PatientBatchOutcome run = RunPatientBatch<Row>(
        watched, WorkerModel(Model()), options,
        [&toAges](PatientRecord& record, int, WorkerModel& model, Row& row) {
            row.id = record.id.empty() ? std::string("*") : record.id;
            // Sized before the call so that EvaluateRiskRow can fill one entry per horizon.
            row.toAge.resize(toAges.size());
            row.figures = EvaluateRiskRow(record, model.incidence, model.params, model.pen, true, toAges, row.toAge);
            if (row.figures.status != PosteriorStatus::Ok)
                row.problem = EvaluationProblemText(row.figures.status, record);
        },
        [&](int firstPosition, std::span<Row> rows) -> std::optional<std::string> {
            for (std::size_t i = 0; i < rows.size(); ++i) {
                PatientRiskRow& f = rows[i].figures;
                // For a patient who cannot be evaluated, both population figures become NaN here
                // and the to-age population figures become NaN below. Her own figures and to-age
                // risks are copied as EvaluateRiskRow left them.
                if (f.status != PosteriorStatus::Ok)
                    f.risk10Population = f.lifetimeRiskPopulation = std::numeric_limits<double>::quiet_NaN();
                // Example: a span whose first position is 65 and which holds 64 rows gives
                // positions 65 to 128.
                table.position.push_back(firstPosition + static_cast<std::int64_t>(i));
                table.id.push_back(std::move(rows[i].id));
                table.age.push_back(f.age);
                table.risk10.push_back(f.risk10);
                table.risk10Population.push_back(f.risk10Population);
                table.lifetimeRisk.push_back(f.lifetimeRisk);
                table.lifetimeRiskPopulation.push_back(f.lifetimeRiskPopulation);
                table.brca1.push_back(f.brca1);
                table.brca2.push_back(f.brca2);
                table.status.push_back(RiskStatusOf(f.status));
                table.reason.push_back(std::move(rows[i].problem));
                for (std::size_t a = 0; a < toAges.size(); ++a) {
                    const bool ok = f.status == PosteriorStatus::Ok;
                    table.toAgeRisk[a].push_back(rows[i].toAge[a].risk);
                    table.toAgePopulation[a].push_back(ok ? rows[i].toAge[a].population
                                                          : std::numeric_limits<double>::quiet_NaN());
                }
            }
            // Appending cannot fail, so the writer never ends the run with an error of its own.
            return std::nullopt;
        });
    outcome.cancelled = run.cancelled;
    outcome.sourceError = watched.Error();
    // When the batch's error is the source's own message it is left out, so a refused record
    // appears only in sourceError. A different failure goes to error.
    if (run.error && run.error != outcome.sourceError)
        outcome.error = run.error;
    return outcome;
}

// The women of two tables, a chunk's records made from the cells on the worker that fills it.
class CellTablesBatchSource : public PatientBatchSource {
public:
    explicit CellTablesBatchSource(const CellTablesReader& tables) : m_tables(tables) {}

    // Hands out consecutive slices of at most kChunk women with 1-based positions. Example: 150
    // rows give 1–64, 65–128 and 129–150, and the third is marked last.
    bool Claim(int sequence, PatientChunk& chunk) override
    {
        if (m_next >= m_tables.Rows())
            return false;
        const std::size_t count = std::min(m_tables.Rows() - m_next, kChunk);
        chunk.sequence = sequence;
        chunk.firstPosition = static_cast<int>(m_next) + 1;
        chunk.count = static_cast<int>(count);
        m_next += count;
        chunk.last = m_next == m_tables.Rows();
        std::lock_guard lock(m_mutex);
        // Makes index sequence exist and gives that chunk a fresh, empty problem list. The lists
        // are held by unique_ptr, so a later resize moves only pointers and the list a filling
        // worker writes into keeps its address.
        m_problems.resize(static_cast<std::size_t>(sequence) + 1);
        m_problems.back() = std::make_unique<std::vector<CellTablesReader::WomanProblem>>();
        return true;
    }

    // Storage grows to the chunk's count but never shrinks. The women from firstPosition - 1
    // (0-based) onward are read straight into it, and their cell problems go into the chunk's own
    // list.
    std::optional<std::string> Fill(PatientChunk& chunk) override
    {
        if (chunk.storage.size() < static_cast<std::size_t>(chunk.count))
            chunk.storage.resize(static_cast<std::size_t>(chunk.count));
        std::vector<CellTablesReader::WomanProblem>* problems = nullptr;
        {
            std::lock_guard lock(m_mutex);
            // The pointer is taken under the mutex because a concurrent Claim may resize
            // m_problems; the list is then written without the lock.
            problems = m_problems[static_cast<std::size_t>(chunk.sequence)].get();
        }
        m_tables.Read(static_cast<std::size_t>(chunk.firstPosition - 1), static_cast<std::size_t>(chunk.count),
                      chunk.storage.data(), *problems);
        chunk.records = chunk.storage.data();
        // Cell problems do not fail the run; EvaluateRiskCells applies them to the rows
        // afterwards.
        return std::nullopt;
    }

    // The problems of every chunk claimed, in the women's order; after the run.
    std::vector<CellTablesReader::WomanProblem> Problems()
    {
        // Concatenates the lists in chunk-sequence order and skips empty slots. The problems are
        // moved out of their lists, not copied.
        std::lock_guard lock(m_mutex);
        std::vector<CellTablesReader::WomanProblem> all;
        for (const auto& problems : m_problems)
            if (problems)
                all.insert(all.end(), std::make_move_iterator(problems->begin()),
                           std::make_move_iterator(problems->end()));
        return all;
    }

private:
    static constexpr std::size_t kChunk = 64;
    const CellTablesReader& m_tables;
    std::size_t m_next = 0;
    std::mutex m_mutex;
    // By chunk sequence; each chunk's own list is written only by the worker that fills it.
    std::vector<std::unique_ptr<std::vector<CellTablesReader::WomanProblem>>> m_problems;
};

} // namespace

RiskTableOutcome EvaluateRiskTable(std::vector<PatientRecord>& records, int jobs, const RiskRunControl& control)
{
    PatientListBatchSource source(records);
    // The expected row count is exact here: one row per record.
    return Run(source, jobs, control, records.size());
}

RiskFileEvaluation::RiskFileEvaluation(std::istream& in) : m_source(std::make_unique<PatientFileBatchSource>(in)) {}

RiskFileEvaluation::~RiskFileEvaluation() = default;

std::optional<std::string> RiskFileEvaluation::ReadHeader()
{
    return m_source->ReadHeader();
}

int RiskFileEvaluation::AnnouncedCount() const
{
    return m_source->AnnouncedCount();
}

RiskTableOutcome RiskFileEvaluation::Run(int jobs, const RiskRunControl& control)
{
    // A negative announced count reserves nothing.
    return ::Run(*m_source, jobs, control, static_cast<std::size_t>(std::max(0, AnnouncedCount())));
}

RiskTableOutcome EvaluateRiskCells(const CellTablesReader& tables, int jobs, const RiskRunControl& control,
                                   TablesConversion& conversion)
{
    CellTablesBatchSource source(tables);
    // The conversion is made only after the run, from every problem the workers recorded. Each
    // woman with a problem then has her figures overwritten, so her evaluated values never reach
    // the caller.
    RiskTableOutcome outcome = ::Run(source, jobs, control, tables.Rows());
    conversion = tables.Finish(source.Problems());
    RiskTable& table = outcome.table;
    constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();
    // Bounded by both sizes because a cancelled run may hold fewer rows than the tables have
    // women.
    for (std::size_t w = 0; w < table.Rows() && w < conversion.firstProblem.size(); ++w) {
        if (conversion.firstProblem[w] < 0)
            continue;
        for (auto* column : {&table.risk10, &table.risk10Population, &table.lifetimeRisk, &table.lifetimeRiskPopulation,
                             &table.brca1, &table.brca2})
            (*column)[w] = kNoValue;
        for (auto& column : table.toAgeRisk)
            column[w] = kNoValue;
        for (auto& column : table.toAgePopulation)
            column[w] = kNoValue;
        table.status[w] = RiskStatus::BadValue;
        const TableProblem& first = conversion.problems[static_cast<std::size_t>(conversion.firstProblem[w])];
        // Example: a first problem in relatives row 3 with two more gives "relatives row 3, " +
        // its message + " (and 2 more)". A problem in the women's table gets no row prefix.
        std::string reason =
            (first.relatives ? "relatives row " + std::to_string(first.cell.row) + ", " : "") + first.Message();
        // A woman with a single problem gets no count suffix.
        if (const int more = conversion.problemCount[w] - 1; more > 0)
            reason += " (and " + std::to_string(more) + " more)";
        table.reason[w] = std::move(reason);
    }
    return outcome;
}

RiskTableOutcome EvaluateRiskCells(const WomenCells& women, const RelativesCells& relatives, int jobs,
                                   const RiskRunControl& control, TablesConversion& conversion)
{
    const CellTablesReader reader(women, relatives, control.stop);
    // A stop during reading returns a cancelled outcome with no rows and leaves conversion
    // untouched.
    if (reader.Stopped()) {
        RiskTableOutcome stopped;
        stopped.cancelled = true;
        return stopped;
    }
    return EvaluateRiskCells(reader, jobs, control, conversion);
}

TablesCheck CheckRiskCells(const WomenCells& women, const RelativesCells& relatives, const RiskRunControl& control)
{
    const CellTablesReader reader(women, relatives, control.stop);
    if (reader.Stopped()) {
        TablesCheck stopped;
        stopped.cancelled = true;
        return stopped;
    }
    return CheckRiskCells(reader, control);
}

TablesCheck CheckRiskCells(const CellTablesReader& tables, const RiskRunControl& control)
{
    TablesCheck check;
    const RiskModel& model = Model();
    // The check runs on the calling thread in chunks of 64, with no workers. With no rows the
    // chunk is empty and the loop does not run, so the zero step cannot spin.
    std::vector<PatientRecord> chunk(std::min<std::size_t>(tables.Rows(), 64));
    std::vector<CellTablesReader::WomanProblem> problems;
    std::vector<TablesCheck::Refusal> refusals;
    // The stop request is looked at before each chunk, and progress is reported after it. Finish
    // still runs after a stop, on the problems read so far.
    for (std::size_t first = 0; first < tables.Rows(); first += chunk.size()) {
        if (control.stop.stop_requested()) {
            check.cancelled = true;
            break;
        }
        const std::size_t count = std::min(chunk.size(), tables.Rows() - first);
        // Problems from every chunk accumulate in one list, in row order.
        tables.Read(first, count, chunk.data(), problems);
        for (std::size_t i = 0; i < count; ++i)
            for (EvaluationRefusal& refusal : EvaluationRefusals(chunk[i], model.params, model.pen))
                refusals.push_back(TablesCheck::Refusal{first + i, std::move(refusal)});
        if (control.progress)
            control.progress(static_cast<int>(first + count));
    }
    check.conversion = tables.Finish(std::move(problems));
    // A woman with a cell that could not be taken has a new record's value there: what the
    // evaluation would say of it is not about her data.
    for (TablesCheck::Refusal& refusal : refusals)
        if (refusal.woman < check.conversion.firstProblem.size() && check.conversion.firstProblem[refusal.woman] < 0)
            check.refusals.push_back(std::move(refusal));
    return check;
}

CompactReadOutcome ReadCompactPatients(std::istream& in, int jobs, const RiskRunControl& control)
{
    CompactReadOutcome outcome;
    PatientFileBatchSource file(in);
    // A refused header ends the read before any record is read; only sourceError is set.
    if (auto error = file.ReadHeader()) {
        outcome.sourceError = std::move(error);
        return outcome;
    }
    outcome.records.reserve(static_cast<std::size_t>(std::max(0, file.AnnouncedCount())));
    WatchedSource watched(file);
    PatientBatchOptions options;
    options.jobs = std::max(1, jobs);
    options.progress = control.progress;
    options.stop = control.stop;
    // Each worker turns its chunk's records into compact records in a per-chunk vector. The second
    // lambda appends these vectors to the outcome in the order it receives them.
    const PatientBatchOutcome run = RunPatientChunks<std::vector<CompactPatientRecord>>(
        watched, WorkerModel(Model()), options,
        [](PatientRecord& record, int, WorkerModel&, std::vector<CompactPatientRecord>& compact) {
            compact.push_back(CompactPatientRecord::FromFileRecord(record));
        },
        [&outcome](int, int, std::vector<CompactPatientRecord>& compact) -> std::optional<std::string> {
            outcome.records.insert(outcome.records.end(), std::make_move_iterator(compact.begin()),
                                   std::make_move_iterator(compact.end()));
            return std::nullopt;
        });
    outcome.cancelled = run.cancelled;
    outcome.sourceError = watched.Error();
    if (run.error && run.error != outcome.sourceError)
        outcome.error = run.error;
    return outcome;
}
