// SPDX-License-Identifier: Apache-2.0
#include "evaluation/RiskTable.h"

#include "FamilyTestData.h"
#include "evaluation/EvaluatePatient.h"
#include "evaluation/PatientRiskRow.h"
#include "evaluation/RiskModel.h"
#include "patients/PatientFileFormat.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <sstream>

namespace {

// One model, built on first use and shared by every test in this file; a function-local static is
// initialised only once, even with several threads.
const RiskModel& Model()
{
    static const RiskModel model;
    return model;
}

// 200 varied patients in both ancestries, one with an empty id, two who cannot be evaluated.
std::vector<PatientRecord> Patients()
{
    // Passes continue until 200 records exist, and the surplus of the last pass is cut. The age
    // step round % 6 * 7 cycles through 0 to 35 years.
    std::vector<PatientRecord> records;
    for (int round = 0; records.size() < 200; ++round)
        for (const Family& family : VariedFamilies()) {
            PatientRecord r = family.build();
            const int n = static_cast<int>(records.size()) + 1;
            r.id = "P" + std::to_string(n);
            r.ashkenazi = n % 3 == 0 ? 1 : 0;
            r.age += round % 6 * 7;
            if (n % 5 == 0)
                r.SetMenopause(kPerimenopausal, kUnknownInt);
            records.push_back(r);
        }
    records.resize(200);
    // Index 9 (P10) loses its id, which the table shows as *.
    records[9].id.clear();
    // Indices 17 and 150 (P18 and P151) get contradictory genetic tests; these are the two records
    // that cannot be evaluated.
    for (const std::size_t i : {17u, 150u}) {
        records[i].geneticTest = kTestBrca1;
        records[i].mother.geneticTest = kTestNegative;
        records[i].fatherGeneticTest = kTestNegative;
    }
    return records;
}

// Bit-for-bit equality, so the NaN figures of rows that could not be evaluated compare equal.
bool SameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The table holds, row by row, each record's EvaluateRiskRow.
void ExpectRowsOf(const RiskTable& table, std::vector<PatientRecord> records)
{
    // records arrives by value because EvaluateRiskRow below may change a record, a perimenopausal
    // one for instance, and the caller's list must stay untouched. Each row also gets fresh
    // params.
    ASSERT_EQ(table.Rows(), records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        PatientRecord& r = records[i];
        GeneticParameters params = Model().params;
        PatientRiskRow row = EvaluateRiskRow(r, Model().incidence, params, Model().pen);
        // For a row that is not Ok, the table holds NaN population figures whatever the row
        // computed, so the expectation is set the same way.
        if (row.status != PosteriorStatus::Ok)
            row.risk10Population = row.lifetimeRiskPopulation = std::nan("");
        // Positions are 1-based: row 0 is position 1.
        EXPECT_EQ(table.position[i], static_cast<std::int64_t>(i) + 1);
        // An empty id appears as *.
        EXPECT_EQ(table.id[i], r.id.empty() ? "*" : r.id);
        EXPECT_EQ(table.age[i], r.age);
        EXPECT_TRUE(SameBits(table.risk10[i], row.risk10));
        EXPECT_TRUE(SameBits(table.risk10Population[i], row.risk10Population));
        EXPECT_TRUE(SameBits(table.lifetimeRisk[i], row.lifetimeRisk));
        EXPECT_TRUE(SameBits(table.lifetimeRiskPopulation[i], row.lifetimeRiskPopulation));
        EXPECT_TRUE(SameBits(table.brca1[i], row.brca1));
        EXPECT_TRUE(SameBits(table.brca2[i], row.brca2));
        EXPECT_EQ(table.status[i], RiskStatusOf(row.status));
        // The reason is empty for Ok rows. Otherwise it is the problem text for the status and for
        // the record as evaluation left it.
        EXPECT_EQ(table.reason[i], row.status == PosteriorStatus::Ok ? "" : EvaluationProblemText(row.status, r));
    }
}

// A header message ends the read with only sourceError set and an empty table; otherwise the whole
// file runs with the given jobs and control.
RiskTableOutcome FromText(const std::string& text, int jobs, const RiskRunControl& control = {})
{
    std::istringstream in(text);
    RiskFileEvaluation evaluation(in);
    if (auto error = evaluation.ReadHeader()) {
        RiskTableOutcome outcome;
        outcome.sourceError = error;
        return outcome;
    }
    // The formatted file announces all 200 records.
    EXPECT_EQ(evaluation.AnnouncedCount(), 200);
    return evaluation.Run(jobs, control);
}

} // namespace

TEST(RiskTable, FileAndListGiveEachPatientsRowWhateverTheJobs)
{
    const std::vector<PatientRecord> records = Patients();
    const std::string text = FormatPatientFile(records);
    for (const int jobs : {1, 3}) {
        SCOPED_TRACE("jobs " + std::to_string(jobs));
        int lastProgress = 0;
        RiskRunControl control;
        // Progress must never go back, and it must end at 200.
        control.progress = [&lastProgress](int done) {
            EXPECT_GE(done, lastProgress);
            lastProgress = done;
        };
        const RiskTableOutcome file = FromText(text, jobs, control);
        EXPECT_FALSE(file.sourceError);
        EXPECT_FALSE(file.error);
        EXPECT_FALSE(file.cancelled);
        EXPECT_EQ(lastProgress, 200);
        ExpectRowsOf(file.table, records);

        // A copy, since the list may be changed in place; records stays as written for the
        // comparison.
        std::vector<PatientRecord> list = records;
        const RiskTableOutcome fromList = EvaluateRiskTable(list, jobs, {});
        EXPECT_FALSE(fromList.error);
        ExpectRowsOf(fromList.table, records);
    }
    // Row 17 is one of the contradictory records; its status and reason come from the
    // inconsistent-tests case.
    EXPECT_EQ(FromText(text, 2).table.status[17], RiskStatus::InconsistentTests);
    EXPECT_EQ(FromText(text, 2).table.reason[17], PosteriorStatusText(PosteriorStatus::InconsistentGeneticTests));
}

// A refused record ends the table after the rows before it, with the reader's own message.
TEST(RiskTable, RefusedRecordKeepsTheRowsBeforeIt)
{
    std::vector<PatientRecord> records = Patients();
    std::string text = FormatPatientFile(records);
    // P120's line starts with its id and age. Inserting x right after them turns the next token
    // into one that is not a number.
    const std::string line = "P120\t" + std::to_string(records[119].age) + "\t";
    const std::size_t at = text.find(line);
    ASSERT_NE(at, std::string::npos);
    text.replace(at + line.size(), 0, "x");
    // The whole-file reader's message is the expected one, and it names the record and its id.
    const std::string expected = ReadPatientFile(text).error;
    ASSERT_NE(expected.find("Record 120 (id P120)"), std::string::npos) << expected;
    for (const int jobs : {1, 2}) {
        const RiskTableOutcome outcome = FromText(text, jobs);
        EXPECT_EQ(outcome.sourceError, expected);
        EXPECT_FALSE(outcome.error);
        // The 119 rows before the refused record must all be present, each as computed alone.
        records.resize(119);
        ExpectRowsOf(outcome.table, records);
    }
}

TEST(RiskTable, StopRequestEndsTheRun)
{
    const std::string text = FormatPatientFile(Patients());
    std::stop_source stop;
    RiskRunControl control;
    control.stop = stop.get_token();
    // The stop is requested before the run begins, so the run must report a cancel and fewer than
    // all 200 rows.
    stop.request_stop();
    const RiskTableOutcome outcome = FromText(text, 2, control);
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_LT(outcome.table.Rows(), 200u);
}

// Risks up to a chosen age are the 10-year and lifetime figures at those ages, to the bit, and
// never fall as the age grows.
TEST(RiskTable, RisksToAnAgeMeetTheTenYearAndLifetimeFigures)
{
    std::vector<PatientRecord> records = Patients();
    // Every woman is 40, so each to-age falls at a known distance from her age.
    for (PatientRecord& r : records)
        r.age = 40;
    RiskRunControl control;
    // The columns follow this order. Index 0 is 50 (ten years on), 1 is 80, 2 is 39 (before her
    // age) and 3 is 40 (her age). Then come 65, 95 and 110, which the checks below place between
    // and beyond the others.
    control.toAges = {50, 80, 39, 40, 65, 95, 110};
    const RiskTableOutcome outcome = EvaluateRiskTable(records, 2, control);
    const RiskTable& t = outcome.table;
    ASSERT_EQ(t.toAgeRisk.size(), 7u);
    for (std::size_t i = 0; i < t.Rows(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        // Ten years on from 40 gives the 10-year figures to the bit, and age 80 gives the lifetime
        // figures.
        EXPECT_TRUE(SameBits(t.toAgeRisk[0][i], t.risk10[i]));
        EXPECT_TRUE(SameBits(t.toAgePopulation[0][i], t.risk10Population[i]));
        EXPECT_TRUE(SameBits(t.toAgeRisk[1][i], t.lifetimeRisk[i]));
        EXPECT_TRUE(SameBits(t.toAgePopulation[1][i], t.lifetimeRiskPopulation[i]));
        // An age below hers gives NaN on every row.
        EXPECT_TRUE(std::isnan(t.toAgeRisk[2][i]) && std::isnan(t.toAgePopulation[2][i]));
        if (t.status[i] != RiskStatus::Ok) {
            // Rows that could not be evaluated have NaN at every age.
            EXPECT_TRUE(std::isnan(t.toAgeRisk[3][i]) && std::isnan(t.toAgePopulation[3][i]));
            continue;
        }
        // Up to her own age the risk is exactly zero.
        EXPECT_EQ(t.toAgeRisk[3][i], 0.0);
        // Risk to 50 ≤ risk to 65 ≤ risk to 80 ≤ risk to 95 ≤ risk to 110, and never above 1.
        EXPECT_LE(t.toAgeRisk[0][i], t.toAgeRisk[4][i]);
        EXPECT_LE(t.toAgeRisk[4][i], t.toAgeRisk[1][i]);
        EXPECT_LE(t.toAgeRisk[1][i], t.toAgeRisk[5][i]);
        EXPECT_LE(t.toAgeRisk[5][i], t.toAgeRisk[6][i]);
        EXPECT_LE(t.toAgeRisk[6][i], 1.0);
    }
}

// The records made from two tables chunk by chunk on the workers are those RecordsFromCells makes
// at once: the same rows to the bit. A refused cell gives its woman NaN figures and bad_value
// with her first problem, and leaves the others as they were.
TEST(RiskTable, TablesGiveTheRowsOfTheirRecordsWhateverTheJobs)
{
    const std::vector<PatientRecord> records = Patients();
    std::vector<const PatientRecord*> pointers;
    for (const PatientRecord& r : records)
        pointers.push_back(&r);
    WomenColumns women;
    RelativesColumns relatives;
    // Splits the records into women's and relatives' columns; the cells below wrap those columns.
    TablesFromRecords(pointers, women, relatives);

    WomenCells womenCells;
    womenCells.rows = records.size();
    womenCells.id = women.id;
    // The cell tables keep pointers to these local columns, so personal, group, member and items
    // must outlive every reader built on them.
    std::array<CellColumn, kPatientFieldCount> personal;
    for (std::size_t c = 0; c < personal.size(); ++c) {
        personal[c] = CellColumn::OfNumbers(women.personal[c]);
        womenCells.personal[c] = &personal[c];
    }
    RelativesCells relativesCells;
    relativesCells.rows = relatives.woman.size();
    for (std::size_t row = 0; row < relativesCells.rows; ++row) {
        // A relative refers to her woman by 0-based row, stored as int64 in the cells.
        relativesCells.woman.push_back(static_cast<std::int64_t>(relatives.woman[row]));
        // The relation is given as the column name kFamilyFields lists for it.
        relativesCells.relation.push_back(kFamilyFields[static_cast<std::size_t>(relatives.relation[row])].column);
    }
    CellColumn group = CellColumn::OfNumbers(relatives.group), member = CellColumn::OfNumbers(relatives.member);
    relativesCells.group = &group;
    relativesCells.member = &member;
    std::array<CellColumn, kRelativeFields.size()> items;
    for (std::size_t item = 0; item < items.size(); ++item) {
        items[item] = CellColumn::OfNumbers(relatives.items[item]);
        relativesCells.items[item] = &items[item];
    }

    for (const int jobs : {1, 3}) {
        SCOPED_TRACE("jobs " + std::to_string(jobs));
        TablesConversion conversion;
        const RiskTableOutcome outcome =
            EvaluateRiskCells(CellTablesReader(womenCells, relativesCells), jobs, {}, conversion);
        EXPECT_FALSE(outcome.error);
        EXPECT_TRUE(conversion.Ok());
        ExpectRowsOf(outcome.table, records);
    }

    // Woman 5's age, woman 40's age at menarche and her first relative's age cannot be taken.
    personal[1].numbers[4] = 40.5;
    personal[2].numbers[39] = 12.5;
    std::size_t relativeRow = 0;
    // Finds the first relatives row belonging to woman index 39; the loop assumes she has at least
    // one.
    while (relatives.woman[relativeRow] != 39)
        ++relativeRow;
    items[3].numbers[relativeRow] = 30.5;
    const CellTablesReader reader(womenCells, relativesCells);
    // RecordsFromCells converts everything at once, and its problems are the reference for the
    // chunked run.
    const TablesConversion atOnce = RecordsFromCells(womenCells, relativesCells);
    TablesConversion conversion;
    const RiskTableOutcome outcome = EvaluateRiskCells(reader, 2, {}, conversion);
    ASSERT_EQ(conversion.problems.size(), 3u);
    ASSERT_EQ(atOnce.problems.size(), 3u);
    // The same problems in the same order, whichever way the cells were converted.
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(conversion.problems[i].Message(), atOnce.problems[i].Message());
    EXPECT_EQ(conversion.firstProblem, atOnce.firstProblem);
    EXPECT_EQ(conversion.problemCount, atOnce.problemCount);
    const std::vector<PatientRecord>& expected = atOnce.records;
    for (std::size_t i = 0; i < records.size(); ++i) {
        // Only the two women with a refused cell are marked BadValue with NaN figures; every other
        // record converts to exactly the original.
        if (i == 4 || i == 39) {
            EXPECT_EQ(outcome.table.status[i], RiskStatus::BadValue);
            EXPECT_TRUE(std::isnan(outcome.table.risk10[i]) && std::isnan(outcome.table.brca1[i]));
        } else {
            EXPECT_EQ(expected[i], records[i]);
        }
    }
    EXPECT_EQ(outcome.table.reason[4], conversion.problems[0].Message());
    // Woman index 39 has two problems, her menarche cell and her relative's age, so her reason
    // adds a count of the rest.
    EXPECT_EQ(outcome.table.reason[39], conversion.problems[1].Message() + " (and 1 more)");
    EXPECT_EQ(conversion.problems[2].cell.row, relativeRow);
    // firstProblem maps her row to index 1 in problems, after woman 5's problem at index 0.
    EXPECT_EQ(conversion.firstProblem[39], 1);
    // Row 5, her neighbour, stays Ok.
    EXPECT_EQ(outcome.table.status[5], RiskStatusOf(PosteriorStatus::Ok));
}

// A file read into compact records gives back, expanded, the records its reader reads, whatever
// the jobs; a refused record gives the reader's message.
TEST(RiskTable, CompactReadGivesTheFilesRecords)
{
    const std::vector<PatientRecord> records = Patients();
    const std::string text = FormatPatientFile(records);
    const PatientFileReadResult read = ReadPatientFile(text);
    // The whole-file read is the reference, and it must succeed.
    ASSERT_TRUE(read.Ok());
    for (const int jobs : {1, 3}) {
        std::istringstream in(text);
        const CompactReadOutcome outcome = ReadCompactPatients(in, jobs, {});
        EXPECT_FALSE(outcome.sourceError);
        EXPECT_FALSE(outcome.error);
        ASSERT_EQ(outcome.records.size(), read.records.size());
        for (std::size_t i = 0; i < read.records.size(); ++i)
            EXPECT_EQ(outcome.records[i].Expand(), read.records[i]) << "record " << i + 1;
    }
    std::string refused = text;
    // An x at the start of P120's second field gets that record refused.
    refused.replace(refused.find("P120\t") + 5, 0, "x");
    std::istringstream in(refused);
    // The compact reader must give the whole-file reader's message.
    EXPECT_EQ(ReadCompactPatients(in, 2, {}).sourceError, ReadPatientFile(refused).error);
}

// The window, Python and R pass 0 for every core; a larger count than a run takes is capped.
TEST(RunLimits, JobsDefaultToTheCoresAndStayWithinTheLimits)
{
    // 0 asks for the default. The default lies within the limits, an explicit 3 is kept, and
    // anything above kMaxRiskJobs is capped to it.
    EXPECT_EQ(RiskJobs(0), DefaultRiskJobs());
    EXPECT_GE(DefaultRiskJobs(), kMinRiskJobs);
    EXPECT_LE(DefaultRiskJobs(), kMaxRiskJobs);
    EXPECT_EQ(RiskJobs(3), 3);
    EXPECT_EQ(RiskJobs(kMaxRiskJobs + 1), kMaxRiskJobs);
}
