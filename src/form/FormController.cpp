// SPDX-License-Identifier: Apache-2.0
#include "form/FormController.h"

#include "form/UnitConversions.h"
#include "form/ValueEntry.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace {

// One row per group count field: the form columns that show the group's first members and the
// count from which "Extra relatives" opens. Only the first columnCount columns are read.
struct GroupAction {
    FormField numberField;
    int dialogFrom; // "Extra relatives" opens from this count up
    const char* title;
    std::array<FormRelative, 3> columns;
    int columnCount;
};

// Sisters have three columns on the form, so their dialog opens from 4; the other groups have two,
// so theirs opens from 3.
const GroupAction kGroupActions[] = {
    {kFieldSistersNumber, 4, "Sisters:", {kFormSister1, kFormSister2, kFormSister3}, 3},
    {kFieldPaternalAuntsNumber, 3, "Paternal\naunts:", {kFormPaternalAunt1, kFormPaternalAunt2, kFormMother}, 2},
    {kFieldMaternalAuntsNumber, 3, "Maternal\naunts:", {kFormMaternalAunt1, kFormMaternalAunt2, kFormMother}, 2},
    {kFieldDaughtersNumber, 3, "Daughters:", {kFormDaughter1, kFormDaughter2, kFormMother}, 2},
};

int& GroupCountValue(FormValues& v, FormField numberField)
{
    // Any field other than the first three falls to the daughters' count.
    switch (numberField) {
    case kFieldSistersNumber: return v.sistersCount;
    case kFieldMaternalAuntsNumber: return v.maternalAuntsCount;
    case kFieldPaternalAuntsNumber: return v.paternalAuntsCount;
    default: return v.daughtersCount;
    }
}

RelativeGroup& RecordGroup(PatientRecord& r, FormField numberField)
{
    switch (numberField) {
    case kFieldSistersNumber: return r.sisters;
    case kFieldMaternalAuntsNumber: return r.maternalAunts;
    case kFieldPaternalAuntsNumber: return r.paternalAunts;
    default: return r.daughters;
    }
}

// Every field id from 0 to kFormFieldCount - 1, for showing the whole form at once.
std::array<FormField, kFormFieldCount> AllFields()
{
    std::array<FormField, kFormFieldCount> all{};
    for (int i = 0; i < kFormFieldCount; ++i)
        all[static_cast<std::size_t>(i)] = static_cast<FormField>(i);
    return all;
}

} // namespace

// history may be null; every use below checks it first.
FormController::FormController(PatientFile& file, FormScreen& screen, FormDialogs& dialogs, UserPrompts& prompts,
                               EditHistory* history)
    : m_file(file), m_screen(screen), m_dialogs(dialogs), m_prompts(prompts), m_history(history),
      m_states(ComputeFieldStates(m_values))
{
}

void FormController::ApplyStates()
{
    m_screen.ApplyFieldStates(m_states);
}

// Reverts a box click that the read refused: the box shown is flipped back, and value gets the
// same result, e.g. a box shown ticked (1) sets value to 0.
void FormController::UndoBoxClick(FormField box, int& value)
{
    FormEntries entries = m_screen.ReadEntries();
    value = entries.Choice(box) != 0 ? 0 : 1;
    entries.Choice(box) = value;
    const FormField changed[] = {box};
    m_screen.ShowEntries(entries, changed);
}

void FormController::ShowFields(std::initializer_list<FormField> fields)
{
    // Only the fields listed are redrawn from m_values; the others keep what the screen shows.
    m_screen.ShowEntries(FillFormEntries(m_values), std::span<const FormField>(fields.begin(), fields.size()));
}

void FormController::Start()
{
    m_values.patientNumber = 1;
    // The record is loaded into a copy, and only the relatives' ovarian and bilateral age texts
    // are taken from it. The other fields show m_values as it stands, and StoreAndRedraw then
    // stores that screen into the current record.
    FormValues fromRecord = m_values;
    LoadFormValues(m_file.Current(), fromRecord);
    for (int r = 0; r < kFormRelativeCount; ++r) {
        const auto relative = static_cast<FormRelative>(r);
        m_values.Relative(relative).ovarianText = fromRecord.Relative(relative).ovarianText;
        m_values.Relative(relative).bilateralText = fromRecord.Relative(relative).bilateralText;
    }
    const auto all = AllFields();
    m_screen.ShowEntries(FillFormEntries(m_values), all);
    m_states = ComputeFieldStates(m_values);
    ApplyStates();
    m_screen.SetScrollBar(m_values.patientNumber, m_file.Count());
    StoreAndRedraw();
    // The base is taken after the store, so what Start stored is not an undo step.
    if (m_history)
        m_history->Rebase();
}

void FormController::ShowFirstPatient()
{
    m_file.SetCurrentIndex(0);
    ShowCurrentRecord();
}

bool FormController::ReadScreen()
{
    ExchangeResult result = ReadFormEntries(m_screen.ReadEntries(), m_values);
    // Current() is used only when the file has a patient.
    if (result.ok && m_file.Count() > 0) {
        const PatientRecord& record = m_file.Current();
        // When the record has no room for the brothers' families at the new sisters' count, the
        // read fails on that count and m_values gets the record's count back.
        if (auto noRoom = NoRoomForBrothersFamily(record, m_values.sistersCount)) {
            result = {false, kFieldSistersNumber, std::move(*noRoom)};
            m_values.sistersCount = record.sisters.count;
        }
    }
    // The failed field is kept for OnPatientNumberEdited, which tells its own refused entry from
    // another's.
    m_failedField = result.failedField;
    m_states = ComputeFieldStates(m_values);
    ApplyStates();
    if (!result.ok) {
        m_prompts.ShowMessage(result.message);
        m_screen.FocusField(result.failedField, false);
    }
    return result.ok;
}

bool FormController::Save()
{
    const bool ok = ReadScreen();
    // The store runs even when the read failed, with m_values as the read left it; the result is
    // only reported.
    StoreFormValues(m_values, m_file.Current());
    // The niece families move with the sisters' count: the next store compares with them where
    // they now are.
    m_values.nieces = LoadNieceData(m_file.Current());
    return ok;
}

bool FormController::StoreAndRedraw()
{
    const bool ok = Save();
    m_screen.RedrawFamilyTree();
    return ok;
}

bool FormController::Commit()
{
    const bool ok = StoreAndRedraw();
    // Edits are recorded even when the read failed, so whatever was stored becomes a step.
    if (m_history)
        m_history->RecordEdits();
    return ok;
}

bool FormController::CommitForCommand()
{
    return Commit();
}

void FormController::ShowCurrentRecord()
{
    // The current index is 0-based; the patient number shown is 1-based.
    m_values.patientNumber = m_file.CurrentIndex() + 1;
    LoadFormValues(m_file.Current(), m_values);
    const auto all = AllFields();
    m_screen.ShowEntries(FillFormEntries(m_values), all);
    m_states = ComputeFieldStates(m_values);
    ApplyStates();
    m_screen.SetScrollBar(m_values.patientNumber, m_file.Count());
    // Showing a record normalises it; that is not an edit of the user's.
    StoreAndRedraw();
    if (m_history)
        m_history->Rebase();
}

void FormController::OnGroupNumberEdited(FormField numberField)
{
    // An emptied count is not acted on while it is being retyped.
    if (m_screen.ReadEntries().Text(numberField).empty())
        return;
    const GroupAction* action = nullptr;
    for (const GroupAction& a : kGroupActions)
        if (a.numberField == numberField)
            action = &a;
    if (action == nullptr)
        return;

    m_screen.MarkModified();
    // A refused entry stops here: no dialog opens and nothing is committed.
    if (!Save())
        return;
    // For example, a sisters' count of 4 opens the dialog and 3 does not.
    if (GroupCountValue(m_values, numberField) >= action->dialogFrom) {
        PatientRecord& record = m_file.Current();
        RelativeGroup& group = RecordGroup(record, numberField);
        // The dialog edits a copy: its members go into the record at once, but its count goes
        // through the form, as if typed there, so that what follows the count (the niece
        // families, the cousins' families) follows it too.
        RelativeGroup edited = group;
        m_dialogs.EditExtraRelatives(action->title, edited);
        group.members = edited.members;

        // The count goes into m_values and onto the screen at 930, so the read in Commit takes it
        // as if it had been typed.
        GroupCountValue(m_values, numberField) = edited.count;
        std::vector<FormField> shown{numberField};
        // The form's columns show the first members, so their flag and age are refreshed from the
        // members the dialog wrote into the record.
        for (int c = 0; c < action->columnCount; ++c) {
            const FormRelative relative = action->columns[static_cast<std::size_t>(c)];
            const RelativeRecord& rr = RecordRelative(record, relative);
            RelativeFormValues& rv = m_values.Relative(relative);
            const RelativeFields& f = FieldsOf(relative);
            // Unticking "Breast cancer:" in the dialog unticks "Bilateral:" as a click on the form
            // does; a record that holds the pair otherwise keeps it.
            const bool unticked = rv.affectedBreast != 0 && rr.affectedBreast == 0;
            rv.affectedBreast = rr.affectedBreast;
            rv.age = rr.age;
            shown.insert(shown.end(), {f.breast, f.age});
            if (f.bilateral != kNoField && unticked) {
                rv.bilateral = 0;
                rv.bilateralText.clear();
                shown.insert(shown.end(), {f.bilateral, f.bilateralText});
            }
        }
        m_screen.ShowEntries(FillFormEntries(m_values), shown);
        m_states = ComputeFieldStates(m_values);
        ApplyStates();
    }
    // Commit runs whether or not the dialog opened, so the typed count is stored and recorded as a
    // step.
    Commit();
}

void FormController::OnAffectedNieces()
{
    m_screen.MarkModified();
    if (!ReadScreen())
        return;
    NieceDialogSisters sisters;
    sisters.sistersCount = m_values.sistersCount;
    const FormRelative columns[3] = {kFormSister1, kFormSister2, kFormSister3};
    for (std::size_t k = 0; k < 3; ++k) {
        sisters.affectedBreast[k] = m_values.Relative(columns[k]).affectedBreast;
        sisters.ages[k] = m_values.Relative(columns[k]).age;
    }
    // The record's families, placed by the record's sisters as the form loaded them.
    const RelativeGroupSet& nieces = m_file.Current().nieces;
    // The families are placed by the record's own sisters' count, clamped to 0..kGroupCapacity,
    // and not by the count just read.
    const int sistersCount = std::clamp(m_file.Current().sisters.count, 0, kGroupCapacity);
    // Up to three families go to the sisters' columns. A fourth slot takes the family that follows
    // the last sister, e.g. 2 sisters and 3 families give columns 0 and 1 and slot 3 from family
    // 2.
    for (int c = 0; c < 3 && c < sistersCount && c < nieces.count; ++c)
        sisters.families[static_cast<std::size_t>(c)] = nieces.groups[static_cast<std::size_t>(c)];
    if (sistersCount < kGroupCapacity && nieces.count > sistersCount)
        sisters.families[3] = nieces.groups[static_cast<std::size_t>(sistersCount)];
    // The dialog writes into m_values.nieces, and Commit stores them with the rest of the form.
    m_dialogs.EditNieces(sisters, m_values.nieces);
    Commit();
}

// The dialog named by the member pointer edits the current record itself; the read first stores
// nothing but checks the screen, and Commit then stores the form and records one step.
void FormController::EditRecordInDialog(void (FormDialogs::*edit)(PatientRecord& record))
{
    m_screen.MarkModified();
    if (!ReadScreen())
        return;
    (m_dialogs.*edit)(m_file.Current());
    Commit();
}

void FormController::OnAffectedCousins()
{
    EditRecordInDialog(&FormDialogs::EditCousins);
}

void FormController::OnHalfSisters()
{
    EditRecordInDialog(&FormDialogs::EditHalfSisters);
}

void FormController::OnGeneticTesting()
{
    EditRecordInDialog(&FormDialogs::EditGeneticTests);
}

void FormController::OnViewFamilyHistory()
{
    // Save stores without recording a step; only the view of the family follows.
    if (!Save())
        return;
    m_dialogs.ShowFamilyView(m_file.Current());
}

void FormController::OnBreastCancerClicked(FormRelative relative)
{
    m_screen.MarkModified();
    const RelativeFields& f = FieldsOf(relative);
    if (f.bilateral != kNoField) {
        FormEntries entries = m_screen.ReadEntries();
        // Unticking "Breast cancer:" clears "Bilateral:" and its age text on the screen and in
        // m_values before Commit reads the screen.
        if (entries.Choice(f.breast) == 0) {
            entries.Choice(f.bilateral) = 0;
            entries.Text(f.bilateralText).clear();
            m_values.Relative(relative).bilateralText.clear();
            const FormField changed[] = {f.bilateral, f.bilateralText};
            m_screen.ShowEntries(entries, changed);
        }
    }
    Commit();
}

void FormController::OnBilateralClicked(FormRelative relative)
{
    const RelativeFields& f = FieldsOf(relative);
    if (f.bilateral == kNoField)
        return;
    m_screen.MarkModified();
    // A refused read puts the box back as it was, and nothing is committed.
    if (!ReadScreen()) {
        UndoBoxClick(f.bilateral, m_values.Relative(relative).bilateral);
        return;
    }
    RelativeFormValues& rv = m_values.Relative(relative);
    if (rv.bilateral != 0) {
        RelativeRecord& rr = RecordRelative(m_file.Current(), relative);
        // The stored age is offered as the default, and the answer goes into the record at once;
        // "Breast cancer:" is ticked too, since a second breast cancer implies a first.
        rr.ageAtSecondBreast = m_dialogs.AskSecondBreastAge(rr.ageAtSecondBreast);
        rv.bilateralText = FormatIntEntry(rr.ageAtSecondBreast);
        rv.affectedBreast = 1;
        ShowFields({f.bilateralText, f.breast});
    } else {
        rv.bilateralText.clear();
        ShowFields({f.bilateralText});
    }
    Commit();
}

void FormController::OnOvarianClicked(FormRelative relative)
{
    const RelativeFields& f = FieldsOf(relative);
    m_screen.MarkModified();
    if (!ReadScreen()) {
        UndoBoxClick(f.ovarian, m_values.Relative(relative).affectedOvary);
        return;
    }
    RelativeFormValues& rv = m_values.Relative(relative);
    // The age asked for goes straight into the record and is shown in the entry; unticking only
    // clears the entry text.
    if (rv.affectedOvary != 0) {
        RelativeRecord& rr = RecordRelative(m_file.Current(), relative);
        rr.ageAtOvarianCancer = m_dialogs.AskOvarianAge(rr.ageAtOvarianCancer);
        rv.ovarianText = FormatIntEntry(rr.ageAtOvarianCancer);
    } else {
        rv.ovarianText.clear();
    }
    ShowFields({f.ovarianText});
    Commit();
}

void FormController::OnWomanOvarianCancerClicked()
{
    m_screen.MarkModified();
    // A ticked box shows the stored age at once, so the screen is read with that age and not
    // with what the hidden entry held before.
    if (m_screen.ReadEntries().Choice(kFieldOvarianCancer) != 0) {
        m_values.ageAtOvarianCancer = m_file.Current().ageAtOvarianCancer;
        ShowFields({kFieldAgeAtOvarianCancer});
    }
    if (!ReadScreen())
        return; // the box stays as clicked; the invalid entry has the focus
    // Ticked: the focus goes to the age entry. Unticked: the age the read left in m_values is
    // written into the record.
    if (m_values.ovarianCancer != 0)
        m_screen.FocusField(kFieldAgeAtOvarianCancer, true);
    else
        m_file.Current().ageAtOvarianCancer = m_values.ageAtOvarianCancer;
    Commit();
}

void FormController::OnCommitRequested()
{
    Commit();
}

void FormController::OnParityChosen(int parity)
{
    m_screen.MarkModified();
    // Choosing a parity only changes which fields are enabled; nothing is read or committed until
    // the next commit.
    ApplyParityRule(m_states, parity);
    ApplyStates();
}

void FormController::OnMenopauseChosen()
{
    m_screen.MarkModified();
    // The result of the read is not checked and nothing is committed; the read refreshes the field
    // states.
    ReadScreen();
}

void FormController::OnHrtUseChosen(int hrtUse)
{
    m_screen.MarkModified();
    ApplyHrtRule(m_states, hrtUse);
    ApplyStates();
}

void FormController::OnUnitsChosen(int units)
{
    PatientRecord& record = m_file.Current();
    // Neither branch marks the file modified or commits: the record keeps the metric values, and
    // only their display changes.
    if (units == kUnitsImperial) {
        ApplyUnitsRule(m_states, kUnitsImperial);
        ApplyStates();
        // The metric entries are read into m_values and stored in the record, and the feet,
        // inches, stones and pounds shown are converted from what the record then holds.
        ReadScreen();
        record.SetHeightWeightMetric(m_values.heightM, m_values.weightKg);
        const ImperialHeight h = HeightToImperial(record.heightM);
        const ImperialWeight w = WeightToImperial(record.weightKg);
        m_values.heightFeet = h.feet;
        m_values.heightInches = h.inches;
        m_values.weightStone = w.stone;
        m_values.weightPounds = w.pounds;
        ShowFields({kFieldHeightFeet, kFieldHeightInches, kFieldWeightStone, kFieldWeightPounds});
    } else {
        // Save stores the other fields before the imperial entries are converted into the record's
        // metric height and weight.
        Save();
        ApplyUnitsRule(m_states, kUnitsMetric);
        ApplyStates();
        ReadScreen();
        record.SetHeightWeightMetric(HeightFromImperial(m_values.heightFeet, m_values.heightInches),
                                     WeightFromImperial(m_values.weightStone, m_values.weightPounds));
        m_values.heightM = HeightForMetricDisplay(record.heightM);
        m_values.weightKg = WeightForMetricDisplay(record.weightKg);
        ShowFields({kFieldHeightM, kFieldWeightKg});
    }
}

void FormController::OnFieldEdited(FormField field)
{
    if (EditMarksModified(field))
        m_screen.MarkModified();
}

void FormController::AfterListCommand(const ListCommandResult& result)
{
    if (result.modified)
        m_screen.MarkModified();
    if (!result.message.empty())
        m_prompts.ShowMessage(result.message);
    // A changed list shows the current record, which also rebases the history.
    if (result.changed)
        ShowCurrentRecord();
}

void FormController::OnAddPatient()
{
    // The pending edits are committed first, so they become a step of their own before the add.
    if (!Commit())
        return;
    m_screen.MarkModified();
    const int previous = m_file.CurrentIndex();
    const int count = m_file.Count();
    const ListCommandResult result = AddPatient(m_file);
    // The step is recorded only when a record was actually appended; AfterListCommand then shows
    // it and rebases.
    if (m_history && m_file.Count() > count)
        m_history->RecordAdded(previous);
    AfterListCommand(result);
    // The new patient is typed in from her first field.
    if (m_file.Count() > count)
        m_screen.FocusField(kFieldPatientId, true);
}

void FormController::OnRemovePatient()
{
    if (!Commit())
        return;
    // A list of one patient is emptied without asking.
    if (m_file.Count() > 1
        && !m_prompts.AskYesNo(RemovePatientQuestion(m_file.CurrentIndex() + 1, m_file.Current().id)))
        return;
    const int index = m_file.CurrentIndex();
    const int count = m_file.Count();
    // The removed record is copied only when there is a history to keep it.
    PatientRecord removed = m_history ? m_file.Current() : PatientRecord();
    const ListCommandResult result = RemovePatient(m_file);
    if (m_history && m_file.Count() < count)
        m_history->RecordRemoved(index, std::move(removed));
    AfterListCommand(result);
}

void FormController::OnSortPatients()
{
    if (!Commit())
        return;
    m_screen.MarkModified();
    std::optional<PatientFile> before;
    // The whole list is copied before sorting, and only when there is a history.
    if (m_history)
        before = m_file;
    const ListCommandResult result = SortPatients(m_file);
    if (before)
        m_history->RecordReordered("sorting by ID", std::move(*before));
    AfterListCommand(result);
}

void FormController::OnFindPatient()
{
    if (!Commit())
        return;
    const std::optional<std::string> id = m_dialogs.AskPatientIdToFind();
    if (!id)
        return;
    AfterListCommand(FindPatient(m_file, *id));
}

void FormController::OnScroll(ScrollAction action, int thumbPosition)
{
    if (!Commit()) {
        // The bar stays at the patient who is still shown.
        m_screen.SetScrollBar(m_file.CurrentIndex() + 1, m_file.Count());
        return;
    }
    // ScrollTarget is given the 1-based number of the patient shown.
    const int target = ScrollTarget(action, thumbPosition, m_file.CurrentIndex() + 1, m_file.Count());
    AfterListCommand(GoToPatient(m_file, target));
}

void FormController::OnPatientNumberEdited()
{
    if (m_screen.ReadEntries().Text(kFieldPatientNumber).empty())
        return;
    if (!Commit()) {
        // The number shown goes back to the patient still shown, unless it is the entry refused.
        if (m_failedField != kFieldPatientNumber) {
            m_values.patientNumber = m_file.CurrentIndex() + 1;
            ShowFields({kFieldPatientNumber});
        }
        return;
    }
    // GoToPatient gets the number that the read in Commit took from the entry.
    AfterListCommand(GoToPatient(m_file, m_values.patientNumber));
}

bool EditMarksModified(FormField field)
{
    // Moving between patients, switching units and read-only texts are not edits of the file.
    if (field == kNoField || field == kFieldPatientNumber || field == kFieldUnits)
        return false;
    return FieldInfo(field).kind != kKindReadOnlyText;
}
