// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "form/GeneticTestController.h"
#include "form/ui/CurrentScreen.h"
#include "form/ui/DialogWidgets.h"

#include <QDialog>
#include <QFont>

#include <array>
#include <optional>

class QButtonGroup;
class QPushButton;

// "Genetic testing results": the widgets of GeneticTestController, which holds every rule: one
// group of four buttons "No test:", "Negative:", "BRCA1:", "BRCA2:" for the woman, her mother,
// father, both grandmothers, sisters 1-3, daughters 1-2 and aunts 1-2 on each side.
//
// Screen class 0 keeps the dialog's own font; class 2 uses "Arial" 6 pt, class 1 "MS Serif"
// 7 pt, classes 3 and 4 "Small Fonts" 5 pt (substituted by the toolkit where missing).
class CGeneticTestDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kPeople = GeneticTestController::kPeople;

    // record must outlive the dialog.
    explicit CGeneticTestDlg(PatientRecord& record, QWidget* parent = nullptr,
                             ScreenClass screenClass = CurrentScreenClass());

    // The font that replaces the dialog's own for a screen class, or nothing for class 0.
    static std::optional<QFont> ReplacementFont(ScreenClass screenClass);

    // Person i in GeneticTestController's order ("Individual:" first, "Maternal aunt 2" last);
    // the button with id r chooses GeneticTestResult r.
    QButtonGroup* Group(int person) const { return m_screen.Group(person); }
    QPushButton* OkButton() const { return m_ok; }

public slots:
    void accept() override;

private:
    DialogWidgets m_screen;
    GeneticTestController m_controller;
    QPushButton* m_ok = nullptr;
};
