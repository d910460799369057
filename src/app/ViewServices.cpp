#include "app/ViewServices.h"

#include "app/CCorvaneView.h"
#include "app/Prompts.h"
#include "app/WindowRiskFile.h"
#include "evaluation/EvaluatePatient.h"
#include "evaluation/Version.h"
#include "form/ui/QtFormDialogs.h"
#include "reports/ui/CFamilyViewDlg.h"
#include "reports/ui/CRisksDlg.h"
#include "reports/ui/ReportCommand.h"

#include <QString>

#include <string>

void ViewServices::PromptReporter::Report(const std::string& message)
{
    m_prompts.ShowMessage(QString::fromStdString(message));
}

ViewServices::ViewServices(CCorvaneView& view, Prompts& prompts, QWidget* parent, FileNameSource fileName)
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

    m_risks->SetPatientProvider([this, fileName = std::move(fileName)] {
        const PatientFile& patients = m_view.Patients();
        return ReportPatient{patients.Current(), SummaryFormPart(m_view.Controller().Values()),
                             patients.CurrentIndex() + 1, patients.Count(), fileName ? fileName() : std::string()};
    });
    m_risks->SetPdfFolderProvider([this] { return m_view.DocumentFolder(); });
    m_view.SetCalculateRiskHandler([this](PatientRecord& record) { CalculateRisk(record); });

    m_view.SetRiskFileRunner([this](PatientFile& patients, const QString& path,
                                    const CCorvaneView::RiskFileProgress& progress) -> std::optional<QString> {
        return WriteWindowRiskFile(patients, path, m_incidence, m_params, m_pen, 0, progress);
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
