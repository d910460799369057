// SPDX-License-Identifier: Apache-2.0
#include "evaluation/BatchRiskFile.h"

#include "FamilyTestData.h"
#include "RiskFileInOrder.h"
#include "evaluation/PatientRiskRow.h"
#include "evaluation/RiskModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <sstream>

namespace {

// The copy of params is needed because the writer takes GeneticParameters by non-const reference
// while Model() is const. records is taken by value because the writer changes records, for
// example the menopause of a perimenopausal woman.
std::string RiskFileOf(std::vector<PatientRecord> records, std::vector<RiskFileProblem>* problems = nullptr)
{
    GeneticParameters params = Model().params;
    std::ostringstream out;
    WriteRiskFileInOrder(records, Model().incidence, params, Model().pen, out, problems);
    return out.str();
}

std::string LineOf(const PatientRecord& record)
{
    // A one-record file is exactly that record's line, so the tests build expected files by
    // joining LineOf results.
    return RiskFileOf({record});
}

// The varied families, each in both ancestries and at a few ages, with an unusable patient and
// an empty id among them.
std::vector<PatientRecord> ManyPatients()
{
    std::vector<PatientRecord> records;
    int n = 0;
    // Three rounds of the twelve families give 36 records with ids P1 to P36.
    for (int round = 0; round < 3; ++round)
        for (const Family& family : VariedFamilies()) {
            PatientRecord r = family.build();
            r.id = "P" + std::to_string(++n);
            // Every third record is Ashkenazi, overriding the family's own setting, so both
            // ancestries appear among all families.
            r.ashkenazi = (n % 3 == 0) ? 1 : 0;
            // Each round adds seven years. For example, "typical family" (age 42) is 56 in round
            // 2, and "new record" is 1, 8 and 15.
            r.age = std::max(r.age, 1) + round * 7; // a new record's age 0 cannot be evaluated
            // Every fifth record is perimenopausal with an unknown age, so the writer has records
            // to change.
            if (n % 5 == 0)
                r.SetMenopause(kPerimenopausal, kUnknownInt);
            records.push_back(r);
        }
    // records[4] cannot be evaluated, which gives exactly one problem, at position 5, with id
    // "bad".
    records[4] = InconsistentTests("bad");
    // An empty id is written as "*".
    records[9].id.clear();
    return records;
}

} // namespace

TEST(BatchRiskFile, LineFormats)
{
    PatientRecord negative = PlainWoman(40, "Neg");
    negative.geneticTest = kTestNegative;
    PatientRecord brca1 = PlainWoman(40, "");
    brca1.geneticTest = kTestBrca1;

    const struct {
        const char* name;
        PatientRecord record;
        // The lines hold five tab-separated fields: id, R10, P10 and the two carrier fields.
        std::string expectedStart; // id, R10 and P10 when R10 is known
        std::string expectedEnd;   // the carrier fields
    } rows[] = {
        // P10 of a woman of 40 is 0.0160573...; %.5g keeps five significant digits.
        {"negative test", negative, "Neg\t0.01", "\t0.016057\t0\t0\n"},
        {"BRCA1 carrier with an empty id", brca1, "*\t0.", "\t0.016057\t1\t0\n"},
        {"inconsistent tests", InconsistentTests("X-1"), "X-1\tnan\tnan", "\tnan\tnan\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string line = LineOf(row.record);
        // rfind(prefix, 0) can only match at 0, so this checks that the line starts with
        // expectedStart.
        EXPECT_EQ(line.rfind(row.expectedStart, 0), 0u) << line;
        ASSERT_GE(line.size(), row.expectedEnd.size());
        EXPECT_EQ(line.substr(line.size() - row.expectedEnd.size()), row.expectedEnd) << line;
        // Four tabs mean exactly five fields, even on a line of nan values.
        EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 4);
    }

    // Below 0.0001 a field switches to exponent notation: P10 at 12 is 1 - S(22) = 3.6e-05.
    PatientRecord girl = PlainWoman(12, "Y");
    // A negative test sets both carrier fields to 0, as in the first row.
    girl.geneticTest = kTestNegative;
    const std::string line = LineOf(girl);
    EXPECT_NE(line.find("\t3.6e-05\t0\t0\n"), std::string::npos) << line;
}

TEST(BatchRiskFile, OneLinePerPatientInListOrder)
{
    std::vector<PatientRecord> records{PlainWoman(35, "A"), PlainWoman(50, ""), PlainWoman(65, "C")};
    std::vector<RiskFileProblem> problems;
    const std::string file = RiskFileOf(records, &problems);
    // The serial file is each woman's own line, joined in list order.
    EXPECT_EQ(file, LineOf(records[0]) + LineOf(records[1]) + LineOf(records[2]));
    EXPECT_EQ(file.substr(0, 2), "A\t");
    // The second woman's empty id shows as "*" at the start of her line.
    EXPECT_NE(file.find("\n*\t"), std::string::npos);
    EXPECT_TRUE(problems.empty());
}

TEST(BatchRiskFile, EachPatientGetsHerOwnAncestry)
{
    // Index 2 is "typical family". Twins that differ only in ancestry must give different lines.
    PatientRecord plain = VariedFamilies()[2].build();
    plain.id = "Twin";
    PatientRecord ashkenazi = plain;
    ashkenazi.ashkenazi = 1;

    const std::string both = RiskFileOf({ashkenazi, plain});
    // The Ashkenazi twin comes first, so the plain twin's line must not inherit her ancestry.
    EXPECT_EQ(both, LineOf(ashkenazi) + LineOf(plain));
    EXPECT_NE(LineOf(ashkenazi), LineOf(plain));
}

TEST(BatchRiskFile, UnusablePatientKeepsHerLineAndIsReported)
{
    std::vector<RiskFileProblem> problems;
    const std::string file = RiskFileOf({PlainWoman(40, "A"), InconsistentTests(""), PlainWoman(40, "C")}, &problems);
    // The unusable woman still has a line of nan values between her neighbours, and writing goes
    // on after her.
    EXPECT_NE(file.find("\n*\tnan\tnan\tnan\tnan\nC\t"), std::string::npos) << file;
    ASSERT_EQ(problems.size(), 1u);
    // Positions count from 1, so the second record is position 2. Her empty id is reported as "*".
    EXPECT_EQ(problems[0].position, 2);
    EXPECT_EQ(problems[0].id, "*");
    EXPECT_EQ(problems[0].status, PosteriorStatus::InconsistentGeneticTests);
    const std::string text = RiskFileProblemText(problems[0]);
    EXPECT_NE(text.find("patient 2 (id *)"), std::string::npos) << text;
    EXPECT_NE(text.find("nan"), std::string::npos) << text;
}

TEST(BatchRiskFile, PerimenopausalRecordIsChangedInTheList)
{
    std::vector<PatientRecord> records{PlainWoman(48, "P")};
    records[0].SetMenopause(kPerimenopausal, kUnknownInt);
    GeneticParameters params = Model().params;
    std::ostringstream out;
    WriteRiskFileInOrder(records, Model().incidence, params, Model().pen, out);
    // A perimenopausal woman of unknown menopause age has her age, 48, written into the list
    // itself.
    EXPECT_EQ(records[0].menopause.ageAtMenopause, 48);
}

TEST(BatchRiskFile, ParallelOutputIsTheSameWhateverTheJobsAndChunks)
{
    const std::vector<PatientRecord> records = ManyPatients();
    std::vector<RiskFileProblem> expectedProblems;
    const std::string expected = RiskFileOf(records, &expectedProblems);
    // The serial writer is the reference. It reports exactly one problem, the record replaced by
    // InconsistentTests.
    ASSERT_EQ(expectedProblems.size(), 1u);

    const struct {
        int jobs, chunkSize;
    } rows[] = {{1, 0}, {2, 0}, {3, 0}, {2, 1}, {3, 2}, {4, 5}, {3, 1000}};
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.jobs << " jobs, chunks of " << row.chunkSize);
        std::size_t next = 0;
        // Hands out copies of the records in order, and returns false without an error at the end,
        // which ends the run normally.
        const RiskRecordSource source = [&](PatientRecord& record, std::string&) {
            if (next == records.size())
                return false;
            record = records[next++];
            return true;
        };
        std::vector<RiskFileProblem> problems;
        int lastProgress = 0;
        BatchRiskOptions options;
        options.jobs = row.jobs;
        options.chunkSize = row.chunkSize;
        options.problem = [&problems](const RiskFileProblem& p) { problems.push_back(p); };
        // Each progress report must exceed the last one, and the last must equal written.
        options.progress = [&lastProgress](int written) {
            EXPECT_GT(written, lastProgress);
            lastProgress = written;
        };
        std::ostringstream out;
        const BatchRiskOutcome outcome =
            WriteRiskFileParallel(source, Model().incidence, Model().params, Model().pen, out, options);
        EXPECT_FALSE(outcome.error);
        EXPECT_EQ(out.str(), expected);
        EXPECT_EQ(outcome.written, static_cast<int>(records.size()));
        EXPECT_EQ(lastProgress, outcome.written);
        EXPECT_EQ(outcome.problems, 1);
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems[0].position, expectedProblems[0].position);
        // The problem must carry the unusable record's id and the same position as in the serial
        // run.
        EXPECT_EQ(problems[0].id, "bad");
    }
}

TEST(BatchRiskFile, SourceFailureStopsAfterThePatientsBeforeIt)
{
    const std::vector<PatientRecord> records = ManyPatients();
    // With chunks of 4, the refusal comes after three full chunks and one record of the fourth, so
    // a partly read chunk is also covered.
    const std::size_t failAt = 13; // 0-based: the 14th record is refused
    std::string expected;
    for (std::size_t i = 0; i < failAt; ++i)
        expected += LineOf(records[i]);

    for (int jobs : {1, 2, 3}) {
        SCOPED_TRACE(testing::Message() << jobs << " jobs");
        std::size_t next = 0;
        const RiskRecordSource source = [&](PatientRecord& record, std::string& error) {
            // The refusal sets an error and returns false. Reading must stop there and the error
            // must come back unchanged.
            if (next == failAt) {
                error = "Record 14: bad field";
                return false;
            }
            record = records[next++];
            return true;
        };
        BatchRiskOptions options;
        options.jobs = jobs;
        options.chunkSize = 4;
        std::ostringstream out;
        const BatchRiskOutcome outcome =
            WriteRiskFileParallel(source, Model().incidence, Model().params, Model().pen, out, options);
        ASSERT_TRUE(outcome.error);
        EXPECT_EQ(*outcome.error, "Record 14: bad field");
        // Only the 13 lines before the refused record are written, in order, whatever the number
        // of jobs.
        EXPECT_EQ(out.str(), expected);
        EXPECT_EQ(next, failAt); // nothing read after the refused record
    }
}

TEST(BatchRiskFile, FailedWriteIsReported)
{
    std::vector<PatientRecord> records{PlainWoman(40, "A"), PlainWoman(41, "B")};
    std::size_t next = 0;
    const RiskRecordSource source = [&](PatientRecord& record, std::string&) {
        if (next == records.size())
            return false;
        record = records[next++];
        return true;
    };
    std::ostringstream out;
    // With badbit set the stream accepts no output, so writing fails and nothing counts as
    // written.
    out.setstate(std::ios::badbit);
    BatchRiskOptions options;
    options.jobs = 2;
    const BatchRiskOutcome outcome =
        WriteRiskFileParallel(source, Model().incidence, Model().params, Model().pen, out, options);
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.written, 0);
}

TEST(BatchRiskFile, NumbersAreWrittenAsPrintfWritesThem)
{
    const auto printfText = [](double value) {
        char text[64];
        // %.5g through snprintf is the reference that AppendRiskFileNumber must match character
        // for character.
        std::snprintf(text, sizeof text, "%.5g", value);
        return std::string(text);
    };
    const auto ours = [](double value) {
        std::string text;
        AppendRiskFileNumber(text, value);
        return text;
    };
    // The list covers signed zeros, NaNs, infinities, subnormals and the double limits. It also
    // covers values near the switch to exponent notation at 0.0001 and at 1e5.
    std::vector<double> values{
        0.0, -0.0, 1.0, 0.5, 1e-5, 0.0001, 1e5, 123456, 99999.5, 999995, 12345.5, 0.000123455, 0.0234565,
        // Rounding to five digits carries into a new digit, here and at the switch to exponents.
        9.99995, 9.999949999999999, 0.0000999995, 0.000099999499999, 9.99995e-5, 99999.4999, 99999.5000001,
        std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::quiet_NaN(),
        std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::min(),
        std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest(), 1.5e-308, 1e300, -2.5e-7};
    // What the model writes: every risk and probability of the varied families at many ages.
    GeneticParameters params = Model().params;
    // 12 families at the 31 ages 5, 8 ... 95, in both ancestries, give 744 rows of six values
    // each.
    for (const Family& family : VariedFamilies())
        for (int age = 5; age <= 95; age += 3)
            for (int ashkenazi = 0; ashkenazi < 2; ++ashkenazi) {
                PatientRecord r = family.build();
                r.age = age;
                r.ashkenazi = ashkenazi;
                const PatientRiskRow row = EvaluateRiskRow(r, Model().incidence, params, Model().pen);
                values.insert(values.end(), {row.risk10, row.risk10Population, row.lifetimeRisk,
                                             row.lifetimeRiskPopulation, row.brca1, row.brca2});
            }
    // Any bits at all, and decimal rounding edges k / 10^n nudged by an ulp either way.
    std::mt19937_64 random(20240611);
    for (int i = 0; i < 100000; ++i) {
        // Any 64-bit pattern, NaN payloads and subnormals included.
        values.push_back(std::bit_cast<double>(random()));
        // A multiple of a power of ten: for example, 1234567 / 10^3 is 1234.567. The neighbours on
        // either side test rounding just below and just above that decimal.
        const double edge = static_cast<double>(random() % 2000000) / std::pow(10.0, static_cast<int>(random() % 24));
        values.insert(values.end(), {edge, std::nextafter(edge, 0.0), std::nextafter(edge, 1e300)});
    }
    int mismatches = 0;
    // Every mismatch is counted, but only the first ten are reported in detail.
    for (const double value : values)
        if (ours(value) != printfText(value) && ++mismatches <= 10)
            ADD_FAILURE() << std::hexfloat << value << ": " << ours(value) << " instead of " << printfText(value);
    EXPECT_EQ(mismatches, 0) << "of " << values.size();
}
