// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "form/DialogDescription.h"
#include "form/DialogScreen.h"
#include "form/UnshownRelatives.h"
#include "patients/PatientRecord.h"

#include <array>

// "Half-sisters data": on the father's and the mother's side the count of half-sisters and the
// breast-cancer flag and age of the first two (paternalHalfSisters, maternalHalfSisters).
//
// The dialog works on its own copies: re-reads after a non-empty count change store there. OK
// reads, side by side, the count and then each half-sister's flag and age into the record; an
// invalid entry (a count outside 0..7 included) is reported, stops the read with the fields
// before it written, and keeps the dialog open with the focus on it. Members 3 to 7 are never
// touched: when a side holding them is changed, OK first says what becomes of them
// (UnshownRelativesNotice) and stores nothing.
//
// Enabling per side: count 0 disables both half-sisters, 1 enables the first, any other value
// both.
class HalfSistersController {
public:
    static constexpr int kSides = 2; // father's, mother's

    // Fields of each side s: its count, then per half-sister k (0-based) her box and her age.
    static constexpr int CountField(int s) { return 5 * s; }
    static constexpr int BreastField(int s, int k) { return 5 * s + 1 + 2 * k; }
    static constexpr int AgeField(int s, int k) { return 5 * s + 2 + 2 * k; }
    static constexpr int kFieldCount = 5 * kSides;

    // "Half-sisters data": per side (sections "Father's side", "Mother's side") the count, then
    // rows "1" and "2" with each half-sister's box and age.
    static DialogDescription Description();

    // record and screen must outlive the controller.
    HalfSistersController(PatientRecord& record, DialogScreen& screen)
        : m_record(record), m_screen(screen), m_copy{record.paternalHalfSisters, record.maternalHalfSisters}
    {
    }

    // Fills the fields from the record and enables them.
    void Start();
    // The text of a side's count changed.
    void OnCountEdited(int side);
    // OK: reads the fields into the record; true when the dialog may close.
    bool Accept();

    // How many half-sisters of a side with count c are enabled.
    static int EnabledHalfSisters(int count);

private:
    using Sides = std::array<RelativeGroup*, kSides>;

    bool ReadFields(Sides target);
    void ApplyEnabling(Sides data);

    PatientRecord& m_record;
    DialogScreen& m_screen;
    std::array<RelativeGroup, kSides> m_copy;
    UnshownRelativesNotice m_notice;
};
