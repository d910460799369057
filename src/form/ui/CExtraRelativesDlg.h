#pragma once

#include "form/ScreenClass.h"
#include "form/ui/DialogEntries.h"
#include "patients/PatientRecord.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Extra relatives": the count of one group of the record (sisters, paternal aunts, maternal
// aunts or daughters) and the breast-cancer flag and age of its members 1 to 5.
//
// The fields are exchanged directly with the group: building the dialog fills them from it; OK
// and every re-read after a non-empty change of "Number:" write them into it in the order count,
// then per member flag and age, so what a re-read wrote stays even when the dialog is closed
// without OK. An invalid entry is reported and stops the read: the fields before it are already
// in the group, it and the later ones keep their values, and the dialog stays open with the focus
// on it. Members 6 and 7 and the members' other fields are never touched.
//
// Enabling: with count n, member k's fields are enabled for k <= n; n >= 5 or n < 0 enables all.
class CExtraRelativesDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kShownMembers = 5;

    // title is shown at the top: "Sisters:", "Paternal\naunts:", "Maternal\naunts:" or
    // "Daughters:". group must outlive the dialog.
    CExtraRelativesDlg(const QString& title, RelativeGroup& group, ShowMessageFn showMessage,
                       QWidget* parent = nullptr, int screenClass = ScreenClass);

    // Whether member k (0-based) is enabled for count n.
    static bool MemberEnabled(int count, int k);

    QLineEdit* CountEdit() const { return m_count; }
    QCheckBox* BreastBox(int k) const { return m_breast[static_cast<std::size_t>(k)]; }
    QLineEdit* AgeEdit(int k) const { return m_age[static_cast<std::size_t>(k)]; }
    QPushButton* OkButton() const { return m_ok; }

public slots:
    void accept() override;

private:
    bool ReadFields();
    void ApplyEnabling();
    void OnCountEdited(const QString& text);

    RelativeGroup& m_group;
    ShowMessageFn m_showMessage;
    QLineEdit* m_count = nullptr;
    std::array<QCheckBox*, kShownMembers> m_breast{};
    std::array<QLabel*, kShownMembers> m_ageLabel{};
    std::array<QLineEdit*, kShownMembers> m_age{};
    QPushButton* m_ok = nullptr;
};
