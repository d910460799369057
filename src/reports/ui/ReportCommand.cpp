// SPDX-License-Identifier: Apache-2.0
#include "reports/ui/ReportCommand.h"

#include "evaluation/WomanSummary.h"
#include "patients/FdOutputBuffer.h"
#include "patients/PatientFileFormat.h"
#include "patients/PatientFileIO.h"
#include "patients/PrintableText.h"
#include "patients/StandardStreams.h"
#include "reports/ui/ReportOutput.h"
#include "reports/ui/ReportPage.h"

#include <CLI/CLI.hpp>
#include <QFileInfo>
#include <QGuiApplication>

#include <fstream>
#include <iostream>
#include <memory>
#include <string_view>

#include <unistd.h>

// Any report or summary flag makes this false. Otherwise a bare "--output" or "--output=…"
// anywhere among the arguments, even as another option's value, makes it true.
bool IsOutputWithoutReport(int argc, const char* const* argv)
{
    if (IsReportCommand(argc, argv))
        return false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--output" || arg.starts_with("--output="))
            return true;
    }
    return false;
}

// Also matches "--summary" and "--summary=…", in any position after the program name, so the
// summary is routed to the same command as the report.
bool IsReportCommand(int argc, const char* const* argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--report" || arg.starts_with("--report=") || arg == "--summary" || arg.starts_with("--summary="))
            return true;
    }
    return false;
}

int RunReportCommand(int argc, const char* const* argv, const ReportEvaluator& evaluate, std::ostream& out,
                     std::ostream& err)
{
    CLI::App app{"corvane --report: writes one patient's risk report as a PDF; corvane --summary: the summary for "
                 "the woman herself, in plain words"};
    app.footer("Exit status: 0 success, 1 a refused file, a patient outside the file or a failed write, 2 bad usage.");
    // A number stays 0 unless its option is given. Whether it was given is read from the option
    // objects, not from these values.
    int reportNumber = 0, summaryNumber = 0;
    std::string output;
    std::string patients;
    auto* report = app.add_option("--report", reportNumber, "Patient number, 1 for the first patient of the file");
    auto* summary =
        app.add_option("--summary", summaryNumber, "Patient number: write her summary instead of the report");
    // Giving both --report and --summary is a parse error, exit status 2.
    report->excludes(summary);
    // This requires at least one option, which --output alone satisfies. The check after parsing
    // catches a run with neither --report nor --summary.
    app.require_option(1, 0);
    app.add_option("--output", output, "The PDF file to write")->required();
    app.add_option("patients", patients, "The patient file")->required();
    try {
        // --help is raised as an exception: it prints the usage on out and returns 0 without
        // touching any file.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        out << app.help();
        return 0;
    } catch (const CLI::ParseError& e) {
        err << e.what() << "\n"
            << "Run with --help for usage.\n";
        return 2;
    }
    if (!*report && !*summary) {
        err << "--report or --summary is required\nRun with --help for usage.\n";
        return 2;
    }
    const bool forWoman = static_cast<bool>(*summary);
    // Only the number given by the chosen option is used; the other stays 0 and is ignored.
    const int number = forWoman ? summaryNumber : reportNumber;

    // Only the records up to the asked one are read, one at a time: a report from a large file
    // costs about what it costs from a small one. A fault before her refuses the file as opening
    // it in the window would; what follows her is not read.
    std::ifstream in;
    // An input file that cannot be opened is reported with the opener's message, exit status 1.
    if (const auto message = OpenRegularInputFile(patients, in)) {
        err << *message << "\n";
        return 1;
    }
    PatientFileReader reader(in);
    // A faulty header ends the run before any record is read.
    if (const auto message = reader.ReadHeader()) {
        err << *message << "\n";
        return 1;
    }
    // The count comes from the header, so whether the number is in the file is known before any
    // record is read.
    const int count = reader.AnnouncedCount();
    // Numbers below 1 fall outside the file just as numbers past the count do.
    const bool inFile = number >= 1 && number <= count;
    PatientRecord record;
    // A number outside the file: every record is read, so a faulty file is refused as such.
    for (int read = 0, last = inFile ? number : count; read < last; ++read) {
        if (const auto message = reader.ReadNext(record)) {
            err << *message << "\n";
            return 1;
        }
    }
    if (!inFile) {
        // Finish checks the file as a whole only on this path, after all records were read, so
        // that a faulty file is reported as such rather than as a missing patient.
        if (const auto message = reader.Finish()) {
            err << *message << "\n";
            return 1;
        }
        // With a count of 1 the message says "it holds 1 patient"; any other count is plural.
        err << "Patient " << number << " is not in '" << patients << "': it holds " << count
            << (count == 1 ? " patient" : " patients") << ".\n";
        return 1;
    }

    // The form values are taken before evaluation, since the evaluator may change record.
    const SummaryInputs::FormPart form = SummaryFormPartOfRecord(record);
    // given keeps the record as read, for the woman's summary. The report below uses the record as
    // evaluation left it.
    const PatientRecord given = record;
    RiskResults results;
    // An empty string from the evaluator means success; any other string is the reason shown.
    if (const std::string reason = evaluate(record, results); !reason.empty()) {
        err << "Patient " << number << " (id " << PrintableId(record.id) << ") of '" << patients
            << "' cannot be evaluated: " << reason << "\n";
        return 1;
    }

    // A Qt application is built only when none exists. It is destroyed on return, after the PDF
    // has been written.
    std::unique_ptr<QGuiApplication> ownApp;
    if (!QGuiApplication::instance()) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // Static because Qt keeps referring to argc and argv for the application's whole life, so
        // they must outlive it.
        static int appArgc = 1;
        static char appName[] = "corvane";
        static char* appArgv[] = {appName, nullptr};
        ownApp = std::make_unique<QGuiApplication>(appArgc, appArgv);
    }
    const ReportPatient patient{
        record, form, number, count, QFileInfo(QString::fromStdString(patients)).fileName().toStdString(), patients};
    // Either branch returns a message only on failure.
    const auto message = forWoman ? ExportWomanSummaryPdf(output, MakeWomanSummary(given, results), patients)
                                  : ExportReportPdf(output, MakeReportInputs(results, patient));
    if (message) {
        err << *message << "\n";
        return 1;
    }
    // On success the only output is the written path.
    out << output << "\n";
    return 0;
}

int RunReportCommand(int argc, const char* const* argv, const ReportEvaluator& evaluate)
{
    KeepStandardDescriptorsTaken();
    // Standard output goes through a buffer on the raw descriptor. Its write errors show up in the
    // stream's state for the check below.
    FdOutputBuffer outBuffer(STDOUT_FILENO);
    std::ostream out(&outBuffer);
    int status = RunReportCommand(argc, argv, evaluate, out, std::cerr);
    // The output check runs only after a success, turning an unwritten path into status 1.
    if (status == 0 && !CheckOutputWritten(out, std::cerr, "corvane", "standard output"))
        status = 1;
    out.flush();
    std::cerr.flush();
    // A failed standard error stream also fails an otherwise successful run; an existing failure
    // status keeps its code.
    if (!std::cerr && status == 0)
        status = 1;
    return status;
}
