// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <array>
#include <cstdint>
#include <string>

// One woman's data: her own risk factors and the breast- and ovarian-cancer history of her
// relatives. A plain value of fixed size (the id text aside), copied member by member.
//
// Unknown values: an integer age or year holds -99 when it is not known ("?" on the form) and
// 0 for "u"; a number holds -99.0 for "?" and -90.0 for "u". The record gives these no meaning
// of its own; the model and the reports interpret them.

inline constexpr int kUnknownInt = -99;
inline constexpr double kUnknownNumber = -99.0;
inline constexpr double kUnknownNumberU = -90.0;

// Fixed capacities of the data model.
inline constexpr int kGroupCapacity = 7;    // relatives in one group, groups in one set
inline constexpr int kMaxPatients = 100000; // records in one patient file

// Genetic test result of one person. The record and the patient file keep it as its integer
// code; a code outside 0..3 names no result.
enum GeneticTestResult : int {
    kTestNone = 0,     // no test
    kTestNegative = 1, // negative
    kTestBrca1 = 2,    // BRCA1 mutation found
    kTestBrca2 = 3,    // BRCA2 mutation found
};

// Whether a stored code names one of the four results.
constexpr bool IsGeneticTestResult(int code)
{
    return code >= kTestNone && code <= kTestBrca2;
}
// The result a stored code names; a code outside 0..3 counts as no test.
constexpr GeneticTestResult GeneticTestOf(int code)
{
    return IsGeneticTestResult(code) ? static_cast<GeneticTestResult>(code) : kTestNone;
}

// One relative: seven integers, in this order in memory (the file swaps items 5 and 6).
struct RelativeRecord {
    int affectedBreast = 0; // 1 if she had breast cancer
    int bilateral = 0;      // 1 if both breasts were affected
    int affectedOvary = 0;  // 1 if she had ovarian cancer
    int age = kUnknownInt;  // age at (first) breast cancer if affected, else age reached
    int ageAtOvarianCancer = kUnknownInt;
    int ageAtSecondBreast = kUnknownInt;
    int geneticTest = kTestNone; // GeneticTestResult

    void Reset() { *this = RelativeRecord{}; }
    bool operator==(const RelativeRecord&) const = default;
};

// Up to seven relatives of one kind; members at and beyond count are not relatives.
struct RelativeGroup {
    int count = 0; // 0 to 7
    std::array<RelativeRecord, kGroupCapacity> members{};

    void Reset() { *this = RelativeGroup{}; }
    bool operator==(const RelativeGroup&) const = default;
};

// Up to seven groups of second-degree relatives, group i linked to the i-th relative of the
// linking kind (for example the daughters of aunt i).
struct RelativeGroupSet {
    int count = 0; // 0 to 7
    std::array<RelativeGroup, kGroupCapacity> groups{};

    void Reset() { *this = RelativeGroupSet{}; }
    bool operator==(const RelativeGroupSet&) const = default;
};

enum MenopauseStatus : int {
    kPremenopausal = 0,
    kPerimenopausal = 1,
    kPostmenopausal = 2,
    kMenopauseNoInformation = 3,
};

// Menopausal status with the constants of the menopause factor. Only status and ageAtMenopause
// are entered and stored in the patient file; the rest are model constants carried by every
// record.
struct MenopauseInfo {
    static constexpr int kClassCapacity = 30;

    int status = kMenopauseNoInformation; // MenopauseStatus
    int ageAtMenopause = kUnknownInt;
    int classCount = 6;
    // Proportion of women in each class of age at menopause (class j: around 32 + 5 j);
    // only the first classCount entries are used. They sum to 1.
    std::array<double, kClassCapacity> classProbability{0.0117, 0.0302, 0.0966, 0.2757, 0.4628, 0.123};
    double relativeRiskPerClass = 1.14;

    bool operator==(const MenopauseInfo&) const = default;
};

// The form's three answers about children.
enum ParityAnswer : int {
    kNulliparous = 0,
    kParous = 1,
    kParityUnknown = 2,
};

enum HrtUse : int {
    kHrtNever = 0,
    kHrtStoppedFiveOrMoreYearsAgo = 1,
    kHrtStoppedLessThanFiveYearsAgo = 2,
    kHrtCurrent = 3,
};

struct PatientRecord {
    std::string id;        // "Patient id:"; may be empty
    int age = 0;           // years
    int ovarianCancer = 0; // 1 if she has had ovarian cancer
    int ageAtOvarianCancer = kUnknownInt;
    int hrtUse = kHrtNever; // HrtUse
    int hrtType = 1;        // 0 oestrogen only, 1 combined
    double hrtYearsUsed = 0.0;
    double hrtYearsIntended = 0.0; // current users
    double hrtYearsSinceUse = 0.0; // stopped less than five years ago; the form keeps 0..5
    double weightKg = kUnknownNumber;
    double heightM = kUnknownNumber;
    int densityTested = 0; // not entered nor stored in the file
    double densityPercent = kUnknownNumber;
    RelativeRecord mother;
    RelativeGroup sisters;
    RelativeRecord maternalGrandmother;
    RelativeRecord paternalGrandmother;
    RelativeGroup maternalAunts;
    RelativeGroup paternalAunts;
    RelativeGroup daughters;
    // Group i: daughters of sister i; one further group after the sisters' groups holds a
    // brother's daughters.
    RelativeGroupSet nieces;
    RelativeGroupSet maternalCousins;        // group i: daughters of maternal aunt i
    RelativeGroupSet paternalCousins;        // group i: daughters of paternal aunt i
    RelativeGroupSet maternalUncleDaughters; // one group per uncle
    RelativeGroupSet paternalUncleDaughters;
    RelativeGroup paternalHalfSisters;
    RelativeGroup maternalHalfSisters;
    int ageAtMenarche = kUnknownInt;
    int ageAtFirstChild = 0; // 0 with parity 1: not known whether she has children
    int parity = 1;          // 0 nulliparous, 1 parous
    MenopauseInfo menopause;
    std::uint8_t hyperplasia = 0; // without atypia; 0 or 1
    std::uint8_t lcis = 0;        // lobular carcinoma in situ; 0 or 1
    std::uint8_t atypicalHyperplasia = 0;
    int geneticTest = kTestNone; // her own result
    int fatherGeneticTest = kTestNone;
    int ashkenazi = 0; // 1 for Ashkenazi inheritance

    bool operator==(const PatientRecord&) const = default;

    // Height in metres and weight in kilograms, stored as given.
    void SetHeightWeightMetric(double heightMetres, double weightKilograms);

    // The form's parity answer: Nulliparous stores parity 0; Parous stores parity 1 with the
    // age given; Unknown stores parity 1 with ageAtFirstChild 0.
    void SetParity(ParityAnswer answer, int ageAtFirstChildYears);
    // Unknown for parity 1 with ageAtFirstChild 0, else the stored parity.
    ParityAnswer GetParity() const;

    void SetMenopause(int status, int ageAtMenopauseYears);
    int GetMenopauseStatus() const { return menopause.status; }
    int GetAgeAtMenopause() const { return menopause.ageAtMenopause; }
};
