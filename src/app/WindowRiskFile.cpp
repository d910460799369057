// SPDX-License-Identifier: Apache-2.0
#include "app/WindowRiskFile.h"

#include "evaluation/BatchRiskFile.h"
#include "evaluation/PatientBatchSources.h"
#include "evaluation/RunLimits.h"
#include "evaluation/Version.h"
#include "evaluation/WatchedRun.h"
#include "patients/AtomicFile.h"
#include "patients/PatientFile.h"

#include <QFileInfo>

#include <algorithm>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

std::optional<QString> RunRiskFileWithProgress(const PatientFile& patients, const QString& path,
                                               const PopulationIncidence& incidence, const GeneticParameters& params,
                                               const PenetranceTable& pen, int jobs,
                                               const FormServices::RiskFileProgress& progress, RiskFileEnd* end)
{
    RiskFileEnd ending{RiskFileEnd::Outcome::Failed, QFileInfo(path).fileName().toStdString()};
    const auto ended = [&ending, end](RiskFileEnd::Outcome outcome) {
        ending.outcome = outcome;
        if (end != nullptr)
            *end = ending;
    };
    const int total = patients.Count();
    // The workers evaluate copies, expanded from the list on their own threads: the model may
    // change a record (a perimenopausal woman's age at menopause), and the list stays the window's
    // while the run goes on.
    PatientFileListBatchSource source(patients);

    BatchRiskOptions options;
    options.jobs = RiskJobs(jobs);
    std::vector<RiskFileProblem> problems;
    options.problem = [&problems](const RiskFileProblem& problem) { problems.push_back(problem); };

    if (!progress(0, total)) {
        ended(RiskFileEnd::Outcome::Cancelled);
        return std::nullopt;
    }
    // The lines go to a temporary file that replaces path only when the run is complete, so a
    // cancelled or failed run leaves any earlier file as it was. The run is on its own thread;
    // this one keeps the progress dialog answering (a tenth of a second at most between updates).
    struct Written {
        std::optional<std::string> error; // the write's failure, or the run's
        bool cancelled = false;
    };
    const WorkerModel model(incidence, params, pen);
    const Written written = RunWatched<Written>(
        [&](const RiskRunControl& control) {
            BatchRiskOptions run = options;
            run.progress = control.progress;
            run.stop = control.stop;
            BatchRiskOutcome outcome;
            Written done;
            done.error = WriteFileAtomically(
                path.toStdString(),
                [&](std::ostream& out) {
                    outcome = WriteRiskFileParallel(source, model, out, run);
                    if (outcome.cancelled || outcome.error || control.stop.stop_requested())
                        out.setstate(std::ios::failbit);
                },
                [&] { return outcome.error.value_or(std::string("the run was cancelled")); });
            done.cancelled = outcome.cancelled || control.stop.stop_requested();
            return done;
        },
        [&](int done) { return progress(done, total); });
    if (written.cancelled) {
        ended(RiskFileEnd::Outcome::Cancelled);
        return std::nullopt;
    }
    progress(total, total);
    if (written.error) {
        ended(RiskFileEnd::Outcome::Failed);
        return QString::fromStdString(*written.error);
    }
    ending.written = total;
    ending.notEvaluated = static_cast<int>(problems.size());
    ended(RiskFileEnd::Outcome::Written);
    if (problems.empty())
        return std::nullopt;
    QString text = QStringLiteral("%1 was written with Corvane %2, but these patients could not be evaluated:\n")
                       .arg(path, QString::fromStdString(CorvaneVersion()));
    for (const RiskFileProblem& problem : problems)
        text += QStringLiteral("\n") + QString::fromStdString(RiskFileProblemText(problem));
    return text;
}
