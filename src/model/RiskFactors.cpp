// SPDX-License-Identifier: Apache-2.0
#include "model/RiskFactors.h"

#include "model/ModelTables.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace {

// Heights and weights at or below this value are treated as not given.
constexpr double kUnknownMeasure = 1e-7;
constexpr double kHeightScale = 0.9090909090909091; // 1 / 1.1
constexpr double kBmiScale = 0.8547008547008548;    // 1 / 1.17
constexpr double kBmiCap = 29.0;

double HeightMetres(double h)
{
    // Values above 100 are taken as centimetres, so 165 becomes 1.65.
    return h > 100.0 ? h * 0.01 : h;
}

// Relative risk R^j of each class of age at menopause, and the normaliser N = sum of w_j R^j,
// of a record's menopause constants.
struct MenopauseClassRisks {
    std::array<double, MenopauseInfo::kClassCapacity> risk{};
    double norm = 0.0;

    explicit MenopauseClassRisks(const MenopauseInfo& info)
    {
        // Every slot up to the capacity gets its power, but only the first n classes enter the
        // normaliser.
        const int n = std::clamp(info.classCount, 0, MenopauseInfo::kClassCapacity);
        for (int j = 0; j < MenopauseInfo::kClassCapacity; ++j)
            risk[j] = std::pow(info.relativeRiskPerClass, j);
        for (int j = 0; j < n; ++j)
            norm += info.classProbability[j] * risk[j];
    }
};

// Every record carries the same constants; their powers are computed once.
const MenopauseInfo& DefaultMenopause()
{
    static const MenopauseInfo info;
    return info;
}

const MenopauseClassRisks& DefaultClassRisks()
{
    static const MenopauseClassRisks risks(DefaultMenopause());
    return risks;
}

bool HasDefaultConstants(const MenopauseInfo& info)
{
    const MenopauseInfo& d = DefaultMenopause();
    // A record whose constants equal the defaults reuses the cached powers. Any difference makes
    // MenopauseFactor build its own.
    return info.classCount == d.classCount && info.relativeRiskPerClass == d.relativeRiskPerClass
           && std::equal(info.classProbability.begin(), info.classProbability.end(), d.classProbability.begin());
}

} // namespace

double ParityFactor(const PatientRecord& record)
{
    int category = 0;
    if (record.parity != 0) {
        const int a = record.ageAtFirstChild;
        // For a parous woman, an age at first child below -5 means the age is unknown and gives U.
        // A value from -5 to 0 gives 1.0.
        if (a < -5)
            return kParousUnknownFactor;
        if (a <= 0)
            return 1.0;
        // Ages 17 to 33 map to categories 2 to 18. For example, 25 gives category 10, relative
        // risk 0.82, and a factor of 0.82 / 0.80894, about 1.014.
        if (a <= 16)
            category = 1;
        else if (a <= 33)
            category = a - 15;
        else if (a == 34)
            category = 19;
        else
            category = 20;
    }
    // A nulliparous woman uses category 0, which gives 1.0 / M, about 1.236.
    return ParityTable[category].r / kParityMean;
}

double MenarcheFactor(const PatientRecord& record)
{
    const int a = record.ageAtMenarche;
    if (a <= 0)
        return 1.0;
    // Example: menarche at 13 is category 3, relative risk 1.0, which gives about 1.0013 after
    // dividing by the mean.
    const int category = a <= 10 ? 0 : a <= 16 ? a - 10 : 7;
    return MenarcheTable[category].r / kMenarcheMean;
}

double MenopauseFactor(PatientRecord& record)
{
    MenopauseInfo& info = record.menopause;
    const int w = record.age;
    const int n = std::clamp(info.classCount, 0, MenopauseInfo::kClassCapacity);
    if (info.status == kMenopauseNoInformation)
        return 1.0;
    const double rr = info.relativeRiskPerClass;
    const auto& p = info.classProbability;
    const std::optional<MenopauseClassRisks> ownRisks =
        HasDefaultConstants(info) ? std::nullopt : std::optional<MenopauseClassRisks>(info);
    const MenopauseClassRisks& risks = ownRisks ? *ownRisks : DefaultClassRisks();
    // Relative risk of class j before normalisation.
    const auto classRisk = [&risks](int j) { return risks.risk[j]; };
    const double norm = risks.norm;
    // This is the normalised relative risk of menopause at a given age, R raised to (age - 32) /
    // 5. Age 52, for example, gives R^4 / N.
    const auto atAge = [&](int age) { return std::pow(rr, (age - 32) * 0.2) / norm; };

    switch (info.status) {
    case kPremenopausal: {
        // A premenopausal woman under 35 gets 1.0. From 57 on she is treated as reaching menopause
        // at her current age.
        if (w < 35)
            return 1.0;
        if (w >= 57)
            return atAge(w);
        // Example: at age 43, k = 1, j0 = 2 and t = (4 - 3) * 0.2 = 0.2. Class 2 enters with
        // weight 0.2 and later classes fully, and the resulting mean risk is divided by N.
        const int k = (w - 35) / 5;
        const int j0 = k + 1;
        const double t = (4 - w % 5) * 0.2; // part of the current class still ahead
        double num = t * p[j0] * classRisk(j0);
        double den = t * p[j0];
        for (int j = j0 + 1; j < n; ++j) {
            num += p[j] * classRisk(j);
            den += p[j];
        }
        return num / den / norm;
    }
    // This changes the record: a perimenopausal woman's age at menopause becomes her current age,
    // and later readers of the record see that value.
    case kPerimenopausal: info.ageAtMenopause = w; break;
    default: break;
    }

    const int a = info.ageAtMenopause;
    // A known age at menopause is used directly and zero gives 1.0. A negative value means
    // unknown, and the code averages over the classes she may already have passed.
    if (a > 0)
        return atAge(a);
    if (a == 0)
        return 1.0;
    if (w < 35)
        return atAge(w);
    if (w >= 57)
        return 1.0;
    // Example: an unknown age at 47 gives k = 2, j1 = 3 and t = 2 * 0.2 = 0.4. Classes 0 to 2
    // count fully and class 3 with weight 0.4.
    const int k = (w - 35) / 5;
    const int j1 = k + 1;
    const double t = (w % 5) * 0.2; // part of the current class already passed
    double num = t * p[j1] * classRisk(j1);
    double den = t * p[j1];
    for (int j = 0; j <= k; ++j) {
        num += p[j] * classRisk(j);
        den += p[j];
    }
    return num / den / norm;
}

double BodySizeFactor(const PatientRecord& record)
{
    const double h = HeightMetres(record.heightM);
    if (h <= kUnknownMeasure)
        return 1.0;
    // The height risk is 1.0 below 1.6 m, rises linearly from 1.05 towards 1.25 up to 1.7 m, and
    // is 1.24 from 1.7 m. For example, 1.65 m gives 1.15, which the 1 / 1.1 scaling turns into
    // about 1.045.
    double height = 1.24;
    if (h < 1.6)
        height = 1.0;
    else if (h < 1.7)
        height = (h - 1.6) * 2.0 + 1.05;
    height *= kHeightScale;

    const int w = record.age;
    const int status = record.menopause.status;
    // Women judged premenopausal get only the height factor. These are premenopausal women under
    // 52, and women under 48 who are postmenopausal with age at menopause 0 or have no
    // information.
    const bool premenopausal = (status == kPremenopausal && w < 52)
                               || (status == kPostmenopausal && record.menopause.ageAtMenopause == 0 && w < 48)
                               || (status == kMenopauseNoInformation && w < 48);
    if (premenopausal || record.weightKg <= kUnknownMeasure)
        return height;
    // Example: 70 kg at 1.65 m gives an index of about 25.7, relative risk 1.26. This is then
    // scaled by 1 / 1.17 and by the height factor.
    const double b = record.weightKg / (h * h);
    double bmi = 1.32;
    if (b < 21.0)
        bmi = 1.0;
    else if (b < 23.0)
        bmi = 1.14;
    else if (b < 25.0)
        bmi = 1.15;
    else if (b < 27.0)
        bmi = 1.26;
    return bmi * kBmiScale * height;
}

double DensityBodyMassIndex(const PatientRecord& record)
{
    const double h = HeightMetres(record.heightM);
    // The raw height is used, so a zero height yields an infinite or undefined index, which
    // ExpectedDensityRisk replaces by its cap.
    return record.weightKg / (h * h);
}

double ExpectedDensityRisk(int age, double status, double bodyMassIndex)
{
    // A zero height gives an infinite or undefined index; it is taken as the cap so that the
    // factor stays finite.
    const double b = std::isfinite(bodyMassIndex) ? std::min(bodyMassIndex, kBmiCap) : kBmiCap;
    if (age < 50) {
        // The expected density risk comes from age, menopause status and the capped index. It is
        // clamped to the range of the density table row: 1.0 to 6.1 under 50, 1.0 to 7.1 from 50.
        const double v = 9.359809 + 0.1872488 * (age >= 45 ? 1.0 : 0.0) - 0.3533986 * status - 0.2349225 * b;
        return std::clamp(v, 1.0, 6.1);
    }
    // older counts the age thresholds passed: 0 up to 54, 1 for 55-59, 2 from 60.
    const double older = (age > 54 ? 1.0 : 0.0) + (age > 59 ? 1.0 : 0.0);
    const double v = 11.21545 - 0.357645 * older - 0.6330562 * status - 0.2510252 * b;
    return std::clamp(v, 1.0, 7.1);
}

double DensityFactor(const PatientRecord& record)
{
    const double p = record.densityPercent;
    // Untested, or a density below -0.1 per cent, counts as unknown. Values from -0.1 up to 1e-7
    // fall into category 0.
    if (record.densityTested == 0 || p < -0.1)
        return 1.0;
    int c = 5;
    if (p < 1e-7)
        c = 0;
    else if (p < 10.0)
        c = 1;
    else if (p < 25.0)
        c = 2;
    else if (p < 50.0)
        c = 3;
    else if (p < 75.0)
        c = 4;
    const int w = record.age;
    const double r = DensityTable[w < 50 ? 0 : 1][c];
    // This is the observed density risk over the risk expected for her age, status and index. For
    // example, 30 per cent at 45 is category 3, r = 2.9.
    return r / ExpectedDensityRisk(w, record.menopause.status, DensityBodyMassIndex(record));
}

double BenignDiseaseFactor(const PatientRecord& record)
{
    // Only the most severe finding counts, in the order LCIS, atypical hyperplasia, hyperplasia.
    // The factors are not multiplied together.
    if (record.lcis == 1)
        return 8.0;
    if (record.atypicalHyperplasia == 1)
        return 4.0;
    if (record.hyperplasia == 1)
        return 2.0;
    return 1.0;
}

double PersonalRiskFactor(PatientRecord& record)
{
    // The record is taken by non-const reference because MenopauseFactor may write the age at
    // menopause into it.
    double f = ParityFactor(record);
    f *= MenarcheFactor(record);
    f *= MenopauseFactor(record);
    f *= BodySizeFactor(record);
    f *= DensityFactor(record);
    f *= BenignDiseaseFactor(record);
    return f;
}
