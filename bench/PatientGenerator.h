// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "patients/PatientRecord.h"

#include <cstdint>

// Makes realistic made-up patients for benchmarks, deterministically: the same seed gives the
// same patients on every platform (the generator uses its own arithmetic, not the standard
// distributions, whose results vary between libraries).
//
// Families vary up to the form's limits: up to 5 sisters, 5 aunts on each side, daughters, some
// nieces (with a brother's daughters now and then), cousins matching the aunts, half-sisters,
// uncles' daughters, unknown ages (-99), genetic test results and Ashkenazi families.
class PatientGenerator {
public:
    explicit PatientGenerator(std::uint64_t seed = 20240611);

    // The next patient; her id is "G" followed by index.
    PatientRecord Next(int index);

private:
    std::uint64_t Bits();
    int Uniform(int low, int high); // low..high inclusive; low when high <= low
    bool Chance(int percent);
    RelativeRecord Relative(int ageLow, int ageHigh, int affectedPercent);
    void FillGroup(RelativeGroup& group, int maxCount, int ageLow, int ageHigh, int affectedPercent);

    std::uint64_t m_state;
};
