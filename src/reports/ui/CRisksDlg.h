// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "evaluation/RiskResults.h"
#include "reports/ui/ReportPage.h"

#include <QDialog>

#include <array>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class ReportPrompts;

// "Risks": the woman's 10-year and lifetime risks beside the population's, her carrier
// probabilities beside the population's, and the chart of cumulative risk by age. One instance
// is built with the form view and reused: SetResults, then exec().
//
// The ten texts are editable, but what is typed changes nothing elsewhere: "Print Preview"
// always reports the results as the evaluation set them.
class CRisksDlg : public QDialog {
    Q_OBJECT
public:
    // Supplies the current record and the form's shown values when the preview opens.
    using PatientProvider = std::function<ReportPatient()>;
    // Opens the preview with the report's inputs (by default a modal CPrintPreviewDlg).
    using PreviewOpener = std::function<void(const ReportInputs&)>;

    // prompts answers the preview's print, file and message dialogs; nullptr uses the real ones.
    explicit CRisksDlg(QWidget* parent = nullptr, ReportPrompts* prompts = nullptr);

    // Shows results: the ten texts and the chart. Keeps a copy for the preview.
    void SetResults(const RiskResults& results);
    const RiskResults& Results() const { return m_results; }

    void SetPatientProvider(PatientProvider provider) { m_patientProvider = std::move(provider); }
    void SetPreviewOpener(PreviewOpener opener) { m_previewOpener = std::move(opener); }
    // The folder the preview's "Save as PDF..." starts in (the patient file's).
    void SetPdfFolderProvider(std::function<QString()> provider) { m_pdfFolder = std::move(provider); }

    // What "Print Preview" hands to the preview: the kept results and the provider's patient
    // (a default record and form when no provider is set).
    ReportInputs PreviewInputs() const;

    enum Text {
        kRisk10,
        kLifetime,
        kRisk10Population,
        kLifetimePopulation,
        kNoBrca,
        kNoBrcaPopulation,
        kBrca1,
        kBrca1Population,
        kBrca2,
        kBrca2Population,
        kTextCount
    };
    QLineEdit* TextField(Text which) const { return m_texts[which]; }
    QPushButton* PrintPreviewButton() const { return m_previewButton; }
    // The line under the risks saying that the model has no data of its own for her age;
    // hidden for ages 20 to 84.
    QLabel* ModelDataNoteLabel() const { return m_note; }

private slots:
    void printPreview();

private:
    RiskResults m_results;
    std::array<QLineEdit*, kTextCount> m_texts{};
    QWidget* m_chart = nullptr;
    QLabel* m_note = nullptr;
    QPushButton* m_previewButton = nullptr;
    ReportPrompts* m_prompts;
    PatientProvider m_patientProvider;
    PreviewOpener m_previewOpener;
    std::function<QString()> m_pdfFolder;
};
