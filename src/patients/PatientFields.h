// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "patients/PatientRecord.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <tuple>
#include <type_traits>
#include <utility>

// The fields of a PatientRecord, described once. The patient file's writer and reader, the
// compact record and the women and relatives tables (PatientTables.h) walk these tables: a new
// field is one row here, plus what it means to the model and the form.
//
// Three tables, each in the order of the patient file, so that a row's index is its place there:
//   kPatientFields   the woman's own fields, after her id (a record's tokens 2 to 22);
//   kFamilyFields    the fourteen parts of her family, after her own fields;
//   kRelativeFields  the seven integers of one relative. The file holds a relative's two ages
//                    of places 5 and 6 in the other order than RelativeRecord declares them.
// Not described here: the id (always the first token, a text of its own) and the fields the file
// does not hold (densityTested, densityPercent, the menopause constants), which keep their
// defaults in every record read from a file.
//
// Each row gives the member ("menopause.status"), the column of the women or relatives table
// ("menopause_status"), what the form's unknown answers store in it, and its meaning in one line
// with its codes. The column is also the field's name wherever the user is told of it: the file
// reader's messages, the errors of the Python module and the R package, the README.

// How a field is stored.
enum class FieldKind {
    Integer, // int
    Number,  // double; written as "%g" writes it
    Flag,    // std::uint8_t, 0 or 1; written and read as 1 when not 0
};

// What the form's two unknown answers store in a field.
enum class UnknownCodes {
    None,          // the field has no unknown answer
    Integer,       // "?" stores kUnknownInt (-99), "u" stores 0
    Number,        // "?" stores kUnknownNumber (-99.0), "u" stores kUnknownNumberU (-90.0)
    NoInformation, // "?" stores kMenopauseNoInformation (3); no "u"
};

// One of the woman's own fields, reached from a record through Path: one member pointer, or two
// for a member of a member (&PatientRecord::menopause, &MenopauseInfo::status). Its kind follows
// from the member's type.
template <auto... Path>
struct PatientField {
    const char* member;
    const char* column;
    UnknownCodes unknown;
    const char* meaning;

    using Value = std::remove_cvref_t<decltype((std::declval<PatientRecord&>().*....*Path))>;
    static_assert(std::is_same_v<Value, int> || std::is_same_v<Value, double> || std::is_same_v<Value, std::uint8_t>);
    static constexpr FieldKind kind = std::is_same_v<Value, double>         ? FieldKind::Number
                                      : std::is_same_v<Value, std::uint8_t> ? FieldKind::Flag
                                                                            : FieldKind::Integer;

    static constexpr Value& Of(PatientRecord& record) { return (record.*....*Path); }
    static constexpr const Value& Of(const PatientRecord& record) { return (record.*....*Path); }
};

// clang-format off
inline constexpr std::tuple kPatientFields{
    PatientField<&PatientRecord::age>{"age", "age", UnknownCodes::None, "her age in years"},
    PatientField<&PatientRecord::ageAtMenarche>{"ageAtMenarche", "age_at_menarche", UnknownCodes::Integer, "her age at menarche in years"},
    PatientField<&PatientRecord::parity>{"parity", "parity", UnknownCodes::None, "0 nulliparous, 1 parous (with ageAtFirstChild 0: not known whether she has children)"},
    PatientField<&PatientRecord::ageAtFirstChild>{"ageAtFirstChild", "age_at_first_child", UnknownCodes::Integer, "her age at the birth of her first child in years; 0 with parity 1: not known whether she has children"},
    PatientField<&PatientRecord::menopause, &MenopauseInfo::status>{"menopause.status", "menopause_status", UnknownCodes::NoInformation, "menopausal status: 0 premenopausal, 1 perimenopausal, 2 postmenopausal, 3 no information"},
    PatientField<&PatientRecord::menopause, &MenopauseInfo::ageAtMenopause>{"menopause.ageAtMenopause", "age_at_menopause", UnknownCodes::Integer, "her age at menopause in years"},
    PatientField<&PatientRecord::heightM>{"heightM", "height_m", UnknownCodes::Number, "her height in metres"},
    PatientField<&PatientRecord::weightKg>{"weightKg", "weight_kg", UnknownCodes::Number, "her weight in kilograms"},
    PatientField<&PatientRecord::hyperplasia>{"hyperplasia", "hyperplasia", UnknownCodes::None, "1 for hyperplasia without atypia, else 0"},
    PatientField<&PatientRecord::atypicalHyperplasia>{"atypicalHyperplasia", "atypical_hyperplasia", UnknownCodes::None, "1 for atypical hyperplasia, else 0"},
    PatientField<&PatientRecord::lcis>{"lcis", "lcis", UnknownCodes::None, "1 for lobular carcinoma in situ, else 0"},
    PatientField<&PatientRecord::ovarianCancer>{"ovarianCancer", "ovarian_cancer", UnknownCodes::None, "1 if she has had ovarian cancer, else 0"},
    PatientField<&PatientRecord::ageAtOvarianCancer>{"ageAtOvarianCancer", "age_at_ovarian_cancer", UnknownCodes::Integer, "her age at ovarian cancer in years"},
    PatientField<&PatientRecord::ashkenazi>{"ashkenazi", "ashkenazi", UnknownCodes::None, "1 if her family is of Ashkenazi inheritance, else 0"},
    PatientField<&PatientRecord::hrtUse>{"hrtUse", "hrt_use", UnknownCodes::None, "hormone replacement therapy (HRT): 0 never, 1 stopped 5 or more years ago, 2 stopped less than 5 years ago, 3 current user"},
    PatientField<&PatientRecord::hrtType>{"hrtType", "hrt_type", UnknownCodes::None, "type of HRT: 0 oestrogen only, 1 combined"},
    PatientField<&PatientRecord::hrtYearsUsed>{"hrtYearsUsed", "hrt_years_used", UnknownCodes::None, "years of HRT use"},
    PatientField<&PatientRecord::hrtYearsIntended>{"hrtYearsIntended", "hrt_years_intended", UnknownCodes::None, "years of HRT use intended (current users)"},
    PatientField<&PatientRecord::hrtYearsSinceUse>{"hrtYearsSinceUse", "hrt_years_since_use", UnknownCodes::None, "years since HRT was last used (stopped less than 5 years ago); the form keeps 0 to 5"},
    PatientField<&PatientRecord::geneticTest>{"geneticTest", "genetic_test", UnknownCodes::None, "her genetic test result: 0 no test, 1 negative, 2 BRCA1 mutation found, 3 BRCA2 mutation found"},
    PatientField<&PatientRecord::fatherGeneticTest>{"fatherGeneticTest", "father_genetic_test", UnknownCodes::None, "her father's genetic test result, coded as geneticTest"},
};
// clang-format on

inline constexpr std::size_t kPatientFieldCount = std::tuple_size_v<decltype(kPatientFields)>;

// Calls visit(field) for every row of kPatientFields in order.
template <class Visit>
constexpr void ForEachPatientField(Visit&& visit)
{
    std::apply([&visit](const auto&... field) { (visit(field), ...); }, kPatientFields);
}

// Calls visit(field) for the rows of kPatientFields in order while it returns true; false when
// one returned false.
template <class Visit>
constexpr bool EveryPatientField(Visit&& visit)
{
    return std::apply([&visit](const auto&... field) { return (visit(field) && ...); }, kPatientFields);
}

// A row of kPatientFields for a walk at run time (by position or by name), its value passed as a
// double. set takes a value already checked for the kind: whole and within int for Integer and
// Flag (a Flag stores 1 when it is not 0).
struct PatientFieldInfo {
    const char* member;
    const char* column;
    FieldKind kind;
    UnknownCodes unknown;
    const char* meaning;
    double (*get)(const PatientRecord& record);
    void (*set)(PatientRecord& record, double value);
};

template <class Field>
constexpr PatientFieldInfo InfoOf(const Field& field)
{
    using Value = typename Field::Value;
    return {field.member,
            field.column,
            Field::kind,
            field.unknown,
            field.meaning,
            [](const PatientRecord& record) { return static_cast<double>(Field::Of(record)); },
            [](PatientRecord& record, double value) {
                if constexpr (Field::kind == FieldKind::Flag)
                    Field::Of(record) = value != 0.0 ? 1 : 0;
                else
                    Field::Of(record) = static_cast<Value>(value);
            }};
}

inline constexpr std::array<PatientFieldInfo, kPatientFieldCount> kPatientFieldInfo =
    std::apply([](const auto&... field) { return std::array{InfoOf(field)...}; }, kPatientFields);

// A code with a name: its value and its label, the words the tables show for it.
struct FieldCode {
    int value;
    const char* label;
};

// The named codes of one kind of answer, values 0, 1, 2, ... in order. name names them as a type
// (the Python module's enum); columns are the women's and relatives' columns that hold them
// (nullptr after the last); labelled is true where the tables show these fields by their labels
// (the R package's factors) and false where the labels only name the codes (parity, whose
// "not known" is a code of age_at_first_child); note says what else a table needs to know.
struct CodeSet {
    const char* name;
    std::span<const FieldCode> codes;
    std::array<const char*, 3> columns;
    bool labelled;
    const char* note;
};

inline constexpr FieldCode kMenopauseStatusCodes[] = {
    {kPremenopausal, "premenopausal"},
    {kPerimenopausal, "perimenopausal"},
    {kPostmenopausal, "postmenopausal"},
    {kMenopauseNoInformation, "no information"},
};
inline constexpr FieldCode kHrtUseCodes[] = {
    {kHrtNever, "never"},
    {kHrtStoppedFiveOrMoreYearsAgo, "stopped 5 or more years ago"},
    {kHrtStoppedLessThanFiveYearsAgo, "stopped less than 5 years ago"},
    {kHrtCurrent, "current"},
};
inline constexpr FieldCode kHrtTypeCodes[] = {{0, "oestrogen only"}, {1, "combined"}};
inline constexpr FieldCode kGeneticTestCodes[] = {
    {kTestNone, "none"},
    {kTestNegative, "negative"},
    {kTestBrca1, "BRCA1"},
    {kTestBrca2, "BRCA2"},
};
inline constexpr FieldCode kParityCodes[] = {{kNulliparous, "nulliparous"}, {kParous, "parous"}};

// clang-format off
inline constexpr std::array<CodeSet, 5> kCodeSets{{
    {"MenopauseStatus", kMenopauseStatusCodes, {"menopause_status", nullptr, nullptr}, true, "A blank or \"?\" in a table means no information."},
    {"HrtUse", kHrtUseCodes, {"hrt_use", nullptr, nullptr}, true, "Hormone replacement therapy."},
    {"HrtType", kHrtTypeCodes, {"hrt_type", nullptr, nullptr}, true, ""},
    {"GeneticTest", kGeneticTestCodes, {"genetic_test", "father_genetic_test", nullptr}, true, "A relative's genetic_test too."},
    {"Parity", kParityCodes, {"parity", nullptr, nullptr}, false, "Not known whether she has children: parous with age_at_first_child 0 (\"u\")."},
}};
// clang-format on

// How a part of the family is held.
enum class RelationKind {
    Single,   // one RelativeRecord
    Group,    // a RelativeGroup: up to seven relatives
    GroupSet, // a RelativeGroupSet: up to seven groups of up to seven relatives
};

// One part of the family; exactly one of single, group and set is given, as kind says.
struct FamilyField {
    RelationKind kind;
    RelativeRecord PatientRecord::*single;
    RelativeGroup PatientRecord::*group;
    RelativeGroupSet PatientRecord::*set;
    const char* member;
    const char* column;
    const char* meaning;

    constexpr FamilyField(RelativeRecord PatientRecord::*relative, const char* member, const char* column,
                          const char* meaning)
        : kind(RelationKind::Single), single(relative), group(nullptr), set(nullptr), member(member), column(column),
          meaning(meaning)
    {
    }
    constexpr FamilyField(RelativeGroup PatientRecord::*relatives, const char* member, const char* column,
                          const char* meaning)
        : kind(RelationKind::Group), single(nullptr), group(relatives), set(nullptr), member(member), column(column),
          meaning(meaning)
    {
    }
    constexpr FamilyField(RelativeGroupSet PatientRecord::*groups, const char* member, const char* column,
                          const char* meaning)
        : kind(RelationKind::GroupSet), single(nullptr), group(nullptr), set(groups), member(member), column(column),
          meaning(meaning)
    {
    }
};

// clang-format off
inline constexpr std::array<FamilyField, 14> kFamilyFields{{
    {&PatientRecord::mother, "mother", "mother", "her mother"},
    {&PatientRecord::sisters, "sisters", "sisters", "her full sisters"},
    {&PatientRecord::paternalGrandmother, "paternalGrandmother", "paternal_grandmother", "her father's mother"},
    {&PatientRecord::maternalGrandmother, "maternalGrandmother", "maternal_grandmother", "her mother's mother"},
    {&PatientRecord::paternalAunts, "paternalAunts", "paternal_aunts", "her father's sisters"},
    {&PatientRecord::maternalAunts, "maternalAunts", "maternal_aunts", "her mother's sisters"},
    {&PatientRecord::daughters, "daughters", "daughters", "her daughters"},
    {&PatientRecord::nieces, "nieces", "nieces", "group i: the daughters of sister i; one group after the sisters' groups: a brother's daughters"},
    {&PatientRecord::paternalHalfSisters, "paternalHalfSisters", "paternal_half_sisters", "her half-sisters on her father's side"},
    {&PatientRecord::maternalHalfSisters, "maternalHalfSisters", "maternal_half_sisters", "her half-sisters on her mother's side"},
    {&PatientRecord::paternalCousins, "paternalCousins", "paternal_cousins", "group i: the daughters of paternal aunt i"},
    {&PatientRecord::maternalCousins, "maternalCousins", "maternal_cousins", "group i: the daughters of maternal aunt i"},
    {&PatientRecord::paternalUncleDaughters, "paternalUncleDaughters", "paternal_uncle_daughters", "the daughters of her father's brothers, one group per uncle"},
    {&PatientRecord::maternalUncleDaughters, "maternalUncleDaughters", "maternal_uncle_daughters", "the daughters of her mother's brothers, one group per uncle"},
}};
// clang-format on

// One of a relative's seven integers; kind is Integer, or Flag for a 0 or 1 answer (held as int).
struct RelativeField {
    int RelativeRecord::*item;
    const char* member;
    const char* column;
    FieldKind kind;
    UnknownCodes unknown;
    const char* meaning;
};

// clang-format off
inline constexpr std::array<RelativeField, 7> kRelativeFields{{
    {&RelativeRecord::affectedBreast, "affectedBreast", "affected_breast", FieldKind::Flag, UnknownCodes::None, "1 if she had breast cancer, else 0"},
    {&RelativeRecord::bilateral, "bilateral", "bilateral", FieldKind::Flag, UnknownCodes::None, "1 if both breasts were affected, else 0"},
    {&RelativeRecord::affectedOvary, "affectedOvary", "affected_ovary", FieldKind::Flag, UnknownCodes::None, "1 if she had ovarian cancer, else 0"},
    {&RelativeRecord::age, "age", "age", FieldKind::Integer, UnknownCodes::Integer, "her age in years at (first) breast cancer if affected, else the age she reached"},
    // Places 5 and 6: the second breast before the ovary, unlike RelativeRecord.
    {&RelativeRecord::ageAtSecondBreast, "ageAtSecondBreast", "age_at_second_breast", FieldKind::Integer, UnknownCodes::Integer, "her age in years when the second breast was affected"},
    {&RelativeRecord::ageAtOvarianCancer, "ageAtOvarianCancer", "age_at_ovarian_cancer", FieldKind::Integer, UnknownCodes::Integer, "her age at ovarian cancer in years"},
    {&RelativeRecord::geneticTest, "geneticTest", "genetic_test", FieldKind::Integer, UnknownCodes::None, "her genetic test result: 0 no test, 1 negative, 2 BRCA1 mutation found, 3 BRCA2 mutation found"},
}};
// clang-format on
