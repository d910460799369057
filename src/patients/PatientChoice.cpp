// SPDX-License-Identifier: Apache-2.0
#include "patients/PatientChoice.h"

#include "patients/PrintableText.h"

bool PatientChoice::Matches(const PatientRecord& record, int position) const
{
    // When an id is given it alone decides; "*" also matches an empty id, the way the patient file
    // writer shows an empty id.
    if (id)
        return record.id == *id || (*id == "*" && record.id.empty());
    return position == number;
}

std::string PatientChoice::MissMessage(int count) const
{
    if (id)
        return std::string(kNoMatchingIdMessage) + " '" + PrintableText(*id, kPrintableIdChars) + "'";
    // The noun follows count, so a file of one patient reads "the file holds 1 patient".
    return std::string(kNumberOutOfRangeMessage) + ": patient " + std::to_string(number) + " asked for, the file holds "
           + std::to_string(count) + (count == 1 ? " patient" : " patients");
}
