// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "patients/PatientRecord.h"
#include "reports/ui/DrawingFrame.h"

#include <QDialog>

class ReportPrompts;

// "Family View": the woman's pedigree filling the dialog on a white ground, with
// "Copy to clipboard", "Print" and "Close". Opened modally from "View Family History" after the
// form has been written back into the record; it draws a copy of that record.
class CFamilyViewDlg : public QDialog {
    Q_OBJECT
public:
    // prompts answers the print and message dialogs; nullptr uses the real ones.
    explicit CFamilyViewDlg(const PatientRecord& record, QWidget* parent = nullptr, ReportPrompts* prompts = nullptr);

    DrawingFrame* Frame() const { return m_frame; }
    // The open patient file, which printing to a file never replaces.
    void SetPatientFile(const QString& path) { m_patientFile = path; }

public slots:
    // The tree as a picture of the frame's size, or of the tree's when it is larger (SVG and
    // PNG), replacing the clipboard's content.
    void copyToClipboard();
    // One page, "MyPrintJob", with the tree's printout geometry.
    void print();

private:
    PatientRecord m_record;
    ReportPrompts* m_prompts;
    QString m_patientFile;
    DrawingFrame* m_frame = nullptr;
};
