// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "form/RiskFileEnd.h"

#include <QString>

#include <functional>
#include <optional>

class PatientFile;
struct PatientRecord;
struct FormValues;

// What the patient form reaches beyond its own fields: the document it belongs to, the risk
// model and the start-up screen. The window's implementation is ViewServices; tests script one.
class FormServices {
public:
    virtual ~FormServices() = default;

    // The form changed a record: the document must be marked modified.
    virtual void DocumentModified() = 0;
    // The patient file's path, empty for a file not saved yet.
    virtual QString DocumentPath() const = 0;

    // "Calculate Risk" on the current record of patients, already saved from the form; values
    // are the form's values as last read, for the report's summary. pdfFolder is where "Save as
    // PDF" starts.
    virtual void CalculateRisk(PatientFile& patients, const FormValues& values, const QString& pdfFolder) = 0;

    // Reports progress (done of total patients); returns false when the user cancelled.
    using RiskFileProgress = std::function<bool(int done, int total)>;
    // The batch risk file: one line per patient of patients, written into path. Returns nothing
    // on success or a cancelled run, or the message to show (the file could not be written, or
    // some patients could not be evaluated). end is set to how the run ended.
    virtual std::optional<QString> RunRiskFile(PatientFile& patients, const QString& path,
                                               const RiskFileProgress& progress, RiskFileEnd& end) = 0;

    // "Show start up screen".
    virtual void ShowStartupScreen() = 0;
};
