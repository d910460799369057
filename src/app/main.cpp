#include "app/CCorvaneApp.h"
#include "evaluation/EvaluatePatient.h"
#include "evaluation/RiskModel.h"
#include "reports/ui/ReportCommand.h"

#include <QtGlobal>

#include <cstring>
#include <iostream>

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
    for (int i = 1; i < argc; ++i) {
        const bool textOnly = std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0
                              || std::strcmp(argv[i], "--version") == 0 || std::strcmp(argv[i], "-v") == 0;
        if (textOnly && qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
            && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    return RunCorvane(argc, argv);
}
