// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "reports/ScreenClass.h"
#include "reports/ui/DrawingFrame.h"
#include "reports/ui/ReportPage.h"

#include <QDialog>
#include <QFont>

class Prompts;

// "Print Preview": the report page on screen (the header line, the summary across the top, the
// tree with its legend in the middle, the chart and the footer below) with "Copy to Clipboard",
// "Print" (Ctrl+P), "Save as PDF..." and "Close". A tree too large for its frame at the readable label
// size scrolls in it. Its layout and
// fonts follow the screen class: the compact layout for classes 1 and 3, the main one
// otherwise; class 2 shows it in 6 point Arial, classes 3 and 4 in 5 point Small Fonts.
class CPrintPreviewDlg : public QDialog {
    Q_OBJECT
public:
    // prompts asks for the printer and the PDF's name and reports failures; it must outlive
    // the dialog.
    CPrintPreviewDlg(ReportInputs inputs, ScreenClass screenClass, Prompts& prompts, QWidget* parent = nullptr);

    const ReportInputs& Inputs() const { return m_inputs; }
    // The folder "Save as PDF..." starts in, with the patient's id as the file name; the home
    // folder until one is set.
    void SetPdfFolder(const QString& folder) { m_pdfFolder = folder; }
    const QString& PdfFolder() const { return m_pdfFolder; }
    bool IsCompact() const { return m_compact; }
    DrawingFrame* TreeFrame() const { return m_tree; }
    DrawingFrame* ChartFrame() const { return m_chart; }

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
    // The tree and its legend in the tree frame's area of W by H; height is all they take.
    struct PreviewTree {
        FamilyTreeLayout layout;
        LegendGeometry legend;
        int height = 0;
    };
    PreviewTree LayoutTree(DrawingSurface& surface, int W, int H) const;
    int NotesFontHeight() const;
    int NotesLineHeight() const;
    int HeaderHeight() const;
    int FooterHeight() const;
    SummaryPlacement SummaryAt(int width) const;

    ReportInputs m_inputs;
    ScreenClass m_screenClass;
    bool m_compact;
    Prompts& m_prompts;
    QString m_pdfFolder;
    DrawingFrame* m_tree = nullptr;
    DrawingFrame* m_chart = nullptr;
};
