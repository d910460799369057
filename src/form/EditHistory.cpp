// SPDX-License-Identifier: Apache-2.0
#include "form/EditHistory.h"

#include "patients/PatientFields.h"

#include <utility>

namespace {

// "age_at_menarche" -> "age at menarche"; the units and abbreviations as the form writes them.
std::string ReadableColumn(std::string column)
{
    for (char& c : column)
        if (c == '_')
            c = ' ';
    if (column == "height m")
        return "height";
    if (column == "weight kg")
        return "weight";
    if (column.rfind("hrt", 0) == 0)
        return "HRT" + column.substr(3);
    if (column == "lcis")
        return "LCIS";
    return column;
}

std::string PatientText(int index)
{
    return "patient " + std::to_string(index + 1);
}

} // namespace

// Collects the names of what differs in a fixed order: the ID, then each patient field, then each
// family part. One name is returned as it is and two are joined with "and". None, or three and
// more, give "changes"; for example age and weight differing give "age and weight".
std::string DescribeRecordChange(const PatientRecord& before, const PatientRecord& after)
{
    std::vector<std::string> changed;
    if (before.id != after.id)
        changed.emplace_back("ID");
    // field.Of reads that field's value from the record given, so each field is compared between
    // the two versions.
    ForEachPatientField([&](const auto& field) {
        if (field.Of(before) != field.Of(after))
            changed.push_back(ReadableColumn(field.column));
    });
    // Each family part is compared through the member pointer its kind selects: a single relative,
    // a group, or a set of groups.
    for (const FamilyField& part : kFamilyFields) {
        bool differs = false;
        switch (part.kind) {
        case RelationKind::Single: differs = before.*part.single != after.*part.single; break;
        case RelationKind::Group: differs = before.*part.group != after.*part.group; break;
        case RelationKind::GroupSet: differs = before.*part.set != after.*part.set; break;
        }
        if (differs)
            changed.push_back(ReadableColumn(part.column));
    }
    if (changed.size() == 1)
        return changed.front();
    if (changed.size() == 2)
        return changed[0] + " and " + changed[1];
    return "changes";
}

// Every step starts costing sizeof(Step); only RecordReordered adds the size of the list it holds.
EditHistory::Step EditHistory::MakeStep(Kind kind, std::string what)
{
    Step step;
    step.kind = kind;
    step.what = std::move(what);
    step.bytes = sizeof(Step);
    return step;
}

// The file is held by reference and must outlive the history; its current record at construction
// is the first base.
EditHistory::EditHistory(PatientFile& file, std::size_t budgetBytes)
    : m_file(file), m_budget(budgetBytes), m_baseIndex(file.CurrentIndex()), m_base(file.Current())
{
}

void EditHistory::Rebase()
{
    m_baseIndex = m_file.CurrentIndex();
    m_base = m_file.Current();
}

bool EditHistory::RecordEdits()
{
    // While held, the base is kept too, so every change made meanwhile ends up in the one step
    // taken after release.
    if (m_held)
        return false;
    if (m_baseIndex != m_file.CurrentIndex()) {
        // Another record became current without being shown through the history's owner: its
        // edits cannot be told from the base, so it becomes the base.
        Rebase();
        return false;
    }
    // No difference from the base adds nothing, so committing without a change leaves the history
    // as it is.
    if (m_file.Current() == m_base)
        return false;
    // The step is named from the base's index, e.g. base index 2 with only the age changed gives
    // "age of patient 3".
    Step step =
        MakeStep(Kind::Record, DescribeRecordChange(m_base, m_file.Current()) + " of " + PatientText(m_baseIndex));
    step.index = m_baseIndex;
    // The step takes the old base before Rebase refills m_base from the file; the other way round,
    // the step would hold the edited record and undo would change nothing.
    step.record = std::move(m_base);
    step.bytes = sizeof(Step);
    Rebase();
    Push(std::move(step));
    return true;
}

void EditHistory::RecordAdded(int previousCurrent)
{
    // The record was appended at the end, so it is named by the last position, e.g. a fifth record
    // gives "adding patient 5". The step's record stays empty until an undo fills it.
    Step step = MakeStep(Kind::Added, "adding " + PatientText(m_file.Count() - 1));
    step.index = previousCurrent;
    step.bytes = sizeof(Step);
    Rebase();
    Push(std::move(step));
}

void EditHistory::RecordRemoved(int index, PatientRecord record)
{
    Step step = MakeStep(Kind::Removed, "removing " + PatientText(index));
    step.index = index;
    step.record = std::move(record);
    step.bytes = sizeof(Step);
    Rebase();
    Push(std::move(step));
}

void EditHistory::RecordReordered(const std::string& what, PatientFile before)
{
    Step step = MakeStep(Kind::WholeList, what);
    // The size is taken before the list is moved into the step; after the move, before no longer
    // holds it.
    step.bytes = sizeof(Step) + before.CompactBytes();
    step.list = std::move(before);
    Rebase();
    Push(std::move(step));
}

void EditHistory::Push(Step step)
{
    // A new step ends the steps that were undone; the saved state may go with them.
    for (std::size_t i = m_next; i < m_steps.size(); ++i)
        m_bytes -= m_steps[i].bytes;
    // Steps from m_next on are the undone ones, and their bytes are subtracted before they are
    // erased.
    m_steps.erase(m_steps.begin() + static_cast<std::ptrdiff_t>(m_next), m_steps.end());
    // A saved state among the erased steps cannot be reached any more, e.g. m_saved 3 with m_next
    // 1 becomes -1; m_saved equal to m_next stays.
    if (m_saved > static_cast<long long>(m_next))
        m_saved = -1;
    m_bytes += step.bytes;
    m_steps.push_back(std::move(step));
    m_next = m_steps.size();
    // The oldest steps go while the history holds more than its budget; the newest one stays.
    std::size_t dropped = 0;
    // The last step pushed is never dropped, even when it alone is over the budget.
    while (m_bytes > m_budget && m_steps.size() - dropped > 1) {
        m_bytes -= m_steps[dropped].bytes;
        ++dropped;
    }
    if (dropped > 0) {
        m_steps.erase(m_steps.begin(), m_steps.begin() + static_cast<std::ptrdiff_t>(dropped));
        m_next -= dropped;
        // Saved indices shift down by the number dropped: with 2 dropped, 5 becomes 3 and 2
        // becomes 0, while 1 lies before the oldest kept state and becomes -1.
        m_saved = m_saved >= static_cast<long long>(dropped) ? m_saved - static_cast<long long>(dropped) : -1;
    }
    Changed();
}

// Each step holds the other version of what it changed, so exchanging it with the list both undoes
// and redoes, and the step then holds the version for the way back.
void EditHistory::Exchange(Step& step, bool undo)
{
    switch (step.kind) {
    // The record at the step's index and the step's record change places; the same code serves
    // undo and redo.
    case Kind::Record: {
        PatientRecord now = m_file.Record(step.index);
        m_file.SetRecord(step.index, step.record);
        step.record = std::move(now);
        m_file.SetCurrentIndex(step.index);
        break;
    }
    case Kind::Added:
        // Undoing an add keeps the last record in the step so that redo can append it again, and
        // makes the previous current record current again.
        if (undo) {
            step.record = m_file.Record(m_file.Count() - 1);
            m_file.Remove(m_file.Count() - 1);
            m_file.SetCurrentIndex(step.index);
        } else {
            m_file.Append({step.record});
            m_file.SetCurrentIndex(m_file.Count() - 1);
        }
        break;
    case Kind::Removed:
        // Undo puts the kept record back at its index; redo removes it again and keeps it anew.
        if (undo) {
            m_file.Insert(step.index, step.record);
        } else {
            step.record = m_file.Record(step.index);
            m_file.Remove(step.index);
        }
        break;
    // m_file is a reference, so the swap exchanges the contents of the patient file itself with
    // the step's list.
    case Kind::WholeList: std::swap(m_file, step.list); break;
    }
    // After every exchange the current record becomes the base, so the next RecordEdits does not
    // count the exchanged state as an edit.
    Rebase();
}

std::string EditHistory::UndoText() const
{
    return CanUndo() ? "Undo " + m_steps[m_next - 1].what : std::string("Undo");
}

std::string EditHistory::RedoText() const
{
    return CanRedo() ? "Redo " + m_steps[m_next].what : std::string("Redo");
}

bool EditHistory::Undo()
{
    if (!CanUndo())
        return false;
    // m_next - 1 is the last step done: undo counts down first, and redo at 213 uses m_next before
    // counting up.
    --m_next;
    Exchange(m_steps[m_next], true);
    Changed();
    return true;
}

bool EditHistory::Redo()
{
    if (!CanRedo())
        return false;
    Exchange(m_steps[m_next], false);
    ++m_next;
    Changed();
    return true;
}

void EditHistory::MarkSaved()
{
    m_saved = static_cast<long long>(m_next);
    Changed();
}

void EditHistory::Clear()
{
    m_steps.clear();
    m_next = 0;
    // m_saved and m_next are both 0, so IsAtSavedState is true after clearing.
    m_saved = 0;
    m_bytes = 0;
    Rebase();
    Changed();
}

void EditHistory::Changed()
{
    if (m_onChanged)
        m_onChanged();
}
