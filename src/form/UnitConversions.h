// SPDX-License-Identifier: Apache-2.0
#pragma once

// The patient form's conversions between the stored height and weight (metres and kilograms,
// -99.0 for "?", -90.0 for "u") and the units shown on the form. Plain arithmetic on doubles.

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
