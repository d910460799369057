// SPDX-License-Identifier: Apache-2.0
#include "CliFixture.h"
#include "RecordBuilders.h"
#include "RiskFileInOrder.h"
#include "evaluation/BatchRiskFile.h"
#include "evaluation/EvaluatePatient.h"
#include "evaluation/RiskModel.h"
#include "evaluation/Version.h"
#include "patients/PatientFileFormat.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// A woman whose mother had breast cancer at 45.
PatientRecord Woman(const std::string& id, int age)
{
    PatientRecord r = PlainWoman(age, id);
    r.mother = Rel(1, 45);
    return r;
}

// Three patients: A at 40 (Ashkenazi, perimenopausal), one without id at 54, C at 72.
std::vector<PatientRecord> ThreePatients()
{
    // The second woman has no id; the risk file writes her as "*".
    std::vector<PatientRecord> records{Woman("A", 40), Woman("", 54), Woman("C", 72)};
    records[0].ashkenazi = 1;
    // Sets her menopause as perimenopausal, with the age at menopause unknown.
    records[0].SetMenopause(kPerimenopausal, kUnknownInt);
    return records;
}

// The records are taken by value, so whatever the writer does to them never reaches the caller's
// vector; the model's parameters are likewise copied into a local before being passed.
std::string ExpectedRiskFile(std::vector<PatientRecord> records)
{
    const RiskModel& model = Model();
    GeneticParameters params = model.params;
    std::ostringstream out;
    WriteRiskFileInOrder(records, model.incidence, params, model.pen, out);
    return out.str();
}

// A file whose third record holds a word where an age belongs.
std::string RefusedFileText()
{
    std::string text = FormatPatientFile({Woman("A", 40), Woman("B", 41), Woman("C", 42), Woman("D", 43)});
    // Finds the start of record C's line; third + 3 skips the newline, the "C" and the tab to
    // reach the age, and the 2 characters "42" become "forty". This relies on the age directly
    // following the id.
    const std::size_t third = text.find("\nC\t");
    return text.replace(third + 3, 2, "forty");
}

} // namespace

TEST_F(CliTest, BatchWritesOneLinePerPatientInOrder)
{
    const std::vector<PatientRecord> records = ThreePatients();
    const std::string patients = Write("patients.txt", FormatPatientFile(records));
    const std::string expected = ExpectedRiskFile(records);
    // One line per patient and no trailing text: three newlines for three women.
    ASSERT_EQ(std::count(expected.begin(), expected.end(), '\n'), 3);
    EXPECT_EQ(expected.substr(0, 2), "A\t");
    // A patient without an id is written as "*" at the start of her line.
    EXPECT_NE(expected.find("\n*\t"), std::string::npos);

    // Without -o the risk file itself goes to standard output; with -o, standard output carries
    // only the one-line summary.
    CliRun run = RunWith({"batch", patients});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, expected);
    EXPECT_EQ(run.err, "");

    const std::string out = (m_dir / "risks.txt").string();
    run = RunWith({"batch", patients, "-o", out});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Read(out), expected);
    EXPECT_EQ(run.out, "Wrote the risks of 3 patients to " + out + " with Corvane " + CorvaneVersion() + "\n");
    // The perimenopausal woman's age at menopause is set in memory only.
    EXPECT_EQ(Read(patients), FormatPatientFile(records));
}

// The risk file of the example, as recorded: faster code must not change a byte of it.
TEST_F(CliTest, BatchOfTheExampleIsTheRecordedFile)
{
    // The recorded risk file of the example holds one line for each of its eight patients.
    const std::string expected = Read(std::string(CORVANE_TEST_DATA) + "/families-risks.txt");
    ASSERT_EQ(std::count(expected.begin(), expected.end(), '\n'), 8);
    // One job and two jobs must both reproduce the recorded bytes exactly.
    for (const char* jobs : {"1", "2"}) {
        SCOPED_TRACE(jobs);
        const CliRun run = RunWith({"batch", kExample, "--jobs", jobs});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, expected);
    }
}

TEST_F(CliTest, BatchIsTheSameWhateverTheJobs)
{
    std::vector<PatientRecord> records;
    // Forty women aged 25 to 64, alternating Ashkenazi ancestry, with the mother's age at
    // diagnosis rising from 30 to 69 so that each score differs.
    for (int i = 0; i < 40; ++i) {
        PatientRecord r = Woman("P" + std::to_string(i), 25 + i);
        r.ashkenazi = i % 2;
        r.mother.age = 30 + i;
        records.push_back(r);
    }
    // One unusable record gives the runs a nan line and a warning, so that standard error is
    // compared across job counts as well.
    records[7] = InconsistentTests("P7");
    const std::string patients = Write("patients.txt", FormatPatientFile(records));
    const CliRun one = RunWith({"batch", patients, "--jobs", "1"});
    ASSERT_EQ(one.status, 0);
    EXPECT_EQ(one.out, ExpectedRiskFile(records));
    // Two and three jobs must match the single-job run on output and warnings alike, so the work
    // is not split in a way that changes the order.
    for (const char* jobs : {"2", "3"}) {
        SCOPED_TRACE(jobs);
        const CliRun run = RunWith({"batch", patients, "--jobs", jobs});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, one.out);
        EXPECT_EQ(run.err, one.err);
    }
}

TEST_F(CliTest, BatchWritesNanForAnUnusablePatientAndWarns)
{
    const std::string patients =
        Write("patients.txt", FormatPatientFile({Woman("A", 40), InconsistentTests("X"), Woman("C", 50)}));
    const std::string out = (m_dir / "risks.txt").string();
    const CliRun run = RunWith({"batch", patients, "-o", out});
    EXPECT_EQ(run.status, 0);
    const std::string risks = Read(out);
    // X's four risk fields are nan, and her line still sits between A's and C's.
    EXPECT_NE(risks.find("\nX\tnan\tnan\tnan\tnan\nC\t"), std::string::npos) << risks;
    // Warnings count patients from 1 and name the id; X is the second record.
    EXPECT_NE(run.err.find("patient 2 (id X)"), std::string::npos) << run.err;
    EXPECT_NE(run.out.find("(1 written as nan)"), std::string::npos) << run.out;
}

// Impossible values in a file the reader accepts: batch keeps each woman's line with nan and
// warns naming her, the field and the value; evaluate refuses her, naming the same.
TEST_F(CliTest, ImpossibleValuesAreNamedByBatchAndEvaluate)
{
    const struct {
        const char* id;
        std::function<void(PatientRecord&)> change;
        const char* named; // field and value as the messages name them
    } rows[] = {
        {"Meno442", [](PatientRecord& r) { r.SetMenopause(kPostmenopausal, 442); }, "Age at menopause is 442"},
        {"AgeMax", [](PatientRecord& r) { r.age = 2147483647; }, "Woman's age is 2147483647"},
        {"AgeMin", [](PatientRecord& r) { r.age = -2147483647 - 1; }, "Woman's age is -2147483648"},
        {"Minus20", [](PatientRecord& r) { r.age = -20; }, "Woman's age is -20"},
        {"Age340", [](PatientRecord& r) { r.age = 340; }, "Woman's age is 340"},
        {"Age0", [](PatientRecord& r) { r.age = 0; }, "Woman's age is 0"},
        {"AgeUnknown", [](PatientRecord& r) { r.age = kUnknownInt; }, "Woman's age is -99"},
        {"Hrt1e12",
         [](PatientRecord& r) {
             r.hrtUse = kHrtCurrent;
             // The expected text "1e+12" and, below, "-1e+308" are the values as the messages
             // print them, in exponent form.
             r.hrtYearsUsed = 1e12;
         },
         "Length of use (years) is 1e+12"},
        {"HrtNeg",
         [](PatientRecord& r) {
             r.hrtUse = kHrtStoppedLessThanFiveYearsAgo;
             r.hrtYearsSinceUse = -1e308;
         },
         "How long ago HRT last used is -1e+308"},
    };
    // A valid first record makes the changed rows patients 2 onward, which is why position is i +
    // 2.
    std::vector<PatientRecord> records{Woman("first", 40)};
    for (const auto& row : rows) {
        PatientRecord r = Woman(row.id, 40);
        row.change(r);
        records.push_back(r);
    }
    const std::string patients = Write("patients.txt", FormatPatientFile(records));
    // The values are impossible but still well formed, so check accepts the file with status 0.
    EXPECT_EQ(RunWith({"check", patients}).status, 0); // still a valid patient file

    const CliRun batch = RunWith({"batch", patients});
    EXPECT_EQ(batch.status, 0) << batch.err;
    // std::count returns a signed difference type, so the size is cast to a signed type for the
    // comparison. Each record, the valid first one included, keeps its own line.
    EXPECT_EQ(std::count(batch.out.begin(), batch.out.end(), '\n'), static_cast<long>(records.size()));
    // The valid first woman still gets a numeric risk, starting "0.", in spite of the broken rows
    // after her.
    EXPECT_EQ(batch.out.rfind("first\t0.", 0), 0u) << batch.out;
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const auto& row = rows[i];
        SCOPED_TRACE(row.id);
        EXPECT_NE(batch.out.find("\n" + std::string(row.id) + "\tnan\tnan\tnan\tnan\n"), std::string::npos)
            << batch.out;
        const std::string position = std::to_string(i + 2);
        EXPECT_NE(batch.err.find("warning: patient " + position + " (id " + row.id + "): " + row.named
                                 + ", outside its valid range"),
                  std::string::npos)
            << batch.err;

        // For the same woman, evaluate exits 1 with nothing on standard output, and the reason is
        // on standard error.
        const CliRun evaluate = RunWith({"evaluate", patients, "--patient", position});
        EXPECT_EQ(evaluate.status, 1);
        EXPECT_EQ(evaluate.out, "");
        EXPECT_NE(evaluate.err.find("patient " + position + " (id " + row.id + ") cannot be evaluated: " + row.named
                                    + ", outside its valid range"),
                  std::string::npos)
            << evaluate.err;
        // Asking for JSON and selecting by id does not get around the refusal.
        EXPECT_EQ(RunWith({"evaluate", patients, "--id", row.id, "--json"}).status, 1);
    }
}

TEST_F(CliTest, EvaluateSaysWhereTheModelHasNoDataOfItsOwn)
{
    // A 19-year-old gets the note; the 50-year-old's output must not contain "no data" anywhere.
    const std::string patients = Write("patients.txt", FormatPatientFile({Woman("Y", 19), Woman("M", 50)}));
    const CliRun young = RunWith({"evaluate", patients, "--patient", "1"});
    EXPECT_EQ(young.status, 0) << young.err;
    EXPECT_NE(young.out.find("The model has no data for women under 20.\n"), std::string::npos) << young.out;
    const CliRun middle = RunWith({"evaluate", patients, "--patient", "2"});
    EXPECT_EQ(middle.out.find("no data"), std::string::npos) << middle.out;
}

TEST_F(CliTest, BatchOnARefusedFileWritesNothing)
{
    const std::string patients = Write("patients.txt", RefusedFileText());
    const std::string fresh = (m_dir / "fresh.txt").string();
    const std::string existing = Write("existing.txt", "old risks\n");

    // Whether or not the output file already exists, a refused record means status 1 and an empty
    // standard output.
    for (const std::string& out : {fresh, existing}) {
        SCOPED_TRACE(out);
        const CliRun run = RunWith({"batch", patients, "-o", out, "--jobs", "2"});
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find("Record 3"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("Nothing was written"), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
    // A fresh path is not created, and an existing file keeps its old content.
    EXPECT_FALSE(fs::exists(fresh));
    EXPECT_EQ(Read(existing), "old risks\n");
    // Only patients.txt and existing.txt remain in the directory; a third entry would be a
    // leftover temporary file.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 2); // no temporary left

    // To standard output: only the lines before the refused record, and the exit status says so.
    const CliRun run = RunWith({"batch", patients});
    EXPECT_EQ(run.status, 1);
    // Records A and B come before the refused third record; their lines are already on standard
    // output when the refusal comes, so the status of 1 is what reports the failure.
    EXPECT_EQ(run.out, ExpectedRiskFile({Woman("A", 40), Woman("B", 41)}));
    EXPECT_NE(run.err.find("Record 3"), std::string::npos) << run.err;
}

TEST_F(CliTest, BatchNeverWritesOverThePatientFile)
{
    const std::string text = FormatPatientFile(ThreePatients());
    const std::string patients = Write("patients.txt", text);
    // Writing the risks over the patient file is rejected with status 2, before anything is read
    // or written.
    const CliRun run = RunWith({"batch", patients, "-o", patients});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("patient file"), std::string::npos) << run.err;
    EXPECT_EQ(Read(patients), text);
}

TEST_F(CliTest, EvaluateShowsTheChosenPatient)
{
    const std::vector<PatientRecord> records = ThreePatients();
    const std::string patients = Write("patients.txt", FormatPatientFile(records));
    const RiskModel& model = Model();
    const struct {
        std::vector<std::string> args;
        std::size_t index;
    } rows[] = {
        {{}, 0},
        {{"--patient", "2"}, 1},
        {{"--id", "C"}, 2},
        {{"--id", "*"}, 1},
    };
    for (const auto& row : rows) {
        std::vector<std::string> args{"evaluate", patients};
        args.insert(args.end(), row.args.begin(), row.args.end());
        SCOPED_TRACE(testing::PrintToString(args));

        // The expected results are computed with the library directly, on a copy of the record and
        // of the parameters, just as ExpectedRiskFile does.
        PatientRecord record = records[row.index];
        GeneticParameters params = model.params;
        RiskResults expected;
        ASSERT_EQ(EvaluatePatient(record, model.incidence, params, model.pen, expected), PosteriorStatus::Ok);

        const CliRun table = RunWith(args);
        EXPECT_EQ(table.status, 0) << table.err;
        // The header counts patients from 1, so index 1 is shown as "Patient 2 of 3".
        EXPECT_NE(table.out.find("Patient " + std::to_string(row.index + 1) + " of 3"), std::string::npos);
        for (const std::string* text :
             {&expected.risk10, &expected.risk10Population, &expected.lifetimeRisk, &expected.lifetimeRiskPopulation,
              &expected.noBrca, &expected.brca1, &expected.brca2, &expected.noBrcaPopulation, &expected.brca1Population,
              &expected.brca2Population})
            EXPECT_NE(table.out.find(*text), std::string::npos) << *text << "\n" << table.out;

        args.push_back("--json");
        const CliRun json = RunWith(args);
        ASSERT_EQ(json.status, 0) << json.err;
        const nlohmann::json j = nlohmann::json::parse(json.out);
        // The JSON id is the one written in the file: "*" when the record has none.
        EXPECT_EQ(j["id"], records[row.index].id.empty() ? "*" : records[row.index].id); // as in the file
        EXPECT_EQ(j["age"], records[row.index].age);
        EXPECT_EQ(j["risk10"].get<double>(), expected.risk10Value);
        EXPECT_EQ(j["brca1Population"].get<double>(), expected.brca1PopulationValue);
        EXPECT_EQ(j["texts"]["noBrca"], expected.noBrca);
        EXPECT_EQ(j["texts"]["lifetimeRiskPopulation"], expected.lifetimeRiskPopulation);
        EXPECT_EQ(j["horizon"], expected.horizon);
        const auto& chart = j["chart"];
        EXPECT_EQ(chart["step"], expected.step);
        const int n = chart["intervals"];
        EXPECT_EQ(n, expected.intervals);
        // n intervals give n + 1 points on each curve, from the start age up to startAge + n *
        // step.
        ASSERT_EQ(chart["ages"].size(), static_cast<std::size_t>(n + 1));
        ASSERT_EQ(chart["personal"].size(), static_cast<std::size_t>(n + 1));
        EXPECT_EQ(chart["ages"][static_cast<std::size_t>(n)], expected.startAge + n * expected.step);
        // The personal curve starts at zero risk.
        EXPECT_EQ(chart["personal"][0].get<double>(), 0.0);
        EXPECT_EQ(chart["population"][static_cast<std::size_t>(n)].get<double>(),
                  expected.curve.population[static_cast<std::size_t>(n)]);
        ASSERT_EQ(j["posterior"].size(), 6u);
        EXPECT_EQ(j["posterior"][1][2].get<double>(), expected.posterior[1][2]);
        EXPECT_EQ(j["version"], CorvaneVersion());
    }
    // The key order is part of the contract.
    const CliRun json = RunWith({"evaluate", patients, "--json"});
    // ordered_json keeps the keys in the order they appear in the text, whereas nlohmann::json
    // would sort them, so only ordered_json can check the order.
    const auto ordered = nlohmann::ordered_json::parse(json.out);
    std::vector<std::string> keys;
    for (const auto& item : ordered.items())
        keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "patient", "age", "risk10", "risk10Population", "lifetimeRisk",
                                              "lifetimeRiskPopulation", "noBrca", "brca1", "brca2", "noBrcaPopulation",
                                              "brca1Population", "brca2Population", "texts", "horizon", "chart",
                                              "posterior", "explained", "version"}));
    // The figures as women: the count follows the printed percentage.
    const auto& explained = ordered["explained"];
    const double risk10 = ordered["risk10"];
    EXPECT_EQ(explained["risk10"]["outOf"], 100);
    // The count is risk10 per 100 women, rounded half up: for example, 0.0362 gives 3.62 + 0.5 =
    // 4.12, which floors to 4.
    EXPECT_EQ(explained["risk10"]["count"], static_cast<int>(std::floor(risk10 * 100 + 0.5)));
    // "carrier" holds exactly one entry.
    EXPECT_EQ(explained["carrier"].size(), 1u);
}

TEST_F(CliTest, EvaluateRefusesWhatItCannotShow)
{
    const std::string patients =
        Write("patients.txt", FormatPatientFile({Woman("A", 40), InconsistentTests("X"), Woman("C", 50)}));
    const std::string refused = Write("refused.txt", RefusedFileText());
    const struct {
        std::vector<std::string> args;
        int status;
        std::string message;
    } rows[] = {
        {{"evaluate", patients, "--patient", "4"}, 1, "Number out of range"},
        {{"evaluate", patients, "--id", "Z"}, 1, "No matching ID 'Z'"},
        {{"evaluate", patients, "--patient", "2"}, 1, "patient 2 (id X) cannot be evaluated"},
        {{"evaluate", patients, "--id", "X", "--json"}, 1, "genetic test results"},
        {{"evaluate", refused}, 1, "Record 3"},
        {{"evaluate", patients, "--patient", "1", "--id", "A"}, 2, "excludes"},
        {{"evaluate", patients, "--patient", "0"},
         2,
         "--patient: patients are numbered from 1, found '0'\nRun with --help"},
    };
    // Every row fails with nothing on standard output: status 1 when the file or the patient
    // cannot be shown, and status 2 when the arguments themselves are wrong, such as --patient
    // together with --id, or --patient 0.
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::PrintToString(row.args));
        const CliRun run = RunWith(row.args);
        EXPECT_EQ(run.status, row.status);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(row.message), std::string::npos) << run.err;
    }
}
