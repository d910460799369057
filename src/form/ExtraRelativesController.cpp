// SPDX-License-Identifier: Apache-2.0
#include "form/ExtraRelativesController.h"

#include "form/DialogEntryReader.h"
#include "form/ValueEntry.h"

#include <string>

DialogDescription ExtraRelativesController::Description(const std::string& section)
{
    // "Paternal\naunts:" -> "aunt": what one member of the group is called.
    std::string member = PlainLabel(section);
    // The text after the last space is taken, or the whole label when there is no space; a
    // trailing "s" is then dropped, e.g. "Daughters" gives "daughter".
    member = LowerFirst(member.substr(member.rfind(' ') == std::string::npos ? 0 : member.rfind(' ') + 1));
    if (!member.empty() && member.back() == 's')
        member.pop_back();
    const std::string group = PlainLabel(section);
    DialogDescription d{"Extra relatives", {}};
    // The fields are added in id order, the count then breast box and age per member, so their
    // positions match kCountField, BreastField and AgeField.
    d.fields.push_back(DialogCount(kCountField, section, "", "Number:", group + ", number"));
    for (int k = 0; k < kShownMembers; ++k) {
        const std::string number = std::to_string(k + 1);
        const std::string who = group + ", " + member + " " + number;
        d.fields.push_back(DialogCheck(BreastField(k), section, number, "Breast  cancer:", who + ", breast cancer"));
        d.fields.push_back(DialogEntry(AgeField(k), section, number, "Age:", who + ", age"));
    }
    return d;
}

void ExtraRelativesController::Start()
{
    m_screen.ShowText(kCountField, std::to_string(m_group.count));
    for (int k = 0; k < kShownMembers; ++k) {
        const RelativeRecord& member = m_group.members[static_cast<std::size_t>(k)];
        // Any non-zero flag shows as a ticked box (1).
        m_screen.ShowChoice(BreastField(k), member.affectedBreast != 0 ? 1 : 0);
        m_screen.ShowText(AgeField(k), FormatIntEntry(member.age));
    }
    ApplyEnabling();
}

bool ExtraRelativesController::MemberEnabled(int count, int k)
{
    // A count of 7 or more, or a negative one, enables every member; otherwise only members below
    // the count are enabled, e.g. count 2 enables members 0 and 1.
    return count >= kShownMembers || count < 0 || k < count;
}

void ExtraRelativesController::OnCountEdited()
{
    // An emptied "Number:" is not read, so clearing the entry to type a new count reports no
    // error.
    if (!m_screen.Text(kCountField).empty())
        ReadFields();
}

bool ExtraRelativesController::Accept()
{
    return ReadFields();
}

bool ExtraRelativesController::ReadFields()
{
    // The reader writes each field into the group in turn, as long as the earlier ones were
    // accepted.
    DialogEntryReader reader(m_screen);
    reader.ReadCount(kCountField, m_group.count);
    for (int k = 0; k < kShownMembers; ++k) {
        RelativeRecord& member = m_group.members[static_cast<std::size_t>(k)];
        reader.ReadCheck(BreastField(k), member.affectedBreast);
        reader.ReadIntEntry(AgeField(k), member.age);
    }
    // Enabling follows whatever count the read left in the group, valid read or not.
    ApplyEnabling();
    return reader.Ok();
}

void ExtraRelativesController::ApplyEnabling()
{
    for (int k = 0; k < kShownMembers; ++k) {
        const bool enabled = MemberEnabled(m_group.count, k);
        m_screen.SetEnabled(BreastField(k), enabled);
        m_screen.SetEnabled(AgeField(k), enabled);
    }
}
