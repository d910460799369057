#include "form/FormValues.h"

#include "form/UnitConversions.h"
#include "form/ValueEntry.h"
#include "patients/PatientFileFormat.h"

#include <algorithm>
#include <utility>
#include <variant>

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

// Reads one field; false with the message when its text is not valid for its kind.
bool ReadField(const FormEntries& entries, FormValues& values, FormField field, std::string& message)
{
    const FormFieldInfo& info = FieldInfo(field);
    const FieldSlot slot = Slot(values, field);
    const std::string& text = entries.Text(field);
    switch (info.kind) {
    case kKindFreeText:
        if (field == kFieldPatientId && !IsValidPatientId(text)) {
            message = kPatientIdMessage;
            return false;
        }
        if (field == kFieldPatientId && text.size() > kMaxIdBytes) {
            message = kPatientIdLengthMessage;
            return false;
        }
        *std::get<std::string*>(slot) = text;
        return true;
    case kKindPlainInt: {
        const std::optional<int> value = ParsePlainInt(text);
        if (!value) {
            message = kPlainIntMessage;
            return false;
        }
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
    case kKindCheck: *std::get<int*>(slot) = entries.Choice(field) != 0 ? 1 : 0; return true;
    case kKindRadio: *std::get<int*>(slot) = entries.Choice(field); return true;
    case kKindReadOnlyText: return true;
    }
    return true;
}

// The duration texts: "%lf" semantics, empty text is 0.0, text without a number leaves the value.
void StoreDuration(const std::string& text, double& target)
{
    if (text.empty()) {
        target = 0.0;
        return;
    }
    if (const std::optional<double> value = ScanLeadingNumber(text))
        target = *value;
}

void StoreRelative(const RelativeFormValues& v, RelativeRecord& r, bool hasBilateral)
{
    r.affectedBreast = v.affectedBreast;
    r.age = v.age;
    if (hasBilateral)
        r.bilateral = v.bilateral;
    r.affectedOvary = v.affectedOvary;
}

void StoreNieceFamily(const NieceFamilyValues& v, RelativeGroup& family)
{
    family.count = v.count;
    for (std::size_t k = 0; k < 2; ++k) {
        family.members[k].age = v.ages[k];
        family.members[k].affectedBreast = 1;
    }
}

NieceFamilyValues LoadNieceFamily(const RelativeGroup& family)
{
    NieceFamilyValues v;
    v.count = family.count;
    v.ages = {family.members[0].age, family.members[1].age};
    return v;
}

std::string AgeTextIf(int ticked, int age)
{
    return ticked != 0 ? FormatIntEntry(age) : std::string();
}

template <class Record>
auto& RelativeOf(Record& record, FormRelative relative)
{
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

    for (int r = 0; r < kFormRelativeCount; ++r) {
        const auto relative = static_cast<FormRelative>(r);
        StoreRelative(v.Relative(relative), RecordRelative(record, relative), FieldsOf(relative).bilateral != kNoField);
    }
    record.sisters.count = v.sistersCount;
    record.maternalAunts.count = v.maternalAuntsCount;
    record.paternalAunts.count = v.paternalAuntsCount;
    record.daughters.count = v.daughtersCount;
    record.maternalCousins.count = v.maternalAuntsCount;
    record.paternalCousins.count = v.paternalAuntsCount;

    // Nieces: one family per sister, then the brother's after the sisters' families. A sisters
    // count outside the set's capacity (only from a damaged record) must not index past it, so
    // the count is kept within 0..7 and the brother's family is dropped when there is no room.
    RelativeGroupSet& nieces = record.nieces;
    nieces.count = std::clamp(v.sistersCount, 0, kGroupCapacity);
    for (std::size_t s = 0; s < 3; ++s)
        StoreNieceFamily(v.nieces.sisters[s], nieces.groups[s]);
    for (std::size_t s = 3; s < 6; ++s)
        nieces.groups[s].count = 0;
    if (v.nieces.brother.count > 0 && nieces.count < kGroupCapacity) {
        StoreNieceFamily(v.nieces.brother, nieces.groups[static_cast<std::size_t>(nieces.count)]);
        ++nieces.count;
    }

    record.age = v.womanAge;
    record.ovarianCancer = v.ovarianCancer;
    record.ageAtOvarianCancer = v.ageAtOvarianCancer;
    record.hrtUse = v.hrtUse;
    record.hrtType = v.hrtType;

    StoreDuration(v.hrtYearsUsedText, record.hrtYearsUsed);
    StoreDuration(v.hrtYearsIntendedText, record.hrtYearsIntended);
    StoreDuration(v.hrtYearsSinceUseText, record.hrtYearsSinceUse);
    record.hrtYearsSinceUse = std::clamp(record.hrtYearsSinceUse, 0.0, 5.0);

    record.SetMenopause(v.menopauseStatus, v.ageAtMenopause);

    if (v.units == kUnitsImperial)
        record.SetHeightWeightMetric(HeightFromImperial(v.heightFeet, v.heightInches),
                                     WeightFromImperial(v.weightStone, v.weightPounds));
    else
        record.SetHeightWeightMetric(v.heightM, v.weightKg);

    record.hyperplasia = static_cast<std::uint8_t>(v.hyperplasia != 0);
    record.atypicalHyperplasia = static_cast<std::uint8_t>(v.atypicalHyperplasia != 0);
    record.lcis = static_cast<std::uint8_t>(v.lcis != 0);
    record.ageAtMenarche = v.ageAtMenarche;
    record.ashkenazi = v.ashkenazi;

    record.SetParity(static_cast<ParityAnswer>(std::clamp(v.parity, 0, 2)), v.ageAtFirstChild);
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
        rv.bilateral = FieldsOf(relative).bilateral != kNoField ? rr.bilateral : 0;
    }
    v.sistersCount = record.sisters.count;
    v.maternalAuntsCount = record.maternalAunts.count;
    v.paternalAuntsCount = record.paternalAunts.count;
    v.daughtersCount = record.daughters.count;

    for (std::size_t s = 0; s < 3; ++s)
        v.nieces.sisters[s] = LoadNieceFamily(record.nieces.groups[s]);
    const int brotherFamily = record.sisters.count;
    if (record.nieces.count > record.sisters.count && brotherFamily >= 0 && brotherFamily < kGroupCapacity)
        v.nieces.brother = LoadNieceFamily(record.nieces.groups[static_cast<std::size_t>(brotherFamily)]);
    else
        v.nieces.brother.count = 0;

    v.womanAge = record.age;
    v.ovarianCancer = record.ovarianCancer;
    v.ageAtOvarianCancer = record.ageAtOvarianCancer;
    v.hrtUse = record.hrtUse;
    v.hrtType = record.hrtType;
    v.hrtYearsUsedText = FormatG(record.hrtYearsUsed);
    v.hrtYearsIntendedText = FormatG(record.hrtYearsIntended);
    v.hrtYearsSinceUseText = FormatG(record.hrtYearsSinceUse);

    v.menopauseStatus = record.GetMenopauseStatus();
    v.ageAtMenopause = record.GetAgeAtMenopause();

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

    v.hyperplasia = record.hyperplasia;
    v.atypicalHyperplasia = record.atypicalHyperplasia;
    v.lcis = record.lcis;
    v.ageAtMenarche = record.ageAtMenarche;
    v.ashkenazi = record.ashkenazi;

    v.parity = record.GetParity();
    v.ageAtFirstChild = record.ageAtFirstChild;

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
    const ExchangeResult result = ReadFormEntries(entries, values);
    StoreFormValues(values, record);
    return result;
}

FormEntries LoadRecordIntoForm(const PatientRecord& record, FormValues& values)
{
    LoadFormValues(record, values);
    return FillFormEntries(values);
}
