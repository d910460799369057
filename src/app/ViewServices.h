// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "app/FormServices.h"
#include "evaluation/RiskModel.h"
#include "form/FormDialogs.h"
#include "form/PatientList.h"
#include "model/ModelReporter.h"

#include <functional>
#include <memory>
#include <string>

class CRisksDlg;
class FormDialogs;
class PatientDocument;
class Prompts;
class QtFormDialogs;
class QWidget;

// What the window's patient form opens: the relatives dialogs, "Family View", the risk model
// with "Calculate Risk" and the "Risks" dialog, the risk-file run and the start-up screen; and
// the document it marks modified. It owns the model objects and the one "Risks" dialog for the
// life of the window. Messages of the model's root finder and every failure go to prompts.
class ViewServices : public FormServices {
public:
    // prompts and document must outlive the services; dialogs are parented to parent. startupScreen
    // shows the start-up screen again (nothing happens without one).
    ViewServices(Prompts& prompts, PatientDocument& document, std::function<void()> startupScreen, QWidget* parent);
    ~ViewServices() override;

    ViewServices(const ViewServices&) = delete;
    ViewServices& operator=(const ViewServices&) = delete;

    CRisksDlg& RisksDialog() { return *m_risks; }
    // The 10-year risks "Calculate Risk" found in this session, for the patient list.
    const SessionRisks& Risks() const { return m_sessionRisks; }
    // The relatives dialogs, "Family View" and the other questions of the form; messages and
    // yes/no questions go through Prompts.
    FormDialogs& Dialogs();

    void DocumentModified() override;
    QString DocumentPath() const override;
    void CalculateRisk(PatientFile& patients, const FormValues& values, const QString& pdfFolder) override;
    std::optional<QString> RunRiskFile(PatientFile& patients, const QString& path, const RiskFileProgress& progress,
                                       RiskFileEnd& end) override;
    void ShowStartupScreen() override;
    // Evaluates the current record as CalculateRisk does and opens the report's print preview
    // at once, without the "Risks" dialog.
    void PreviewReport(PatientFile& patients, const FormValues& values, const QString& pdfFolder);
    // "Summary for the Woman": evaluates the patient shown and opens her summary; a woman who
    // cannot be evaluated gets the reason instead.
    void ShowWomanSummary(PatientFile& patients, const QString& pdfFolder);

private:
    // Evaluates the current record and hands it with its results to the "Risks" dialog; false,
    // after saying why, when she cannot be evaluated.
    bool EvaluateForDialog(PatientFile& patients, const FormValues& values, const QString& pdfFolder);

    class PromptReporter : public ModelReporter {
    public:
        explicit PromptReporter(Prompts& prompts) : m_prompts(prompts) {}
        void Report(const std::string& message) override;

    private:
        Prompts& m_prompts;
    };

    Prompts& m_prompts;
    PatientDocument& m_document;
    std::function<void()> m_startupScreen;
    PromptReporter m_reporter;
    PopulationIncidence m_incidence;
    GeneticParameters m_params;
    PenetranceTable m_pen;
    std::unique_ptr<QtFormDialogs> m_dialogs;
    CRisksDlg* m_risks = nullptr;
    SessionRisks m_sessionRisks;
};
