// SPDX-License-Identifier: Apache-2.0
#include "model/RiskFactors.h"

#include "model/ModelTables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// One table row: a name streamed into failure messages, a setter applied to a fresh default
// record, the factor to evaluate, and the expected value with its absolute tolerance. A tolerance
// of 0 demands an exact match, as where a factor must be exactly 1.0.
struct FactorRow {
    const char* name;
    std::function<void(PatientRecord&)> set;
    std::function<double(PatientRecord&)> factor;
    double expected;
    double tolerance;
};

// Each row gets its own default PatientRecord, so a value set by one row never reaches the next.
// The record is non-const because a factor may write into it, as MenopauseFactor does for a
// perimenopausal woman.
void CheckRows(const std::vector<FactorRow>& rows)
{
    for (const FactorRow& row : rows) {
        PatientRecord r;
        row.set(r);
        EXPECT_NEAR(row.factor(r), row.expected, row.tolerance) << row.name;
    }
}

// Wrappers with one fixed signature, so each factor function fits a FactorRow's std::function
// member.
double Parity(PatientRecord& r)
{
    return ParityFactor(r);
}
double Menarche(PatientRecord& r)
{
    return MenarcheFactor(r);
}
double Menopause(PatientRecord& r)
{
    return MenopauseFactor(r);
}
double BodySize(PatientRecord& r)
{
    return BodySizeFactor(r);
}
double Density(PatientRecord& r)
{
    return DensityFactor(r);
}
double Benign(PatientRecord& r)
{
    return BenignDiseaseFactor(r);
}

} // namespace

// Expected values are a category's number divided by the table's mean, so the factor is relative
// to that mean: a first child at 35 expects 1.11 / kParityMean. The two negative first-child codes
// differ: -99 expects a fixed 0.96078, while -5 expects exactly 1.0, like a record left at its
// defaults.
TEST(RiskFactors, ParityAndMenarche)
{
    const double m = kParityMean;
    // Menarche at 12 divides by the rounded literal 0.99873 and so allows 2e-5, while the other
    // menarche rows divide by kMenarcheMean itself and allow only 1e-15.
    CheckRows({
        {"parity unknown", [](PatientRecord&) {}, Parity, 1.0, 0},
        {"parous, age '?'", [](PatientRecord& r) { r.ageAtFirstChild = -99; }, Parity, 0.96078, 5e-6},
        {"parous, age -5", [](PatientRecord& r) { r.ageAtFirstChild = -5; }, Parity, 1.0, 0},
        {"nulliparous", [](PatientRecord& r) { r.parity = 0; }, Parity, 1.23619, 5e-6},
        {"first child at 16", [](PatientRecord& r) { r.ageAtFirstChild = 16; }, Parity, 0.58 / m, 1e-15},
        {"first child at 17", [](PatientRecord& r) { r.ageAtFirstChild = 17; }, Parity, 0.65 / m, 1e-15},
        {"first child at 33", [](PatientRecord& r) { r.ageAtFirstChild = 33; }, Parity, 1.02 / m, 1e-15},
        {"first child at 34", [](PatientRecord& r) { r.ageAtFirstChild = 34; }, Parity, 1.04 / m, 1e-15},
        {"first child at 35", [](PatientRecord& r) { r.ageAtFirstChild = 35; }, Parity, 1.11 / m, 1e-15},
        {"menarche '?'", [](PatientRecord&) {}, Menarche, 1.0, 0},
        {"menarche 'u'", [](PatientRecord& r) { r.ageAtMenarche = 0; }, Menarche, 1.0, 0},
        {"menarche at 9", [](PatientRecord& r) { r.ageAtMenarche = 9; }, Menarche, 1.16 / kMenarcheMean, 1e-15},
        {"menarche at 12", [](PatientRecord& r) { r.ageAtMenarche = 12; }, Menarche, 1.07 / 0.99873, 2e-5},
        {"menarche at 16", [](PatientRecord& r) { r.ageAtMenarche = 16; }, Menarche, 0.88 / kMenarcheMean, 1e-15},
        {"menarche at 18", [](PatientRecord& r) { r.ageAtMenarche = 18; }, Menarche, 0.81 / kMenarcheMean, 1e-15},
    });
}

// A premenopausal woman keeps exactly 1.0 at 34 but not at 37. An unknown age at menopause gives
// 1.0 at 60 yet falls below 1 at 43 and 30, so with that age missing the factor depends on her
// current age.
TEST(RiskFactors, Menopause)
{
    // Returns a setter capturing its arguments by value; per the rows, status 0 is premenopausal,
    // 1 perimenopausal, 2 postmenopausal and 3 no information, and an unlisted code such as 7 is
    // taken as postmenopausal.
    const auto woman = [](int age, int status, int ageAtMenopause) {
        return [=](PatientRecord& r) {
            r.age = age;
            r.menopause.status = status;
            r.menopause.ageAtMenopause = ageAtMenopause;
        };
    };
    // Reference values from N = sum w_j 1.14^j = 1.5986077964832.
    CheckRows({
        {"no information", woman(50, 3, 45), Menopause, 1.0, 0},
        {"premenopausal at 34", woman(34, 0, -99), Menopause, 1.0, 0},
        {"premenopausal at 37", woman(37, 0, -99), Menopause, 1.0098738255716213, 1e-13},
        {"premenopausal at 60", woman(60, 0, -99), Menopause, 1.3029424712997877, 1e-13},
        {"postmenopausal at 52", woman(60, 2, 52), Menopause, 1.0565194062706107, 1e-13},
        {"postmenopausal, 'u'", woman(60, 2, 0), Menopause, 1.0, 0},
        {"postmenopausal, unknown, 60", woman(60, 2, -99), Menopause, 1.0, 0},
        {"postmenopausal, unknown, 43", woman(43, 2, -99), Menopause, 0.7608063002771128, 1e-13},
        {"postmenopausal, unknown, 30", woman(30, 2, -99), Menopause, 0.5936030623303933, 1e-13},
        {"other status code as postmenopausal", woman(60, 7, 52), Menopause, 1.0565194062706107, 1e-13},
        {"perimenopausal at 50", woman(50, 1, -99), Menopause, 1.0025719231300307, 1e-13},
    });
}

TEST(RiskFactors, PerimenopausalWomanReachesMenopauseNow)
{
    PatientRecord r;
    r.age = 50;
    r.menopause.status = kPerimenopausal;
    r.heightM = 1.65;
    r.weightKg = 70.0;
    // Called only for its side effect: for a perimenopausal woman it stores her current age, 50,
    // as the age at menopause.
    MenopauseFactor(r);
    EXPECT_EQ(r.menopause.ageAtMenopause, 50);

    // Within the product the body-size factor already sees the stored age: as postmenopausal
    // she gets the body-mass-index part.
    PatientRecord s = r;
    // With the copy's age at menopause reset, PersonalRiskFactor must store it itself. Matching
    // the product computed on r, which already holds 50, shows the menopause factor runs before
    // the body-size factor inside the product.
    s.menopause.ageAtMenopause = -99;
    EXPECT_NEAR(PersonalRiskFactor(s), MenopauseFactor(r) * BodySizeFactor(r), 1e-15);
    // PersonalRiskFactor leaves the stored age at menopause in s but does not touch her age.
    EXPECT_EQ(s.menopause.ageAtMenopause, 50);
    EXPECT_EQ(s.age, r.age);
}

TEST(RiskFactors, BodySize)
{
    const auto body = [](int age, int status, double height, double weight) {
        return [=](PatientRecord& r) {
            r.age = age;
            r.menopause.status = status;
            r.heightM = height;
            r.weightKg = weight;
        };
    };
    // Each expected body-size value is a height category's number over 1.1, times a
    // body-mass-index category's number over 1.17 once the index counts; 0.8547008547008548 is 1 /
    // 1.17. For 1.65 m and 70 kg the index is 70 / 2.7225 = 25.7, in the 25 to 27 class.
    const double bmi25to27 = 1.26 * 0.8547008547008548;
    // The index enters only once she counts as postmenopausal: premenopausal from 52 but not 51,
    // no information from 48 but not 47. Without a usable height the factor is 1.0 whatever the
    // weight, and 165.0 is read like 1.65.
    CheckRows({
        {"unknown height, known weight", body(60, 2, -99.0, 80.0), BodySize, 1.0, 0},
        {"zero height", body(60, 2, 0.0, 80.0), BodySize, 1.0, 0},
        {"short", body(40, 0, 1.55, -99.0), BodySize, 1.0 / 1.1, 1e-15},
        {"165 centimetres", body(40, 0, 165.0, -99.0), BodySize, 1.15 / 1.1, 1e-13},
        {"1.7 m", body(40, 0, 1.7, -99.0), BodySize, 1.24 / 1.1, 1e-13},
        {"premenopausal at 51: no index", body(51, 0, 1.65, 70.0), BodySize, 1.15 / 1.1, 1e-13},
        {"premenopausal at 52: index 25.7", body(52, 0, 1.65, 70.0), BodySize, bmi25to27 * 1.15 / 1.1, 1e-13},
        {"no information at 47", body(47, 3, 1.65, 70.0), BodySize, 1.15 / 1.1, 1e-13},
        {"no information at 48", body(48, 3, 1.65, 70.0), BodySize, bmi25to27 * 1.15 / 1.1, 1e-13},
        {"menopause 'u' at 47",
         [&body](PatientRecord& r) {
             // Apply the shared setter, then overwrite the age at menopause with 0, the 'u'
             // answer, which keeps the index out at 47.
             body(47, 2, 1.65, 70.0)(r);
             r.menopause.ageAtMenopause = 0;
         },
         BodySize, 1.15 / 1.1, 1e-13},
        {"postmenopausal, unknown weight", body(60, 2, 1.65, -99.0), BodySize, 1.15 / 1.1, 1e-13},
        {"index below 21", body(60, 2, 1.8, 60.0), BodySize, 1.0 / 1.17 * 1.24 / 1.1, 1e-13},
        {"index 27 and above", body(60, 2, 1.6, 90.0), BodySize, 1.32 / 1.17 * 1.05 / 1.1, 1e-13},
    });
}

TEST(RiskFactors, DensityAndBenignDisease)
{
    // Marks density as tested so the percentage is used; the not-tested row sets only a percentage
    // and must give 1.0.
    const auto density = [](int age, int status, double percent, double height, double weight) {
        return [=](PatientRecord& r) {
            r.age = age;
            r.menopause.status = status;
            r.densityTested = 1;
            r.densityPercent = percent;
            r.heightM = height;
            r.weightKg = weight;
        };
    };
    // Sets the three byte-sized benign-disease flags. The rows expect 8 for LCIS with hyperplasia,
    // 4 for atypical with hyperplasia, 2 for hyperplasia alone and 1 for none.
    const auto benign = [](int lcis, int atypical, int plain) {
        return [=](PatientRecord& r) {
            r.lcis = static_cast<std::uint8_t>(lcis);
            r.atypicalHyperplasia = static_cast<std::uint8_t>(atypical);
            r.hyperplasia = static_cast<std::uint8_t>(plain);
        };
    };
    CheckRows({
        {"not tested", [](PatientRecord& r) { r.densityPercent = 60.0; }, Density, 1.0, 0},
        {"tested, percent '?'", density(40, 0, -99.0, 1.65, 60.0), Density, 1.0, 0},
        {"under 50, 30 per cent", density(40, 0, 30.0, 1.65, 60.0), Density, 0.69337289970576, 1e-13},
        {"60, 0 per cent, unknown size", density(60, 2, 0.0, -99.0, -99.0), Density, 1.0 / 7.1, 1e-15},
        {"55, 80 per cent, index capped", density(55, 2, 80.0, 1.5, 120.0), Density, 3.070984996378398, 1e-13},
        {"LCIS and hyperplasia", benign(1, 0, 1), Benign, 8.0, 0},
        {"atypical and hyperplasia", benign(0, 1, 1), Benign, 4.0, 0},
        {"hyperplasia", benign(0, 0, 1), Benign, 2.0, 0},
        {"none", benign(0, 0, 0), Benign, 1.0, 0},
    });
}

TEST(RiskFactors, DensityWithZeroHeightIsFiniteAndTakesTheCap)
{
    // A zero height makes the body-mass index infinite (or undefined with a zero weight); the
    // factor then uses the cap of 29 as for any heavy woman.
    const double expected = 3.5 / ExpectedDensityRisk(45, 3.0, 29.0);
    // Pinning the expected value to a literal also checks ExpectedDensityRisk itself, not only
    // DensityFactor's use of it.
    EXPECT_NEAR(expected, 2.0906637230121445, 1e-13);
    // Weights of 60, 0 (giving 0 / 0) and the negative codes -99 and -90 must all end at the same
    // capped result.
    for (const double weight : {60.0, 0.0, -99.0, -90.0}) {
        PatientRecord r;
        r.age = 45;
        r.densityTested = 1;
        r.densityPercent = 60.0;
        r.heightM = 0.0;
        r.weightKg = weight;
        const double f = DensityFactor(r);
        EXPECT_TRUE(std::isfinite(f)) << "weight " << weight;
        EXPECT_DOUBLE_EQ(f, expected) << "weight " << weight;
    }
}
