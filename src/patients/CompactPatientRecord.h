// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "patients/PatientRecord.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A PatientRecord in the few hundred bytes it uses, for lists of many patients. A full record
// is about 8.7 KB, most of it 290 relative slots of which a typical family uses 15; the compact
// form holds the id, the woman's own fields, the group counts that are not 0 and only the
// relatives that differ from a default RelativeRecord, each with its slot number. Expanding it
// gives back the record it was made from, field for field and bit for bit (NaN and -0.0
// included; members beyond a group's count are kept when they hold anything).
//
// Layout (native byte order; an in-memory form, never written to a file):
//   id          its length (7-bit groups) and its bytes
//   own fields  in the order of kPatientFields (PatientFields.h); an integer in -127..127 as one
//               byte, else 0x80 and 4 bytes; a number that is such an integer (not -0.0) as one
//               byte, else 0x80 and 8 bytes; a flag as its byte
//   extras      one byte: 1 when the fields the file does not hold (densityTested,
//               densityPercent, the menopause constants) differ from the defaults, then them
//   counts      6 bytes, bit i set for each of the 46 counts (CountSlot order) that is not 0,
//               then those counts as integers
//   relatives   their number (7-bit groups), then for each its slot (2 bytes: slot * 2 + wide)
//               and its seven integers, one byte each, or four each when wide
//
// Slots number the relatives in file order: mother 0, sisters 1-7, the grandmothers 8 and 9,
// the aunts 10-23, daughters 24-30, nieces 31-79 (group g member m at 31 + 7 g + m), the
// half-sisters 80-93, then the cousins and the uncles' daughters, 49 each, up to 289.
class CompactPatientRecord {
public:
    static constexpr int kRelativeSlots = 290;
    static constexpr int kCountSlots = 46;

    // The default record.
    CompactPatientRecord();
    explicit CompactPatientRecord(const PatientRecord& record);

    // The record a patient file holds, from one read with members beyond a group's count, groups
    // beyond a set's count and the fields the file does not hold left as they were (the reader's
    // quick way): those are taken as their defaults, as ReadPatientFile would have set them.
    static CompactPatientRecord FromFileRecord(const PatientRecord& record);

    // The record whose compact form Bytes() gave, in a program of this same build (a page's
    // Web Worker taking the page's list, say). The bytes are taken as they are, unchecked: never
    // from a file or from anyone else.
    static CompactPatientRecord FromBytes(std::string_view bytes) { return CompactPatientRecord(std::string(bytes)); }

    std::string_view Id() const;
    // The woman's age (PatientRecord::age), read without expanding the record.
    int Age() const;
    // The compact form itself: equal bytes hold equal records (for keying what was worked out
    // from a record, such as its risks).
    std::string_view Bytes() const { return m_bytes; }
    PatientRecord Expand() const;
    // Overwrites every field of record.
    void ExpandInto(PatientRecord& record) const;
    // Bytes of the compact form (without the string object holding them).
    std::size_t Size() const { return m_bytes.size(); }

    bool operator==(const CompactPatientRecord&) const = default;

private:
    friend class PatientRecordExpander;
    explicit CompactPatientRecord(std::string bytes) : m_bytes(std::move(bytes)) {}

    std::string m_bytes;
};

// One record, reused to expand compact records one after another (for writing a whole list):
// each Expand resets only what the previous one set instead of the whole record.
class PatientRecordExpander {
public:
    const PatientRecord& Expand(const CompactPatientRecord& compact);

private:
    PatientRecord m_record;
    std::vector<std::uint16_t> m_slotsSet;
    std::uint64_t m_countsSet = 0;
};

// The relative at slot 0..289 (see CompactPatientRecord) and the count at 0..45: the six groups'
// counts in file order, then per group set its own count followed by its seven groups' counts.
RelativeRecord& RelativeSlot(PatientRecord& record, int slot);
int& CountSlot(PatientRecord& record, int slot);
