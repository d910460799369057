// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "form/FormFields.h"
#include "patients/PatientRecord.h"

#include <array>
#include <optional>
#include <string>

// The patient form's own copy of everything it shows, and both directions of its exchange with
// a PatientRecord. Nothing here knows a toolkit: a screen is any holder of FormEntries.
//
// The save direction has two stages:
//   ReadFormEntries   screen texts -> FormValues, validated, stopping at the first invalid entry;
//   StoreFormValues   FormValues -> record.
// The load direction likewise:
//   LoadFormValues    record -> FormValues;
//   FillFormEntries   FormValues -> screen texts.
// SaveFormToRecord and LoadRecordIntoForm chain them; FormController adds the screen and the
// dialogs around them.

enum UnitsChoice : int {
    kUnitsMetric = 0,
    kUnitsImperial = 1,
};

// One relative's column on the form. Checks are 0 or 1.
struct RelativeFormValues {
    int affectedBreast = 0;
    int age = kUnknownInt;
    int bilateral = 0; // mother and sisters only
    int affectedOvary = 0;
    std::string ovarianText;   // FormatIntEntry of ageAtOvarianCancer when the ovary box is ticked
    std::string bilateralText; // FormatIntEntry of ageAtSecondBreast when the bilateral box is ticked
};

// One sibling's affected daughters as the "Niece data" dialog edits them: how many had breast
// cancer and the ages of the first two of them. Daughters recorded without breast cancer are not
// counted here; the record keeps them.
struct NieceFamilyValues {
    int count = 0;
    std::array<int, 2> ages{kUnknownInt, kUnknownInt};

    bool operator==(const NieceFamilyValues&) const = default;
};

struct NieceData {
    std::array<NieceFamilyValues, 3> sisters; // sisters 1 to 3
    NieceFamilyValues brother;

    bool operator==(const NieceData&) const = default;
};

struct FormValues {
    int units = kUnitsMetric; // belongs to the form; kept when another patient is shown
    int patientNumber = 1;    // 1-based position of the shown record
    std::string patientId;

    int womanAge = 0;
    int ageAtMenarche = kUnknownInt;
    double heightM = kUnknownNumber; // the metric pair
    double weightKg = kUnknownNumber;
    double heightFeet = kUnknownNumber; // the imperial four
    double heightInches = kUnknownNumber;
    double weightStone = kUnknownNumber;
    double weightPounds = kUnknownNumber;
    int parity = kParityUnknown; // ParityAnswer
    int ageAtFirstChild = kUnknownInt;
    int menopauseStatus = kMenopauseNoInformation;
    int ageAtMenopause = kUnknownInt;
    int hyperplasia = 0;
    int atypicalHyperplasia = 0;
    int lcis = 0;
    int ovarianCancer = 0;
    int ageAtOvarianCancer = kUnknownInt;
    int ashkenazi = 0;

    int hrtUse = kHrtNever;
    int hrtType = 1;
    std::string hrtYearsUsedText = "0";
    std::string hrtYearsIntendedText = "0";
    std::string hrtYearsSinceUseText = "0";

    int sistersCount = 0;
    int maternalAuntsCount = 0;
    int paternalAuntsCount = 0;
    int daughtersCount = 0;
    std::array<RelativeFormValues, kFormRelativeCount> relatives;

    NieceData nieces;

    RelativeFormValues& Relative(FormRelative r) { return relatives[static_cast<std::size_t>(r)]; }
    const RelativeFormValues& Relative(FormRelative r) const { return relatives[static_cast<std::size_t>(r)]; }
};

// What a screen holds: per field, its text (text kinds and read-only texts) or its choice (a
// check's 0/1, a radio group's index). Fields of the other sort are ignored.
struct FormEntries {
    std::array<std::string, kFormFieldCount> texts;
    std::array<int, kFormFieldCount> choices{};

    std::string& Text(FormField f) { return texts[static_cast<std::size_t>(f)]; }
    const std::string& Text(FormField f) const { return texts[static_cast<std::size_t>(f)]; }
    int& Choice(FormField f) { return choices[static_cast<std::size_t>(f)]; }
    int Choice(FormField f) const { return choices[static_cast<std::size_t>(f)]; }
};

// Outcome of reading the screen: ok, or the first invalid entry with the message to show and
// the field to put the focus in.
struct ExchangeResult {
    bool ok = true;
    FormField failedField = kNoField;
    std::string message;
};

// A diagnosis of her own cannot come after her present age. With "Ovarian\ncancer:" ticked, a
// known age at ovarian cancer (neither "?", -99, nor "u", 0) above a known "Woman's age:" (1 or
// more) is refused: the message names the field and the ages allowed. Nothing when the pair is
// possible or either age is unknown.
std::optional<std::string> OwnOvarianCancerAgeProblem(int womanAge, int ovarianCancer, int ageAtOvarianCancer);

// The three HRT durations: empty text is 0 years; otherwise the whole text must be a number of
// years (white space around it allowed), 0 or more, and "How long ago HRT last used:" at most 5.
// A text equal to the one values already hold is not checked again, so that a stored value
// outside the range, shown and left alone, stays as it is. The message names the field and its
// range.
inline constexpr double kMaxHrtYearsSinceUse = 5.0;

// Reads every entry in ExchangeOrder() into values. At the first invalid entry it stops: the
// fields read before it hold their new values, that field and all later ones keep theirs.
// A patient id containing white space is refused (kPatientIdMessage), and so is one of more than
// kMaxIdBytes bytes (kPatientIdLengthMessage); the id stays as it was.
// With her "Ovarian\ncancer:" ticked, an age at ovarian cancer above "Woman's age:" is refused
// (OwnOvarianCancerAgeProblem).
ExchangeResult ReadFormEntries(const FormEntries& entries, FormValues& values);

// The texts and choices that show values; the read-only texts included.
FormEntries FillFormEntries(const FormValues& values);

// Writes the form values into the record: id, the twelve relatives and the four counts, the
// cousins' counts, the niece encoding, the woman's own factors, the HRT durations (empty text
// gives 0.0), menopause, height and weight by the units choice, the benign-disease flags,
// menarche, Ashkenazi inheritance and parity. Relatives beyond the form's columns and the
// relatives' ovarian and second-breast ages are never touched.
//
// Only what differs from what the record shows is written, so that values loaded from a record
// and stored back leave it bit for bit as it was, whatever it holds:
//  - a box is written when its ticked state differs from the record's (a stored 2 stays 2);
//  - a number shown rounded (height, weight, the HRT durations) keeps its stored value while its
//    text is the text the record shows; in imperial units height and weight are each one value;
//  - parity is written when the answer or the age at first child differs;
//  - the cousins' numbers of families follow the aunts' counts only when these change;
//  - a niece family (NieceFamilyValues, its nieces with breast cancer) is written where it
//    differs from the record: a changed age goes to that affected niece; a raised count adds
//    affected nieces after the family's members, a lowered one removes the last affected nieces.
//    Nieces without breast cancer, the families of sisters 4 to 7 and every other field of a
//    niece are kept. The brother's family follows the sisters' families, moving with the
//    sisters' count; lowered to no niece at all, it goes with him.
void StoreFormValues(const FormValues& values, PatientRecord& record);

// The record holds at most kGroupCapacity niece families, the sisters' and then the brother's: a
// sisters count that leaves no room for the brother's family the record holds is refused with
// this message (nothing when there is room), so that his daughters are never dropped unseen.
std::optional<std::string> NoRoomForBrothersFamily(const PatientRecord& record, int sistersCount);

// The niece families of sisters 1 to 3 and of the brother, as the form shows them: per family
// the number of nieces with breast cancer and the ages of the first two of them. A sister the
// record does not hold (or whose family it does not hold) has an empty family. After a store the
// form's niece values are loaded again with this, as the families move with the sisters' count.
NieceData LoadNieceData(const PatientRecord& record);

// Fills the form values from the record. Keeps units and patientNumber; the height and weight
// go into the fields of the current units.
void LoadFormValues(const PatientRecord& record, FormValues& values);

// Reading the screen, then storing the values read (also when an entry was invalid); the niece
// values are then loaded again from the record.
ExchangeResult SaveFormToRecord(const FormEntries& entries, FormValues& values, PatientRecord& record);

// Loading the record into the values, then the texts that show them.
FormEntries LoadRecordIntoForm(const PatientRecord& record, FormValues& values);

// The record relative behind one of the form's twelve columns.
RelativeRecord& RecordRelative(PatientRecord& record, FormRelative relative);
const RelativeRecord& RecordRelative(const PatientRecord& record, FormRelative relative);
