#include "form/FormRules.h"

#include "form/FormValues.h"

#include <cmath>

namespace {

void SetRelativeEnabled(FieldStates& states, FormRelative relative, bool enabled)
{
    const RelativeFields& f = FieldsOf(relative);
    for (const FormField field : {f.breast, f.age, f.bilateral, f.ovarian, f.ovarianText, f.bilateralText})
        if (field != kNoField)
            states.enabled[static_cast<std::size_t>(field)] = enabled;
}

int GroupCount(const FormValues& v, FormField numberField)
{
    switch (numberField) {
    case kFieldSistersNumber:
        return v.sistersCount;
    case kFieldMaternalAuntsNumber:
        return v.maternalAuntsCount;
    case kFieldPaternalAuntsNumber:
        return v.paternalAuntsCount;
    case kFieldDaughtersNumber:
        return v.daughtersCount;
    default:
        return 0;
    }
}

} // namespace

FieldStates ComputeFieldStates(const FormValues& v)
{
    FieldStates s;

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

std::optional<std::string> OwnOvarianCancerAgeProblem(int womanAge, int ovarianCancer, int ageAtOvarianCancer)
{
    const bool known = ageAtOvarianCancer != kUnknownInt && ageAtOvarianCancer != 0;
    if (ovarianCancer == 0 || !known || womanAge < 1 || ageAtOvarianCancer <= womanAge)
        return std::nullopt;
    const std::string age = std::to_string(womanAge);
    return "Age at ovarian cancer cannot be above her age (" + age + "): please enter an age from 1 to " + age +
           ", u or ?";
}

void ApplyParityRule(FieldStates& s, int parity) { s.enabled[kFieldAgeFirstChild] = parity == kParous; }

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
    const bool metric = units == kUnitsMetric;
    s.visible[kFieldHeightM] = metric;
    s.visible[kFieldWeightKg] = metric;
    for (const FormField f : {kFieldHeightFeet, kFieldHeightInches, kFieldWeightStone, kFieldWeightPounds})
        s.visible[static_cast<std::size_t>(f)] = !metric;
}

double HeightFromImperial(double feet, double inches)
{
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
    return std::floor(x * scale + 0.5) / scale;
}

double HeightForMetricDisplay(double heightM)
{
    const double rounded = RoundTo(heightM, 3);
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
    const double feet = std::trunc(centimetres * 0.03280839895013123);
    const double inches = RoundTo((centimetres - feet * 30.48) * 0.39370078740157477, 3);
    return {feet, inches};
}

ImperialWeight WeightToImperial(double weightKg)
{
    if (weightKg == -99.0 || weightKg == 0.0)
        return {-99.0, -99.0};
    const double stone = std::trunc(weightKg * 0.15747386721173623);
    const double pounds = RoundTo((weightKg - stone * 6.35026) * 2.204634140964307, 3);
    return {stone, pounds};
}
