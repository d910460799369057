// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "form/FormFields.h"

#include <array>

struct FormValues;

// Enabling and visibility rules of the patient form, stated on the form values (the unit
// conversions are in UnitConversions.h).

// Per field: whether its entry takes input, and whether it and its labels are shown. A disabled
// field is still exchanged and keeps its value.
struct FieldStates {
    std::array<bool, kFormFieldCount> enabled;
    std::array<bool, kFormFieldCount> visible;

    FieldStates()
    {
        enabled.fill(true);
        visible.fill(true);
    }
    bool Enabled(FormField f) const { return enabled[static_cast<std::size_t>(f)]; }
    bool Visible(FormField f) const { return visible[static_cast<std::size_t>(f)]; }
};

// The states that the values call for:
//  - relative k of a group (sisters 1-3, aunts and daughters 1-2) is enabled when k is at most
//    the group's "Number:"; the mother and the grandmothers always;
//  - "Age First Child:" enabled only for Parous; "Age at menopause:" only for Postmenopausal;
//  - "Age at ovarian cancer:" visible only when "Ovarian\ncancer:" is ticked;
//  - HRT use Never or 5+ years ago: length of use disabled, intended length, years since last
//    use and the type hidden; less than 5 years ago: length enabled, years since shown,
//    intended hidden, type shown; current user: length enabled, intended shown, years since
//    hidden, type shown. The label "Length of use (years):" is always shown;
//  - metric units show "Height (m):" and "Weight (kg):" and hide the imperial four, imperial
//    units the opposite.
FieldStates ComputeFieldStates(const FormValues& values);

// The single rows of the rules above, for the actions that change one radio group without
// reading the screen: "Age First Child:" for a parity answer, the HRT fields for an HRT use,
// and the metric or imperial fields for a units choice.
void ApplyParityRule(FieldStates& states, int parity);
void ApplyHrtRule(FieldStates& states, int hrtUse);
void ApplyUnitsRule(FieldStates& states, int units);
