// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "patients/PatientRecord.h"
#include "reports/ui/DrawingFrame.h"

#include <QDialog>

class Prompts;

// "Family View": the woman's pedigree filling the dialog on a white ground, with
// "Copy to clipboard", "Print" and "Close". Opened modally from "View Family History" after the
// form has been written back into the record; it draws a copy of that record.
class CFamilyViewDlg : public QDialog {
    Q_OBJECT
public:
    // prompts asks for the printer and reports a failed print; it must outlive the dialog.
    // patientFile is the open patient file, which printing to a file never replaces.
    CFamilyViewDlg(const PatientRecord& record, Prompts& prompts, QString patientFile = {}, QWidget* parent = nullptr);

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
    QString m_patientFile;
    DrawingFrame* m_frame = nullptr;
};
