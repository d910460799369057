// SPDX-License-Identifier: Apache-2.0
#include "PatientGenerator.h"

#include <string>

// The seed is the whole state, so two generators with the same seed give the same patients.
PatientGenerator::PatientGenerator(std::uint64_t seed) : m_state(seed) {}

// splitmix64: small, fast and identical everywhere.
std::uint64_t PatientGenerator::Bits()
{
    // The state moves by a fixed increment each call and the sum is mixed by two
    // xor-shift-multiply rounds and a final xor-shift.
    std::uint64_t z = (m_state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

int PatientGenerator::Uniform(int low, int high)
{
    // An empty or one-value range returns low without drawing, so it does not advance the
    // sequence.
    if (high <= low)
        return low;
    const auto span = static_cast<std::uint64_t>(high - low + 1);
    // Example: Uniform(20, 79) has a span of 60, Bits() % 60 gives 0 to 59, so the result is 20 to
    // 79.
    return low + static_cast<int>(Bits() % span);
}

bool PatientGenerator::Chance(int percent)
{
    // Percent 8 is true for draws 0 to 7, 8 in 100; 0 is never true and 100 always.
    return Uniform(0, 99) < percent;
}

RelativeRecord PatientGenerator::Relative(int ageLow, int ageHigh, int affectedPercent)
{
    // Ages are capped at 95 and the low end lowered to match, so the range is never empty: (70,
    // 120) becomes 70 to 95.
    ageHigh = ageHigh < 95 ? ageHigh : 95;
    ageLow = ageLow < ageHigh ? ageLow : ageHigh;
    RelativeRecord r;
    r.age = Chance(8) ? kUnknownInt : Uniform(ageLow, ageHigh);
    if (Chance(affectedPercent)) {
        r.affectedBreast = 1;
        if (r.age != kUnknownInt && Chance(10)) {
            r.bilateral = 1;
            r.ageAtSecondBreast = r.age + Uniform(0, 8);
        }
    }
    // The ovarian chance is a quarter of the breast chance plus one: 15 gives 4.
    if (ageHigh >= 35 && Chance(affectedPercent / 4 + 1)) {
        r.affectedOvary = 1;
        // The upper end is ageHigh + 5, which can pass the cap of 95.
        r.ageAtOvarianCancer = Chance(15) ? kUnknownInt : Uniform(ageLow > 35 ? ageLow : 35, ageHigh + 5);
    }
    if (Chance(6))
        r.geneticTest = Uniform(1, 3);
    return r;
}

void PatientGenerator::FillGroup(RelativeGroup& group, int maxCount, int ageLow, int ageHigh, int affectedPercent)
{
    group.count = Uniform(0, maxCount);
    for (int i = 0; i < group.count; ++i)
        group.members[static_cast<std::size_t>(i)] = Relative(ageLow, ageHigh, affectedPercent);
}

PatientRecord PatientGenerator::Next(int index)
{
    // Every value is drawn in a fixed order, so reordering or adding a draw changes all later
    // patients from the same seed.
    PatientRecord r;
    r.id = "G" + std::to_string(index);
    r.age = Uniform(20, 79);
    r.ageAtMenarche = Chance(10) ? kUnknownInt : Uniform(9, 17);
    // Draw 0 is nulliparous, 1 unknown, 2 to 9 parous with a first child at 16 to min(age, 40); at
    // age 20 that is 16 to 20.
    const int parity = Uniform(0, 9);
    if (parity == 0)
        r.SetParity(kNulliparous, 0);
    else if (parity == 1)
        r.SetParity(kParityUnknown, 0);
    else
        r.SetParity(kParous, Uniform(16, r.age < 40 ? r.age : 40));
    // Ages 42 to 44 not drawn perimenopausal fall through every branch and get no menopause
    // status.
    if (r.age < 42)
        r.SetMenopause(kPremenopausal, kUnknownInt);
    else if (r.age < 55 && Chance(30))
        r.SetMenopause(kPerimenopausal, kUnknownInt);
    else if (r.age >= 45)
        r.SetMenopause(kPostmenopausal, Chance(10) ? kUnknownInt : Uniform(40, r.age < 58 ? r.age : 58));
    // Height 1.48 to 1.85 m and weight 42 to 110 kg, in hundredths; one in ten is left unset.
    if (!Chance(10))
        r.SetHeightWeightMetric(Uniform(148, 185) / 100.0, Uniform(4200, 11000) / 100.0);
    r.hyperplasia = Chance(5) ? 1 : 0;
    r.atypicalHyperplasia = Chance(2) ? 1 : 0;
    r.lcis = Chance(1) ? 1 : 0;
    if (r.age >= 35 && Chance(2)) {
        r.ovarianCancer = 1;
        r.ageAtOvarianCancer = Uniform(35, r.age);
    }
    r.ashkenazi = Chance(8) ? 1 : 0;
    if (r.menopause.status == kPostmenopausal && Chance(40)) {
        r.hrtUse = Uniform(1, 3);
        r.hrtType = Uniform(0, 1);
        // Years of use come in quarters, 0.25 to 15.
        r.hrtYearsUsed = Uniform(1, 60) / 4.0;
        if (r.hrtUse == kHrtCurrent)
            r.hrtYearsIntended = r.hrtYearsUsed + Uniform(0, 10);
        if (r.hrtUse == kHrtStoppedLessThanFiveYearsAgo)
            r.hrtYearsSinceUse = Uniform(0, 49) / 10.0;
    }
    if (Chance(10))
        r.geneticTest = Uniform(1, 3);
    if (Chance(3))
        r.fatherGeneticTest = Uniform(1, 3);

    // Parents are 18 to 40 years older than the patient, grandmothers 18 and 25 years more at the
    // two ends.
    const int parentLow = r.age + 18;
    const int parentHigh = r.age + 40;
    r.mother = Relative(parentLow, parentHigh, 15);
    FillGroup(r.sisters, 5, r.age - 15 > 18 ? r.age - 15 : 18, r.age + 15, 10);
    r.paternalGrandmother = Relative(parentLow + 18, parentHigh + 25, 10);
    r.maternalGrandmother = Relative(parentLow + 18, parentHigh + 25, 10);
    FillGroup(r.paternalAunts, 5, parentLow - 10, parentHigh + 10, 10);
    FillGroup(r.maternalAunts, 5, parentLow - 10, parentHigh + 10, 10);
    // Daughters come only when parity is 1 and the first child's age leaves room, their ages 1 to
    // the years since.
    if (r.parity == 1 && r.ageAtFirstChild > 0 && r.age - r.ageAtFirstChild > 0)
        FillGroup(r.daughters, 3, 1, r.age - r.ageAtFirstChild, 3);

    // Affected nieces only, as the form enters them; now and then a brother's daughters too.
    if (Chance(25)) {
        // One niece group a sister, sometimes one more, each of 0 to 2 nieces, all affected.
        r.nieces.count = r.sisters.count + (Chance(30) ? 1 : 0);
        for (int i = 0; i < r.nieces.count; ++i) {
            RelativeGroup& g = r.nieces.groups[static_cast<std::size_t>(i)];
            g.count = Uniform(0, 2);
            for (int j = 0; j < g.count; ++j) {
                RelativeRecord& niece = g.members[static_cast<std::size_t>(j)];
                niece = Relative(25, 50, 100);
                niece.affectedBreast = 1;
            }
        }
    }
    if (Chance(30)) {
        // One cousin group per aunt on each side.
        r.maternalCousins.count = r.maternalAunts.count;
        for (int i = 0; i < r.maternalCousins.count; ++i)
            FillGroup(r.maternalCousins.groups[static_cast<std::size_t>(i)], 3, 20, 70, 8);
        r.paternalCousins.count = r.paternalAunts.count;
        for (int i = 0; i < r.paternalCousins.count; ++i)
            FillGroup(r.paternalCousins.groups[static_cast<std::size_t>(i)], 3, 20, 70, 8);
    }
    if (Chance(10)) {
        r.maternalUncleDaughters.count = 1; // the form holds one uncle a side
        for (int i = 0; i < r.maternalUncleDaughters.count; ++i)
            FillGroup(r.maternalUncleDaughters.groups[static_cast<std::size_t>(i)], 3, 20, 70, 8);
        r.paternalUncleDaughters.count = Uniform(0, 1);
        for (int i = 0; i < r.paternalUncleDaughters.count; ++i)
            FillGroup(r.paternalUncleDaughters.groups[static_cast<std::size_t>(i)], 3, 20, 70, 8);
    }
    if (Chance(10)) {
        FillGroup(r.paternalHalfSisters, 3, 18, 80, 8);
        FillGroup(r.maternalHalfSisters, 3, 18, 80, 8);
    }
    return r;
}
