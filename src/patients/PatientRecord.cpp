// SPDX-License-Identifier: Apache-2.0
#include "patients/PatientRecord.h"

void PatientRecord::SetHeightWeightMetric(double heightMetres, double weightKilograms)
{
    heightM = heightMetres;
    weightKg = weightKilograms;
}

void PatientRecord::SetParity(ParityAnswer answer, int ageAtFirstChildYears)
{
    switch (answer) {
    // Nulliparous still stores the age given, and GetParity ignores it.
    case kNulliparous:
        parity = 0;
        ageAtFirstChild = ageAtFirstChildYears;
        break;
    case kParous:
        parity = 1;
        ageAtFirstChild = ageAtFirstChildYears;
        break;
    // Unknown has no parity value of its own: it is kept as parity 1 with age 0.
    case kParityUnknown:
        parity = 1;
        ageAtFirstChild = 0;
        break;
    }
}

ParityAnswer PatientRecord::GetParity() const
{
    // This reverses SetParity, so a Parous answer with age 0 also reads back as Unknown.
    if (parity == 1 && ageAtFirstChild == 0)
        return kParityUnknown;
    return parity == 0 ? kNulliparous : kParous;
}

void PatientRecord::SetMenopause(int status, int ageAtMenopauseYears)
{
    menopause.status = status;
    menopause.ageAtMenopause = ageAtMenopauseYears;
}
