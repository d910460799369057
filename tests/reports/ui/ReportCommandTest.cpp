#include "reports/ui/ReportCommand.h"

#include <QFile>
#include <QTemporaryDir>
#include <sstream>

#include <gtest/gtest.h>

#include "ReportTestSupport.h"

namespace {

class ReportCommandTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureApplication(); }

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
    std::string m_patients = CORVANE_SOURCE_DIR "/examples/families.txt";
    std::vector<std::string> m_evaluated;
    std::string m_failure; // what the evaluator answers; "" evaluates
    PatientEvaluator m_evaluate = [this](PatientRecord& record, RiskResults& results) {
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
    ASSERT_EQ(Run({"--report", "2", "--output", pdf, m_patients}), 0) << m_err.str();
    EXPECT_EQ(m_evaluated, std::vector<std::string>{"Brca1Fam-02"});
    EXPECT_EQ(m_out.str(), pdf + "\n");
    if (HavePoppler()) {
        const QString text = RunPoppler("pdftotext", {QString::fromStdString(pdf), "-"});
        EXPECT_TRUE(text.contains("Woman's age is 40 years.")) << text.toStdString();
        EXPECT_TRUE(text.contains("Age at first birth was 24 years.")) << "the form's view of the record";
    }
}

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
    EXPECT_FALSE(QFile::exists(QString::fromStdString(pdf)));
}

TEST_F(ReportCommandTest, WritesNoReportForAPatientThatCannotBeEvaluated)
{
    const std::string pdf = m_dir.filePath("report.pdf").toStdString();
    m_failure = "the genetic test results are inconsistent.";
    EXPECT_EQ(Run({"--report", "2", "--output", pdf, m_patients}), 1);
    EXPECT_NE(m_err.str().find("Patient 2 (id Brca1Fam-02)"), std::string::npos) << m_err.str();
    EXPECT_NE(m_err.str().find(m_failure), std::string::npos) << m_err.str();
    EXPECT_FALSE(QFile::exists(QString::fromStdString(pdf)));
}

TEST_F(ReportCommandTest, RecognisesTheReportArguments)
{
    const char* report[] = {"corvane", "--report", "1", "--output", "a.pdf", "p.txt"};
    const char* joined[] = {"corvane", "--report=1", "p.txt"};
    const char* open[] = {"corvane", "patients.txt"};
    EXPECT_TRUE(IsReportCommand(6, report));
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
