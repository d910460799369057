// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "form/NieceController.h"
#include "form/ui/CurrentScreen.h"
#include "form/ui/DialogWidgets.h"

#include <QDialog>

#include <array>

class QLineEdit;
class QPushButton;

// "Niece data": the widgets of NieceController, which holds every rule: for sisters 1 to 3 and
// a brother, how many daughters had breast cancer and the ages of the first two. The form keeps
// one for its whole life and hands in, at every opening, the sisters it shows (read-only here)
// and its niece data, which the dialog edits in place.
class CNieceDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kColumns = NieceController::kColumns; // sisters 1 to 3, the brother

    explicit CNieceDlg(UserPrompts& prompts, QWidget* parent = nullptr, ScreenClass screenClass = CurrentScreenClass());

    // Shows sisters and fills the fields from nieces, which must stay alive until Finish; the
    // counts of absent sisters become 0 there at once.
    void Load(const NieceDialogSisters& sisters, NieceData& nieces);
    // The dialog was closed: it no longer touches the niece data of the last Load.
    void Finish() { m_controller.Finish(); }

    QLineEdit* CountEdit(int column) const { return m_count[static_cast<std::size_t>(column)]; }
    QLineEdit* AgeEdit(int column, int k) const
    {
        return m_age[static_cast<std::size_t>(column)][static_cast<std::size_t>(k)];
    }
    QPushButton* OkButton() const { return m_ok; }

public slots:
    void accept() override;

private:
    DialogWidgets m_screen;
    NieceController m_controller;
    std::array<QLineEdit*, kColumns> m_count{};
    std::array<std::array<QLineEdit*, 2>, kColumns> m_age{};
    QPushButton* m_ok = nullptr;
};
