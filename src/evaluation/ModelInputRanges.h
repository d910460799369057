// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "patients/PatientRecord.h"

#include <optional>
#include <string>
#include <vector>

// Valid ranges of the values the risk model reads from a PatientRecord.
//
// The model does arithmetic on ages, heights, weights and HRT durations (band indices, powers,
// whole-year truncations); a value outside the range below is refused before any of it, so an
// evaluation never runs on an impossible number. The patient file may still hold such a value:
// the reader keeps it, the form shows it, and only the evaluation refuses.
//
// Unknown answers. Integer ages accept "?" (-99) and "u" (0) except where stated; height and
// weight accept "?" (-99.0), "u" (-90.0) and 0 (within 1e-6), all meaning not known. Her own age
// has no unknown answer.
//
//   value                                   range                 unknown   checked when
//   her age ("Woman's age:")                1 to 110 years        none      always
//   age at menarche ("Menarche:")           5 to 30 years         ?, u      always
//   age at first child                      5 to 75 years         ?, u      parity is not nulliparous
//   age at menopause                        10 to 75 years        ?, u      status is postmenopausal
//                                                                           (or any code other than
//                                                                           pre-, peri-, no information)
//   her age at ovarian cancer               1 to 110 years        ?, u      her ovarian-cancer box is set
//   height                                  0.3 to 2.5 m, or      ?, u, 0   always
//                                           above 100 to 250 cm
//   weight                                  2 to 600 kg           ?, u, 0   always
//   HRT length of use                       0 to 80 years         none      HRT stopped < 5 years ago,
//                                                                           or current user
//   HRT intended length of use              0 to 80 years         none      current user
//   years since HRT was last used           0 to 80 years         none      HRT stopped < 5 years ago
//   a relative's age                        1 to 125 years        ?, u      she is one of her group's count
//   a relative's age at ovarian cancer      1 to 125 years        ?, u      her age is not u and her
//                                                                           ovarian box is set
//   a relative's age at her second breast   1 to 125 years        ?, u      her age is not u and her
//                                                                           bilateral box is set
//
// A relative may be older than the woman can be: pedigree files of other programs carry ages up to
// 125, and the model's tables give every age from 90 on the values of their last band, so such
// an age has a defined meaning. The woman's own ages stay within 110.
//
// A height above 100 is read as centimetres, as the body-size factor does, so 100 itself and
// anything between 2.5 and 100 is refused. Years since HRT was last used above 5 leave no HRT
// effect, as the projection states. Counts of relatives are the family likelihood's to check
// (BeyondModelLimits); flags and codes (genetic tests, HRT use and type, menopause status) have
// a meaning for every value and are not limited here. NaN is outside every range.

// One closed range [low, high] with its unit.
struct ModelInputRange {
    double low = 0.0;
    double high = 0.0;
    const char* unit = "";
};

inline constexpr ModelInputRange kWomanAgeRange{1, 110, "years"};
inline constexpr ModelInputRange kOwnOvarianAgeRange{1, 110, "years"}; // her own age at ovarian cancer
inline constexpr ModelInputRange kRelativeAgeRange{1, 125, "years"};
inline constexpr ModelInputRange kMenarcheRange{5, 30, "years"};
inline constexpr ModelInputRange kFirstChildRange{5, 75, "years"};
inline constexpr ModelInputRange kMenopauseAgeRange{10, 75, "years"};
inline constexpr ModelInputRange kHeightMetresRange{0.3, 2.5, "m"};
inline constexpr ModelInputRange kHeightCentimetresRange{100, 250, "cm"}; // 100 itself excluded
inline constexpr ModelInputRange kWeightRange{2, 600, "kg"};
inline constexpr ModelInputRange kHrtYearsRange{0, 80, "years"};

// The first value outside its range, as the user knows it.
struct ModelInputProblem {
    // The field with its relative: "Age at menopause", "Sister 2: Age",
    // "Maternal cousin 1 (daughter of maternal aunt 2): Age at ovarian cancer".
    std::string field;
    // The stored value: "442", "1e+12", "nan".
    std::string value;
    // What is allowed: "10 to 75 years, or ? or u when not known".
    std::string allowed;
    // The column of the women's table that holds it ("age_at_menopause"); "" for a relative's.
    std::string column;
};

// The first problem in a fixed order (the woman's own values as on the form, then her relatives
// from the mother outwards), or nothing when every value the model will read is valid. Reads
// only the members within each count (counts clamped to 0..7).
std::optional<ModelInputProblem> ValidateModelInputs(const PatientRecord& record);

// Every value outside its range, in the same order (the first is ValidateModelInputs').
std::vector<ModelInputProblem> ModelInputProblems(const PatientRecord& record);

// "Age at menopause is 442, outside its valid range: 10 to 75 years, or ? or u when not known"
std::string ModelInputProblemText(const ModelInputProblem& problem);

// One line for results of a woman whose age lies where the model has no data of its own (below
// 20 or above 84, where its tables repeat their edge values); "" for ages 20 to 84.
std::string ModelDataNote(int age);
