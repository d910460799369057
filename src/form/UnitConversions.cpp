// SPDX-License-Identifier: Apache-2.0
#include "form/UnitConversions.h"

#include <cmath>

double HeightFromImperial(double feet, double inches)
{
    // Zero feet fail the first test, so 0 feet and 5 inches give -99.0.
    if (feet >= 1e-7 && inches >= -1e-7)
        return (feet * 12.0 + inches) * 2.54 * 0.01;
    return -99.0;
}

double WeightFromImperial(double stone, double pounds)
{
    if (stone >= -1e-7 && pounds >= -1e-7)
        return (stone * 14.0 + pounds) * 0.45359;
    return -99.0;
}

double RoundTo(double x, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    // Halves round up, negatives included: 2.5 gives 3 and -2.5 gives -2.
    return std::floor(x * scale + 0.5) / scale;
}

double HeightForMetricDisplay(double heightM)
{
    const double rounded = RoundTo(heightM, 3);
    // 1.7500001 shows as 1.75. 1.7504 would move by 4e-4, more than 1e-5, so it shows unchanged.
    return std::fabs(rounded - heightM) <= 1e-5 ? rounded : heightM;
}

double WeightForMetricDisplay(double weightKg)
{
    const double rounded = RoundTo(weightKg, 1);
    return std::fabs(rounded - weightKg) <= 0.001 ? rounded : weightKg;
}

ImperialHeight HeightToImperial(double heightM)
{
    if (heightM == -99.0 || heightM == 0.0)
        return {-99.0, -99.0};
    const double centimetres = heightM <= 100.0 ? heightM * 100.0 : heightM;
    // The factors are 1/30.48 and 1/2.54: 180 cm gives 5 feet, and the remaining 27.6 cm gives
    // 10.866 inches.
    const double feet = std::trunc(centimetres * 0.03280839895013123);
    const double inches = RoundTo((centimetres - feet * 30.48) * 0.39370078740157477, 3);
    return {feet, inches};
}

ImperialWeight WeightToImperial(double weightKg)
{
    if (weightKg == -99.0 || weightKg == 0.0)
        return {-99.0, -99.0};
    // The factors are 1/6.35026 and 1/0.45359: 70 kg gives 11 stone and 0.324 pounds.
    const double stone = std::trunc(weightKg * 0.15747386721173623);
    const double pounds = RoundTo((weightKg - stone * 6.35026) * 2.204634140964307, 3);
    return {stone, pounds};
}
