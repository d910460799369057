#pragma once

#include <QDialog>
#include <QFont>

#include "form/ScreenClass.h"
#include "reports/ui/ReportPage.h"

class QPushButton;
class ReportPrompts;

// "Print Preview": the report page on screen (summary across the top, tree in the middle,
// chart below) with "Copy to Clipboard", "Print", "Save as PDF..." and "Close". Its layout and
// fonts follow the screen class: the compact layout for classes 1 and 3, the main one
// otherwise; class 2 shows it in 6 point Arial, classes 3 and 4 in 5 point Small Fonts.
class CPrintPreviewDlg : public QDialog {
    Q_OBJECT
public:
    // prompts answers the print, file and message dialogs; nullptr uses the real ones.
    CPrintPreviewDlg(ReportInputs inputs, ScreenClass screenClass, QWidget* parent = nullptr, ReportPrompts* prompts = nullptr);

    const ReportInputs& Inputs() const { return m_inputs; }
    // The folder "Save as PDF..." starts in, with the patient's id as the file name; the home
    // folder until one is set.
    void SetPdfFolder(const QString& folder) { m_pdfFolder = folder; }
    bool IsCompact() const { return m_compact; }
    QWidget* TreeFrame() const { return m_tree; }
    QWidget* ChartFrame() const { return m_chart; }

    // The summary's font: the dialog's own for class 0, Arial 9 point for classes 1 and 2 and
    // 8 point for 3 and 4.
    QFont SummaryFont() const;

public slots:
    void copyToClipboard();
    void print();
    void saveAsPdf();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ReportPrompts& Prompts() const;

    ReportInputs m_inputs;
    ScreenClass m_screenClass;
    bool m_compact;
    ReportPrompts* m_prompts;
    QString m_pdfFolder;
    QWidget* m_tree = nullptr;
    QWidget* m_chart = nullptr;
};
