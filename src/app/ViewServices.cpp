#include "app/ViewServices.h"

#include "app/CCorvaneView.h"
#include "app/Prompts.h"
#include "evaluation/BatchRiskFile.h"
#include "evaluation/EvaluatePatient.h"
#include "evaluation/Version.h"
#include "form/ui/QtFormDialogs.h"
#include "patients/AtomicFile.h"
#include "reports/ui/CFamilyViewDlg.h"
#include "reports/ui/CRisksDlg.h"
#include "reports/ui/ReportCommand.h"

#include <QString>

#include <ostream>
#include <string>
#include <vector>

void ViewServices::PromptReporter::Report(const std::string& message)
{
    m_prompts.ShowMessage(QString::fromStdString(message));
}

ViewServices::ViewServices(CCorvaneView& view, Prompts& prompts, QWidget* parent)
    : m_view(view), m_prompts(prompts), m_reporter(prompts), m_pen(m_params, m_incidence, m_reporter),
      m_dialogs(std::make_unique<QtFormDialogs>(parent)), m_risks(new CRisksDlg(parent))
{
    m_dialogs->SetMessageHandler([this](const std::string& text) { m_prompts.ShowMessage(QString::fromStdString(text)); });
    m_dialogs->SetDialogRunner([this](QDialog& dialog) { return m_prompts.RunDialog(dialog); });
    m_dialogs->SetFamilyViewHandler([this, parent](const PatientRecord& record) {
        CFamilyViewDlg dialog(record, parent);
        m_prompts.RunDialog(dialog);
    });
    m_view.DialogHooks().DelegateDialogsTo(*m_dialogs);

    m_risks->SetPatientProvider([this] {
        return ReportPatient{m_view.Patients().Current(), SummaryFormPart(m_view.Controller().Values())};
    });
    m_risks->SetPdfFolderProvider([this] { return m_view.DocumentFolder(); });
    m_view.SetCalculateRiskHandler([this](PatientRecord& record) { CalculateRisk(record); });

    m_view.SetRiskFileRunner([this](PatientFile& patients, const QString& path,
                                    const CCorvaneView::RiskFileProgress& progress) -> std::optional<QString> {
        // Every line is made before the file is touched, so a cancelled run leaves any earlier
        // file as it was.
        std::string lines;
        std::vector<RiskFileProblem> problems;
        std::vector<PatientRecord>& records = patients.Records();
        const int total = static_cast<int>(records.size());
        for (int i = 0; i < total; ++i) {
            if (!progress(i, total))
                return std::nullopt;
            PatientRecord& record = records[static_cast<std::size_t>(i)];
            const PosteriorStatus status = AppendRiskFileLine(lines, record, m_incidence, m_params, m_pen);
            if (status != PosteriorStatus::Ok)
                problems.push_back(MakeRiskFileProblem(i + 1, record, status));
        }
        progress(total, total);
        if (const auto error = WriteFileAtomically(path.toStdString(), [&lines](std::ostream& out) { out << lines; }))
            return QString::fromStdString(*error);
        if (problems.empty())
            return std::nullopt;
        QString text = QStringLiteral("%1 was written with Corvane %2, but these patients could not be evaluated; "
                                      "their lines hold nan:\n")
                           .arg(path, QString::fromStdString(CorvaneVersion()));
        for (const RiskFileProblem& p : problems)
            text += QStringLiteral("\npatient %1 (id %2): %3")
                        .arg(p.position)
                        .arg(QString::fromStdString(p.id), QString::fromStdString(p.reason));
        return text;
    });
}

ViewServices::~ViewServices() = default;

void ViewServices::CalculateRisk(PatientRecord& record)
{
    RiskResults results;
    const PosteriorStatus status = EvaluatePatient(record, m_incidence, m_params, m_pen, results);
    if (status != PosteriorStatus::Ok) {
        m_prompts.ShowMessage(QStringLiteral("Her risks cannot be calculated: %1.")
                                  .arg(QString::fromStdString(EvaluationProblemText(status, record))),
                              true);
        return;
    }
    m_risks->SetResults(results);
    m_prompts.RunDialog(*m_risks);
}
