// SPDX-License-Identifier: Apache-2.0
#include "form/GeneticTestController.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// The group of the record that a person belongs to, and her place in it.
struct GroupMember {
    // Pointer to member naming which RelativeGroup of a PatientRecord holds the person, applied
    // with .* to the controller's record.
    RelativeGroup PatientRecord::*group;
    // The person's 0-based position in that group's members array.
    int index;
};

// Maps a Person to its group and index; the woman, mother, father and grandmothers belong to no
// group and give nullopt. For example kSister3 gives sisters with index kSister3 - kSister1 = 2.
std::optional<GroupMember> MemberOf(int person)
{
    using C = GeneticTestController;
    switch (person) {
    case C::kSister1:
    case C::kSister2:
    case C::kSister3: return GroupMember{&PatientRecord::sisters, person - C::kSister1};
    case C::kDaughter1:
    case C::kDaughter2: return GroupMember{&PatientRecord::daughters, person - C::kDaughter1};
    case C::kPaternalAunt1:
    case C::kPaternalAunt2: return GroupMember{&PatientRecord::paternalAunts, person - C::kPaternalAunt1};
    case C::kMaternalAunt1:
    case C::kMaternalAunt2: return GroupMember{&PatientRecord::maternalAunts, person - C::kMaternalAunt1};
    default: return std::nullopt;
    }
}

} // namespace

DialogDescription GeneticTestController::Description()
{
    // clang-format off
    const char* const people[kPeople] = {
        "Individual:",     "Mother:",         "Father:",         "Paternal gran:", "Maternal gran:",
        "Sister 1",        "Sister 2",        "Sister 3",        "Daughter 1",     "Daughter 2",
        "Paternal aunt 1", "Paternal aunt 2", "Maternal aunt 1", "Maternal aunt 2"};
    // clang-format on
    // Button i chooses GeneticTestResult i.
    const std::vector<std::string> results = {"No test:", "Negative:", "BRCA1:", "BRCA2:"};
    DialogDescription d{"Genetic testing results", {}};
    for (int p = 0; p < kPeople; ++p) {
        const std::string who = PlainLabel(people[p]);
        // Field p is person p, so the Person values double as field indices in Start, Accept and
        // PersonEnabled.
        DialogFieldInfo field = DialogEntry(p, "", people[p], "", who + ", genetic test result");
        field.kind = DialogFieldKind::kChoice;
        field.choices = results;
        // One accessible name per button, in button order, each the person's name followed by that
        // result's label.
        for (const std::string& result : results)
            field.choiceNames.push_back(who + ", " + LowerFirst(PlainLabel(result)));
        d.fields.push_back(std::move(field));
    }
    return d;
}

int& GeneticTestController::Result(int person)
{
    switch (person) {
    case kWoman: return m_record.geneticTest;
    case kMother: return m_record.mother.geneticTest;
    case kFather: return m_record.fatherGeneticTest;
    case kPaternalGran: return m_record.paternalGrandmother.geneticTest;
    case kMaternalGran: return m_record.maternalGrandmother.geneticTest;
    default: {
        // Every Person not handled above is a group member, so MemberOf yields a value for any
        // person in 0..kPeople-1.
        const GroupMember m = *MemberOf(person);
        // The index addresses the members array whatever the group's count, so results of disabled
        // members are shown and stored as well.
        return (m_record.*m.group).members[static_cast<std::size_t>(m.index)].geneticTest;
    }
    }
}

bool GeneticTestController::PersonEnabled(int person) const
{
    const std::optional<GroupMember> m = MemberOf(person);
    // A group member is enabled only while her index is below the group's count: with
    // sisters.count 2, sisters 1 and 2 (indices 0 and 1) are enabled and sister 3 (index 2) is
    // not.
    return !m || m->index < (m_record.*(m->group)).count;
}

void GeneticTestController::Start()
{
    for (int p = 0; p < kPeople; ++p) {
        const int stored = Result(p);
        // A stored code that is not a result shows -1, which selects no button.
        m_screen.ShowChoice(p, IsGeneticTestResult(stored) ? stored : -1);
        m_screen.SetEnabled(p, PersonEnabled(p));
    }
}

bool GeneticTestController::Accept()
{
    for (int p = 0; p < kPeople; ++p) {
        const int chosen = m_screen.Choice(p);
        // Only a valid choice overwrites the record, so a group left with no button keeps its
        // stored code.
        if (IsGeneticTestResult(chosen))
            Result(p) = chosen;
    }
    return true;
}
