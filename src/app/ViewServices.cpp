// SPDX-License-Identifier: Apache-2.0
#include "app/ViewServices.h"

#include "app/WindowRiskFile.h"
#include "evaluation/EvaluatePatient.h"
#include "evaluation/Version.h"
#include "form/PatientDocument.h"
#include "form/ui/Prompts.h"
#include "form/ui/QtFormDialogs.h"
#include "patients/PatientFile.h"
#include "patients/PatientFileGuard.h"
#include "reports/ui/CFamilyViewDlg.h"
#include "reports/ui/CRisksDlg.h"
#include "reports/ui/CWomanSummaryDlg.h"
#include "reports/ui/ReportCommand.h"

#include <QFileInfo>
#include <QPushButton>
#include <QString>

#include <string>

// The root finder's messages are shown as plain information, the default kind.
void ViewServices::PromptReporter::Report(const std::string& message)
{
    m_prompts.ShowMessage(message);
}

// Members start in declaration order, so m_reporter, m_incidence and m_params exist before m_pen
// receives them; both lambdas capture prompts and document by reference, which holds only while
// they outlive the services.
ViewServices::ViewServices(Prompts& prompts, PatientDocument& document, std::function<void()> startupScreen,
                           QWidget* parent)
    : m_prompts(prompts), m_document(document), m_startupScreen(std::move(startupScreen)), m_reporter(prompts),
      m_pen(m_params, m_incidence, m_reporter),
      m_dialogs(std::make_unique<QtFormDialogs>(
          parent, prompts, [&prompts](QDialog& dialog) { return prompts.RunDialog(dialog); },
          [&prompts, &document, parent](const PatientRecord& record) {
              // A new "Family View" dialog is built on the stack for each request and destroyed
              // when it closes.
              CFamilyViewDlg dialog(record, prompts, QString::fromStdString(document.Path()), parent);
              prompts.RunDialog(dialog);
          })),
      m_risks(new CRisksDlg(prompts, parent))
{
}

// The destructor is defined here, where QtFormDialogs is a complete type, as the std::unique_ptr
// member requires.
ViewServices::~ViewServices() = default;

FormDialogs& ViewServices::Dialogs()
{
    return *m_dialogs;
}

void ViewServices::DocumentModified()
{
    // The mark follows the history: an action that changes nothing (a dialog left with Escape,
    // a field typed back to what it held) leaves the list unmodified.
    m_document.SetModified(!m_document.History().IsAtSavedState());
}

QString ViewServices::DocumentPath() const
{
    return QString::fromStdString(m_document.Path());
}

void ViewServices::ShowStartupScreen()
{
    if (m_startupScreen)
        m_startupScreen();
}

std::optional<QString> ViewServices::RunRiskFile(PatientFile& patients, const QString& path,
                                                 const RiskFileProgress& progress, RiskFileEnd& end)
{
    // end is first set to Failed with the file's name, so a refusal or an early failure still
    // reports which file it was.
    end = RiskFileEnd{RiskFileEnd::Outcome::Failed, QFileInfo(path).fileName().toStdString()};
    // A refusal from CheckNotPatientFile is returned as the message and nothing runs.
    if (auto refusal = CheckNotPatientFile(path.toStdString(), m_document.Path(), "risk file"))
        return QString::fromStdString(*refusal);
    return RunRiskFileWithProgress(patients, path, m_incidence, m_params, m_pen, 0, progress, &end);
}

bool ViewServices::EvaluateForDialog(PatientFile& patients, const FormValues& values, const QString& pdfFolder)
{
    // Unlike ShowWomanSummary, the record itself, not a copy, goes to EvaluatePatient.
    PatientRecord& record = patients.Current();
    RiskResults results;
    const PosteriorStatus status = EvaluatePatient(record, m_incidence, m_params, m_pen, results);
    if (status != PosteriorStatus::Ok) {
        m_prompts.ShowMessage("Her risks cannot be calculated: " + EvaluationProblemText(status, record) + ".",
                              MessageKind::Warning);
        return false;
    }
    // The risk is remembered only after a successful evaluation, so the patient list shows risks
    // that were actually calculated.
    m_sessionRisks.Remember(record, results.risk10Value);
    // The position is 1-based: the first patient of 40 goes to the dialog as 1 and 40.
    m_risks->Load(results,
                  ReportPatient{record, SummaryFormPart(values), patients.CurrentIndex() + 1, patients.Count(),
                                m_document.Title(), m_document.Path()},
                  pdfFolder);
    return true;
}

void ViewServices::CalculateRisk(PatientFile& patients, const FormValues& values, const QString& pdfFolder)
{
    if (EvaluateForDialog(patients, values, pdfFolder))
        m_prompts.RunDialog(*m_risks);
}

void ViewServices::PreviewReport(PatientFile& patients, const FormValues& values, const QString& pdfFolder)
{
    if (EvaluateForDialog(patients, values, pdfFolder))
        m_risks->PrintPreviewButton()->click();
}

void ViewServices::ShowWomanSummary(PatientFile& patients, const QString& pdfFolder)
{
    // The summary tells her record as it is; the evaluation works on a copy.
    const PatientRecord given = patients.Current();
    PatientRecord record = given;
    RiskResults results;
    const PosteriorStatus status = EvaluatePatient(record, m_incidence, m_params, m_pen, results);
    if (status != PosteriorStatus::Ok) {
        m_prompts.ShowMessage("Her risks cannot be calculated: " + EvaluationProblemText(status, record) + ".",
                              MessageKind::Warning);
        return;
    }
    // The summary is built from the record as given, while the results come from the evaluated
    // copy; the Risks dialog's parent widget keeps the summary over the same window.
    CWomanSummaryDlg dialog(MakeWomanSummary(given, results), given.id, m_document.Path(), pdfFolder, m_prompts,
                            m_risks->parentWidget());
    m_prompts.RunDialog(dialog);
}
