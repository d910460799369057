// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "patients/CompactPatientRecord.h"
#include "patients/PatientFileLayout.h"
#include "patients/PatientRecord.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The ordered list of patients of one patient file, with the current one.
//
// The list keeps its records compact (CompactPatientRecord: a few hundred bytes each instead of
// 8.7 KB), so that a file of 100,000 patients takes a few tens of megabytes. The current record
// alone is held expanded, as the PatientRecord that the form edits in place through Current();
// it is written back into the list when another record becomes current and before the list is
// rearranged (sorting, removing), and whatever reads the whole list (Record, ExpandInto,
// ForEachRecord, saving, the risk file) reads the current record as it stands. So no edit of
// the current record is ever lost, and a reference from Current() stays valid for the list's
// life (it shows whichever record is current).
//
// Invariants: the list is never empty (1 to kMaxPatients records) and the current index always
// names one of its records.
class PatientFile {
public:
    // One default record, current.
    PatientFile();

    int Count() const { return static_cast<int>(m_records.size()); }

    PatientRecord& Current() { return m_current; }
    const PatientRecord& Current() const { return m_current; }
    // 0-based position of the current record; the form shows it plus one as "Patient no.".
    int CurrentIndex() const { return m_currentIndex; }
    // index is kept within 0 .. Count() - 1. The current record is written back first.
    void SetCurrentIndex(int index);

    // A copy of the record at index (0 .. Count() - 1), the current one as it stands.
    PatientRecord Record(int index) const;
    // The same into record, every field overwritten.
    void ExpandInto(int index, PatientRecord& record) const;
    std::string_view Id(int index) const;
    // The woman's age of the record at index, without expanding it.
    int Age(int index) const;
    // The record at index in its compact form (the current one as it stands).
    CompactPatientRecord Compact(int index) const;
    // Replaces the record at index (the current one too).
    void SetRecord(int index, const PatientRecord& record);

    // Appends the records at the end; the current record stays current.
    void Append(const std::vector<PatientRecord>& records);
    // Room for count records without moving the list.
    void Reserve(int count) { m_records.reserve(static_cast<std::size_t>(count)); }
    std::size_t Capacity() const { return m_records.capacity(); }
    // Puts record at index (0 .. Count()), the records from there on moving up one; it becomes
    // current.
    void Insert(int index, const PatientRecord& record);
    // Removes the record at index; the first record becomes current. The list keeps at least one
    // record: removing the only one leaves one default record.
    void Remove(int index);
    // Sorts the records by id as std::string compares them, keeping the order of equal ids; the
    // first record becomes current.
    void SortById();
    // The position of the first record whose id equals id, or -1.
    int Find(std::string_view id) const;

    // The line ends and byte-order mark of the file the list was read from; writing the list
    // keeps them. Replace leaves them; New goes back to the defaults ("\n", no mark).
    const PatientFileLayout& Layout() const { return m_layout; }
    void SetLayout(const PatientFileLayout& layout) { m_layout = layout; }

    // Starts a new file: exactly one record, reset to the defaults, current.
    void New();
    // Takes over a complete list (never empty); the first record becomes current.
    void Replace(const std::vector<PatientRecord>& records);
    void Replace(std::vector<CompactPatientRecord> records);

    // Calls visit(const PatientRecord&) for every record in list order, expanding one at a time.
    template <class Visit>
    void ForEachRecord(Visit&& visit) const
    {
        PatientRecordExpander expander;
        for (int i = 0; i < Count(); ++i)
            visit(i == m_currentIndex ? m_current : expander.Expand(m_records[static_cast<std::size_t>(i)]));
    }

    // Bytes the compact records take (for measuring the list).
    std::size_t CompactBytes() const;

private:
    // Writes the current record back into its place in the list.
    void StoreCurrent();
    // Makes the record at index current, without writing back the one that was.
    void LoadCurrent(int index);

    std::vector<CompactPatientRecord> m_records; // the current one's entry is stale until stored
    PatientRecord m_current;
    int m_currentIndex = 0;
    PatientFileLayout m_layout;
};
