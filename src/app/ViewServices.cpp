#include "app/ViewServices.h"

#include "app/CCorvaneDoc.h"
#include "app/Prompts.h"
#include "app/WindowRiskFile.h"
#include "evaluation/EvaluatePatient.h"
#include "evaluation/Version.h"
#include "patients/PatientFile.h"
#include "patients/PatientFileGuard.h"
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

ViewServices::ViewServices(Prompts& prompts, CCorvaneDoc& doc, std::function<void()> startupScreen, QWidget* parent)
    : m_prompts(prompts), m_doc(doc), m_startupScreen(std::move(startupScreen)), m_reporter(prompts),
      m_pen(m_params, m_incidence, m_reporter), m_dialogs(std::make_unique<QtFormDialogs>(parent)),
      m_risks(new CRisksDlg(parent))
{
    m_dialogs->SetMessageHandler(
        [this](const std::string& text) { m_prompts.ShowMessage(QString::fromStdString(text)); });
    m_dialogs->SetQuestionHandler(
        [this](const std::string& question) { return m_prompts.AskYesNo(QString::fromStdString(question)); });
    m_dialogs->SetDialogRunner([this](QDialog& dialog) { return m_prompts.RunDialog(dialog); });
    m_dialogs->SetFamilyViewHandler([this, parent](const PatientRecord& record) {
        CFamilyViewDlg dialog(record, parent);
        dialog.SetPatientFile(m_doc.PathName());
        m_prompts.RunDialog(dialog);
    });
}

ViewServices::~ViewServices() = default;

FormDialogs& ViewServices::Dialogs()
{
    return *m_dialogs;
}

void ViewServices::DocumentModified()
{
    m_doc.SetModifiedFlag(true);
}

QString ViewServices::DocumentPath() const
{
    return m_doc.PathName();
}

void ViewServices::ShowStartupScreen()
{
    if (m_startupScreen)
        m_startupScreen();
}

std::optional<QString> ViewServices::WriteRiskFile(PatientFile& patients, const QString& path,
                                                   const RiskFileProgress& progress)
{
    if (auto refusal = CheckNotPatientFile(path.toStdString(), m_doc.PathName().toStdString(), "risk file"))
        return QString::fromStdString(*refusal);
    return WriteWindowRiskFile(patients, path, m_incidence, m_params, m_pen, 0, progress);
}

void ViewServices::CalculateRisk(PatientFile& patients, const FormValues& values, const QString& pdfFolder)
{
    PatientRecord& record = patients.Current();
    RiskResults results;
    const PosteriorStatus status = EvaluatePatient(record, m_incidence, m_params, m_pen, results);
    if (status != PosteriorStatus::Ok) {
        m_prompts.ShowMessage(QStringLiteral("Her risks cannot be calculated: %1.")
                                  .arg(QString::fromStdString(EvaluationProblemText(status, record))),
                              true);
        return;
    }
    m_risks->SetPatientProvider(
        [patient = ReportPatient{record, SummaryFormPart(values), patients.CurrentIndex() + 1, patients.Count(),
                                 m_doc.Title().toStdString(), m_doc.PathName().toStdString()}] { return patient; });
    m_risks->SetPdfFolderProvider([pdfFolder] { return pdfFolder; });
    m_risks->SetResults(results);
    m_prompts.RunDialog(*m_risks);
}
