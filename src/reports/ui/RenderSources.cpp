// SPDX-License-Identifier: Apache-2.0
#include "reports/ui/RenderSources.h"

#include "evaluation/EvaluatePatient.h"
#include "evaluation/RiskModel.h"
#include "patients/PatientFile.h"
#include "patients/PatientFileIO.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>

// Resolves the example file relative to the running program's folder rather than the working
// directory. cleanPath folds any ".." in the macro's relative part into a plain path.
QString ExamplePatientsPath()
{
    const QDir programFolder(QCoreApplication::applicationDirPath());
    return QDir::cleanPath(programFolder.filePath(QStringLiteral(CORVANE_EXAMPLES_FROM_BINDIR "/families.txt")));
}

std::optional<std::string> ReadRenderPatients(const QString& path, std::vector<RenderPatient>& patients)
{
    PatientFile file;
    // The file is opened and read whole before anything is named. A refusal returns the opener's
    // message with patients untouched.
    if (auto message = OpenPatientFile(file, path.toStdString()))
        return message;
    // Names are collected in a local vector and moved into patients only once every record is
    // named.
    std::vector<RenderPatient> read;
    for (int i = 0; i < file.Count(); ++i) {
        const PatientRecord record = file.Record(i);
        QString id = QString::fromStdString(record.id);
        // Each character outside the allowed set is replaced one for one, so "A/B 1" becomes
        // "A_B_1".
        id.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.-]")), QStringLiteral("_"));
        // Positions are 1-based: the record at index 2 with id "Ashk-03" is named "3-Ashk-03", and
        // without an id just "3".
        read.push_back({std::to_string(i + 1) + (id.isEmpty() ? "" : "-" + id.toStdString()), record});
    }
    patients = std::move(read);
    return std::nullopt;
}

RiskResults RenderResults(const PatientRecord& record)
{
    // The model is built on the first call and reused by every later one.
    static RiskModel model;
    // The evaluation works on a copy, so the caller's record stays as it was read.
    PatientRecord evaluated = record;
    RiskResults results;
    EvaluatePatient(evaluated, model.incidence, model.params, model.pen, results);
    return results;
}
