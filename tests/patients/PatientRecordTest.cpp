#include "patients/PatientRecord.h"

#include <gtest/gtest.h>

TEST(PatientRecord, NewRecordHasTheDefaults)
{
    const PatientRecord r;
    EXPECT_EQ(r.id, "");
    EXPECT_EQ(r.age, 0);
    EXPECT_EQ(r.parity, 1);
    EXPECT_EQ(r.ageAtFirstChild, 0);
    EXPECT_EQ(r.GetParity(), kParityUnknown);
    EXPECT_EQ(r.menopause.status, 3);
    EXPECT_EQ(r.ageAtMenarche, -99);
    EXPECT_EQ(r.ageAtOvarianCancer, -99);
    EXPECT_EQ(r.menopause.ageAtMenopause, -99);
    EXPECT_EQ(r.heightM, -99.0);
    EXPECT_EQ(r.weightKg, -99.0);
    EXPECT_EQ(r.hrtType, 1);
    EXPECT_EQ(r.hyperplasia + r.lcis + r.atypicalHyperplasia + r.ashkenazi, 0);
    EXPECT_EQ(r.sisters.count + r.nieces.count + r.maternalUncleDaughters.count, 0);
    EXPECT_EQ(r.menopause.classCount, 6);
    EXPECT_DOUBLE_EQ(r.menopause.relativeRiskPerClass, 1.14);
    const RelativeRecord rel;
    EXPECT_EQ(rel, (RelativeRecord{0, 0, 0, -99, -99, -99, 0}));
}

TEST(PatientRecord, CopiesAreIndependent)
{
    PatientRecord a;
    a.id = "A1";
    a.sisters.count = 1;
    a.sisters.members[0].affectedBreast = 1;
    PatientRecord b = a;
    b.sisters.members[0].age = 50;
    b.sisters.count = 2;
    b.id = "B";
    EXPECT_EQ(a.sisters.count, 1);
    EXPECT_EQ(a.sisters.members[0].age, -99);
    EXPECT_EQ(a.id, "A1");
}

TEST(PatientRecord, ParityAnswers)
{
    PatientRecord r;
    r.SetParity(kParous, 25);
    EXPECT_EQ(r.GetParity(), kParous);
    EXPECT_EQ(r.ageAtFirstChild, 25);
    r.SetParity(kParityUnknown, 30);
    EXPECT_EQ(r.parity, 1);
    EXPECT_EQ(r.ageAtFirstChild, 0);
    EXPECT_EQ(r.GetParity(), kParityUnknown);
    r.SetParity(kNulliparous, 0);
    EXPECT_EQ(r.GetParity(), kNulliparous);
}
