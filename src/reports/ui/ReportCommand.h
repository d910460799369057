// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "evaluation/RiskResults.h"
#include "patients/PatientRecord.h"
#include "reports/PatientSummary.h"
#include "reports/ui/ReportPage.h"

#include <functional>
#include <iosfwd>
#include <string>

struct FormValues;

// The headless report: corvane --report N --output report.pdf PATIENTS.txt
//
// Opens PATIENTS.txt, evaluates patient N (1-based, in file order) with evaluate, and writes her
// one-page report as a PDF at the output path. The summary's form values are those the form
// would show for the record in metric units.

// Evaluates one record as "Calculate Risk" does into results; may change the record as the
// evaluation does. Returns "" on success, else the sentence that says why she cannot be
// evaluated (for example inconsistent genetic test results); no report is written then.
using ReportEvaluator = std::function<std::string(PatientRecord&, RiskResults&)>;

// True when the arguments ask for a report (one of them is "--report" or starts "--report=").
bool IsReportCommand(int argc, const char* const* argv);

// True when "--output" is given without "--report": a usage error, not a file to open.
bool IsOutputWithoutReport(int argc, const char* const* argv);

// Runs the command; argv[0] is the program name. Needs a QGuiApplication; builds an offscreen
// one for its own duration when none exists. Prints the written path on out and every failure,
// naming the file and the patient, on err. Returns 0 on success, 1 when the patient file is
// refused, N is outside the file, she cannot be evaluated or the PDF cannot be written, 2 on bad
// usage.
int RunReportCommand(int argc, const char* const* argv, const ReportEvaluator& evaluate, std::ostream& out,
                     std::ostream& err);
// The same on the standard streams; output that cannot be written to standard output (the
// written path) makes it fail with 1.
int RunReportCommand(int argc, const char* const* argv, const ReportEvaluator& evaluate);
