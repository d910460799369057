// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "model/GeneticParameters.h"
#include "model/GenotypePosterior.h"
#include "model/ModelTables.h"
#include "model/PenetranceTable.h"
#include "patients/PatientRecord.h"

// Generation of a relative, used only to guess the age of a relative whose age is unknown.
enum RelativeKind : int {
    kGrandmotherKind = 1, // both grandmothers: taken at 70
    kParentKind = 2,      // mother and aunts: the woman's age + 25, at most 70
    kSiblingKind = 3,     // sisters, half-sisters, cousins: the woman's age
    kChildKind = 4,       // daughters and nieces: the woman's age - 25, at least 20
};

// The age the model takes for a relative whose age is not known (a negative age): her age at a
// second breast cancer, or else at ovarian cancer, where that is known; otherwise by her
// generation from the woman's age `womanAge`. At least 20 for a breast cancer.
int AssumedRelativeAge(RelativeKind kind, const RelativeRecord& rel, int womanAge);

enum class PosteriorStatus {
    Ok,
    // No genotype assignment of the family satisfies the genetic test results (for example the
    // woman tested BRCA1 positive while both parents tested negative): the likelihood is zero.
    InconsistentGeneticTests,
    // A count outside 0..7, or more than seven siblings of one parent (aunts plus uncle groups).
    BeyondModelLimits,
    // A value the model reads lies outside its valid range (ValidateModelInputs, checked by the
    // evaluation before any computation; ComputeGenotypePosterior never returns it).
    ValueOutOfRange,
};

// Probability of the recorded breast- and ovarian-cancer history of one relative given her
// genotype (g, m): g the MajorGenotype, 0 to 5, m the MinorGenotype, 0 to 2. Age 0 means nothing
// is known of her (likelihood 1); a negative age is guessed from the kind and the woman's age
// `womanAge`. A genetic test that excludes g gives 0.
double PersonLikelihood(RelativeKind kind, const RelativeRecord& rel, int womanAge, const PenetranceTable& pen, int g,
                        int m);

// Likelihood of the woman's own history given her genotype (g 0 to 5, m 0 to 2): free of breast
// cancer at her age, with her ovarian-cancer history; 0 when her genetic test excludes g.
double OwnLikelihood(const PatientRecord& record, const PenetranceTable& pen, int g, int m);

// Whether the record lies within the fixed family shape of the model (see BeyondModelLimits).
bool WithinModelLimits(const PatientRecord& record);

// The posterior probability of each of the woman's genotypes given her family history, by
// peeling the fixed family shape (woman, daughters, sisters and their daughters, brothers'
// daughters, half-sisters, parents, aunts and cousins, uncles' daughters, grandmothers).
// Frequencies are those of `params` as set by its last SetAncestry. A cousin or niece group is
// read only when its index is below the count of its set.
// On Ok `posterior` sums to 1. On any other status every entry of `posterior` is 0 and no risk
// may be computed from it.
PosteriorStatus ComputeGenotypePosterior(const PatientRecord& record, const GeneticParameters& params,
                                         const PenetranceTable& pen, GenotypePosterior& posterior);
