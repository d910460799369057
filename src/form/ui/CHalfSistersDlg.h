// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "form/HalfSistersController.h"
#include "form/ui/CurrentScreen.h"
#include "form/ui/DialogWidgets.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QLineEdit;
class QPushButton;

// "Half-sisters data": the widgets of HalfSistersController, which holds every rule: on the
// father's and the mother's side the count of half-sisters and the breast-cancer flag and age of
// the first two.
class CHalfSistersDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kSides = HalfSistersController::kSides; // father's, mother's

    // record must outlive the dialog.
    CHalfSistersDlg(PatientRecord& record, UserPrompts& prompts, QWidget* parent = nullptr,
                    ScreenClass screenClass = CurrentScreenClass());

    QLineEdit* CountEdit(int side) const { return m_count[static_cast<std::size_t>(side)]; }
    QCheckBox* BreastBox(int side, int k) const
    {
        return m_breast[static_cast<std::size_t>(side)][static_cast<std::size_t>(k)];
    }
    QLineEdit* AgeEdit(int side, int k) const
    {
        return m_age[static_cast<std::size_t>(side)][static_cast<std::size_t>(k)];
    }
    QPushButton* OkButton() const { return m_ok; }

public slots:
    void accept() override;

private:
    DialogWidgets m_screen;
    HalfSistersController m_controller;
    std::array<QLineEdit*, kSides> m_count{};
    std::array<std::array<QCheckBox*, 2>, kSides> m_breast{};
    std::array<std::array<QLineEdit*, 2>, kSides> m_age{};
    QPushButton* m_ok = nullptr;
};
