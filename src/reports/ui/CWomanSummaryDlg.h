// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "evaluation/WomanSummary.h"

#include <QDialog>
#include <QString>

class DrawingFrame;
class Prompts;

// "Summary for the Woman": her one-page summary in plain words, previewed at the window's width
// (the page scrolls), with Print, Save as PDF... and Close.
class CWomanSummaryDlg : public QDialog {
    Q_OBJECT
public:
    // id names the suggested PDF; patientFile is never written over by Save as PDF; pdfFolder is
    // where it suggests the name.
    CWomanSummaryDlg(WomanSummary summary, const std::string& id, std::string patientFile, QString pdfFolder,
                     Prompts& prompts, QWidget* parent = nullptr);

    DrawingFrame* Preview() const { return m_preview; }

private slots:
    void print();
    void saveAsPdf();

private:
    WomanSummary m_summary;
    QString m_id;
    std::string m_patientFile;
    QString m_pdfFolder;
    Prompts& m_prompts;
    DrawingFrame* m_preview = nullptr;
};
