// SPDX-License-Identifier: Apache-2.0
#include "model/RiskProjection.h"

#include "FamilyTestData.h"
#include "model/FamilyLikelihood.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Copies the shared model's parameters before setting ancestry from the record, so Model() stays
// unchanged for other tests. The status is checked with EXPECT, so a failure still returns
// whatever post holds.
GenotypePosterior PosteriorOf(const PatientRecord& r)
{
    GeneticParameters params = Model().params;
    params.SetAncestry(r.ashkenazi);
    GenotypePosterior post;
    EXPECT_EQ(ComputeGenotypePosterior(r, params, Model().pen, post), PosteriorStatus::Ok);
    return post;
}

} // namespace

TEST(RiskProjection, WomanOf40WithNothingKnown)
{
    const RiskModel& model = Model();
    PatientRecord r = PlainWoman(40);
    const GenotypePosterior post = PosteriorOf(r);
    const CarrierProbabilities carrier = CarrierProbabilitiesOf(post);
    EXPECT_NEAR(carrier.brca1, 0.000741, 5e-7);
    EXPECT_NEAR(carrier.brca2, 0.001045, 5e-7);
    EXPECT_NEAR(ComputeRisk(r, 10, model.params, model.pen, post), 0.0160, 5e-5);
    EXPECT_NEAR(ComputeRisk(r, 40, model.params, model.pen, post), 0.0973, 5e-5);
    // A horizon of zero years must give exactly 0. The next check shows ComputeRisk leaves the
    // record it is given unchanged.
    EXPECT_EQ(ComputeRisk(r, 0, model.params, model.pen, post), 0.0);
    EXPECT_EQ(r, PlainWoman(40));
}

TEST(RiskProjection, HormoneReplacementTherapy)
{
    const RiskModel& model = Model();
    PatientRecord base = PlainWoman(40);
    base.age = 52;
    const GenotypePosterior post = PosteriorOf(base);
    // Risk of a copy of the base record, which has no therapy set; every row's expected value is
    // built from it.
    const auto project = [&](int years) {
        PatientRecord r = base;
        return ProjectRisk(r, years, model.params, model.pen, post);
    };
    // Raises only the first n years' risk r1 to 1 - (1 - r1)^exponent, then adds, for the
    // survivors, the later years' risk conditional on surviving those n years, (R - r1) / (1 -
    // r1). For 'stopped 2 years ago' the raised stretch is the 3 years left of 5 since stopping,
    // with exponent 1.04^8 for 8 years used.
    const auto split = [&](int n, int years, double exponent) {
        const double r1 = project(n);
        const double r1e = 1.0 - std::pow(1.0 - r1, exponent);
        return r1e + (1.0 - r1e) * (project(years) - r1) / (1.0 - r1);
    };
    struct Row {
        const char* name;
        int use, type;
        double used, intended, since;
        int years;
        double expected;
    };
    // Use codes: 0 never, 1 stopped five or more years ago, 2 stopped, 3 current. Type 1 takes
    // base 1.04 per year of use, and type 0, oestrogen only, takes 1.02. Having stopped 5 or 7
    // years ago leaves the plain projection.
    const Row rows[] = {
        {"never", 0, 1, 10, 0, 0, 10, project(10)},
        {"stopped five or more years ago", 1, 1, 10, 0, 0, 10, project(10)},
        {"stopped, effect over", 2, 1, 10, 0, 5, 10, project(10)},
        {"stopped 2 years ago, 10 years", 2, 1, 8, 0, 2, 10, split(3, 10, std::pow(1.04, 8))},
        {"stopped 1 year ago, 3 years", 2, 1, 10, 0, 1, 3, 1.0 - std::pow(1.0 - project(3), std::pow(1.04, 10))},
        {"stopped, oestrogen only", 2, 0, 10, 0, 1, 3, 1.0 - std::pow(1.0 - project(3), std::pow(1.02, 10))},
        {"stopped 7 years ago (file)", 2, 1, 10, 0, 7, 10, project(10)},
        {"current, intends 0", 3, 1, 6, 0, 0, 10, split(5, 10, std::pow(1.04, 6))},
        {"current, intends 20", 3, 1, 6, 20, 0, 10, 1.0 - std::pow(1.0 - project(10), std::pow(1.04, 6 + 5))},
        {"current, intends 4, 8 years", 3, 0, 2, 4, 0, 8,
         1.0 - std::pow(1.0 - project(8), std::pow(1.02, 2 + (8 - 4 + 2.0) * 4 / 8))},
        {"current, intends 4, 30 years", 3, 1, 2, 4, 0, 30, split(9, 30, std::pow(1.04, 2 + (2.0 + 5) * 4 / 9))},
    };
    for (const Row& row : rows) {
        PatientRecord r = base;
        r.hrtUse = row.use;
        r.hrtType = row.type;
        r.hrtYearsUsed = row.used;
        r.hrtYearsIntended = row.intended;
        r.hrtYearsSinceUse = row.since;
        const double risk = ComputeRisk(r, row.years, model.params, model.pen, post);
        EXPECT_NEAR(risk, row.expected, 1e-15) << row.name;
        // Wherever the effect has not run out, the adjusted risk must exceed the unadjusted one.
        if (row.use >= 2 && row.since < 5) {
            EXPECT_GT(risk, project(row.years)) << row.name;
        }
    }
}

TEST(RiskProjection, RisksStayWithinBoundsAndGrowWithTheHorizon)
{
    const RiskModel& model = Model();
    for (const Family& family : VariedFamilies()) {
        // Variant 1 adds LCIS, no children, menarche at 10 and a perimenopausal status. Variant 2
        // also adds current therapy with more years used than intended.
        for (const int variant : {0, 1, 2}) {
            SCOPED_TRACE(testing::Message() << family.name << " variant " << variant);
            PatientRecord r = family.build();
            if (variant >= 1) {
                r.lcis = 1;
                r.parity = 0;
                r.ageAtMenarche = 10;
                r.menopause.status = kPerimenopausal;
            }
            if (variant == 2) {
                r.hrtUse = kHrtCurrent;
                r.hrtYearsUsed = 12;
                r.hrtYearsIntended = 6;
            }
            // Recomputed per variant because the posterior is computed from the record, which the
            // variant has just changed.
            const GenotypePosterior post = PosteriorOf(r);
            double previous = 0.0;
            for (int years = 0; years <= 80; years += 1) {
                const double risk = ComputeRisk(r, years, model.params, model.pen, post);
                ASSERT_GE(risk, 0.0) << years;
                ASSERT_LE(risk, 1.0) << years;
                // Risk may not fall as the horizon grows, apart from 1e-15 of rounding; ASSERT
                // stops at the first bad year.
                ASSERT_GE(risk, previous - 1e-15) << years;
                previous = risk;
            }
        }
    }
}
