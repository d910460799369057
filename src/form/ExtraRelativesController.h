// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "form/DialogDescription.h"
#include "form/DialogScreen.h"
#include "patients/PatientRecord.h"

#include <string>

// "Extra relatives": the count of one group of the record (sisters, paternal aunts, maternal
// aunts or daughters) and the breast-cancer flag and age of all its seven members.
//
// The fields are exchanged directly with the group: Start fills them from it; OK and every
// re-read after a non-empty change of "Number:" write them into it in the order count, then per
// member flag and age, so what a re-read wrote stays even when the dialog is closed without OK.
// An invalid entry (a count outside 0..7 included) is reported and stops the read: the fields
// before it are already in the group, it and the later ones keep their values, and the dialog
// stays open with the focus on it. The members' other fields are never touched, and a flag is
// written only when the box differs from it.
//
// Enabling: with count n, member k's fields are enabled for k <= n.
class ExtraRelativesController {
public:
    static constexpr int kShownMembers = kGroupCapacity;

    // Fields: "Number:", then per member k (0-based) its "Breast  cancer:" box and "Age:" entry.
    static constexpr int kCountField = 0;
    static constexpr int BreastField(int k) { return 1 + 2 * k; }
    static constexpr int AgeField(int k) { return 2 + 2 * k; }
    static constexpr int kFieldCount = 1 + 2 * kShownMembers;

    // "Extra relatives" on the group the form titles groupTitle ("Sisters:", "Paternal\naunts:",
    // "Maternal\naunts:", "Daughters:"): the count, then rows "1" to "7" with each member's box
    // and age, in one section titled groupTitle.
    static DialogDescription Description(const std::string& groupTitle);

    // group and screen must outlive the controller.
    ExtraRelativesController(RelativeGroup& group, DialogScreen& screen) : m_group(group), m_screen(screen) {}

    // Fills the fields from the group and enables them.
    void Start();
    // The text of "Number:" changed.
    void OnCountEdited();
    // OK: reads the fields into the group; true when the dialog may close.
    bool Accept();

    // Whether member k (0-based) is enabled for count n.
    static bool MemberEnabled(int count, int k);

private:
    bool ReadFields();
    void ApplyEnabling();

    RelativeGroup& m_group;
    DialogScreen& m_screen;
};
