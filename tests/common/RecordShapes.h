// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "patients/PatientRecord.h"

#include <cstdint>

// Makes records of every shape the patient file can hold, deterministically (the same seed gives
// the same records everywhere), for property tests of everything that loads and stores records
// and for the benchmarks (corvane-genpatients --shapes).
//
// Over a few hundred records every group (sisters, aunts on both sides, daughters, half-sisters on
// both sides) and every family of a group set (nieces with and without a brother's family,
// cousins on both sides, uncles' daughters) holds 0 to 7 members; members are affected and
// unaffected, with and without a second breast or ovarian cancer; ages are known, "u" (0), "?"
// (-99) or beyond the ranges the model accepts; genetic test codes are 0 to 3 and codes that
// name no result. Members beyond a count and families beyond a set's count hold their defaults,
// and numbers have at most six significant digits, as a record read from a file does.
//
// The records are shaped like the form's: aunts' families match the numbers of aunts, the niece
// set holds one family per sister and maybe a brother's, and a ticked "Ovarian cancer" of the
// woman never comes after her age.
class RecordShapeGenerator {
public:
    explicit RecordShapeGenerator(std::uint64_t seed = 20261213);

    // The next record; its id is "S" followed by index.
    PatientRecord Next(int index);

private:
    std::uint64_t Bits();
    int Uniform(int low, int high); // low..high inclusive
    bool Chance(int percent);
    int Age();
    int Pick(std::initializer_list<int> values);
    double Pick(std::initializer_list<double> values);
    RelativeRecord Relative();
    void FillGroup(RelativeGroup& group, int count);
    void FillSet(RelativeGroupSet& set, int count);

    std::uint64_t m_state;
};
