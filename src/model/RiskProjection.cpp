// SPDX-License-Identifier: Apache-2.0
#include "model/RiskProjection.h"

#include "model/RiskFactors.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kOestrogenYearlyRisk = 1.02;
constexpr double kCombinedYearlyRisk = 1.04;
constexpr double kHrtEffectYears = 5.0;

// The exposure acts on the first n years only; the rest of the horizon keeps the unadjusted
// conditional risk.
double SplitRisk(PatientRecord& record, int n, int years, double exponent, const GeneticParameters& params,
                 const PenetranceTable& pen, const GenotypePosterior& posterior)
{
    const double r1 = ProjectRisk(record, n, params, pen, posterior);
    const double r1e = ApplyRelativeRisk(r1, exponent);
    // A risk of 1 within the first n years (the survival power underflows for the strongest
    // factors) leaves nothing to carry over, and the conditional rest would be 0 / 0.
    if (r1 >= 1.0)
        return r1e;
    const double rt = ProjectRisk(record, years, params, pen, posterior);
    return r1e + (1.0 - r1e) * (rt - r1) / (1.0 - r1);
}

} // namespace

double ApplyRelativeRisk(double p, double r)
{
    // pow(x, 1) is x exactly.
    return 1.0 - (r == 1.0 ? 1.0 - p : std::pow(1.0 - p, r));
}

void ApplyRelativeRiskInPlace(double& p, double r)
{
    p = ApplyRelativeRisk(p, r);
}

double ProjectRisk(PatientRecord& record, int years, const GeneticParameters& /*params*/, const PenetranceTable& pen,
                   const GenotypePosterior& posterior)
{
    const double factor = PersonalRiskFactor(record);
    // The conditional risk depends on g only through its class (0, 1 or 2): nine distinct values.
    double byClass[3][kMinorGenotypeCount];
    for (int c = 0; c < 3; ++c)
        for (int m = 0; m < kMinorGenotypeCount; ++m)
            byClass[c][m] = pen.ConditionalRisk(1.0, record.age, years, c, m);
    double risk = 0.0;
    for (int g = 0; g < kMajorGenotypeCount; ++g)
        for (int m = 0; m < kMinorGenotypeCount; ++m)
            risk += posterior.p[g][m] * byClass[OvarianClass(g)][m];
    ApplyRelativeRiskInPlace(risk, factor);
    return risk;
}

double ComputeRisk(PatientRecord& record, int years, const GeneticParameters& params, const PenetranceTable& pen,
                   const GenotypePosterior& posterior)
{
    const double q = record.hrtType == 0 ? kOestrogenYearlyRisk : kCombinedYearlyRisk;
    switch (record.hrtUse) {
    case kHrtNever:
    case kHrtStoppedFiveOrMoreYearsAgo: return ProjectRisk(record, years, params, pen, posterior);
    case kHrtStoppedLessThanFiveYearsAgo: {
        const double e = std::pow(q, record.hrtYearsUsed);
        const double x = kHrtEffectYears - record.hrtYearsSinceUse;
        if (years <= x)
            return ApplyRelativeRisk(ProjectRisk(record, years, params, pen, posterior), e);
        // A stop more than five years back (possible in a hand-edited file) leaves no effect;
        // a negative split would project over a negative horizon.
        const int n = std::max(static_cast<int>(x), 0);
        return SplitRisk(record, n, years, e, params, pen, posterior);
    }
    default: {
        const double u = record.hrtYearsIntended;
        const double l = record.hrtYearsUsed;
        const double y = u + kHrtEffectYears;
        if (years <= y) {
            const double exposure = years <= u ? l + 0.5 * years : l + (years - u + 0.5 * u) * u / years;
            return ApplyRelativeRisk(ProjectRisk(record, years, params, pen, posterior), std::pow(q, exposure));
        }
        const double exposure = l + (0.5 * u + kHrtEffectYears) * u / y;
        return SplitRisk(record, static_cast<int>(y), years, std::pow(q, exposure), params, pen, posterior);
    }
    }
}
