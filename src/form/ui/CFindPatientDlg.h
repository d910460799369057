// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "form/ui/CurrentScreen.h"

#include <QDialog>

#include <string>

class QLineEdit;
class QPushButton;

// The find dialog: one free-text entry for the patient id to look for. Return presses OK and
// Tab moves the focus. The text is taken exactly as typed (blanks count).
class CFindPatientDlg : public QDialog {
    Q_OBJECT
public:
    explicit CFindPatientDlg(QWidget* parent = nullptr, ScreenClass screenClass = CurrentScreenClass());

    // The typed id as UTF-8.
    std::string PatientId() const;
    QLineEdit* Edit() const { return m_edit; }
    QPushButton* OkButton() const { return m_ok; }

private:
    QLineEdit* m_edit = nullptr;
    QPushButton* m_ok = nullptr;
};
