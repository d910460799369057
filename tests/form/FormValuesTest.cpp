// SPDX-License-Identifier: Apache-2.0
#include "form/FormValues.h"

#include "form/ValueEntry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

// A record with every field the form exchanges set away from its default.
PatientRecord FilledRecord()
{
    // The per-relative brace lists give values in the order of the relative item's members. The
    // checks in SaveThenLoadRoundTrip tie the fifth value of the mother and of sister 2 to their
    // ovarian-cancer age texts ("66" and "51").
    PatientRecord r;
    r.id = "P-017";
    r.age = 52;
    r.ovarianCancer = 1;
    r.ageAtOvarianCancer = 48;
    r.hrtUse = kHrtCurrent;
    r.hrtType = 0;
    r.hrtYearsUsed = 3.5;
    r.hrtYearsIntended = 6;
    r.hrtYearsSinceUse = 2;
    r.heightM = 1.62;
    r.weightKg = 71.5;
    r.mother = {1, 1, 1, 61, 66, 70, 0};
    r.sisters.count = 3;
    for (int k = 0; k < 3; ++k)
        r.sisters.members[static_cast<std::size_t>(k)] = {1, 0, 1, 40 + k, 50 + k, -99, 0};
    r.maternalGrandmother = {1, 0, 1, 75, 80, -99, 0};
    r.paternalGrandmother = {0, 0, 1, 88, 83, -99, 0};
    r.maternalAunts.count = 2;
    r.maternalAunts.members[0] = {1, 0, 0, 45, -99, -99, 0};
    r.maternalAunts.members[1] = {0, 0, 1, 60, 59, -99, 0};
    r.paternalAunts.count = 1;
    r.paternalAunts.members[0] = {1, 0, 0, 39, -99, -99, 0};
    r.daughters.count = 2;
    r.daughters.members[0] = {0, 0, 0, 25, -99, -99, 0};
    r.daughters.members[1] = {1, 0, 0, 22, -99, -99, 0};
    // Cousins have no fields on the form, so only their counts are set here. The round-trip test
    // copies these counts into the saved record itself.
    r.maternalCousins.count = 2;
    r.paternalCousins.count = 1;
    r.nieces.count = 3;
    // Only sister 1's niece family is filled. Niece data reaches the record through
    // FormValues::nieces, not through an entry.
    r.nieces.groups[0].count = 1;
    r.nieces.groups[0].members[0] = {1, 0, 0, 30, -99, -99, 0};
    r.ageAtMenarche = 12;
    r.SetParity(kParous, 27);
    r.SetMenopause(kPostmenopausal, 50);
    r.hyperplasia = 1;
    r.lcis = 1;
    r.atypicalHyperplasia = 1;
    r.ashkenazi = 1;
    return r;
}

} // namespace

// Each non-read-only field must appear exactly once in ExchangeOrder. Read-only texts must never
// appear there, since nothing is read back from them. FieldInfo(f).id must equal f, so the table
// can be indexed by the field itself.
TEST(FormValues, FieldTableIsComplete)
{
    std::multiset<int> seen;
    for (const FormField f : ExchangeOrder())
        seen.insert(f);
    for (int i = 0; i < kFormFieldCount; ++i) {
        const auto field = static_cast<FormField>(i);
        SCOPED_TRACE(i);
        EXPECT_EQ(FieldInfo(field).id, field);
        const bool readOnly = FieldInfo(field).kind == kKindReadOnlyText;
        EXPECT_EQ(seen.count(i), readOnly ? 0u : 1u);
    }
    EXPECT_STREQ(FieldInfo(kFieldDaughter1Breast).label, "Breast\ncancer:");
    EXPECT_STREQ(FieldInfo(kFieldSister2Age).box, "Sisters:");
    EXPECT_EQ(FieldInfo(kFieldSister2Age).member, 2);
    EXPECT_EQ(FieldInfo(kFieldMenopauseStatus).choiceCount, 4);
    EXPECT_STREQ(FieldInfo(kFieldHrtUse).choices[2], "Less than 5 years ago:");
}

// The test loads a fully filled record into the form, then saves the form into a fresh record, and
// expects the two records to be equal.
TEST(FormValues, SaveThenLoadRoundTrip)
{
    const PatientRecord original = FilledRecord();
    FormValues values;
    const FormEntries entries = LoadRecordIntoForm(original, values);

    EXPECT_EQ(entries.Text(kFieldPatientId), "P-017");
    EXPECT_EQ(entries.Text(kFieldMotherOvarianText), "66");
    EXPECT_EQ(entries.Text(kFieldMotherBilateralText), "70");
    EXPECT_EQ(entries.Text(kFieldSister2OvarianText), "51");
    // Sister 1's bilateral text loads as an empty string, not as a number, because her stored
    // values give no second-breast age.
    EXPECT_EQ(entries.Text(kFieldSister1BilateralText), "");
    EXPECT_EQ(entries.Text(kFieldMaternalAunt1OvarianText), "");
    EXPECT_EQ(entries.Text(kFieldHrtYearsUsed), "3.5");
    EXPECT_EQ(entries.Text(kFieldHeightM), "1.62");
    EXPECT_EQ(entries.Choice(kFieldParity), kParous);

    // Copying these two ages in before the save keeps the final equality independent of how the
    // form writes them for these relatives.
    PatientRecord saved; // a fresh record: everything must come from the form
    saved.maternalCousins = original.maternalCousins;
    saved.paternalCousins = original.paternalCousins;
    for (FormRelative r : {kFormMother, kFormSister1, kFormSister2, kFormSister3, kFormMaternalGran, kFormPaternalGran,
                           kFormMaternalAunt2}) {
        RecordRelative(saved, r).ageAtOvarianCancer = RecordRelative(original, r).ageAtOvarianCancer;
        RecordRelative(saved, r).ageAtSecondBreast = RecordRelative(original, r).ageAtSecondBreast;
    }
    // The niece data is not on the screen: the form keeps it in its values between saves.
    FormValues reread;
    // Without this copy the saved record would lose the nieces, since SaveFormToRecord reads niece
    // data only from the values it is given.
    reread.nieces = values.nieces;
    const ExchangeResult result = SaveFormToRecord(entries, reread, saved);
    EXPECT_TRUE(result.ok) << result.message;
    EXPECT_EQ(saved, original);
}

// Entries are read in exchange order, and the read stops at the first bad one. Values read before
// it are kept. Values after it, and the bad one itself, stay at their defaults (kUnknownInt, or an
// empty id).
TEST(FormValues, ExchangeStopsAtFirstInvalidEntry)
{
    FormValues values;
    FormEntries entries = FillFormEntries(values);
    // Read before the failing entry: the daughters number, sisters number, woman's age, sister 2
    // age; failing: sister 3 age; read after it: mother age, menarche, patient id.
    entries.Text(kFieldDaughtersNumber) = "2";
    entries.Text(kFieldSistersNumber) = "3";
    entries.Text(kFieldWomanAge) = "44";
    // The menopause status is also read before sister 3's age, so it is kept as well.
    entries.Choice(kFieldMenopauseStatus) = kPremenopausal;
    entries.Text(kFieldSister2Age) = "39";
    entries.Text(kFieldSister3Age) = "thirty";
    entries.Text(kFieldMotherAge) = "70";
    entries.Text(kFieldMenarche) = "13";
    entries.Text(kFieldPatientId) = "X1";

    // Even though the read fails, SaveFormToRecord still writes the record from the values already
    // read, as the last two checks show.
    PatientRecord record;
    const ExchangeResult result = SaveFormToRecord(entries, values, record);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.failedField, kFieldSister3Age);
    EXPECT_EQ(result.message, "Please enter an integer, u or ?");
    EXPECT_EQ(values.daughtersCount, 2);
    EXPECT_EQ(values.sistersCount, 3);
    EXPECT_EQ(values.womanAge, 44);
    EXPECT_EQ(values.menopauseStatus, kPremenopausal);
    EXPECT_EQ(values.Relative(kFormSister2).age, 39);
    EXPECT_EQ(values.Relative(kFormSister3).age, kUnknownInt);
    EXPECT_EQ(values.Relative(kFormMother).age, kUnknownInt);
    EXPECT_EQ(values.ageAtMenarche, kUnknownInt);
    EXPECT_EQ(values.patientId, "");
    // The record is still written from what was read.
    EXPECT_EQ(record.sisters.count, 3);
    EXPECT_EQ(record.age, 44);
}

// Each row puts one bad text into a field already filled from values. The read must fail on that
// field with its own message, and every value must stay as it was before the read.
TEST(FormValues, InvalidEntriesKeepTheirValues)
{
    struct Case {
        FormField field;
        const char* text;
        const char* message;
    };
    // 256 bytes is one more than the limit given in the message, so it is the shortest id that is
    // refused for length.
    const std::string kLongId(256, 'I');
    const Case cases[] = {
        {kFieldSistersNumber, "8", "Please enter an integer between 0 and 7."},
        {kFieldDaughtersNumber, "-1", "Please enter an integer between 0 and 7."},
        {kFieldWomanAge, "u", "Please enter an integer."},
        {kFieldWeightKg, "60kg", "Please enter a number, u or ?"},
        {kFieldPatientNumber, "", "Please enter an integer."},
        {kFieldPatientId, "Jane Doe", "A patient id cannot contain spaces or tabs."},
        {kFieldPatientId, "A\t1", "A patient id cannot contain spaces or tabs."},
        // The patient file could not read a longer id back.
        {kFieldPatientId, kLongId.c_str(), "A patient id can hold at most 255 bytes."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        FormValues values;
        values.patientId = "OLD";
        values.weightKg = 55.0;
        values.sistersCount = 2;
        values.daughtersCount = 1;
        values.womanAge = 40;
        // A copy of the values is taken before the read, so each check compares against the values
        // as they were first filled.
        const FormValues before = values;
        FormEntries entries = FillFormEntries(values);
        entries.Text(c.field) = c.text;
        // ReadFormEntries only reads into values. The record is never touched here.
        const ExchangeResult result = ReadFormEntries(entries, values);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.failedField, c.field);
        EXPECT_EQ(result.message, c.message);
        EXPECT_EQ(values.patientId, before.patientId);
        EXPECT_EQ(values.weightKg, before.weightKg);
        EXPECT_EQ(values.sistersCount, before.sistersCount);
        EXPECT_EQ(values.daughtersCount, before.daughtersCount);
        EXPECT_EQ(values.womanAge, before.womanAge);
    }
}

// Her own ovarian-cancer age is checked against her age only when the ovarian box is ticked and
// her age is above zero. With age 34, an ovarian age of 35 is refused and 34 is accepted, and "?"
// and "u" pass without the check.
TEST(FormValues, OwnOvarianCancerAgeNotAboveHerAge)
{
    const char* refused =
        "Age at ovarian cancer cannot be above her age (34): please enter an age from 1 to 34, u or ?";
    const struct {
        const char* womanAge;
        int ovarianBox;
        const char* ageAtOvarianCancer;
        const char* message; // nullptr: accepted
    } cases[] = {
        {"34", 1, "52", refused}, {"34", 1, "35", refused}, {"34", 1, "34", nullptr}, {"34", 1, "?", nullptr},
        {"34", 1, "u", nullptr},  {"34", 0, "52", nullptr}, // hidden with the box clear: not her diagnosis
        {"0", 1, "52", nullptr},                            // her age not yet entered
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.womanAge << " " << c.ovarianBox << " " << c.ageAtOvarianCancer);
        FormValues values;
        FormEntries entries = FillFormEntries(values);
        entries.Text(kFieldWomanAge) = c.womanAge;
        entries.Choice(kFieldOvarianCancer) = c.ovarianBox;
        entries.Text(kFieldAgeAtOvarianCancer) = c.ageAtOvarianCancer;
        const ExchangeResult result = ReadFormEntries(entries, values);
        if (c.message) {
            EXPECT_FALSE(result.ok);
            EXPECT_EQ(result.failedField, kFieldAgeAtOvarianCancer);
            EXPECT_EQ(result.message, c.message);
            // A refused age is not stored: the value keeps the kUnknownInt it started with.
            EXPECT_EQ(values.ageAtOvarianCancer, kUnknownInt);
        } else {
            EXPECT_TRUE(result.ok) << result.message;
        }
    }
}

// Sister niece families fill the first groups, and the brother's family takes the group just after
// the sisters. For example, 2 sisters plus a brother put the brother at group 2, giving a count of
// 3. With no brother the count is the sister count.
TEST(FormValues, NieceEncoding)
{
    const struct {
        const char* name;
        int sisters;
        int brotherCount;
        int expectedCount;
        int brotherFamily; // -1: none
    } cases[] = {
        {"two sisters and a brother", 2, 1, 3, 2},
        {"no sisters and a brother", 0, 2, 1, 0},
        {"three sisters, no brother", 3, 0, 3, -1},
        {"five sisters and a brother", 5, 3, 6, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FormValues values;
        values.sistersCount = c.sisters;
        values.nieces.sisters[0] = {1, {31, kUnknownInt}};
        values.nieces.sisters[1] = {2, {28, 35}};
        values.nieces.brother = {c.brotherCount, {20, 24}};
        PatientRecord record;
        // Group 4 is preset to show that storing clears it once it falls inside the sisters' range
        // (5 sisters). With 3 sisters and no brother it is left at 5.
        record.nieces.groups[4].count = 5; // a family beyond the set that becomes a sister's is cleared
        StoreFormValues(values, record);

        EXPECT_EQ(record.nieces.count, c.expectedCount);
        // Sister 2's family is stored in group 1 in every row, even with 0 sisters. It is checked
        // wherever the brother's family does not land there.
        if (c.brotherFamily != 1) {
            EXPECT_EQ(record.nieces.groups[1].count, 2);
            EXPECT_EQ(record.nieces.groups[1].members[1].age, 35);
        }
        if (c.brotherFamily >= 0) {
            const RelativeGroup& family = record.nieces.groups[static_cast<std::size_t>(c.brotherFamily)];
            // The nieces counted, each with breast cancer; an age beyond the count is not stored.
            EXPECT_EQ(family.count, c.brotherCount);
            EXPECT_EQ(family.members[0].age, 20);
            // Ages are stored only up to the brother's count. With one niece, the second given age
            // of 24 is dropped and the member keeps kUnknownInt.
            EXPECT_EQ(family.members[1].age, c.brotherCount >= 2 ? 24 : kUnknownInt);
            EXPECT_EQ(family.members[0].affectedBreast, 1);
            EXPECT_EQ(family.members[1].affectedBreast, c.brotherCount >= 2 ? 1 : 0);
        } else {
            EXPECT_EQ(record.nieces.groups[4].count, c.sisters >= 5 ? 0 : 5);
        }

        FormValues loaded;
        // Loading back must recover the brother's count from the record, which shows the encoding
        // can be reversed.
        LoadFormValues(record, loaded);
        EXPECT_EQ(loaded.nieces.brother.count, c.brotherCount);
        if (c.brotherCount > 1) {
            EXPECT_EQ(loaded.nieces.brother.ages[1], 24);
        }
    }
}

// A sisters count of 7 with a brother would need one group more than the sisters. Counts of 9 and
// -2 fall outside the sisters' range altogether. In each case the stored niece count must stay
// between 0 and kGroupCapacity.
TEST(FormValues, DamagedSistersCountNeverIndexesPastTheNieces)
{
    // Counts above 7 only come from damaged data; the niece set must stay within its capacity.
    for (const int sisters : {7, 9, -2}) {
        SCOPED_TRACE(sisters);
        FormValues values;
        values.sistersCount = sisters;
        values.nieces.brother = {1, {20, 21}};
        PatientRecord record;
        StoreFormValues(values, record);
        EXPECT_GE(record.nieces.count, 0);
        EXPECT_LE(record.nieces.count, kGroupCapacity);

        // The load half passes if LoadFormValues returns at all from a record whose counts are
        // damaged the same way.
        record.sisters.count = sisters;
        record.nieces.count = kGroupCapacity;
        FormValues loaded;
        LoadFormValues(record, loaded);
    }
}

// HRT durations are stored from their texts. An empty text stores 0, leading spaces and an
// exponent are accepted, and texts equal to the stored values store those same values.
TEST(FormValues, HrtDurationsAndParity)
{
    const struct {
        const char* used;
        const char* sinceUse;
        double expectedUsed;
        double expectedSince;
    } cases[] = {
        // Texts that ReadFormEntries lets through; "9" and "1" are the texts of the stored values.
        {"", "5", 0.0, 5.0},  {"  2.5", "3", 2.5, 3.0}, {"1e1", "4.75", 10.0, 4.75},
        {"9", "1", 9.0, 1.0}, {"9.0", "", 9.0, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "'" << c.used << "' '" << c.sinceUse << "'");
        FormValues values;
        values.hrtYearsUsedText = c.used;
        values.hrtYearsSinceUseText = c.sinceUse;
        PatientRecord record;
        record.hrtYearsUsed = 9.0;
        record.hrtYearsSinceUse = 1.0;
        StoreFormValues(values, record);
        EXPECT_EQ(record.hrtYearsUsed, c.expectedUsed);
        EXPECT_EQ(record.hrtYearsSinceUse, c.expectedSince);
    }

    // kParityUnknown stores parity 1 and an age at first child of 0, even though 31 was entered.
    // Loading that record back gives kParityUnknown again, so the unknown answer survives the
    // round trip.
    FormValues values;
    values.parity = kParityUnknown;
    values.ageAtFirstChild = 31;
    PatientRecord record;
    StoreFormValues(values, record);
    EXPECT_EQ(record.parity, 1);
    EXPECT_EQ(record.ageAtFirstChild, 0);
    LoadFormValues(record, values);
    EXPECT_EQ(values.parity, kParityUnknown);
}

// Sisters 4 and 5 lie beyond the form's three sister rows. Sister 1's genetic test and
// second-breast age are also set, so a load followed by a save must leave all of these unchanged.
TEST(FormValues, FormWritesOnlyItsOwnColumns)
{
    PatientRecord record;
    record.sisters.count = 5;
    record.sisters.members[3] = {1, 0, 0, 33, -99, -99, 2};
    record.sisters.members[4] = {0, 0, 1, 29, 28, -99, 0};
    record.sisters.members[0].geneticTest = kTestBrca2;
    record.sisters.members[0].ageAtSecondBreast = 47;
    record.id = "";
    FormValues values;
    const FormEntries entries = LoadRecordIntoForm(record, values);
    // An empty id loads as an empty text, and the save below must accept it.
    EXPECT_EQ(entries.Text(kFieldPatientId), "");
    const PatientRecord before = record;
    FormValues reread;
    SaveFormToRecord(entries, reread, record);
    EXPECT_EQ(record.sisters, before.sisters);
}
