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
class Prompts;

// "Risks": the woman's 10-year and lifetime risks beside the population's, her carrier
// probabilities beside the population's, and the chart of cumulative risk by age. One instance
// is built with the form view and reused: Run shows it for one patient's results.
//
// The ten texts are editable, but what is typed changes nothing elsewhere: "Print Preview"
// (Ctrl+P) always reports the results as the evaluation set them.
class CRisksDlg : public QDialog {
    Q_OBJECT
public:
    // prompts runs this dialog and the preview and answers the preview's questions; it must
    // outlive the dialog.
    explicit CRisksDlg(Prompts& prompts, QWidget* parent = nullptr);

    // Shows results, the ten texts and the chart, for patient (her record and the form's shown
    // values); the preview's "Save as PDF..." starts in pdfFolder (the patient file's). Load
    // only fills the dialog; Run also runs it through the prompts and returns its result code.
    void Load(const RiskResults& results, ReportPatient patient, QString pdfFolder);
    int Run(const RiskResults& results, ReportPatient patient, QString pdfFolder);
    const RiskResults& Results() const { return m_results; }

    // What "Print Preview" hands to the preview: the results and the patient last loaded.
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
    // Her results as women of 100: the icon arrays and their sentences, one picture whose
    // accessible description is the sentences.
    QWidget* ExplainedPicture() const { return m_explained; }

private slots:
    void printPreview();

private:
    RiskResults m_results;
    std::array<QLineEdit*, kTextCount> m_texts{};
    QWidget* m_chart = nullptr;
    QWidget* m_explained = nullptr;
    QLabel* m_note = nullptr;
    QPushButton* m_previewButton = nullptr;
    Prompts& m_prompts;
    ReportPatient m_patient;
    QString m_pdfFolder;
};
