// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "form/ExtraRelativesController.h"
#include "form/ui/CurrentScreen.h"
#include "form/ui/DialogWidgets.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QLineEdit;
class QPushButton;

// "Extra relatives": the widgets of ExtraRelativesController, which holds every rule: the count
// of one group of the record and the breast-cancer flag and age of its seven members.
class CExtraRelativesDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kShownMembers = ExtraRelativesController::kShownMembers;

    // title is shown at the top: "Sisters:", "Paternal\naunts:", "Maternal\naunts:" or
    // "Daughters:". group must outlive the dialog.
    CExtraRelativesDlg(const QString& title, RelativeGroup& group, UserPrompts& prompts, QWidget* parent = nullptr,
                       ScreenClass screenClass = CurrentScreenClass());

    QLineEdit* CountEdit() const { return m_count; }
    QCheckBox* BreastBox(int k) const { return m_breast[static_cast<std::size_t>(k)]; }
    QLineEdit* AgeEdit(int k) const { return m_age[static_cast<std::size_t>(k)]; }
    QPushButton* OkButton() const { return m_ok; }

public slots:
    void accept() override;

private:
    DialogWidgets m_screen;
    ExtraRelativesController m_controller;
    QLineEdit* m_count = nullptr;
    std::array<QCheckBox*, kShownMembers> m_breast{};
    std::array<QLineEdit*, kShownMembers> m_age{};
    QPushButton* m_ok = nullptr;
};
