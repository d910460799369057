// SPDX-License-Identifier: Apache-2.0
#include "reports/ui/ReportCommand.h"

#include "ReportTestSupport.h"
#include "evaluation/EvaluatePatient.h"
#include "evaluation/RiskModel.h"
#include "evaluation/Version.h"
#include "patients/PatientFileFormat.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

namespace {

class ReportCommandTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureApplication(); }

    // The program name goes in as argv[0]. The pointers stay valid because args outlives the call.
    // Both streams are emptied first, so each call's output stands alone, and the command's exit
    // status is returned.
    int Run(std::vector<std::string> args)
    {
        args.insert(args.begin(), "corvane");
        std::vector<const char*> argv;
        for (const std::string& a : args)
            argv.push_back(a.c_str());
        m_out.str({});
        m_err.str({});
        return RunReportCommand(static_cast<int>(argv.size()), argv.data(), m_evaluate, m_out, m_err);
    }

    QTemporaryDir m_dir;
    // Example file whose second patient, Brca1Fam-02, is used throughout and which holds 8
    // patients.
    std::string m_patients = CORVANE_SOURCE_DIR "/examples/families.txt";
    std::vector<std::string> m_evaluated;
    // Tests set m_failure to a message to make the stub evaluator fail.
    std::string m_failure; // what the evaluator answers; "" evaluates
    // Stub evaluator: it logs the id of each record it is given and fills results from her age
    // alone. It returns m_failure as its answer.
    ReportEvaluator m_evaluate = [this](PatientRecord& record, RiskResults& results) {
        m_evaluated.push_back(record.id);
        results = EvaluatedResults(record.age);
        return m_failure;
    };
    std::ostringstream m_out, m_err;
};

} // namespace

TEST_F(ReportCommandTest, WritesThePdfOfTheNumberedPatient)
{
    const std::string pdf = m_dir.filePath("report.pdf").toStdString();
    // Patients are numbered from 1, so 2 is Brca1Fam-02. On success, standard output carries only
    // the written path and a newline.
    ASSERT_EQ(Run({"--report", "2", "--output", pdf, m_patients}), 0) << m_err.str();
    EXPECT_EQ(m_evaluated, std::vector<std::string>{"Brca1Fam-02"});
    EXPECT_EQ(m_out.str(), pdf + "\n");
    // The PDF text is checked only where the poppler tools are installed; otherwise the test stops
    // at the exit status and output.
    if (HavePoppler()) {
        const QString text = RunPoppler("pdftotext", {QString::fromStdString(pdf), "-"});
        EXPECT_TRUE(text.contains("Woman's age is 40 years.")) << text.toStdString();
        // Age at first birth comes from the record, not from the stub's results, so the report
        // must show the record as entered.
        EXPECT_TRUE(text.contains("Age at first birth was 24 years.")) << "the form's view of the record";
        EXPECT_TRUE(text.contains("Brca1Fam-02, patient 2 of 8 in families.txt")) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromStdString("Corvane " + CorvaneVersion())));
    }
}

TEST_F(ReportCommandTest, WritesTheWomansSummary)
{
    const std::string pdf = m_dir.filePath("summary.pdf").toStdString();
    ASSERT_EQ(Run({"--summary", "2", "--output", pdf, m_patients}), 0) << m_err.str();
    EXPECT_EQ(m_evaluated, std::vector<std::string>{"Brca1Fam-02"});
    if (HavePoppler()) {
        const QString text = RunPoppler("pdftotext", {QString::fromStdString(pdf), "-"});
        EXPECT_TRUE(text.contains("Your risk of breast cancer")) << text.toStdString();
        EXPECT_TRUE(text.contains("You are 40.")) << text.toStdString();
        EXPECT_FALSE(text.contains("Woman's age")) << "the clinician's report is not the summary";
    }
    // One of the two, never both.
    EXPECT_EQ(Run({"--summary", "2", "--report", "2", "--output", pdf, m_patients}), 2);
    m_failure = "the genetic test results are inconsistent.";
    // A failing evaluation gives status 1 with the evaluator's message in the error stream. It
    // writes to a new path, so the earlier summary cannot satisfy anything.
    EXPECT_EQ(Run({"--summary", "2", "--output", pdf + ".2", m_patients}), 1);
    EXPECT_NE(m_err.str().find(m_failure), std::string::npos) << m_err.str();
}

// Status 1 marks a request that is well formed but cannot be met: no such patient, no such file,
// an unwritable output. Status 2 marks malformed arguments. Each message names the offending value
// or option.
TEST_F(ReportCommandTest, RefusesWhatItCannotReport)
{
    const std::string pdf = m_dir.filePath("report.pdf").toStdString();
    const struct {
        const char* name;
        std::vector<std::string> args;
        int status;
        const char* message; // part of the error text
    } rows[] = {
        {"patient 0", {"--report", "0", "--output", pdf, m_patients}, 1, "Patient 0 is not in"},
        {"beyond the file", {"--report", "9", "--output", pdf, m_patients}, 1, "it holds 8 patients"},
        {"missing file", {"--report", "1", "--output", pdf, "/no/such/patients.txt"}, 1, "/no/such/patients.txt"},
        {"unwritable output", {"--report", "1", "--output", "/no/such/dir/r.pdf", m_patients}, 1, "/no/such/dir/r.pdf"},
        {"no output", {"--report", "1", m_patients}, 2, "--output"},
        {"not a number", {"--report", "two", "--output", pdf, m_patients}, 2, "two"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(Run(r.args), r.status);
        EXPECT_NE(m_err.str().find(r.message), std::string::npos) << m_err.str();
    }
    // No row may leave a report behind at the output path.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(pdf)));
}

TEST_F(ReportCommandTest, WritesNoReportForAPatientThatCannotBeEvaluated)
{
    const std::string pdf = m_dir.filePath("report.pdf").toStdString();
    // The evaluator refuses the patient, so the command must name her by number and id, pass on
    // the reason, and write nothing.
    m_failure = "the genetic test results are inconsistent.";
    EXPECT_EQ(Run({"--report", "2", "--output", pdf, m_patients}), 1);
    EXPECT_NE(m_err.str().find("Patient 2 (id Brca1Fam-02)"), std::string::npos) << m_err.str();
    EXPECT_NE(m_err.str().find(m_failure), std::string::npos) << m_err.str();
    EXPECT_FALSE(QFile::exists(QString::fromStdString(pdf)));
}

// With the program's own evaluation: a woman with a value outside its valid range gets no report
// and a message naming the field and the value; a woman under 20 gets hers with a line saying
// that the model has no data of its own at her age.
TEST_F(ReportCommandTest, RealEvaluationRefusesImpossibleValuesAndNotesAgesWithoutData)
{
    const RiskModel model;
    // Swaps the stub for the real model, turning its status into the same problem text the program
    // shows.
    m_evaluate = [&model](PatientRecord& record, RiskResults& results) {
        GeneticParameters params = model.params;
        return EvaluationProblemText(EvaluatePatient(record, model.incidence, params, model.pen, results), record);
    };
    const struct {
        const char* id;
        std::function<void(PatientRecord&)> change;
        const char* named;
    } rows[] = {
        {"AgeMax", [](PatientRecord& r) { r.age = 2147483647; }, "Woman's age is 2147483647"},
        {"Minus20", [](PatientRecord& r) { r.age = -20; }, "Woman's age is -20"},
        {"Age0", [](PatientRecord& r) { r.age = 0; }, "Woman's age is 0"},
        {"Meno442", [](PatientRecord& r) { r.SetMenopause(kPostmenopausal, 442); }, "Age at menopause is 442"},
        {"Hrt1e12",
         [](PatientRecord& r) {
             r.hrtUse = kHrtCurrent;
             r.hrtYearsIntended = 1e12;
         },
         "Intended length of use is 1e+12"},
    };
    std::vector<PatientRecord> records;
    for (const auto& row : rows) {
        PatientRecord r;
        r.id = row.id;
        // Every record starts at a valid age of 45 before its row changes it, so only the changed
        // field is out of range.
        r.age = 45;
        row.change(r);
        records.push_back(r);
    }
    // The woman of 19 comes last, at number 6, after the five rejected rows.
    records.emplace_back();
    records.back().id = "Young";
    records.back().age = 19;
    const std::string patients = m_dir.filePath("patients.txt").toStdString();
    std::ofstream(patients) << FormatPatientFile(records);

    const std::string pdf = m_dir.filePath("report.pdf").toStdString();
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].id);
        // Row i is patient i + 1 in the written file.
        EXPECT_EQ(Run({"--report", std::to_string(i + 1), "--output", pdf, patients}), 1);
        EXPECT_NE(m_err.str().find("(id " + std::string(rows[i].id) + ") of '" + patients
                                   + "' cannot be evaluated: " + rows[i].named + ", outside its valid range"),
                  std::string::npos)
            << m_err.str();
        EXPECT_FALSE(QFile::exists(QString::fromStdString(pdf)));
    }

    // Under 20 is still evaluated and reported, with a note in place of a refusal.
    ASSERT_EQ(Run({"--report", std::to_string(records.size()), "--output", pdf, patients}), 0) << m_err.str();
    if (HavePoppler()) {
        const QString text = RunPoppler("pdftotext", {QString::fromStdString(pdf), "-"});
        EXPECT_TRUE(text.contains("The model has no data for women under 20.")) << text.toStdString();
    }
}

TEST_F(ReportCommandTest, RecognisesTheReportArguments)
{
    const char* report[] = {"corvane", "--report", "1", "--output", "a.pdf", "p.txt"};
    const char* joined[] = {"corvane", "--report=1", "p.txt"};
    const char* summary[] = {"corvane", "--summary", "1", "--output", "a.pdf", "p.txt"};
    // --summary counts as a report command, so --output beside it is not a lone --output.
    EXPECT_TRUE(IsReportCommand(6, summary));
    EXPECT_FALSE(IsOutputWithoutReport(6, summary));
    const char* open[] = {"corvane", "patients.txt"};
    EXPECT_TRUE(IsReportCommand(6, report));
    // The value may also be joined to the option with '='. A bare file name is not a report
    // command, so it is opened in the window.
    EXPECT_TRUE(IsReportCommand(3, joined));
    EXPECT_FALSE(IsReportCommand(2, open));

    // --output alone is a usage error, never a file to open in the window.
    const char* outputAlone[] = {"corvane", "--output", "x.pdf", "p.txt"};
    const char* outputJoined[] = {"corvane", "--output=x.pdf", "p.txt"};
    EXPECT_TRUE(IsOutputWithoutReport(4, outputAlone));
    EXPECT_TRUE(IsOutputWithoutReport(3, outputJoined));
    EXPECT_FALSE(IsOutputWithoutReport(6, report));
    EXPECT_FALSE(IsOutputWithoutReport(2, open));
}

// Records after the asked one are not read: a fault there does not stop her report, while a
// fault before her, or in a file asked for a number it does not hold, refuses the file with the
// message opening it would give.
TEST_F(ReportCommandTest, ReadsTheRecordsUpToTheAskedOne)
{
    std::vector<PatientRecord> records(3);
    for (std::size_t i = 0; i < records.size(); ++i) {
        records[i].id = "R" + std::to_string(i + 1);
        records[i].age = 40;
    }
    const std::string text = FormatPatientFile(records);
    // Cutting the last 40 characters leaves the third record unfinished. Reading the whole text
    // must then fail, and its error becomes the message expected for requests that reach the
    // damaged record or lie beyond it.
    const std::string truncated = text.substr(0, text.size() - 40); // the third record ends early
    const PatientFileReadResult whole = ReadPatientFile(truncated);
    ASSERT_FALSE(whole.Ok());
    const std::string patients = m_dir.filePath("patients.txt").toStdString();
    std::ofstream(patients, std::ios::binary) << truncated;
    const std::string pdf = m_dir.filePath("report.pdf").toStdString();

    const struct {
        const char* number;
        int status;
        std::string message; // part of the error text; "" for none
    } rows[] = {
        {"2", 0, ""}, {"1", 0, ""}, {"3", 1, whole.error}, {"4", 1, whole.error}, {"0", 1, whole.error},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.number);
        // Cleared per row so the log shows only the patient this run evaluated.
        m_evaluated.clear();
        EXPECT_EQ(Run({"--report", r.number, "--output", pdf, patients}), r.status) << m_err.str();
        if (r.status == 0) {
            EXPECT_EQ(m_evaluated, std::vector<std::string>{"R" + std::string(r.number)});
            EXPECT_TRUE(m_err.str().empty()) << m_err.str();
        } else {
            // A refused file is never evaluated, so the stub must not have been called.
            EXPECT_TRUE(m_evaluated.empty());
            EXPECT_NE(m_err.str().find(r.message), std::string::npos) << m_err.str();
        }
    }
}
