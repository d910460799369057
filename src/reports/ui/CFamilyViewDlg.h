#pragma once

#include <QDialog>

#include "patients/PatientRecord.h"
#include "reports/ui/DrawingFrame.h"

class Prompts;

// "Family View": the woman's pedigree filling the dialog on a white ground, with
// "Copy to clipboard", "Print" and "Close". Opened modally from "View Family History" after the
// form has been written back into the record; it draws a copy of that record.
class CFamilyViewDlg : public QDialog {
    Q_OBJECT
public:
    // prompts asks for the printer and reports a failed print; it must outlive the dialog.
    CFamilyViewDlg(const PatientRecord& record, Prompts& prompts, QWidget* parent = nullptr);

    DrawingFrame* Frame() const { return m_frame; }

public slots:
    // The tree as a picture of the frame's size, or of the tree's when it is larger (SVG and
    // PNG), replacing the clipboard's content.
    void copyToClipboard();
    // One page, "MyPrintJob", with the tree's printout geometry.
    void print();

private:
    PatientRecord m_record;
    Prompts& m_prompts;
    DrawingFrame* m_frame = nullptr;
};
