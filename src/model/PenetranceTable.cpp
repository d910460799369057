// SPDX-License-Identifier: Apache-2.0
#include "model/PenetranceTable.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kRootAccuracy = 1e-7;
constexpr double kBracketTolerance = 1e-10;
constexpr int kMaxRootIterations = 100;

ModelReporter& IgnoredMessages()
{
    // The delegating constructor uses this function-local static, which lives for the whole
    // program, as a reporter that discards the root-finder messages.
    static IgnoringReporter ignore;
    return ignore;
}

} // namespace

double SolveBaselineSurvival(double target, const GeneticParameters& params, ModelReporter& reporter)
{
    // f(s) = sum of minorFrequency[m] s^theta[m] - target, and df is its derivative. The minor
    // frequencies sum to 1, so f(0) = -target and f(1) = 1 - target. A target in [0, 1] is
    // therefore bracketed.
    const auto evaluate = [&](double s, double& f, double& df) {
        f = -target;
        df = 0.0;
        for (int m = 0; m < kMinorGenotypeCount; ++m) {
            const double theta = params.theta[m];
            f += params.minorFrequency[m] * std::pow(s, theta);
            df += params.minorFrequency[m] * theta * std::pow(s, theta - 1.0);
        }
    };

    const double x1 = 0.0;
    const double x2 = 1.0;
    double fl = 0.0;
    double fh = 0.0;
    double df = 0.0;
    evaluate(x1, fl, df);
    evaluate(x2, fh, df);
    // Both ends having the same sign means the target lies outside [0, 1]. A target within 1e-10
    // above 1 returns 1 without a report.
    if ((fl > 0.0 && fh > 0.0) || (fl < 0.0 && fh < 0.0)) {
        if (std::fabs(fh) < kBracketTolerance)
            return x2;
        reporter.Report(kRootNotBracketedMessage);
    }
    if (fl == 0.0)
        return x1;
    if (fh == 0.0)
        return x2;
    // xl is kept where f is negative and xh where f is positive, whichever end of [0, 1] that is.
    double xl = x2;
    double xh = x1;
    if (fl < 0.0) {
        xl = x1;
        xh = x2;
    }
    double rts = (x1 + x2) * 0.5;
    double dxold = std::fabs(x2 - x1);
    double dx = dxold;
    double f = 0.0;
    evaluate(rts, f, df);
    for (int j = 0; j < kMaxRootIterations; ++j) {
        // The code bisects when the Newton step would leave (xl, xh), or when that step would be
        // larger than half the step before last. Otherwise it takes the Newton step.
        if (((rts - xh) * df - f) * ((rts - xl) * df - f) > 0.0 || std::fabs(2.0 * f) > std::fabs(dxold * df)) {
            dxold = dx;
            dx = (xh - xl) * 0.5;
            rts = xl + dx;
            // The search stops once a step no longer changes rts in floating point.
            if (xl == rts)
                return rts;
        } else {
            dxold = dx;
            dx = f / df;
            const double temp = rts;
            rts -= dx;
            if (temp == rts)
                return rts;
        }
        if (std::fabs(dx) < kRootAccuracy)
            return rts;
        evaluate(rts, f, df);
        // Moving the end that has the same sign as f keeps the root bracketed.
        if (f < 0.0)
            xl = rts;
        else
            xh = rts;
    }
    reporter.Report(kTooManyIterationsMessage);
    return 0.0;
}

PenetranceTable::PenetranceTable(const GeneticParameters& params, const PopulationIncidence& incidence)
    : PenetranceTable(params, incidence, IgnoredMessages())
{
}

PenetranceTable::PenetranceTable(const GeneticParameters& params, const PopulationIncidence& incidence,
                                 ModelReporter& reporter)
    : bandWidth(incidence.bandWidth), bandCount(std::min(incidence.bandCount, kBandCount))
{
    for (int g = 0; g < kMajorGenotypeCount; ++g)
        for (int m = 0; m < kMinorGenotypeCount; ++m) {
            // Band 0 is age 20, where every genotype is free of cancer and has no decrement. The k
            // = 1 decrements below subtract from these values.
            survival[0][g][m] = 1.0;
            decrement[0][g][m] = 0.0;
        }

    // The curve index matches OvarianClass: 0 non-carrier, 1 BRCA1, 2 BRCA2. Each solved baseline
    // therefore goes only to the genotypes of its class.
    const PopulationIncidence::Curve* curves[3] = {&incidence.nonCarrierSurvival, &incidence.brca1Survival,
                                                   &incidence.brca2Survival};
    for (int curve = 0; curve < 3; ++curve)
        for (int k = 1; k <= bandCount; ++k) {
            // There is one root per curve and band. The mixture over minor genotypes of s^theta[m]
            // must equal the curve's survival at age 20 + 5k, and genotype (g, m) then gets
            // s^theta[m].
            const double s = SolveBaselineSurvival((*curves[curve])[k], params, reporter);
            for (int g = 0; g < kMajorGenotypeCount; ++g) {
                if (OvarianClass(g) != curve)
                    continue;
                for (int m = 0; m < kMinorGenotypeCount; ++m) {
                    survival[k][g][m] = std::pow(s, params.theta[m]);
                    decrement[k][g][m] = survival[k - 1][g][m] - survival[k][g][m];
                }
            }
        }

    for (int i = 0; i < bandWidth * bandCount; ++i) {
        const int k = i / bandWidth;
        const int r = i % bandWidth;
        // Example with bandWidth 5: age 27 is i = 7, which gives band 2 and weight (5 - 2 - 1) / 5
        // = 0.4. SurvivalAt(27) is then T1[2] + 0.4 (T1[1] - T1[2]). Age 29 gets weight 0, the
        // band's end value.
        m_ageSteps.push_back({k + 1, static_cast<double>(bandWidth - r - 1) / bandWidth});
    }

    ovarianCumulative = kOvarianCumulative;
    // The population row becomes the non-carrier row by taking out the fixed carrier shares and
    // rescaling, as PopulationIncidence does for breast cancer. Entry 0 stays 0.
    for (int i = 1; i <= 5; ++i)
        ovarianCumulative[0][i] =
            (ovarianCumulative[0][i] - PopulationIncidence::kBrca1CarrierShare * ovarianCumulative[1][i]
             - PopulationIncidence::kBrca2CarrierShare * ovarianCumulative[2][i])
            * PopulationIncidence::kNonCarrierScale;
    const OvarianTable& oc = ovarianCumulative;
    for (int c = 0; c < 3; ++c) {
        ovarianOnsetRatio[c][0] = 1.0;
        ovarianSurvivalRatio[c][0] = 1.0;
        for (int i = 1; i <= 5; ++i) {
            // The non-carrier is the reference, so its ratios are all 1.
            if (c == 0) {
                ovarianOnsetRatio[c][i] = 1.0;
                ovarianSurvivalRatio[c][i] = 1.0;
            } else {
                // This is the class's cumulative increase over decade i divided by the
                // non-carrier's increase over the same decade.
                ovarianOnsetRatio[c][i] = (oc[c][i] - oc[c][i - 1]) / (oc[0][i] - oc[0][i - 1]);
                ovarianSurvivalRatio[c][i] = (1.0 - oc[c][i]) / (1.0 - oc[0][i]);
            }
        }
    }
}
