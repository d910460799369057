// SPDX-License-Identifier: Apache-2.0
#include "evaluation/RiskTable.h"

#include "FamilyTestData.h"
#include "evaluation/EvaluatePatient.h"
#include "evaluation/PatientRiskRow.h"
#include "evaluation/RiskModel.h"
#include "patients/PatientFileFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sstream>

namespace {

const RiskModel& Model()
{
    static const RiskModel model;
    return model;
}

// 200 varied patients in both ancestries, one with an empty id, two who cannot be evaluated.
std::vector<PatientRecord> Patients()
{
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
    records[9].id.clear();
    for (const std::size_t i : {17u, 150u}) {
        records[i].geneticTest = kTestBrca1;
        records[i].mother.geneticTest = kTestNegative;
        records[i].fatherGeneticTest = kTestNegative;
    }
    return records;
}

bool SameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The table holds, row by row, each record's EvaluateRiskRow.
void ExpectRowsOf(const RiskTable& table, std::vector<PatientRecord> records)
{
    ASSERT_EQ(table.Rows(), records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        PatientRecord& r = records[i];
        GeneticParameters params = Model().params;
        PatientRiskRow row = EvaluateRiskRow(r, Model().incidence, params, Model().pen);
        if (row.status != PosteriorStatus::Ok)
            row.risk10Population = row.lifetimeRiskPopulation = std::nan("");
        EXPECT_EQ(table.position[i], static_cast<std::int64_t>(i) + 1);
        EXPECT_EQ(table.id[i], r.id.empty() ? "*" : r.id);
        EXPECT_EQ(table.age[i], r.age);
        EXPECT_TRUE(SameBits(table.risk10[i], row.risk10));
        EXPECT_TRUE(SameBits(table.risk10Population[i], row.risk10Population));
        EXPECT_TRUE(SameBits(table.lifetimeRisk[i], row.lifetimeRisk));
        EXPECT_TRUE(SameBits(table.lifetimeRiskPopulation[i], row.lifetimeRiskPopulation));
        EXPECT_TRUE(SameBits(table.brca1[i], row.brca1));
        EXPECT_TRUE(SameBits(table.brca2[i], row.brca2));
        EXPECT_EQ(table.status[i], RiskStatusOf(row.status));
        EXPECT_EQ(table.reason[i], row.status == PosteriorStatus::Ok ? "" : EvaluationProblemText(row.status, r));
    }
}

RiskTableOutcome FromText(const std::string& text, int jobs, const RiskRunControl& control = {})
{
    std::istringstream in(text);
    RiskFileEvaluation evaluation(in);
    if (auto error = evaluation.ReadHeader()) {
        RiskTableOutcome outcome;
        outcome.sourceError = error;
        return outcome;
    }
    EXPECT_EQ(evaluation.Count(), 200);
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

        std::vector<PatientRecord> list = records;
        const RiskTableOutcome fromList = EvaluateRiskTable(list, jobs, {});
        EXPECT_FALSE(fromList.error);
        ExpectRowsOf(fromList.table, records);
    }
    EXPECT_EQ(FromText(text, 2).table.status[17], RiskStatus::InconsistentTests);
    EXPECT_EQ(FromText(text, 2).table.reason[17], PosteriorStatusText(PosteriorStatus::InconsistentGeneticTests));
}

// A refused record ends the table after the rows before it, with the reader's own message.
TEST(RiskTable, RefusedRecordKeepsTheRowsBeforeIt)
{
    std::vector<PatientRecord> records = Patients();
    std::string text = FormatPatientFile(records);
    const std::string line = "P120\t" + std::to_string(records[119].age) + "\t";
    const std::size_t at = text.find(line);
    ASSERT_NE(at, std::string::npos);
    text.replace(at + line.size(), 0, "x");
    const std::string expected = ReadPatientFile(text).error;
    ASSERT_NE(expected.find("Record 120 (id P120)"), std::string::npos) << expected;
    for (const int jobs : {1, 2}) {
        const RiskTableOutcome outcome = FromText(text, jobs);
        EXPECT_EQ(outcome.sourceError, expected);
        EXPECT_FALSE(outcome.error);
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
    for (PatientRecord& r : records)
        r.age = 40;
    RiskRunControl control;
    control.toAges = {50, 80, 39, 40, 65, 95, 110};
    const RiskTableOutcome outcome = EvaluateRiskTable(records, 2, control);
    const RiskTable& t = outcome.table;
    ASSERT_EQ(t.toAgeRisk.size(), 7u);
    for (std::size_t i = 0; i < t.Rows(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        EXPECT_TRUE(SameBits(t.toAgeRisk[0][i], t.risk10[i]));
        EXPECT_TRUE(SameBits(t.toAgePopulation[0][i], t.risk10Population[i]));
        EXPECT_TRUE(SameBits(t.toAgeRisk[1][i], t.lifetimeRisk[i]));
        EXPECT_TRUE(SameBits(t.toAgePopulation[1][i], t.lifetimeRiskPopulation[i]));
        EXPECT_TRUE(std::isnan(t.toAgeRisk[2][i]) && std::isnan(t.toAgePopulation[2][i]));
        if (t.status[i] != RiskStatus::Ok) {
            EXPECT_TRUE(std::isnan(t.toAgeRisk[3][i]) && std::isnan(t.toAgePopulation[3][i]));
            continue;
        }
        EXPECT_EQ(t.toAgeRisk[3][i], 0.0);
        EXPECT_LE(t.toAgeRisk[0][i], t.toAgeRisk[4][i]);
        EXPECT_LE(t.toAgeRisk[4][i], t.toAgeRisk[1][i]);
        EXPECT_LE(t.toAgeRisk[1][i], t.toAgeRisk[5][i]);
        EXPECT_LE(t.toAgeRisk[5][i], t.toAgeRisk[6][i]);
        EXPECT_LE(t.toAgeRisk[6][i], 1.0);
    }
}
