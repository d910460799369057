// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <array>
#include <span>
#include <string>

// Every field of the patient form, with its kind, label and name, and the place in the record
// (patients/PatientFields.h) of the value it shows, so that a screen can build itself from the
// table, the form logic can exchange values by field id, and every front end names a field alike.

// clang-format off
enum FormField : int {
    kNoField = -1,

    // Patient, top right.
    kFieldPatientId,     // free text, record id
    kFieldPatientNumber, // plain integer, 1-based position in the patient list

    // "Personal factors".
    kFieldWomanAge,           // plain integer
    kFieldMenarche,           // IntEntry
    kFieldHeightM,            // NumberEntry, metric only
    kFieldWeightKg,           // NumberEntry, metric only
    kFieldHeightFeet,         // NumberEntry, imperial only
    kFieldHeightInches,       // NumberEntry, imperial only
    kFieldWeightStone,        // NumberEntry, imperial only
    kFieldWeightPounds,       // NumberEntry, imperial only
    kFieldUnits,              // radio: 0 metric, 1 imperial
    kFieldParity,             // radio: 0 nulliparous, 1 parous, 2 unknown
    kFieldAgeFirstChild,      // IntEntry
    kFieldMenopauseStatus,    // radio 0..3, MenopauseStatus
    kFieldAgeAtMenopause,     // IntEntry
    kFieldHyperplasia,        // check
    kFieldAtypicalHyperplasia, // check
    kFieldLcis,               // check
    kFieldOvarianCancer,      // check
    kFieldAgeAtOvarianCancer, // IntEntry, visible only when kFieldOvarianCancer is ticked
    kFieldAshkenazi,          // check

    // "HRT use".
    kFieldHrtUse,           // radio 0..3, HrtUse
    kFieldHrtYearsUsed,     // free text
    kFieldHrtYearsIntended, // free text, current users
    kFieldHrtYearsSinceUse, // free text, stopped less than five years ago
    kFieldHrtType,          // radio: 0 oestrogen only, 1 combined

    // "Number:" of the four groups, plain integers 0 to 7 (the capacity of a record's group).
    kFieldSistersNumber,
    kFieldMaternalAuntsNumber,
    kFieldPaternalAuntsNumber,
    kFieldDaughtersNumber,

    // Relatives: "Breast cancer:" check, "Age:" IntEntry, "Bilateral:" check (mother and
    // sisters), "Ovarian:" check, and the read-only texts beside "Ovarian:" and "Bilateral:".
    kFieldMotherBreast, kFieldMotherAge, kFieldMotherBilateral, kFieldMotherOvarian,
    kFieldMotherOvarianText, kFieldMotherBilateralText,
    kFieldSister1Breast, kFieldSister1Age, kFieldSister1Bilateral, kFieldSister1Ovarian,
    kFieldSister1OvarianText, kFieldSister1BilateralText,
    kFieldSister2Breast, kFieldSister2Age, kFieldSister2Bilateral, kFieldSister2Ovarian,
    kFieldSister2OvarianText, kFieldSister2BilateralText,
    kFieldSister3Breast, kFieldSister3Age, kFieldSister3Bilateral, kFieldSister3Ovarian,
    kFieldSister3OvarianText, kFieldSister3BilateralText,
    kFieldMaternalGranBreast, kFieldMaternalGranAge, kFieldMaternalGranOvarian, kFieldMaternalGranOvarianText,
    kFieldPaternalGranBreast, kFieldPaternalGranAge, kFieldPaternalGranOvarian, kFieldPaternalGranOvarianText,
    kFieldMaternalAunt1Breast, kFieldMaternalAunt1Age, kFieldMaternalAunt1Ovarian, kFieldMaternalAunt1OvarianText,
    kFieldMaternalAunt2Breast, kFieldMaternalAunt2Age, kFieldMaternalAunt2Ovarian, kFieldMaternalAunt2OvarianText,
    kFieldPaternalAunt1Breast, kFieldPaternalAunt1Age, kFieldPaternalAunt1Ovarian, kFieldPaternalAunt1OvarianText,
    kFieldPaternalAunt2Breast, kFieldPaternalAunt2Age, kFieldPaternalAunt2Ovarian, kFieldPaternalAunt2OvarianText,
    kFieldDaughter1Breast, kFieldDaughter1Age, kFieldDaughter1Ovarian, kFieldDaughter1OvarianText,
    kFieldDaughter2Breast, kFieldDaughter2Age, kFieldDaughter2Ovarian, kFieldDaughter2OvarianText,

    kFormFieldCount
};
// clang-format on

enum FormFieldKind : int {
    kKindFreeText,     // any text
    kKindPlainInt,     // whole number only, optionally limited to rangeMin .. rangeMax
    kKindIntEntry,     // number, "u" or "?" (ParseIntEntry)
    kKindNumberEntry,  // decimal number, "u" or "?" (ParseNumberEntry)
    kKindCheck,        // 0 or 1
    kKindRadio,        // 0-based index into choices
    kKindReadOnlyText, // shown only, never read back
};

struct FormFieldInfo {
    FormField id = kNoField;
    FormFieldKind kind = kKindFreeText;
    const char* box = "";                 // the framed box or column heading it stands in, e.g. "Sisters:"
    const char* heading = "";             // a label before a row of fields ("Height:" before "ft:"), or ""
    const char* label = "";               // its own label ("" for the read-only texts and radio groups)
    int member = 0;                       // 1-based column of a relative in a group, 0 for the others
    std::array<const char*, 4> choices{}; // radio button labels in index order, nullptr after the last
    int choiceCount = 0;
    bool ranged = false; // plain integer limited to rangeMin .. rangeMax
    int rangeMin = 0;
    int rangeMax = 0;

    // The field's name, the same in every front end: the women's table's column of the value it
    // shows ("age_at_menarche"); for a relative's field <relation>[_<member>]_<item> after the
    // relatives table's columns ("mother_affected_ovary", "sisters_2_age"); for a group's
    // "Number:" <relation>_count ("sisters_count"); the form's own fields, which the record does
    // not hold as such, have names of their own ("id", "patient_number", "height_feet", "units").
    std::string name;
    int patientField = -1; // its row of kPatientFields (and kPatientFieldInfo), or -1
    int relation = -1;     // for a relative's field or a group's count: its row of kFamilyFields, or -1
    int relativeItem = -1; // for a relative's field: its row of kRelativeFields, or -1
};

// Descriptor of one field; id is within 0 .. kFormFieldCount - 1.
const FormFieldInfo& FieldInfo(FormField id);

// The fields in the order in which saving reads them off the screen: an invalid entry stops
// the reading there. Every field except the read-only texts appears exactly once.
std::span<const FormField> ExchangeOrder();

// The twelve relatives that have columns on the form.
enum FormRelative : int {
    kFormMother,
    kFormSister1,
    kFormSister2,
    kFormSister3,
    kFormMaternalGran,
    kFormPaternalGran,
    kFormMaternalAunt1,
    kFormMaternalAunt2,
    kFormPaternalAunt1,
    kFormPaternalAunt2,
    kFormDaughter1,
    kFormDaughter2,
    kFormRelativeCount
};

// The fields of one relative's column; bilateral and bilateralText are kNoField for the
// relatives without a "Bilateral:" box (all but the mother and the sisters).
struct RelativeFields {
    FormField breast;
    FormField age;
    FormField bilateral;
    FormField ovarian;
    FormField ovarianText;
    FormField bilateralText;
};

const RelativeFields& FieldsOf(FormRelative relative);

// The "Number:" field that counts this relative's group, or kNoField for the mother and the
// grandmothers; member is the relative's 1-based column in that group (0 for no group).
FormField GroupNumberField(FormRelative relative);
int GroupMember(FormRelative relative);
