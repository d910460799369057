// SPDX-License-Identifier: Apache-2.0
#include "model/PopulationIncidence.h"

namespace {

// Spreads each decade's drop of a carrier curve over its two five-year bands in proportion to
// the population's band incidence; from 70 on the population incidence itself is used.
PopulationIncidence::Curve CarrierCurve(const PopulationIncidence::DecadeCurve& decades)
{
    const PopulationIncidence::Curve& d = PopulationIncidence::kBandIncidence;
    PopulationIncidence::Curve s{};
    s[0] = 1.0;
    for (int k = 1; k <= PopulationIncidence::kBandCount; ++k) {
        double decrement = d[k];
        if (k <= 10) {
            // Bands 2i + 1 and 2i + 2 make up decade i. For example, band 3 (ages 30-34) lies in
            // decade 1 and takes 0.00133 / (0.00133 + 0.003035) of the decade's drop. For BRCA1
            // that is about 0.0439 of 0.964 - 0.82 = 0.144.
            const int i = (k - 1) / 2;
            const int j1 = 2 * i + 1;
            const int j2 = 2 * i + 2;
            decrement = (decades[i] - decades[i + 1]) * d[k] / (d[j1] + d[j2]);
        }
        // The two bands of a decade together remove exactly its drop. When decades[0] is 1, s[10]
        // (age 70) therefore equals decades[5].
        s[k] = s[k - 1] - decrement;
    }
    return s;
}

} // namespace

PopulationIncidence::PopulationIncidence()
{
    populationSurvival[0] = 1.0;
    // The band incidences are probabilities from birth, so they are subtracted from the survival
    // directly.
    for (int k = 1; k <= kBandCount; ++k)
        populationSurvival[k] = populationSurvival[k - 1] - kBandIncidence[k];
    brca1Survival = CarrierCurve(brca1Decades);
    brca2Survival = CarrierCurve(brca2Decades);
    nonCarrierSurvival[0] = 1.0;
    // The carrier curves, weighted by their fixed shares, are removed from the population curve.
    // The rest is divided by 0.9977 = 1 - 0.0011 - 0.0012.
    for (int k = 1; k <= kBandCount; ++k)
        nonCarrierSurvival[k] =
            (populationSurvival[k] - kBrca1CarrierShare * brca1Survival[k] - kBrca2CarrierShare * brca2Survival[k])
            * kNonCarrierScale;
}

double PopulationIncidence::PopulationSurvival(int age) const
{
    if (age < kStartAge)
        return 1.0;
    const int k = (age - kStartAge) / bandWidth;
    const int r = (age - kStartAge) % bandWidth;
    // From age 90 on (k = 14), the last band's value holds.
    if (k + 1 > bandCount)
        return populationSurvival[bandCount];
    // Example: at age 22, k = 0 and r = 2, so the result is S[1] + 0.4 (S[0] - S[1]).
    return populationSurvival[k + 1]
           + (static_cast<double>(bandWidth - r - 1) / bandWidth) * (populationSurvival[k] - populationSurvival[k + 1]);
}

double PopulationIncidence::PopulationRisk(int age, int years) const
{
    const double s = PopulationSurvival(age);
    return (s - PopulationSurvival(age + years)) / s;
}
