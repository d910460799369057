#include "reports/ui/RenderSources.h"

#include "evaluation/EvaluatePatient.h"
#include "evaluation/RiskModel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

RelativeRecord Woman(int age, int breast = 0, int ovary = 0, int ovAge = kUnknownInt)
{
    RelativeRecord r;
    r.age = age;
    r.affectedBreast = breast;
    r.affectedOvary = ovary;
    r.ageAtOvarianCancer = ovAge;
    return r;
}

void SetGroup(RelativeGroup& group, std::initializer_list<RelativeRecord> members)
{
    group.count = static_cast<int>(members.size());
    std::copy(members.begin(), members.end(), group.members.begin());
}

RenderPatient Alone()
{
    RenderPatient p{"alone", {}};
    p.record.id = "alone";
    p.record.age = 45;
    p.record.ageAtMenarche = 13;
    p.record.SetHeightWeightMetric(1.65, 60.0);
    return p;
}

RenderPatient Siblings()
{
    RenderPatient p{"siblings", {}};
    PatientRecord& r = p.record;
    r.id = "siblings";
    r.age = 38;
    r.geneticTest = kTestBrca1;
    r.ageAtMenarche = 12;
    r.SetParity(kParous, 24);
    r.SetMenopause(kPremenopausal, kUnknownInt);
    r.SetHeightWeightMetric(1.7, 68.5);
    r.mother = Woman(45, 1);
    r.mother.bilateral = 1;
    r.mother.ageAtSecondBreast = 52;
    r.maternalGrandmother = Woman(60, 1);
    r.paternalGrandmother = Woman(0);
    SetGroup(r.sisters, {Woman(41, 1), Woman(35)});
    r.nieces.count = 3; // two sisters and a brother
    SetGroup(r.nieces.groups[0], {Woman(30, 1), Woman(28, 1)});
    SetGroup(r.nieces.groups[2], {Woman(33, 1)});
    SetGroup(r.daughters, {Woman(12), Woman(9)});
    SetGroup(r.maternalAunts, {Woman(52, 0, 1, 52), Woman(70)});
    r.maternalAunts.members[1].geneticTest = kTestNegative;
    r.maternalCousins.count = 2;
    SetGroup(r.maternalCousins.groups[0], {Woman(40, 1)});
    return p;
}

RenderPatient Wide()
{
    RenderPatient p{"wide", {}};
    PatientRecord& r = p.record;
    r.id = "wide";
    r.age = 56;
    r.ageAtMenarche = 11;
    r.SetParity(kNulliparous, 0);
    r.SetMenopause(kPostmenopausal, 51);
    r.hrtUse = kHrtStoppedLessThanFiveYearsAgo;
    r.hrtYearsSinceUse = 2;
    r.hrtYearsUsed = 6.5;
    r.hyperplasia = 1;
    r.mother = Woman(81);
    SetGroup(r.maternalAunts, {Woman(50, 1), Woman(kUnknownInt), Woman(63, 0, 1, 58), Woman(0), Woman(77, 1)});
    r.maternalCousins.count = 5;
    SetGroup(r.maternalCousins.groups[0], {Woman(39, 1), Woman(44)});
    SetGroup(r.maternalCousins.groups[4], {Woman(47, 1)});
    r.maternalUncleDaughters.count = 1;
    SetGroup(r.maternalUncleDaughters.groups[0], {Woman(35, 1)});
    SetGroup(r.paternalAunts, {Woman(66), Woman(49, 1), Woman(70)});
    r.paternalCousins.count = 3;
    SetGroup(r.paternalCousins.groups[1], {Woman(31, 1), Woman(29)});
    r.paternalUncleDaughters.count = 1;
    SetGroup(r.paternalHalfSisters, {Woman(44, 1)});
    SetGroup(r.maternalHalfSisters, {Woman(30), Woman(27, 1)});
    SetGroup(r.sisters, {Woman(60, 1), Woman(58), Woman(52)});
    r.sisters.members[0].bilateral = 1;
    r.sisters.members[0].ageAtSecondBreast = kUnknownInt;
    r.sisters.members[0].geneticTest = kTestBrca2;
    r.nieces.count = 3;
    SetGroup(r.nieces.groups[1], {Woman(33, 1), Woman(36, 1), Woman(31, 1)});
    return p;
}

RenderPatient Ovarian()
{
    RenderPatient p{"ovarian", {}};
    PatientRecord& r = p.record;
    r.id = "ovarian";
    r.age = 62;
    r.ovarianCancer = 1;
    r.ageAtOvarianCancer = 0;
    r.ashkenazi = 1;
    r.lcis = 1;
    r.hrtUse = kHrtCurrent;
    r.hrtYearsUsed = 8;
    r.SetMenopause(kPostmenopausal, kUnknownInt);
    r.mother = Woman(58, 1, 1, 66);
    r.paternalGrandmother = Woman(49, 0, 1, 49);
    SetGroup(r.daughters, {Woman(36, 1), Woman(31, 0, 1, 30), Woman(28)});
    r.daughters.members[0].geneticTest = kTestBrca1;
    return p;
}

// Five aunts a side, an uncle a side with daughters, four sisters with nieces, five daughters and
// half-sisters on both sides.
RenderPatient Big()
{
    RenderPatient p{"big", {}};
    PatientRecord& r = p.record;
    r.id = "big";
    r.age = 44;
    r.ageAtMenarche = 12;
    r.SetParity(kParous, 22);
    r.SetMenopause(kPremenopausal, kUnknownInt);
    r.SetHeightWeightMetric(1.66, 62.0);
    r.mother = Woman(70, 1, 1, 66);
    r.mother.geneticTest = kTestBrca1;
    r.maternalGrandmother = Woman(88, 1);
    SetGroup(r.maternalAunts, {Woman(61, 1, 1, 48), Woman(55, 1), Woman(72, 0, 1, 60), Woman(49, 1), Woman(66)});
    r.maternalAunts.members[1].bilateral = 1;
    r.maternalAunts.members[1].ageAtSecondBreast = 50;
    SetGroup(r.paternalAunts, {Woman(68), Woman(52, 1), Woman(75), Woman(58, 1), Woman(80)});
    r.paternalAunts.members[3].geneticTest = kTestNegative;
    r.maternalCousins.count = 5;
    r.paternalCousins.count = 5;
    for (std::size_t i = 0; i < 5; i += 2)
        SetGroup(r.maternalCousins.groups[i], {Woman(40, 1), Woman(38)});
    for (std::size_t i = 1; i < 5; i += 2)
        SetGroup(r.paternalCousins.groups[i], {Woman(42), Woman(39, 1)});
    r.maternalUncleDaughters.count = 1;
    SetGroup(r.maternalUncleDaughters.groups[0], {Woman(35, 1), Woman(33, 1)});
    r.paternalUncleDaughters.count = 1;
    SetGroup(r.paternalUncleDaughters.groups[0], {Woman(31, 1)});
    SetGroup(r.sisters, {Woman(50, 1), Woman(47), Woman(46, 1, 1, 44), Woman(41)});
    r.nieces.count = 4;
    SetGroup(r.nieces.groups[0], {Woman(25, 1)});
    SetGroup(r.nieces.groups[2], {Woman(22, 1), Woman(20, 1)});
    SetGroup(r.daughters, {Woman(20), Woman(18), Woman(16, 1), Woman(14), Woman(12)});
    SetGroup(r.maternalHalfSisters, {Woman(30, 1), Woman(28)});
    SetGroup(r.paternalHalfSisters, {Woman(33), Woman(29, 1)});
    return p;
}

} // namespace

std::vector<RenderPatient> RenderPatients() { return {Alone(), Siblings(), Wide(), Ovarian(), Big()}; }

RiskResults RenderResults(const PatientRecord& record)
{
    static RiskModel model;
    PatientRecord evaluated = record;
    RiskResults results;
    EvaluatePatient(evaluated, model.incidence, model.params, model.pen, results);
    return results;
}
