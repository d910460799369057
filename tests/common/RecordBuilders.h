// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "evaluation/RiskModel.h"
#include "patients/PatientFile.h"
#include "patients/PatientRecord.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

// Builders of records and relatives shared by the test programs and the benchmarks.

// A relative with breast cancer (affected 1) or without, her age and her genetic test code.
inline RelativeRecord Rel(int affected, int age, int test = kTestNone)
{
    RelativeRecord r;
    r.affectedBreast = affected;
    r.age = age;
    r.geneticTest = test;
    return r;
}

// A relative with cancer in both breasts, at age and at ageAtSecond.
inline RelativeRecord Bilateral(int age, int ageAtSecond)
{
    RelativeRecord r = Rel(1, age);
    r.bilateral = 1;
    r.ageAtSecondBreast = ageAtSecond;
    return r;
}

// A relative with ovarian cancer at ageAtOvarian, with or without breast cancer.
inline RelativeRecord Ovarian(int affectedBreast, int age, int ageAtOvarian)
{
    RelativeRecord r = Rel(affectedBreast, age);
    r.affectedOvary = 1;
    r.ageAtOvarianCancer = ageAtOvarian;
    return r;
}

// Appends r to the group; the group must have room.
inline void Add(RelativeGroup& group, const RelativeRecord& r)
{
    group.members[static_cast<std::size_t>(group.count++)] = r;
}

// A woman of that age of whom nothing else is known: mother and grandmothers of age 0 ("u"),
// every personal factor unknown, no HRT.
inline PatientRecord PlainWoman(int age, std::string id = {})
{
    PatientRecord r;
    r.id = std::move(id);
    r.age = age;
    r.mother.age = 0;
    r.maternalGrandmother.age = 0;
    r.paternalGrandmother.age = 0;
    return r;
}

// A woman of 40 whose BRCA1 finding contradicts the negative tests of both parents: the model
// cannot evaluate her.
inline PatientRecord InconsistentTests(std::string id = {})
{
    PatientRecord r = PlainWoman(40, std::move(id));
    r.geneticTest = kTestBrca1;
    r.mother.geneticTest = kTestNegative;
    r.fatherGeneticTest = kTestNegative;
    return r;
}

// The three model objects, built once for the whole test program as the programs build them.
inline const RiskModel& Model()
{
    static const RiskModel model;
    return model;
}

// A patient file of blank records with these ids and ages, in this order.
inline PatientFile PatientsWithIdsAndAges(std::initializer_list<std::pair<const char*, int>> idsAndAges)
{
    std::vector<PatientRecord> records;
    for (const auto& [id, age] : idsAndAges) {
        records.emplace_back();
        records.back().id = id;
        records.back().age = age;
    }
    PatientFile file;
    file.Replace(records);
    return file;
}
