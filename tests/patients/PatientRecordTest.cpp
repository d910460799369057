// SPDX-License-Identifier: Apache-2.0
#include "patients/PatientRecord.h"

#include <gtest/gtest.h>

TEST(PatientRecord, ParityAnswers)
{
    PatientRecord r;
    // Unknown parity is stored as parity 1 with the age at first child cleared to 0, even when 30
    // was passed, yet GetParity still answers unknown.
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
