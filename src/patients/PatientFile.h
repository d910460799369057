#pragma once

#include "patients/PatientRecord.h"

#include <vector>

// The ordered list of patients of one patient file, with the current one.
//
// Invariants: the list is never empty (1 to kMaxPatients records) and the current index always
// names one of its records. Whoever changes the size of the list through Records() sets the
// current index again.
class PatientFile {
public:
    // One default record, current.
    PatientFile();

    int Count() const { return static_cast<int>(m_records.size()); }
    const std::vector<PatientRecord>& Records() const { return m_records; }
    std::vector<PatientRecord>& Records() { return m_records; }

    PatientRecord& Current() { return m_records[static_cast<std::size_t>(m_current)]; }
    const PatientRecord& Current() const { return m_records[static_cast<std::size_t>(m_current)]; }
    // 0-based position of the current record; the form shows it plus one as "Patient no.".
    int CurrentIndex() const { return m_current; }
    // index is kept within 0 .. Count() - 1.
    void SetCurrentIndex(int index);

    // Starts a new file: exactly one record, reset to the defaults, current.
    void New();
    // Takes over a complete list read from a file (never empty); the first record becomes current.
    void Replace(std::vector<PatientRecord> records);

private:
    std::vector<PatientRecord> m_records;
    int m_current = 0;
};
