// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "form/DialogDescription.h"
#include "form/DialogScreen.h"
#include "patients/PatientRecord.h"

// "Genetic testing results": one group of four buttons, "No test:", "Negative:", "BRCA1:",
// "BRCA2:" (button i chooses GeneticTestResult i), for each tested person, exchanged directly
// with the record: Start fills them, OK stores every group back (disabled ones included), any
// other way of closing stores nothing. A stored code outside 0..3 chooses no button and is kept
// as it is.
//
// Enabling from the record's counts: sister k (1-based) for k <= sisters.count; daughter k and
// aunt k likewise with that group's count; the woman, mother, father and grandmothers always.
class GeneticTestController {
public:
    // The tested people, in the order the dialog lists them; person i is field i.
    enum Person : int {
        kWoman,
        kMother,
        kFather,
        kPaternalGran,
        kMaternalGran,
        kSister1,
        kSister2,
        kSister3,
        kDaughter1,
        kDaughter2,
        kPaternalAunt1,
        kPaternalAunt2,
        kMaternalAunt1,
        kMaternalAunt2,
    };
    static constexpr int kPeople = kMaternalAunt2 + 1;

    // "Genetic testing results": one row per person ("Individual:", "Mother:", ... "Maternal
    // aunt 2"), each a group of the four result buttons, in one section without a title.
    static DialogDescription Description();

    // record and screen must outlive the controller.
    GeneticTestController(PatientRecord& record, DialogScreen& screen) : m_record(record), m_screen(screen) {}

    // Chooses each person's stored result and enables the groups.
    void Start();
    // OK: stores each chosen result; the dialog may always close.
    bool Accept();

    bool PersonEnabled(int person) const;

private:
    int& Result(int person);

    PatientRecord& m_record;
    DialogScreen& m_screen;
};
