#include "patients/PatientFile.h"

#include <algorithm>
#include <utility>

PatientFile::PatientFile() : m_records(1) {}

void PatientFile::SetCurrentIndex(int index)
{
    m_current = std::clamp(index, 0, Count() - 1);
}

void PatientFile::New()
{
    m_records.resize(1);
    m_records.front() = PatientRecord{};
    m_current = 0;
}

void PatientFile::Replace(std::vector<PatientRecord> records)
{
    if (records.empty())
        records.resize(1);
    m_records = std::move(records);
    m_current = 0;
}
