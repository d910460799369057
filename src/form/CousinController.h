// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "form/DialogDescription.h"
#include "form/DialogScreen.h"
#include "form/UnshownRelatives.h"
#include "patients/PatientRecord.h"

#include <array>
#include <string>
#include <vector>

// "Cousin data": on each side the daughters of aunts 1 and 2 (the first two families of
// paternalCousins / maternalCousins) and of the uncle (the first family of
// paternalUncleDaughters / maternalUncleDaughters): a count and two cousins' breast-cancer flag
// and age per family. The number of aunts and aunts 1 and 2's flag and age are shown read-only
// from the record.
//
// The dialog works on its own copies: re-reads after a non-empty count change store there. OK
// reads the fields into the record in the order: the six counts (per side aunt 1, aunt 2,
// uncle), then each family's two cousins; an invalid entry (a count outside 0..7 included) is
// reported, stops the read with the fields before it written, and keeps the dialog open with the
// focus on it. A changed uncle's count n goes into his family, and the number of uncles'
// families becomes 1 for n > 0 and 0 otherwise; a record holding two or more uncles' families
// keeps that number, since the others are not shown here. The numbers of aunts and of aunts'
// families are not written. Cousins 3 to 7 are never touched: when a family holding them is
// changed, OK first says what becomes of them (UnshownRelativesNotice) and stores nothing.
//
// Enabling, after every exchange: with a aunts on a side, aunt 2's count is enabled for a >= 2
// or a < 0 and aunt 1's for a != 0; a disabled count is set to 0 in the copies (never in the
// record). A family with count 0 disables both cousins, 1 enables the first, any other value
// both.
class CousinController {
public:
    static constexpr int kSides = 2;    // paternal, maternal
    static constexpr int kFamilies = 3; // aunt 1, aunt 2, uncle
    static constexpr int kUncle = 2;

    // Fields of each side s: per family f its count and its two cousins' box and age, then the
    // read-only number of aunts and aunts 1 and 2's box and age.
    static constexpr int kSideFields = kFamilies * 5 + 5;
    static constexpr int CountField(int s, int f) { return s * kSideFields + f; }
    static constexpr int CousinBreastField(int s, int f, int k) { return s * kSideFields + kFamilies + 4 * f + 2 * k; }
    static constexpr int CousinAgeField(int s, int f, int k) { return CousinBreastField(s, f, k) + 1; }
    static constexpr int AuntsCountField(int s) { return s * kSideFields + kFamilies * 5; }
    static constexpr int AuntBreastField(int s, int aunt) { return AuntsCountField(s) + 1 + 2 * aunt; }
    static constexpr int AuntAgeField(int s, int aunt) { return AuntBreastField(s, aunt) + 1; }
    static constexpr int kFieldCount = kSides * kSideFields;

    // "Cousin data": per side (sections "Paternal cousins", "Maternal cousins") the read-only
    // aunts, then rows "Aunt 1:", "Aunt 2:" and "Uncle:" with each family's count and cousins.
    static DialogDescription Description();

    // record and screen must outlive the controller.
    CousinController(PatientRecord& record, DialogScreen& screen);

    // Fills the fields from the record and enables them.
    void Start();
    // The text of one of the six counts changed.
    void OnCountEdited(int side, int family);
    // OK: reads the fields into the record; true when the dialog may close.
    bool Accept();

    // How many cousins of a family with count c are enabled.
    static int EnabledCousins(int count);
    // Whether aunt k's (0-based) count is enabled when the side has auntsCount aunts.
    static bool AuntFamilyEnabled(int auntsCount, int k);
    // The uncle's count n stored into a side's uncles' families.
    static void StoreUncleCount(RelativeGroupSet& uncles, int n);

private:
    struct SideData {
        RelativeGroupSet& cousins;
        RelativeGroupSet& uncles;
        RelativeGroup& Family(int f)
        {
            return f < kUncle ? cousins.groups[static_cast<std::size_t>(f)] : uncles.groups[0];
        }
    };
    using Sides = std::array<SideData, kSides>;

    Sides RecordSides();
    Sides CopySides();
    bool ReadFields(Sides target, bool intoRecord);
    // Enables the fields for data's counts; with zeroDisabled, a disabled count is set to 0 in
    // data and on the screen.
    void ApplyEnabling(Sides data, bool zeroDisabled);
    std::vector<std::string> UnshownNotes(Sides read);

    PatientRecord& m_record;
    DialogScreen& m_screen;
    UnshownRelativesNotice m_notice;
    std::array<int, kSides> m_auntsCount{};         // the record's numbers of aunts
    std::array<RelativeGroupSet, kSides> m_cousins; // the dialog's copies
    std::array<RelativeGroupSet, kSides> m_uncles;
};
