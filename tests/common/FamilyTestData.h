// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "RecordBuilders.h"

#include <functional>
#include <string>
#include <vector>

// One named family for table-driven tests. build returns a new record on every call, so a test may
// change the record it gets without touching the copy the next test builds.
struct Family {
    std::string name;
    std::function<PatientRecord()> build;
};

// Families covering every kind of relative, unknown ages, bilateral and ovarian histories,
// genetic tests, uncles, a brother's daughters, half-sisters and Ashkenazi inheritance.
inline std::vector<Family> VariedFamilies()
{
    // Tests also reach families by position: VariedFamilies()[2] is "typical family" in
    // BatchRiskFileTest. A new family therefore belongs at the end of the list.
    return {
        {"new record", [] { return PatientRecord{}; }},
        {"nothing known",
         [] {
             // Unlike "new record", the mother's and both grandmothers' ages are set to 0, as
             // PlainWoman sets them. The woman's own age keeps the default of a new record.
             PatientRecord r;
             r.mother.age = 0;
             r.maternalGrandmother.age = 0;
             r.paternalGrandmother.age = 0;
             return r;
         }},
        {"typical family",
         [] {
             // Rel takes affected (1 or 0), an age and an optional test code. An age of -99 marks
             // a relative whose age is unknown, here the second sister, the paternal grandmother
             // and the first paternal aunt.
             PatientRecord r;
             r.age = 42;
             r.mother = Rel(1, 48);
             Add(r.sisters, Rel(0, 45));
             Add(r.sisters, Rel(1, -99));
             r.maternalGrandmother = Rel(1, 66);
             r.paternalGrandmother = Rel(0, -99);
             Add(r.maternalAunts, Rel(0, 60));
             Add(r.maternalAunts, Rel(1, 52));
             Add(r.paternalAunts, Rel(0, -99));
             Add(r.paternalAunts, Rel(0, 71));
             Add(r.daughters, Rel(0, 15));
             return r;
         }},
        {"bilateral and ovarian histories",
         [] {
             PatientRecord r;
             r.age = 38;
             // Bilateral(41, 50) is a first breast cancer at 41 and a second at 50. The sisters
             // add a bilateral case with the first age unknown, one with the second age unknown,
             // and an ovarian cancer at 51 without breast cancer at age 52.
             r.mother = Bilateral(41, 50);
             Add(r.sisters, Bilateral(-99, 45));
             Add(r.sisters, Bilateral(36, -99));
             Add(r.sisters, Ovarian(0, 52, 51));
             r.maternalGrandmother = Ovarian(0, -99, -99);
             r.paternalGrandmother = Ovarian(1, 62, 68);
             Add(r.daughters, Rel(1, -99));
             Add(r.paternalAunts, Ovarian(0, -99, 55));
             // Her own ovarian cancer at 35 comes before her age of 38, as the form allows.
             r.ovarianCancer = 1;
             r.ageAtOvarianCancer = 35;
             return r;
         }},
        {"genetic tests",
         [] {
             PatientRecord r;
             r.age = 35;
             // The third argument is the relative's genetic test code. The father has no
             // RelativeRecord, so his code goes into fatherGeneticTest.
             r.mother = Rel(1, 44, 2);
             Add(r.sisters, Rel(0, 30, 1));
             Add(r.sisters, Rel(1, 39, 2));
             r.fatherGeneticTest = 1;
             Add(r.maternalAunts, Rel(0, 0, 2));
             return r;
         }},
        {"uncles and cousins",
         [] {
             PatientRecord r;
             r.age = 50;
             r.mother = Rel(0, 75);
             Add(r.maternalAunts, Rel(1, 58));
             Add(r.maternalAunts, Rel(0, 80));
             // A group set's count says how many of its families are in use. Here there are two
             // maternal cousin families, one per maternal aunt, so groups[0] and groups[1] are
             // filled and the others keep their defaults.
             r.maternalCousins.count = 2;
             Add(r.maternalCousins.groups[0], Rel(1, 41));
             Add(r.maternalCousins.groups[0], Rel(0, -99));
             Add(r.maternalCousins.groups[1], Rel(0, 55));
             r.maternalUncleDaughters.count = 2;
             Add(r.maternalUncleDaughters.groups[0], Rel(1, 37));
             Add(r.maternalUncleDaughters.groups[1], Rel(0, 44));
             Add(r.maternalUncleDaughters.groups[1], Rel(1, -99, 3));
             Add(r.paternalAunts, Rel(1, 45));
             r.paternalCousins.count = 1;
             Add(r.paternalCousins.groups[0], Ovarian(0, 50, 48));
             r.paternalUncleDaughters.count = 1;
             Add(r.paternalUncleDaughters.groups[0], Rel(1, 33));
             return r;
         }},
        {"a brother's daughters",
         [] {
             PatientRecord r;
             r.age = 55;
             Add(r.sisters, Rel(1, 47));
             // Two niece families for one sister: groups[0] holds the sister's daughters and
             // groups[1] a brother's, the order RecordShapes.h describes.
             r.nieces.count = 2;
             Add(r.nieces.groups[0], Rel(1, 29));
             Add(r.nieces.groups[1], Rel(1, 35));
             Add(r.nieces.groups[1], Rel(1, -99));
             return r;
         }},
        {"only brothers' daughters",
         [] {
             PatientRecord r;
             r.age = 61;
             // With no sisters, the only niece family is a brother's.
             r.nieces.count = 1;
             Add(r.nieces.groups[0], Bilateral(40, 44));
             return r;
         }},
        {"half-sisters",
         [] {
             PatientRecord r;
             r.age = 30;
             Add(r.maternalHalfSisters, Rel(1, 34));
             Add(r.maternalHalfSisters, Rel(0, -99));
             Add(r.paternalHalfSisters, Rel(1, 28));
             Add(r.daughters, Rel(0, -99));
             return r;
         }},
        {"Ashkenazi",
         [] {
             PatientRecord r;
             r.ashkenazi = 1;
             r.age = 45;
             r.mother = Rel(1, 39);
             r.paternalGrandmother = Ovarian(0, 70, 60);
             Add(r.paternalAunts, Rel(1, 42));
             return r;
         }},
        {"young woman, unknown ages",
         [] {
             PatientRecord r;
             r.age = 18;
             r.mother = Rel(1, -99);
             Add(r.sisters, Rel(1, -99));
             Add(r.daughters, Rel(1, -99));
             r.geneticTest = 9;
             return r;
         }},
        {"largest family",
         [] {
             PatientRecord r;
             r.age = 47;
             r.mother = Rel(1, 52);
             r.maternalGrandmother = Rel(1, 70);
             r.paternalGrandmother = Rel(0, 81);
             // For i = 0..6, sisters are affected at odd i and aged 40..46, and daughters are
             // unaffected and aged 10..16. Maternal half-sisters are affected at i = 0, 3 and 6
             // (the bool converts to 1), and paternal half-sisters are unaffected with unknown
             // ages.
             for (int i = 0; i < 7; ++i) {
                 Add(r.sisters, Rel(i % 2, 40 + i));
                 Add(r.daughters, Rel(0, 10 + i));
                 Add(r.maternalHalfSisters, Rel(i % 3 == 0, 30 + i));
                 Add(r.paternalHalfSisters, Rel(0, -99));
             }
             // Six aunts on each side, so that the cousin sets below get one family per aunt.
             for (int i = 0; i < 6; ++i) {
                 Add(r.maternalAunts, Rel(i % 2, 50 + i));
                 Add(r.paternalAunts, Rel(0, -99));
             }
             for (RelativeGroupSet* set : {&r.nieces, &r.maternalCousins, &r.paternalCousins}) {
                 // Each count is set before the loop that reads it: seven niece families (one per
                 // sister, no brother) and six cousin families per side. Every family gets seven
                 // members, affected when (i + j) % 4 == 0 and aged 20 + i + j. For example, i =
                 // 1, j = 3 gives an affected cousin of 24.
                 set->count = set == &r.nieces ? 7 : 6;
                 for (int i = 0; i < set->count; ++i)
                     for (int j = 0; j < 7; ++j)
                         Add(set->groups[i], Rel((i + j) % 4 == 0, 20 + i + j));
             }
             for (RelativeGroupSet* set : {&r.maternalUncleDaughters, &r.paternalUncleDaughters}) {
                 // One family of seven uncle's daughters on each side. Only the fourth (j = 3) is
                 // affected, at 28.
                 set->count = 1;
                 for (int j = 0; j < 7; ++j)
                     Add(set->groups[0], Rel(j == 3, 25 + j));
             }
             return r;
         }},
    };
}
