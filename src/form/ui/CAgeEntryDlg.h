// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "form/AgeEntryController.h"
#include "form/ui/CurrentScreen.h"
#include "form/ui/DialogWidgets.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

// A one-field dialog asking for one age of a relative: the widgets of AgeEntryController, which
// holds the rules. Value() is the age read by OK, or the stored age when the dialog was closed in
// any other way. Return presses OK and Tab moves the focus.
class CAgeEntryDlg : public QDialog {
    Q_OBJECT
public:
    int Value() const { return m_controller.Value(); }
    QLineEdit* Edit() const { return m_edit; }
    QPushButton* OkButton() const { return m_ok; }

public slots:
    void accept() override;

protected:
    CAgeEntryDlg(const DialogDescription& description, int storedAge, UserPrompts& prompts, QWidget* parent,
                 ScreenClass screenClass);

private:
    DialogWidgets m_screen;
    AgeEntryController m_controller;
    QLineEdit* m_edit = nullptr;
    QPushButton* m_ok = nullptr;
};

// "Age at ovarian cancer", on a relative's ageAtOvarianCancer.
class COvarianAgeDlg : public CAgeEntryDlg {
    Q_OBJECT
public:
    explicit COvarianAgeDlg(int storedAge, UserPrompts& prompts, QWidget* parent = nullptr,
                            ScreenClass screenClass = CurrentScreenClass());
};

// "Age at which second breast affected", on a relative's ageAtSecondBreast.
class CSecondBreastAgeDlg : public CAgeEntryDlg {
    Q_OBJECT
public:
    explicit CSecondBreastAgeDlg(int storedAge, UserPrompts& prompts, QWidget* parent = nullptr,
                                 ScreenClass screenClass = CurrentScreenClass());
};
