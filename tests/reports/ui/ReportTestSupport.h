// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "evaluation/RiskResults.h"
#include "reports/ui/ReportPage.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <vector>

// Shared pieces of the report dialog and output tests.

inline void EnsureApplication()
{
    static int argc = 1;
    static char name[] = "reports_ui_dialog_tests";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance())
        new QApplication(argc, argv);
}

// Results as an evaluation writes them, for a woman of the given age: the chart runs in steps
// of 10 years to 80 below 45, and is empty from 80 on.
inline RiskResults EvaluatedResults(int age)
{
    RiskResults r;
    r.risk10 = "12.346%";
    r.risk10Population = " 2.430%";
    r.lifetimeRisk = "28.460%";
    r.lifetimeRiskPopulation = " 9.120%";
    r.noBrca = "90.00%";
    r.noBrcaPopulation = "99.70%";
    r.brca1 = " 8.230%";
    r.brca1Population = " 0.150%";
    r.brca2 = " 1.770%";
    r.brca2Population = " 0.150%";
    r.startAge = age;
    r.horizon = std::max(80 - age, 10);
    r.step = 10;
    r.intervals = age < 80 ? (80 - age) / 10 : 0;
    r.lastIndex = r.intervals - 1;
    for (int i = 1; i <= r.intervals; ++i) {
        r.curve.personal[static_cast<std::size_t>(i)] = 0.06 * i;
        r.curve.population[static_cast<std::size_t>(i)] = 0.02 * i;
    }
    return r;
}

inline ReportPatient SamplePatient(const std::string& id)
{
    ReportPatient p;
    p.record.id = id;
    p.record.age = 40;
    p.record.ageAtMenarche = 13;
    p.record.SetHeightWeightMetric(1.62, 58.0);
    p.record.mother.age = 45;
    p.record.mother.affectedBreast = 1;
    p.form.ageAtMenarche = 13;
    p.form.parityChoice = kNulliparous;
    p.form.menopauseChoice = kPremenopausal;
    return p;
}

// Runs a poppler tool on a file and returns its standard output; empty when the tool is
// missing or fails.
inline QString RunPoppler(const QString& tool, const QStringList& args)
{
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty())
        return {};
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

inline bool HavePoppler()
{
    return !QStandardPaths::findExecutable("pdftotext").isEmpty()
           && !QStandardPaths::findExecutable("pdfinfo").isEmpty();
}
