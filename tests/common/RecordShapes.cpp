// SPDX-License-Identifier: Apache-2.0
#include "RecordShapes.h"

#include <string>

// m_state is the only state, so two generators with the same seed give the same records. Any
// added, removed or reordered draw shifts every record made after it.
RecordShapeGenerator::RecordShapeGenerator(std::uint64_t seed) : m_state(seed) {}

// splitmix64: small, fast and identical everywhere.
std::uint64_t RecordShapeGenerator::Bits()
{
    // m_state advances by the same constant on each call. The shifts and multiplies below mix a
    // copy and leave m_state alone.
    std::uint64_t z = (m_state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

int RecordShapeGenerator::Uniform(int low, int high)
{
    // An empty or reversed range returns low without drawing, so the state does not move.
    if (high <= low)
        return low;
    // For Uniform(15, 95) the span is 81, so the result is 15 + Bits() % 81, which runs from 15 to
    // 95 inclusive.
    const auto span = static_cast<std::uint64_t>(high - low + 1);
    return low + static_cast<int>(Bits() % span);
}

bool RecordShapeGenerator::Chance(int percent)
{
    // Uniform(0, 99) has 100 outcomes. Chance(45) is true for 0..44, Chance(0) is never true and
    // Chance(100) is always true.
    return Uniform(0, 99) < percent;
}

int RecordShapeGenerator::Pick(std::initializer_list<int> values)
{
    // Each listed value is equally likely, as is each value in the double overload below.
    return values.begin()[Uniform(0, static_cast<int>(values.size()) - 1)];
}

double RecordShapeGenerator::Pick(std::initializer_list<double> values)
{
    return values.begin()[Uniform(0, static_cast<int>(values.size()) - 1)];
}

// Known ages mostly; "?", "u" and ages beyond the model's ranges now and then.
int RecordShapeGenerator::Age()
{
    // Of ten equal outcomes, one gives kUnknownInt, one gives 0 and one gives an age beyond the
    // model's ranges. The other seven give a known age from 15 to 95.
    switch (Uniform(0, 9)) {
    case 0: return kUnknownInt;
    case 1: return 0;
    case 2: return Pick({1, 110, 111, 125, 130, -5});
    default: return Uniform(15, 95);
    }
}

RelativeRecord RecordShapeGenerator::Relative()
{
    RelativeRecord r;
    r.affectedBreast = Chance(45) ? 1 : 0;
    r.age = Age();
    // The chance is 20 percent when affected and 3 percent when not, so unaffected relatives
    // marked bilateral also occur.
    r.bilateral = Chance(r.affectedBreast != 0 ? 20 : 3) ? 1 : 0;
    // A second-breast age is drawn for every bilateral relative and for 5 percent of the others,
    // so stray ages in unticked fields are covered too. The ovarian age below follows the same
    // pattern.
    if (r.bilateral != 0 || Chance(5))
        r.ageAtSecondBreast = Age();
    r.affectedOvary = Chance(15) ? 1 : 0;
    if (r.affectedOvary != 0 || Chance(5))
        r.ageAtOvarianCancer = Age();
    // Seven in ten relatives get kTestNone. The rest get one of five codes, -1 among them.
    r.geneticTest = Chance(70) ? kTestNone : Pick({1, 2, 3, 4, -1});
    return r;
}

void RecordShapeGenerator::FillGroup(RelativeGroup& group, int count)
{
    // Only the first count members are written. The rest keep the defaults of the new record Next
    // starts from.
    group.count = count;
    for (int i = 0; i < count; ++i)
        group.members[static_cast<std::size_t>(i)] = Relative();
}

void RecordShapeGenerator::FillSet(RelativeGroupSet& set, int count)
{
    set.count = count;
    for (int i = 0; i < count; ++i)
        FillGroup(set.groups[static_cast<std::size_t>(i)], Uniform(0, kGroupCapacity));
}

PatientRecord RecordShapeGenerator::Next(int index)
{
    PatientRecord r;
    r.id = "S" + std::to_string(index);
    // Ages include 0 and values beyond the model's range, such as 110.
    r.age = Pick({1, 18, 35, 42, 50, 63, 80, 110, 0});
    r.ageAtMenarche = Pick({kUnknownInt, 0, 9, 12, 13, 17});
    r.heightM = Pick({kUnknownNumber, kUnknownNumberU, 1.5, 1.65, 1.72345, 1.8});
    r.weightKg = Pick({kUnknownNumber, kUnknownNumberU, 48.0, 63.5026, 72.5, 101.25});
    r.SetParity(static_cast<ParityAnswer>(Uniform(0, 2)), Pick({kUnknownInt, 0, 16, 24, 31, 44}));
    r.SetMenopause(Uniform(0, 3), Pick({kUnknownInt, 0, 41, 50, 58}));
    r.hyperplasia = static_cast<std::uint8_t>(Chance(10) ? 1 : 0);
    r.atypicalHyperplasia = static_cast<std::uint8_t>(Chance(10) ? 1 : 0);
    r.lcis = static_cast<std::uint8_t>(Chance(10) ? 1 : 0);
    r.ovarianCancer = Chance(15) ? 1 : 0;
    // The woman's ovarian age is unknown, 0, one year before her age, or her age. For example, age
    // 42 gives one of kUnknownInt, 0, 41 and 42.
    r.ageAtOvarianCancer = Pick({kUnknownInt, 0, r.age > 1 ? r.age - 1 : 1, r.age});
    r.ashkenazi = Chance(10) ? 1 : 0;
    r.hrtUse = Uniform(0, 3);
    r.hrtType = Uniform(0, 1);
    r.hrtYearsUsed = Pick({0.0, 0.5, 1.0, 2.5, 6.0, 10.25, 12.3457});
    r.hrtYearsIntended = Pick({0.0, 1.0, 5.0, 7.5, 20.0});
    r.hrtYearsSinceUse = Pick({0.0, 1.0, 2.5, 5.0, 7.0});
    r.geneticTest = Pick({0, 1, 2, 3, 4});
    r.fatherGeneticTest = Pick({0, 1, 2, 3, -1});

    r.mother = Relative();
    r.maternalGrandmother = Relative();
    r.paternalGrandmother = Relative();
    FillGroup(r.sisters, Uniform(0, kGroupCapacity));
    FillGroup(r.maternalAunts, Uniform(0, kGroupCapacity));
    FillGroup(r.paternalAunts, Uniform(0, kGroupCapacity));
    FillGroup(r.daughters, Uniform(0, kGroupCapacity));
    FillGroup(r.paternalHalfSisters, Uniform(0, kGroupCapacity));
    FillGroup(r.maternalHalfSisters, Uniform(0, kGroupCapacity));
    // One niece family per sister, and now and then a brother's after them.
    const bool brother = r.sisters.count < kGroupCapacity && Chance(40);
    FillSet(r.nieces, r.sisters.count + (brother ? 1 : 0));
    // Cousin sets get one family per aunt on the same side.
    FillSet(r.maternalCousins, r.maternalAunts.count);
    FillSet(r.paternalCousins, r.paternalAunts.count);
    // Uniform(0, 3) is drawn first. One time in four, the uncles' daughters get 0 to
    // kGroupCapacity families; otherwise they get 0 or 1.
    FillSet(r.maternalUncleDaughters, Uniform(0, 3) == 0 ? Uniform(0, kGroupCapacity) : Uniform(0, 1));
    FillSet(r.paternalUncleDaughters, Uniform(0, 3) == 0 ? Uniform(0, kGroupCapacity) : Uniform(0, 1));
    return r;
}
