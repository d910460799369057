#pragma once

#include "form/ScreenClass.h"
#include "form/ui/DialogEntries.h"
#include "patients/PatientRecord.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QLineEdit;
class QPushButton;

// "Half-sisters data": on the father's and the mother's side the count of half-sisters and the
// breast-cancer flag and age of the first two (paternalHalfSisters, maternalHalfSisters).
//
// The dialog works on its own copies: re-reads after a non-empty count change store there. OK
// reads, side by side, the count and then each half-sister's flag and age into the record; an
// invalid entry is reported, stops the read with the fields before it written, and keeps the
// dialog open with the focus on it. Members 3 to 7 are never touched.
//
// Enabling per side: count 0 disables both half-sisters, 1 enables the first, any other value
// both.
class CHalfSistersDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kSides = 2; // father's, mother's

    // record must outlive the dialog.
    CHalfSistersDlg(PatientRecord& record, ShowMessageFn showMessage, QWidget* parent = nullptr,
                    int screenClass = ScreenClass);

    // How many half-sisters of a side with count c are enabled.
    static int EnabledHalfSisters(int count);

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
    bool ReadFields(std::array<RelativeGroup*, kSides> target);
    void ApplyEnabling(std::array<RelativeGroup*, kSides> data);
    void OnCountEdited(const QString& text);

    PatientRecord& m_record;
    ShowMessageFn m_showMessage;
    std::array<RelativeGroup, kSides> m_copy;
    std::array<QLineEdit*, kSides> m_count{};
    std::array<std::array<QCheckBox*, 2>, kSides> m_breast{};
    std::array<std::array<QLineEdit*, 2>, kSides> m_age{};
    QPushButton* m_ok = nullptr;
};
