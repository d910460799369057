// SPDX-License-Identifier: Apache-2.0
#include "form/FormValues.h"

#include "form/UnitConversions.h"
#include "form/ValueEntry.h"
#include "patients/PatientFileFormat.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <variant>
#include <vector>

// Gives a message only when her own ovarian cancer is ticked, its age is known (neither
// kUnknownInt nor 0), her age is at least 1 and the cancer age is above her age. For example, age
// 40 with cancer at 45 names 40 in the message, while 40 with cancer at 40 passes.
std::optional<std::string> OwnOvarianCancerAgeProblem(int womanAge, int ovarianCancer, int ageAtOvarianCancer)
{
    const bool known = ageAtOvarianCancer != kUnknownInt && ageAtOvarianCancer != 0;
    if (ovarianCancer == 0 || !known || womanAge < 1 || ageAtOvarianCancer <= womanAge)
        return std::nullopt;
    const std::string age = std::to_string(womanAge);
    return "Age at ovarian cancer cannot be above her age (" + age + "): please enter an age from 1 to " + age
           + ", u or ?";
}

namespace {

using FieldSlot = std::variant<std::monostate, int*, double*, std::string*>;

// The form value that a field shows.
FieldSlot Slot(FormValues& v, FormField field)
{
    // Fields held directly in FormValues are matched here first; a relative's fields fall through
    // to the search below, and a field that no case finds yields monostate.
    switch (field) {
    case kFieldPatientId: return &v.patientId;
    case kFieldPatientNumber: return &v.patientNumber;
    case kFieldWomanAge: return &v.womanAge;
    case kFieldMenarche: return &v.ageAtMenarche;
    case kFieldHeightM: return &v.heightM;
    case kFieldWeightKg: return &v.weightKg;
    case kFieldHeightFeet: return &v.heightFeet;
    case kFieldHeightInches: return &v.heightInches;
    case kFieldWeightStone: return &v.weightStone;
    case kFieldWeightPounds: return &v.weightPounds;
    case kFieldUnits: return &v.units;
    case kFieldParity: return &v.parity;
    case kFieldAgeFirstChild: return &v.ageAtFirstChild;
    case kFieldMenopauseStatus: return &v.menopauseStatus;
    case kFieldAgeAtMenopause: return &v.ageAtMenopause;
    case kFieldHyperplasia: return &v.hyperplasia;
    case kFieldAtypicalHyperplasia: return &v.atypicalHyperplasia;
    case kFieldLcis: return &v.lcis;
    case kFieldOvarianCancer: return &v.ovarianCancer;
    case kFieldAgeAtOvarianCancer: return &v.ageAtOvarianCancer;
    case kFieldAshkenazi: return &v.ashkenazi;
    case kFieldHrtUse: return &v.hrtUse;
    case kFieldHrtYearsUsed: return &v.hrtYearsUsedText;
    case kFieldHrtYearsIntended: return &v.hrtYearsIntendedText;
    case kFieldHrtYearsSinceUse: return &v.hrtYearsSinceUseText;
    case kFieldHrtType: return &v.hrtType;
    case kFieldSistersNumber: return &v.sistersCount;
    case kFieldMaternalAuntsNumber: return &v.maternalAuntsCount;
    case kFieldPaternalAuntsNumber: return &v.paternalAuntsCount;
    case kFieldDaughtersNumber: return &v.daughtersCount;
    default: break;
    }
    // Each relative's six column ids are compared in turn, and the matching member of that
    // relative's RelativeFormValues is returned by address.
    for (int r = 0; r < kFormRelativeCount; ++r) {
        const auto relative = static_cast<FormRelative>(r);
        const RelativeFields& f = FieldsOf(relative);
        RelativeFormValues& rv = v.Relative(relative);
        if (field == f.breast)
            return &rv.affectedBreast;
        if (field == f.age)
            return &rv.age;
        if (field == f.bilateral)
            return &rv.bilateral;
        if (field == f.ovarian)
            return &rv.affectedOvary;
        if (field == f.ovarianText)
            return &rv.ovarianText;
        if (field == f.bilateralText)
            return &rv.bilateralText;
    }
    return std::monostate{};
}

bool IsHrtDurationField(FormField field)
{
    return field == kFieldHrtYearsUsed || field == kFieldHrtYearsIntended || field == kFieldHrtYearsSinceUse;
}

// The label of a field without its colon, as a message names it.
std::string FieldName(FormField field)
{
    // Copies the label and drops one trailing colon; for example, "Age:" becomes "Age".
    std::string label = FieldInfo(field).label;
    if (!label.empty() && label.back() == ':')
        label.pop_back();
    return label;
}

std::optional<std::string> HrtDurationProblem(FormField field, const std::string& text)
{
    const bool sinceUse = field == kFieldHrtYearsSinceUse;
    // Empty text counts as 0 years and always passes. Other text must parse as a number entry of
    // at least 0, and years since use must also be at most kMaxHrtYearsSinceUse.
    const std::optional<double> years = text.empty() ? std::optional<double>(0.0) : ParseNumberEntry(text);
    if (years && *years >= 0.0 && (!sinceUse || *years <= kMaxHrtYearsSinceUse))
        return std::nullopt;
    if (sinceUse)
        return FieldName(field) + ": please enter a number of years from 0 to 5.";
    return FieldName(field) + ": please enter a number of years, 0 or more.";
}

// Reads one field; false with the message when its text is not valid for its kind.
bool ReadField(const FormEntries& entries, FormValues& values, FormField field, std::string& message)
{
    const FormFieldInfo& info = FieldInfo(field);
    const FieldSlot slot = Slot(values, field);
    const std::string& text = entries.Text(field);
    // The field's kind picks the parser. The slot's alternative must match the kind: string* for
    // free text, double* for number entries, and int* for plain ints, int entries, checks and
    // radios.
    switch (info.kind) {
    case kKindFreeText:
        // The id is checked for validity before its length. A refused entry returns false before
        // its slot is written, so the value read earlier stays.
        if (field == kFieldPatientId && !IsValidPatientId(text)) {
            message = kPatientIdMessage;
            return false;
        }
        if (field == kFieldPatientId && text.size() > kMaxIdBytes) {
            message = kPatientIdLengthMessage;
            return false;
        }
        // A duration is checked only when its text differs from the text already held. A loaded
        // text therefore reads back unchanged even if it would fail the check.
        if (IsHrtDurationField(field) && text != *std::get<std::string*>(slot)) {
            if (auto problem = HrtDurationProblem(field, text)) {
                message = std::move(*problem);
                return false;
            }
        }
        *std::get<std::string*>(slot) = text;
        return true;
    case kKindPlainInt: {
        const std::optional<int> value = ParsePlainInt(text);
        if (!value) {
            message = kPlainIntMessage;
            return false;
        }
        // With a range such as 0 to 7, the text "8" parses but is refused with the range message.
        if (info.ranged && (*value < info.rangeMin || *value > info.rangeMax)) {
            message = PlainIntRangeMessage(info.rangeMin, info.rangeMax);
            return false;
        }
        *std::get<int*>(slot) = *value;
        return true;
    }
    case kKindIntEntry: {
        const std::optional<int> value = ParseIntEntry(text);
        if (!value) {
            message = kIntEntryMessage;
            return false;
        }
        // Her age and the box are read before this entry (ExchangeOrder).
        if (field == kFieldAgeAtOvarianCancer) {
            // The check uses her age and the box as this same read has just stored them, not as
            // the record holds them.
            if (auto problem = OwnOvarianCancerAgeProblem(values.womanAge, values.ovarianCancer, *value)) {
                message = std::move(*problem);
                return false;
            }
        }
        *std::get<int*>(slot) = *value;
        return true;
    }
    case kKindNumberEntry: {
        const std::optional<double> value = ParseNumberEntry(text);
        if (!value) {
            message = kNumberEntryMessage;
            return false;
        }
        *std::get<double*>(slot) = *value;
        return true;
    }
    // Any nonzero check choice is stored as 1. A radio choice is stored as given.
    case kKindCheck: *std::get<int*>(slot) = entries.Choice(field) != 0 ? 1 : 0; return true;
    case kKindRadio: *std::get<int*>(slot) = entries.Choice(field); return true;
    case kKindReadOnlyText: return true;
    }
    return true;
}

// A duration text that the record shows is kept as the stored value; any other (valid) text is
// read as its number, empty text as 0.
void StoreDuration(const std::string& text, double& target)
{
    // A text equal to the stored value as FormatG shows it (the way LoadFormValues filled it)
    // keeps the record's value untouched. A text that ScanLeadingNumber rejects also leaves the
    // target as it was.
    if (text == FormatG(target))
        return;
    if (text.empty()) {
        target = 0.0;
        return;
    }
    if (const std::optional<double> value = ScanLeadingNumber(text))
        target = *value;
}

// A box's value goes into the record when its ticked state differs from the stored one.
template <class T>
void StoreCheck(int value, T& target)
{
    // Writes only when the ticked state changes. For example, a stored 2 with the box still ticked
    // stays 2; unticking it stores 0.
    if ((value != 0) != (target != 0))
        target = static_cast<T>(value != 0 ? 1 : 0);
}

// The age is always copied. Bilateral is stored only for columns that have the box, so the stored
// value of the others is kept; the form loads it as 0.
void StoreRelative(const RelativeFormValues& v, RelativeRecord& r, bool hasBilateral)
{
    StoreCheck(v.affectedBreast, r.affectedBreast);
    r.age = v.age;
    if (hasBilateral)
        StoreCheck(v.bilateral, r.bilateral);
    StoreCheck(v.affectedOvary, r.affectedOvary);
}

// The members of a family that the niece dialog counts: those with breast cancer, in order.
std::vector<std::size_t> AffectedNieces(const RelativeGroup& family)
{
    std::vector<std::size_t> affected;
    // The count is clamped to 0 .. kGroupCapacity, so a damaged count cannot index past members.
    for (int k = 0; k < std::clamp(family.count, 0, kGroupCapacity); ++k)
        if (family.members[static_cast<std::size_t>(k)].affectedBreast != 0)
            affected.push_back(static_cast<std::size_t>(k));
    return affected;
}

NieceFamilyValues LoadNieceFamily(const RelativeGroup& family)
{
    // Counts every affected niece but takes ages only from the first two. For example, members 0,
    // 3 and 5 affected gives count 3, with ages from members 0 and 3.
    const std::vector<std::size_t> affected = AffectedNieces(family);
    NieceFamilyValues v;
    v.count = static_cast<int>(affected.size());
    for (std::size_t k = 0; k < 2 && k < affected.size(); ++k)
        v.ages[k] = family.members[affected[k]].age;
    return v;
}

// What differs between v and the family as the form shows it (LoadNieceFamily) goes into
// family: a changed age of one of the first two affected nieces; a raised count adds affected
// nieces after the family's members (the first two with the ages shown), as far as the family
// has room; a lowered count removes the last affected nieces. Nieces without breast cancer are
// never changed, nor are the other fields of the nieces kept.
void StoreNieceFamily(const NieceFamilyValues& v, RelativeGroup& family)
{
    // What the form showed is rebuilt from the family itself, so only the values the user changed
    // are written.
    const NieceFamilyValues shown = LoadNieceFamily(family);
    const std::vector<std::size_t> affected = AffectedNieces(family);
    for (std::size_t k = 0; k < 2 && k < affected.size(); ++k)
        if (v.ages[k] != shown.ages[k])
            family.members[affected[k]].age = v.ages[k];
    const int count = std::clamp(v.count, 0, kGroupCapacity);
    if (count > shown.count) {
        family.count = std::clamp(family.count, 0, kGroupCapacity);
        // Appending stops at capacity. For example, shown count 1, new count 3 and a family of 4
        // members appends two nieces at 4 and 5. The first takes v.ages[1]; the second is a
        // default RelativeRecord with breast cancer set.
        for (int j = shown.count; j < count && family.count < kGroupCapacity; ++j) {
            RelativeRecord niece;
            niece.affectedBreast = 1;
            if (j < 2)
                niece.age = v.ages[static_cast<std::size_t>(j)];
            family.members[static_cast<std::size_t>(family.count++)] = niece;
        }
    } else if (count < shown.count) {
        // Positions in affected from count onward are the ones removed. For example, affected {0,
        // 3, 5} lowered to 1 removes members 3 and 5 and keeps all others in their order.
        const auto removed = affected.begin() + count;
        RelativeGroup kept;
        for (int k = 0; k < std::clamp(family.count, 0, kGroupCapacity); ++k) {
            const auto i = static_cast<std::size_t>(k);
            if (std::find(removed, affected.end(), i) == affected.end())
                kept.members[static_cast<std::size_t>(kept.count++)] = family.members[i];
        }
        family = kept;
    }
}

void LoadHeightWeight(const PatientRecord& record, FormValues& v)
{
    // Only the fields of the chosen unit system are filled; the other system's fields in v keep
    // what they held.
    if (v.units == kUnitsImperial) {
        const ImperialHeight h = HeightToImperial(record.heightM);
        const ImperialWeight w = WeightToImperial(record.weightKg);
        v.heightFeet = h.feet;
        v.heightInches = h.inches;
        v.weightStone = w.stone;
        v.weightPounds = w.pounds;
    } else {
        v.heightM = HeightForMetricDisplay(record.heightM);
        v.weightKg = WeightForMetricDisplay(record.weightKg);
    }
}

// Whether two values show as the same text in a NumberEntry.
bool SameNumberText(double a, double b)
{
    // Values that differ only beyond the displayed precision count as equal, so the stored value
    // is kept.
    return FormatNumberEntry(a) == FormatNumberEntry(b);
}

// The niece set: one family per sister, then the brother's after the sisters' families.
// oldSisters is the record's sisters count before this store. Families the form does not show
// (sisters 4 to 7) stay as they are; a family that the form changes is changed field by field.
// A sisters count outside the set's capacity (only from a damaged record) must not index past
// it, so the brother's family is dropped when there is no room.
void StoreNieces(const FormValues& v, int oldSisters, PatientRecord& record)
{
    // A copy with the old sisters count reproduces what the form loaded, because StoreFormValues
    // has already written the new count into record.
    PatientRecord before = record;
    before.sisters.count = oldSisters;
    const NieceData shown = LoadNieceData(before);
    // Nothing is written when neither the sisters count nor any niece family changed.
    if (v.sistersCount == oldSisters && v.nieces == shown)
        return;
    RelativeGroupSet& nieces = record.nieces;
    // The brother's family sits at index oldSisters. It is copied out first because a raised
    // sisters count reuses that slot for a sister.
    const bool hadBrother = oldSisters >= 0 && oldSisters < kGroupCapacity && nieces.count > oldSisters;
    RelativeGroup brother;
    if (hadBrother)
        brother = nieces.groups[static_cast<std::size_t>(oldSisters)];

    const int sisters = std::clamp(v.sistersCount, 0, kGroupCapacity);
    const int oldFamilies = std::clamp(nieces.count, 0, kGroupCapacity);
    for (int s = 0; s < 3; ++s) {
        const auto i = static_cast<std::size_t>(s);
        // A sister is new when she lies beyond the old count or beyond the families held. For
        // example, oldSisters 1 and sisters 3 clear slots 1 and 2, and slot 1 may have held the
        // brother's family.
        const bool newFamily = (s >= oldSisters || s >= oldFamilies) && s < sisters;
        if (newFamily) {
            // What the slot held was not hers: her family is what the form shows for her, if anything.
            nieces.groups[i] = RelativeGroup();
            if (v.nieces.sisters[i] != shown.sisters[i])
                StoreNieceFamily(v.nieces.sisters[i], nieces.groups[i]);
        } else {
            StoreNieceFamily(v.nieces.sisters[i], nieces.groups[i]);
        }
    }
    // Sisters without a column who are newly counted get empty families. For example, oldSisters 2
    // and sisters 5 empty slots 3 and 4; slot 2 was handled in the loop above.
    for (int s = std::max(oldSisters, 3); s < sisters; ++s)
        nieces.groups[static_cast<std::size_t>(s)].count = 0;

    nieces.count = sisters;
    // The brother's family stays while it is not changed or still holds a niece; one lowered to
    // no niece at all goes, and with it the brother.
    const bool unchanged = hadBrother && v.nieces.brother == shown.brother;
    // Runs even without a brother: an empty group raised by the form becomes a new brother's
    // family.
    StoreNieceFamily(v.nieces.brother, brother);
    // At a sisters count equal to kGroupCapacity there is no slot left, and the brother's family
    // is not put back.
    if ((unchanged || brother.count > 0) && sisters < kGroupCapacity) {
        nieces.groups[static_cast<std::size_t>(sisters)] = brother;
        ++nieces.count;
    }
}

std::string AgeTextIf(int ticked, int age)
{
    // An unticked box shows an empty age text whatever age is stored.
    return ticked != 0 ? FormatIntEntry(age) : std::string();
}

template <class Record>
auto& RelativeOf(Record& record, FormRelative relative)
{
    // The mother and kFormRelativeCount both fall through to record.mother. One template serves
    // both the const and the mutable RecordRelative.
    switch (relative) {
    case kFormSister1: return record.sisters.members[0];
    case kFormSister2: return record.sisters.members[1];
    case kFormSister3: return record.sisters.members[2];
    case kFormMaternalGran: return record.maternalGrandmother;
    case kFormPaternalGran: return record.paternalGrandmother;
    case kFormMaternalAunt1: return record.maternalAunts.members[0];
    case kFormMaternalAunt2: return record.maternalAunts.members[1];
    case kFormPaternalAunt1: return record.paternalAunts.members[0];
    case kFormPaternalAunt2: return record.paternalAunts.members[1];
    case kFormDaughter1: return record.daughters.members[0];
    case kFormDaughter2: return record.daughters.members[1];
    case kFormMother:
    case kFormRelativeCount: break;
    }
    return record.mother;
}

} // namespace

RelativeRecord& RecordRelative(PatientRecord& record, FormRelative relative)
{
    return RelativeOf(record, relative);
}

const RelativeRecord& RecordRelative(const PatientRecord& record, FormRelative relative)
{
    return RelativeOf(record, relative);
}

ExchangeResult ReadFormEntries(const FormEntries& entries, FormValues& values)
{
    ExchangeResult result;
    // Reads in ExchangeOrder and stops at the first refused field. Fields before it are already
    // written into values, and later ones keep their old values. failedField tells the caller
    // where to put the focus.
    for (const FormField field : ExchangeOrder()) {
        if (!ReadField(entries, values, field, result.message)) {
            result.ok = false;
            result.failedField = field;
            return result;
        }
    }
    return result;
}

FormEntries FillFormEntries(const FormValues& values)
{
    FormEntries entries;
    // Every field is filled, the read-only texts included. Plain integers use std::to_string, and
    // entries use their own formatters.
    FormValues v = values; // Slot() hands out writable pointers
    for (int i = 0; i < kFormFieldCount; ++i) {
        const auto field = static_cast<FormField>(i);
        const FormFieldInfo& info = FieldInfo(field);
        const FieldSlot slot = Slot(v, field);
        switch (info.kind) {
        case kKindFreeText:
        case kKindReadOnlyText: entries.Text(field) = *std::get<std::string*>(slot); break;
        case kKindPlainInt: entries.Text(field) = std::to_string(*std::get<int*>(slot)); break;
        case kKindIntEntry: entries.Text(field) = FormatIntEntry(*std::get<int*>(slot)); break;
        case kKindNumberEntry: entries.Text(field) = FormatNumberEntry(*std::get<double*>(slot)); break;
        case kKindCheck:
        case kKindRadio: entries.Choice(field) = *std::get<int*>(slot); break;
        }
    }
    return entries;
}

void StoreFormValues(const FormValues& v, PatientRecord& record)
{
    record.id = v.patientId;

    // Relatives are stored through their column even when the group's count leaves that column
    // unused.
    for (int r = 0; r < kFormRelativeCount; ++r) {
        const auto relative = static_cast<FormRelative>(r);
        StoreRelative(v.Relative(relative), RecordRelative(record, relative), FieldsOf(relative).bilateral != kNoField);
    }
    // The cousins' sets hold one family per aunt.
    if (record.maternalAunts.count != v.maternalAuntsCount)
        record.maternalCousins.count = v.maternalAuntsCount;
    if (record.paternalAunts.count != v.paternalAuntsCount)
        record.paternalCousins.count = v.paternalAuntsCount;
    // Taken before the count is overwritten, because StoreNieces finds the brother's family by the
    // old sisters count.
    const int oldSisters = record.sisters.count;
    record.sisters.count = v.sistersCount;
    record.maternalAunts.count = v.maternalAuntsCount;
    record.paternalAunts.count = v.paternalAuntsCount;
    record.daughters.count = v.daughtersCount;

    // Runs after the counts are written and before the rest of the record.
    StoreNieces(v, oldSisters, record);

    record.age = v.womanAge;
    StoreCheck(v.ovarianCancer, record.ovarianCancer);
    record.ageAtOvarianCancer = v.ageAtOvarianCancer;
    record.hrtUse = v.hrtUse;
    record.hrtType = v.hrtType;

    StoreDuration(v.hrtYearsUsedText, record.hrtYearsUsed);
    StoreDuration(v.hrtYearsIntendedText, record.hrtYearsIntended);
    StoreDuration(v.hrtYearsSinceUseText, record.hrtYearsSinceUse);

    record.SetMenopause(v.menopauseStatus, v.ageAtMenopause);

    // Height and weight keep their stored values while the form shows them as loaded.
    FormValues shown;
    shown.units = v.units;
    // shown holds what loading the record would display now. Matching texts keep the precise
    // stored metric values instead of recomputing them through the conversions.
    LoadHeightWeight(record, shown);
    double heightM = record.heightM;
    double weightKg = record.weightKg;
    // In imperial, a change to either feet or inches recomputes the height from both; stone and
    // pounds do the same for the weight.
    if (v.units == kUnitsImperial) {
        if (!SameNumberText(v.heightFeet, shown.heightFeet) || !SameNumberText(v.heightInches, shown.heightInches))
            heightM = HeightFromImperial(v.heightFeet, v.heightInches);
        if (!SameNumberText(v.weightStone, shown.weightStone) || !SameNumberText(v.weightPounds, shown.weightPounds))
            weightKg = WeightFromImperial(v.weightStone, v.weightPounds);
    } else {
        if (!SameNumberText(v.heightM, shown.heightM))
            heightM = v.heightM;
        if (!SameNumberText(v.weightKg, shown.weightKg))
            weightKg = v.weightKg;
    }
    record.SetHeightWeightMetric(heightM, weightKg);

    StoreCheck(v.hyperplasia, record.hyperplasia);
    StoreCheck(v.atypicalHyperplasia, record.atypicalHyperplasia);
    StoreCheck(v.lcis, record.lcis);
    record.ageAtMenarche = v.ageAtMenarche;
    StoreCheck(v.ashkenazi, record.ashkenazi);

    // Parity is set only when the answer or the first-child age differs. The answer is clamped to
    // 0..2 to fit ParityAnswer.
    if (v.parity != record.GetParity() || v.ageAtFirstChild != record.ageAtFirstChild)
        record.SetParity(static_cast<ParityAnswer>(std::clamp(v.parity, 0, 2)), v.ageAtFirstChild);
}

std::optional<std::string> NoRoomForBrothersFamily(const PatientRecord& record, int sistersCount)
{
    const int sisters = record.sisters.count;
    // Gives a message only when the record now holds a brother's family and the new count reaches
    // capacity. For example, capacity 7 and sistersCount 7 asks for at most 6 sisters.
    const bool brother = sisters >= 0 && sisters < kGroupCapacity && record.nieces.count > sisters;
    if (!brother || sistersCount < kGroupCapacity)
        return std::nullopt;
    return "The record holds at most " + std::to_string(kGroupCapacity)
           + " niece families, and the brother's daughters have one beside the sisters'. Enter at most "
           + std::to_string(kGroupCapacity - 1)
           + " sisters, or first set the brother's daughters to 0 in \"Affected Nieces\".";
}

NieceData LoadNieceData(const PatientRecord& record)
{
    NieceData nieces;
    // Only the families of the record's sisters: a slot past them holds the brother's family or
    // nothing of the record's.
    const int held = std::min(record.sisters.count, record.nieces.count);
    for (std::size_t s = 0; s < 3; ++s)
        if (static_cast<int>(s) < held)
            nieces.sisters[s] = LoadNieceFamily(record.nieces.groups[s]);
    const int brotherFamily = record.sisters.count;
    if (record.nieces.count > record.sisters.count && brotherFamily >= 0 && brotherFamily < kGroupCapacity)
        nieces.brother = LoadNieceFamily(record.nieces.groups[static_cast<std::size_t>(brotherFamily)]);
    else
        nieces.brother.count = 0;
    return nieces;
}

void LoadFormValues(const PatientRecord& record, FormValues& v)
{
    v.patientId = record.id;
    for (int r = 0; r < kFormRelativeCount; ++r) {
        const auto relative = static_cast<FormRelative>(r);
        const RelativeRecord& rr = RecordRelative(record, relative);
        RelativeFormValues& rv = v.Relative(relative);
        rv.affectedBreast = rr.affectedBreast;
        rv.age = rr.age;
        rv.affectedOvary = rr.affectedOvary;
        // Columns without a "Bilateral:" box load 0 whatever the record holds.
        rv.bilateral = FieldsOf(relative).bilateral != kNoField ? rr.bilateral : 0;
    }
    v.sistersCount = record.sisters.count;
    v.maternalAuntsCount = record.maternalAunts.count;
    v.paternalAuntsCount = record.paternalAunts.count;
    v.daughtersCount = record.daughters.count;

    v.nieces = LoadNieceData(record);

    v.womanAge = record.age;
    v.ovarianCancer = record.ovarianCancer;
    v.ageAtOvarianCancer = record.ageAtOvarianCancer;
    v.hrtUse = record.hrtUse;
    v.hrtType = record.hrtType;
    // These FormatG texts are what StoreDuration compares against when it decides whether to keep
    // the stored value.
    v.hrtYearsUsedText = FormatG(record.hrtYearsUsed);
    v.hrtYearsIntendedText = FormatG(record.hrtYearsIntended);
    v.hrtYearsSinceUseText = FormatG(record.hrtYearsSinceUse);

    v.menopauseStatus = record.GetMenopauseStatus();
    v.ageAtMenopause = record.GetAgeAtMenopause();

    // v.units must already hold the form's unit choice, because this function does not load it
    // from the record.
    LoadHeightWeight(record, v);

    v.hyperplasia = record.hyperplasia;
    v.atypicalHyperplasia = record.atypicalHyperplasia;
    v.lcis = record.lcis;
    v.ageAtMenarche = record.ageAtMenarche;
    v.ashkenazi = record.ashkenazi;

    v.parity = record.GetParity();
    v.ageAtFirstChild = record.ageAtFirstChild;

    // A second pass fills the read-only texts, each shown only when its box is ticked in the
    // record.
    for (int r = 0; r < kFormRelativeCount; ++r) {
        const auto relative = static_cast<FormRelative>(r);
        const RelativeRecord& rr = RecordRelative(record, relative);
        RelativeFormValues& rv = v.Relative(relative);
        rv.ovarianText = AgeTextIf(rr.affectedOvary, rr.ageAtOvarianCancer);
        rv.bilateralText =
            FieldsOf(relative).bilateral != kNoField ? AgeTextIf(rr.bilateral, rr.ageAtSecondBreast) : std::string();
    }
}

ExchangeResult SaveFormToRecord(const FormEntries& entries, FormValues& values, PatientRecord& record)
{
    // The values are stored even when the read stops at a refused field. The record then gets the
    // fields read before it together with the earlier values.
    const ExchangeResult result = ReadFormEntries(entries, values);
    StoreFormValues(values, record);
    // The niece values are reloaded from the record so that the next save compares against what is
    // now stored.
    values.nieces = LoadNieceData(record);
    return result;
}

FormEntries LoadRecordIntoForm(const PatientRecord& record, FormValues& values)
{
    LoadFormValues(record, values);
    // Values are loaded first because the entries are formatted from them.
    return FillFormEntries(values);
}
