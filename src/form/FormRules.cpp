// SPDX-License-Identifier: Apache-2.0
#include "form/FormRules.h"

#include "form/FormValues.h"

namespace {

// Sets one relative's whole column to the same enabled state. Columns without a "Bilateral:" box
// hold kNoField there, and those entries are skipped so they never index the array at -1.
void SetRelativeEnabled(FieldStates& states, FormRelative relative, bool enabled)
{
    const RelativeFields& f = FieldsOf(relative);
    for (const FormField field : {f.breast, f.age, f.bilateral, f.ovarian, f.ovarianText, f.bilateralText})
        if (field != kNoField)
            states.enabled[static_cast<std::size_t>(field)] = enabled;
}

// Maps a group's "Number:" field to that group's count in the form values. Any other field gives
// 0.
int GroupCount(const FormValues& v, FormField numberField)
{
    switch (numberField) {
    case kFieldSistersNumber: return v.sistersCount;
    case kFieldMaternalAuntsNumber: return v.maternalAuntsCount;
    case kFieldPaternalAuntsNumber: return v.paternalAuntsCount;
    case kFieldDaughtersNumber: return v.daughtersCount;
    default: return 0;
    }
}

} // namespace

FieldStates ComputeFieldStates(const FormValues& v)
{
    FieldStates s;

    // Only relatives that belong to a group are changed; the mother and the grandmothers keep the
    // default true. For example, sistersCount 2 keeps Sister1 and Sister2 enabled (members 1 and 2
    // ≤ 2) and disables Sister3 (3 > 2).
    for (int r = 0; r < kFormRelativeCount; ++r) {
        const auto relative = static_cast<FormRelative>(r);
        const FormField number = GroupNumberField(relative);
        if (number != kNoField)
            SetRelativeEnabled(s, relative, GroupMember(relative) <= GroupCount(v, number));
    }

    ApplyParityRule(s, v.parity);
    s.visible[kFieldAgeAtOvarianCancer] = v.ovarianCancer != 0;
    s.enabled[kFieldAgeAtMenopause] = v.menopauseStatus == kPostmenopausal;
    ApplyHrtRule(s, v.hrtUse);
    ApplyUnitsRule(s, v.units);
    return s;
}

void ApplyParityRule(FieldStates& s, int parity)
{
    s.enabled[kFieldAgeFirstChild] = parity == kParous;
}

// Any hrtUse other than these two values disables the length field and hides the intended,
// since-use and type fields.
void ApplyHrtRule(FieldStates& s, int hrtUse)
{
    const bool stoppedRecently = hrtUse == kHrtStoppedLessThanFiveYearsAgo;
    const bool current = hrtUse == kHrtCurrent;
    s.enabled[kFieldHrtYearsUsed] = stoppedRecently || current;
    s.visible[kFieldHrtYearsSinceUse] = stoppedRecently;
    s.visible[kFieldHrtYearsIntended] = current;
    s.visible[kFieldHrtType] = stoppedRecently || current;
}

void ApplyUnitsRule(FieldStates& s, int units)
{
    // Any units value other than kUnitsMetric counts as imperial here.
    const bool metric = units == kUnitsMetric;
    s.visible[kFieldHeightM] = metric;
    s.visible[kFieldWeightKg] = metric;
    for (const FormField f : {kFieldHeightFeet, kFieldHeightInches, kFieldWeightStone, kFieldWeightPounds})
        s.visible[static_cast<std::size_t>(f)] = !metric;
}
