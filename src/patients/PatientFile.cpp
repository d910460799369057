// SPDX-License-Identifier: Apache-2.0
#include "patients/PatientFile.h"

#include <algorithm>
#include <utility>

// m_records(1) holds one default record from the start, so the list is never empty and index 0,
// the current index, names it.
PatientFile::PatientFile() : m_records(1) {}

void PatientFile::StoreCurrent()
{
    // The compact entry at the current index is stale while the form edits m_current; this brings
    // it up to date.
    m_records[static_cast<std::size_t>(m_currentIndex)] = CompactPatientRecord(m_current);
}

void PatientFile::LoadCurrent(int index)
{
    // Every caller keeps at least one record, so the range 0 .. Count() - 1 is never empty.
    m_currentIndex = std::clamp(index, 0, Count() - 1);
    m_records[static_cast<std::size_t>(m_currentIndex)].ExpandInto(m_current);
}

void PatientFile::SetCurrentIndex(int index)
{
    // Clamping before the comparison makes an out-of-range index that lands on the current record
    // a no-op: with 5 records and index 9, it becomes 4, and nothing is stored if 4 is current.
    index = std::clamp(index, 0, Count() - 1);
    if (index == m_currentIndex)
        return;
    // Storing must come first: LoadCurrent overwrites m_current, and the edits would be lost.
    StoreCurrent();
    LoadCurrent(index);
}

PatientRecord PatientFile::Record(int index) const
{
    // The current record's list entry is stale, so each reader serves m_current for the current
    // index.
    if (index == m_currentIndex)
        return m_current;
    return m_records.at(static_cast<std::size_t>(index)).Expand();
}

void PatientFile::ExpandInto(int index, PatientRecord& record) const
{
    if (index == m_currentIndex)
        record = m_current;
    else
        m_records.at(static_cast<std::size_t>(index)).ExpandInto(record);
}

std::string_view PatientFile::Id(int index) const
{
    if (index == m_currentIndex)
        return m_current.id;
    return m_records.at(static_cast<std::size_t>(index)).Id();
}

int PatientFile::Age(int index) const
{
    if (index == m_currentIndex)
        return m_current.age;
    return m_records.at(static_cast<std::size_t>(index)).Age();
}

CompactPatientRecord PatientFile::Compact(int index) const
{
    if (index == m_currentIndex)
        return CompactPatientRecord(m_current);
    return m_records.at(static_cast<std::size_t>(index));
}

void PatientFile::SetRecord(int index, const PatientRecord& record)
{
    // Only m_current changes here; the list entry catches up at the next StoreCurrent.
    if (index == m_currentIndex)
        m_current = record;
    else
        m_records.at(static_cast<std::size_t>(index)) = CompactPatientRecord(record);
}

void PatientFile::Append(const std::vector<PatientRecord>& records)
{
    m_records.reserve(m_records.size() + records.size());
    for (const PatientRecord& record : records)
        m_records.emplace_back(record);
}

void PatientFile::Insert(int index, const PatientRecord& record)
{
    // Stored first because the insertion shifts the current entry. The index may be Count(): with
    // 3 records, index 7 becomes 3 and the record goes last.
    StoreCurrent();
    index = std::clamp(index, 0, Count());
    m_records.insert(m_records.begin() + index, CompactPatientRecord(record));
    LoadCurrent(index);
}

void PatientFile::Remove(int index)
{
    // Stored before erasing, though the record is then reloaded from index 0.
    StoreCurrent();
    m_records.erase(m_records.begin() + std::clamp(index, 0, Count() - 1));
    if (m_records.empty())
        m_records.emplace_back();
    LoadCurrent(0);
}

void PatientFile::SortById()
{
    // The sort moves the entries themselves, so the current one must be up to date first.
    StoreCurrent();
    std::stable_sort(m_records.begin(), m_records.end(),
                     [](const CompactPatientRecord& a, const CompactPatientRecord& b) { return a.Id() < b.Id(); });
    LoadCurrent(0);
}

int PatientFile::Find(std::string_view id) const
{
    for (int i = 0; i < Count(); ++i)
        if (Id(i) == id)
            return i;
    return -1;
}

void PatientFile::New()
{
    // Together with shrink_to_fit, this releases the capacity a large file left behind.
    m_records.assign(1, CompactPatientRecord());
    m_records.shrink_to_fit();
    m_layout = {};
    LoadCurrent(0);
}

void PatientFile::Replace(const std::vector<PatientRecord>& records)
{
    std::vector<CompactPatientRecord> compact;
    compact.reserve(records.size());
    for (const PatientRecord& record : records)
        compact.emplace_back(record);
    Replace(std::move(compact));
}

void PatientFile::Replace(std::vector<CompactPatientRecord> records)
{
    if (records.empty())
        records.emplace_back();
    m_records = std::move(records);
    // No StoreCurrent: the old current record goes with the old list.
    LoadCurrent(0);
}

std::size_t PatientFile::CompactBytes() const
{
    // Capacity, not size, so reserved but unused slots count too.
    std::size_t bytes = m_records.capacity() * sizeof(CompactPatientRecord);
    for (const CompactPatientRecord& record : m_records)
        bytes += record.Size();
    return bytes;
}
