// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "form/CousinController.h"
#include "form/ui/CurrentScreen.h"
#include "form/ui/DialogWidgets.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

// "Cousin data": the widgets of CousinController, which holds every rule: on each side the
// daughters of aunts 1 and 2 and of the uncle, with the aunts shown read-only from the record.
class CCousinDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kSides = CousinController::kSides;       // paternal, maternal
    static constexpr int kFamilies = CousinController::kFamilies; // aunt 1, aunt 2, uncle

    // record must outlive the dialog.
    CCousinDlg(PatientRecord& record, UserPrompts& prompts, QWidget* parent = nullptr,
               ScreenClass screenClass = CurrentScreenClass());

    QLineEdit* CountEdit(int side, int family) const;
    QCheckBox* CousinBox(int side, int family, int k) const;
    QLineEdit* CousinAge(int side, int family, int k) const;
    QPushButton* OkButton() const { return m_ok; }

public slots:
    void accept() override;

private:
    DialogWidgets m_screen;
    CousinController m_controller;
    QPushButton* m_ok = nullptr;
};
