/*
 * Decides how the program starts before any window exists. A report command evaluates patients
 * with the risk model and runs without the interface. --output without --report is bad usage and
 * returns 2. When no display is available, the program ends with status 1, unless only help or the
 * version was asked for; then the offscreen platform is forced so that those can still be
 * answered. Every other case runs the interface through RunCorvane.
 */
#include "app/CCorvaneApp.h"
#include "app/DisplayCheck.h"
#include "evaluation/EvaluatePatient.h"
#include "evaluation/RiskModel.h"
#include "reports/ui/ReportCommand.h"

#include <QtGlobal>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string_view>

int main(int argc, char** argv)
{
    if (IsReportCommand(argc, argv)) {
        RiskModel model;
        return RunReportCommand(argc, argv, [&model](PatientRecord& record, RiskResults& results) {
            return EvaluationProblemText(EvaluatePatient(record, model.incidence, model.params, model.pen, results),
                                         record);
        });
    }
    if (IsOutputWithoutReport(argc, argv)) {
        std::cerr << "corvane: --output goes with --report: corvane --report N --output REPORT.pdf PATIENTS.txt\n"
                     "Run with --help for usage.\n";
        return 2;
    }
    // Help and the version need no screen: answer them also where there is no display.
    bool textOnly = false;
    // Each argument must equal an option exactly, so "--help=x" or a combined short flag does not
    // count as asking only for text.
    for (int i = 1; i < argc; ++i) {
        for (const char* option : {"--help", "-h", "--help-all", "--version", "-v"})
            textOnly = textOnly || std::strcmp(argv[i], option) == 0;
    }
    // A platform given on the command line takes precedence over QT_QPA_PLATFORM.
    const char* platform = PlatformArgument(argc, argv);
    if (platform == nullptr)
        platform = std::getenv("QT_QPA_PLATFORM");
    // An unset variable is passed on as an empty view instead of a null pointer.
    const auto variable = [](const char* name) {
        const char* value = std::getenv(name);
        return std::string_view(value == nullptr ? "" : value);
    };
    if (!DisplayAvailable(platform == nullptr ? "" : platform, variable("DISPLAY"), variable("WAYLAND_DISPLAY"))) {
        if (!textOnly) {
            std::cerr << kNoDisplayMessage << "\n";
            return 1;
        }
        // The variable is set before RunCorvane, so Qt loads the offscreen platform instead of
        // failing to reach a display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    return RunCorvane(argc, argv);
}
