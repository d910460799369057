#pragma once

#include "form/FormDialogs.h"
#include "form/ScreenClass.h"
#include "form/ui/DialogEntries.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QLineEdit;
class QPushButton;

// "Niece data": for sisters 1 to 3 and a brother, how many daughters had breast cancer and the
// ages of the first two. The form keeps one for its whole life and hands in, at every opening,
// the sisters it shows (read-only here) and its niece data, which the dialog edits in place.
//
// Reading order: the four counts, then the two ages of each column. OK and every re-read after a
// non-empty change of a count store into the niece data; what a re-read stored stays when the
// dialog is closed without OK. An invalid entry is reported, stops the read (later values keep
// theirs) and keeps the dialog open with the focus on it.
//
// Enabling, applied after every exchange:
//  1. with s sisters, sister k's count (k = 1..3) is enabled for k <= s, or for every k when
//     s < 0; a disabled sister's count is set to 0. The brother's count is always enabled.
//  2. per column with count c: 0 disables both ages, 1 enables the first, 2 or more both; a
//     negative count leaves them as they are.
class CNieceDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kColumns = 4; // sisters 1 to 3, the brother

    explicit CNieceDlg(ShowMessageFn showMessage, QWidget* parent = nullptr, int screenClass = ScreenClass);

    // Shows sisters and fills the fields from nieces, which must stay alive until the dialog is
    // closed; the counts of absent sisters become 0 there at once.
    void Load(const NieceDialogSisters& sisters, NieceData& nieces);
    // Load, then run the dialog modally.
    int Open(const NieceDialogSisters& sisters, NieceData& nieces);

    static bool SisterCountEnabled(int sistersCount, int sister);

    QLineEdit* CountEdit(int column) const { return m_count[static_cast<std::size_t>(column)]; }
    QLineEdit* AgeEdit(int column, int k) const
    {
        return m_age[static_cast<std::size_t>(column)][static_cast<std::size_t>(k)];
    }
    QPushButton* OkButton() const { return m_ok; }

public slots:
    void accept() override;

private:
    NieceFamilyValues& Family(int column);
    bool ReadFields();
    void ApplyEnabling();
    void OnCountEdited(const QString& text);

    ShowMessageFn m_showMessage;
    NieceDialogSisters m_sisters;
    NieceData* m_nieces = nullptr;
    QLineEdit* m_sistersCount = nullptr;
    std::array<QCheckBox*, 3> m_sisterBreast{};
    std::array<QLineEdit*, 3> m_sisterAge{};
    std::array<QLineEdit*, kColumns> m_count{};
    std::array<std::array<QLineEdit*, 2>, kColumns> m_age{};
    QPushButton* m_ok = nullptr;
};
