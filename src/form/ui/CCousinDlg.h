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

// "Cousin data": on each side the daughters of aunts 1 and 2 (the first two families of
// paternalCousins / maternalCousins) and of the uncle (the first family of
// paternalUncleDaughters / maternalUncleDaughters): a count and two cousins' breast-cancer flag
// and age per family. The aunts themselves are shown read-only from the record.
//
// The dialog works on its own copies: re-reads after a non-empty count change store there. OK
// reads the fields into the record in the order: the six counts (per side aunt 1, aunt 2,
// uncle), then each family's two cousins; an invalid entry is reported, stops the read with
// the fields before it written, and keeps the dialog open with the focus on it. The uncle's
// count n goes into his family, and the number of uncles' families becomes 1 for n > 0 and 0
// otherwise; a record holding two or more uncles' families keeps that number, since the others
// are not shown here. The numbers of aunts and of aunts' families are not written.
//
// Enabling, after every exchange: with a aunts on a side, aunt 2's count is enabled for a >= 2
// or a < 0 and aunt 1's for a != 0; a disabled count is set to 0. A family with count 0 disables
// both cousins, 1 enables the first, any other value both.
class CCousinDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kSides = 2;    // paternal, maternal
    static constexpr int kFamilies = 3; // aunt 1, aunt 2, uncle

    // record must outlive the dialog.
    CCousinDlg(PatientRecord& record, ShowMessageFn showMessage, QWidget* parent = nullptr,
               int screenClass = ScreenClass);

    // How many cousins of a family with count c are enabled.
    static int EnabledCousins(int count);
    // Whether aunt k's (0-based) count is enabled when the side has auntsCount aunts.
    static bool AuntFamilyEnabled(int auntsCount, int k);
    // The uncle's count n stored into a side's uncles' families.
    static void StoreUncleCount(RelativeGroupSet& uncles, int n);

    QLineEdit* CountEdit(int side, int family) const { return m_side[Index(side)].count[Index(family)]; }
    QCheckBox* CousinBox(int side, int family, int k) const
    {
        return m_side[Index(side)].breast[Index(family)][Index(k)];
    }
    QLineEdit* CousinAge(int side, int family, int k) const
    {
        return m_side[Index(side)].age[Index(family)][Index(k)];
    }
    QPushButton* OkButton() const { return m_ok; }

public slots:
    void accept() override;

private:
    static std::size_t Index(int i) { return static_cast<std::size_t>(i); }

    struct SideData {
        RelativeGroupSet& cousins;
        RelativeGroupSet& uncles;
        RelativeGroup& Family(int f) { return f < 2 ? cousins.groups[Index(f)] : uncles.groups[0]; }
    };
    struct SideWidgets {
        int auntsCount = 0;
        std::array<QLineEdit*, kFamilies> count{};
        std::array<std::array<QCheckBox*, 2>, kFamilies> breast{};
        std::array<std::array<QLineEdit*, 2>, kFamilies> age{};
    };

    std::array<SideData, kSides> RecordSides();
    std::array<SideData, kSides> CopySides();
    bool ReadFields(std::array<SideData, kSides> target, bool intoRecord);
    // Enables the fields for data's counts; with zeroDisabled, a disabled count is set to 0 in
    // data and on the screen.
    void ApplyEnabling(std::array<SideData, kSides> data, bool zeroDisabled);
    void OnCountEdited(const QString& text);

    PatientRecord& m_record;
    ShowMessageFn m_showMessage;
    std::array<RelativeGroupSet, kSides> m_cousins; // the dialog's copies
    std::array<RelativeGroupSet, kSides> m_uncles;
    std::array<SideWidgets, kSides> m_side;
    QPushButton* m_ok = nullptr;
};
