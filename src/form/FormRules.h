#pragma once

#include "form/FormFields.h"

#include <array>
#include <optional>
#include <string>

struct FormValues;

// Enabling, visibility and unit rules of the patient form, stated on the form values.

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

// A diagnosis of her own cannot come after her present age. With "Ovarian\ncancer:" ticked, a
// known age at ovarian cancer (neither "?", -99, nor "u", 0) above a known "Woman's age:" (1 or
// more) is refused: the message names the field and the ages allowed. Nothing when the pair is
// possible or either age is unknown.
std::optional<std::string> OwnOvarianCancerAgeProblem(int womanAge, int ovarianCancer, int ageAtOvarianCancer);

// The single rows of the rules above, for the actions that change one radio group without
// reading the screen: "Age First Child:" for a parity answer, the HRT fields for an HRT use,
// and the metric or imperial fields for a units choice.
void ApplyParityRule(FieldStates& states, int parity);
void ApplyHrtRule(FieldStates& states, int hrtUse);
void ApplyUnitsRule(FieldStates& states, int units);

// Imperial height to metres: (feet x 12 + inches) x 0.0254 when feet >= 1e-7 and
// inches >= -1e-7, otherwise -99.0 (so zero feet give an unknown height).
double HeightFromImperial(double feet, double inches);
// Imperial weight to kilograms: (stone x 14 + pounds) x 0.45359 when both are >= -1e-7,
// otherwise -99.0.
double WeightFromImperial(double stone, double pounds);

// floor(x x 10^decimals + 0.5) / 10^decimals.
double RoundTo(double x, int decimals);

// Stored metres as shown in "Height (m):": rounded to 3 decimals when that moves it by at
// most 1e-5, else unchanged.
double HeightForMetricDisplay(double heightM);
// Stored kilograms as shown in "Weight (kg):": rounded to 1 decimal when that moves it by at
// most 0.001, else unchanged.
double WeightForMetricDisplay(double weightKg);

struct ImperialHeight {
    double feet;
    double inches;
};
struct ImperialWeight {
    double stone;
    double pounds;
};
// Stored height to feet and inches. -99.0 and exactly 0 give -99.0 for both; a stored value
// above 100 is read as centimetres, anything else as metres. Feet are whole (truncated toward
// zero), inches the rest rounded to 3 decimals.
ImperialHeight HeightToImperial(double heightM);
// Stored weight to stone and pounds. -99.0 and exactly 0 give -99.0 for both. Stone are whole
// (truncated toward zero), pounds the rest rounded to 3 decimals.
ImperialWeight WeightToImperial(double weightKg);
