#pragma once

#include "evaluation/RiskModel.h"
#include "model/ModelReporter.h"

#include <functional>
#include <memory>
#include <string>

class CCorvaneView;
struct PatientRecord;
class CRisksDlg;
class Prompts;
class QtFormDialogs;
class QWidget;

// Connects the patient form to what it opens: the relatives dialogs, "Family View", the risk
// model with "Calculate Risk" and the "Risks" dialog, and the risk-file run. It owns the model
// objects and the one "Risks" dialog for the life of the view. Messages of the model's root
// finder and every failure go to prompts.
class ViewServices {
public:
    // The patient file's name without its folder, for the report's header.
    using FileNameSource = std::function<std::string()>;

    // view and prompts must outlive the services; dialogs are parented to parent.
    ViewServices(CCorvaneView& view, Prompts& prompts, QWidget* parent, FileNameSource fileName = {});
    ~ViewServices();

    ViewServices(const ViewServices&) = delete;
    ViewServices& operator=(const ViewServices&) = delete;

    CRisksDlg& RisksDialog() { return *m_risks; }

private:
    class PromptReporter : public ModelReporter {
    public:
        explicit PromptReporter(Prompts& prompts) : m_prompts(prompts) {}
        void Report(const std::string& message) override;

    private:
        Prompts& m_prompts;
    };

    void CalculateRisk(PatientRecord& record);

    CCorvaneView& m_view;
    Prompts& m_prompts;
    PromptReporter m_reporter;
    PopulationIncidence m_incidence;
    GeneticParameters m_params;
    PenetranceTable m_pen;
    std::unique_ptr<QtFormDialogs> m_dialogs;
    CRisksDlg* m_risks = nullptr;
};
