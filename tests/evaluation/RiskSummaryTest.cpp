#include "evaluation/RiskSummary.h"

#include "FamilyTestData.h"
#include "evaluation/EvaluatePatient.h"
#include "evaluation/RiskModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

const RiskModel& Model()
{
    static const RiskModel model;
    return model;
}

// Equal to the last bit, NaN included.
void ExpectSameBits(double actual, double expected, const char* what)
{
    EXPECT_EQ(std::memcmp(&actual, &expected, sizeof actual), 0) << what << ": " << actual << " vs " << expected;
}

} // namespace

// Every family in both ancestries, at several ages (lifetime horizons above and at 10 years), with
// each kind of HRT use and a perimenopausal woman whose record the model changes, and a family
// whose genetic tests contradict each other.
TEST(RiskSummary, EqualsEvaluatePatientToTheLastBit)
{
    std::vector<PatientRecord> women;
    int n = 0;
    for (const Family& family : VariedFamilies())
        for (const int ageShift : {0, 9, 31}) {
            PatientRecord r = family.build();
            r.age += ageShift;
            r.ashkenazi = ++n % 2;
            r.hrtUse = n % 4;
            r.hrtType = n % 3 == 0 ? 0 : 1;
            r.hrtYearsUsed = 3.5;
            r.hrtYearsIntended = 2.0;
            r.hrtYearsSinceUse = 1.0;
            if (n % 5 == 0)
                r.SetMenopause(kPerimenopausal, kUnknownInt);
            women.push_back(r);
        }
    PatientRecord inconsistent;
    inconsistent.age = 40;
    inconsistent.geneticTest = kTestBrca1;
    inconsistent.mother.geneticTest = kTestNegative;
    inconsistent.fatherGeneticTest = kTestNegative;
    women.push_back(inconsistent);

    GeneticParameters params = Model().params;
    for (const PatientRecord& woman : women) {
        SCOPED_TRACE("woman aged " + std::to_string(woman.age) + ", hrtUse " + std::to_string(woman.hrtUse));
        PatientRecord forResults = woman, forSummary = woman;
        RiskResults results;
        RiskSummary summary;
        const PosteriorStatus expected = EvaluatePatient(forResults, Model().incidence, params, Model().pen, results);
        // The other ancestry left in params must not matter.
        params.SetAncestry(1 - woman.ashkenazi);
        EXPECT_EQ(EvaluateRiskSummary(forSummary, Model().incidence, params, Model().pen, summary), expected);
        ExpectSameBits(summary.risk10, results.risk10Value, "risk10");
        ExpectSameBits(summary.risk10Population, results.risk10PopulationValue, "risk10Population");
        ExpectSameBits(summary.lifetimeRisk, results.lifetimeRiskValue, "lifetimeRisk");
        ExpectSameBits(summary.lifetimeRiskPopulation, results.lifetimeRiskPopulationValue, "lifetimeRiskPopulation");
        ExpectSameBits(summary.brca1, results.brca1Value, "brca1");
        ExpectSameBits(summary.brca2, results.brca2Value, "brca2");
        EXPECT_EQ(forSummary, forResults);
    }
}
