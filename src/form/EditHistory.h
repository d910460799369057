// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "patients/PatientFile.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// The undo history of a patient list: every change of the list as a step that can be undone and
// redone, each named for the Edit menu ("age of patient 3", "adding patient 5").
//
// Edits of the current record are measured against a base: the current record as it stood when
// it was shown (Rebase). RecordEdits compares the record with its base and, when they differ,
// adds one step holding the record as it was; the form calls it whenever it commits, so that a
// field's value, a relatives dialog's OK or a box clicked is one step each. The list commands
// add their own steps after they changed the list (RecordAdded, RecordRemoved, RecordReordered).
//
// A step is undone and redone by exchanging what it holds with the list: the record at its
// position, the whole list (sorting, importing), or one record removed or put back. Undo and
// Redo make the patient concerned current; the caller shows it and rebases.
//
// The history knows which step the saved file matches (MarkSaved); IsAtSavedState tells whether
// the list is back there. Whole-list steps take as much memory as the list; the oldest steps are
// dropped when the history holds more than its budget.
class EditHistory {
public:
    static constexpr std::size_t kDefaultBudget = std::size_t{256} << 20; // bytes

    explicit EditHistory(PatientFile& file, std::size_t budgetBytes = kDefaultBudget);

    // The current record as it stands becomes the base for RecordEdits.
    void Rebase();
    // Adds a step when the current record differs from its base (what the patient file stores of
    // it), and rebases; true when a step was added. Nothing while the history is held.
    bool RecordEdits();
    // While held, RecordEdits adds nothing and keeps the base. A front end whose dialogs cannot
    // stop the form's action until they close (the web page opens them, lets the action end, and
    // runs it again with what the dialog left) holds the history while a dialog is open: the
    // action and the dialog's changes then make one step, as a modal dialog's would.
    void Hold(bool held) { m_held = held; }
    bool IsHeld() const { return m_held; }
    // After a record was appended at the end and made current: previousCurrent is the index that
    // was current before.
    void RecordAdded(int previousCurrent);
    // After the record at index was removed; record is what it held.
    void RecordRemoved(int index, PatientRecord record);
    // After the list was rearranged or extended as a whole; before is the list as it was. what
    // names the change ("sorting by ID", "importing family.csv").
    void RecordReordered(const std::string& what, PatientFile before);

    bool CanUndo() const { return m_next > 0; }
    bool CanRedo() const { return m_next < m_steps.size(); }
    // "Undo age of patient 3", or "Undo" when there is nothing to undo; the same with "Redo".
    std::string UndoText() const;
    std::string RedoText() const;
    // False when there is nothing to undo or redo.
    bool Undo();
    bool Redo();

    // The list as it stands is what the file holds (after opening or saving).
    void MarkSaved();
    bool IsAtSavedState() const { return m_saved == static_cast<long long>(m_next); }
    // Forgets every step (a new or another file); the list is at its saved state.
    void Clear();
    // The list as it stands is not what any file holds (a recovered copy), nor is any state the
    // history can reach.
    void ForgetSavedState() { m_saved = -1; }

    std::size_t StepCount() const { return m_steps.size(); }

    // Called after every change of the history (a step added, undone, redone, cleared).
    void SetChangedHandler(std::function<void()> handler) { m_onChanged = std::move(handler); }

private:
    enum class Kind { Record, Added, Removed, WholeList };
    struct Step {
        Kind kind = Kind::Record;
        std::string what;
        int index = 0;         // Record, Removed: the record's position; Added: the previous current
        PatientRecord record;  // Record: the other version; Added: the record added, once undone
        PatientFile list;      // WholeList: the other version of the list
        std::size_t bytes = 0; // what the step holds, roughly
    };

    static Step MakeStep(Kind kind, std::string what);
    void Push(Step step);
    void Exchange(Step& step, bool undo);
    void Changed();

    PatientFile& m_file;
    std::size_t m_budget;
    std::vector<Step> m_steps;
    std::size_t m_next = 0; // steps before it are done, from it on undone
    long long m_saved = 0;  // m_next at the saved state; -1 when it cannot be reached
    std::size_t m_bytes = 0;
    bool m_held = false;
    int m_baseIndex = 0;
    PatientRecord m_base;
    std::function<void()> m_onChanged;
};

// What differs between two versions of a record, as the Edit menu names it: one field or part of
// the family ("age", "ID", "height", "maternal aunts"), two of them ("sisters and nieces"), or
// "changes" when more differ.
std::string DescribeRecordChange(const PatientRecord& before, const PatientRecord& after);
