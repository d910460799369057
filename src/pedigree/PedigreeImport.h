#pragma once

#include "patients/PatientRecord.h"
#include "pedigree/Pedigree.h"

#include <string>
#include <vector>

// One pedigree as one patient record. The target is the woman; her relatives are placed by their
// relation to her:
//
//   mother, both grandmothers, full sisters (same father and mother), daughters;
//   half-sisters by the parent they share with her (paternal: same father, another mother);
//   maternal and paternal aunts (daughters of both grandparents of that side) and their
//   daughters, one cousin group per aunt; the daughters of each uncle with daughters, one group
//   per uncle;
//   nieces: the daughters with breast cancer of sisters 1 to 3, and of the first brother who has a
//   daughter with breast cancer (the group after the sisters' groups); the record keeps only
//   nieces with breast cancer, as the patient form enters them;
//   her father's genetic test.
//
// A relative's fields: breast cancer at an age (BC1) gives affectedBreast with that age; a second
// breast (BC2) gives bilateral with ageAtSecondBreast; ovarian cancer (OC) gives affectedOvary with
// ageAtOvarianCancer; "AU" is an unknown age (-99). A relative without breast cancer gets the age
// she has reached (Age; from Yob when only that is given), -99 when unknown. Tests: BRCA1
// positive 2, BRCA2 positive 3, negative for both genes 1, nothing 0.
//
// The woman's own fields: Age (from Yob when only that is given), ovarian cancer, her test,
// Ashkenazi origin (from her, or from any blood relative placed in the record), and the CanRisk
// header lines: menarche, parity and first_live_birth, menopause (an age: postmenopausal at that
// age; N: premenopausal; none: no information), height (cm), BMI (the weight from it), mht_use.
// The patient id is the family id.
//
// Everything the record cannot hold is a note, by person and reason:
//   refused       the family cannot be imported (no target or several, a male target, more than
//                 seven in a group, a person positive for both genes, a person in two places);
//   dropped       people outside the record's shape, men's cancers and men's tests other than
//                 the father's, other genes, tumour pathology, the woman's own breast cancer,
//                 nieces without breast cancer, factors the record has no place for;
//   approximated  a negative test for one gene only (kept as negative), HRT use without its
//                 length or time since last use, BMI without a height (height 1.625 m, at which
//                 the height part of the body-size factor is neutral), an age from the year of
//                 birth, identical twins (entered as ordinary sisters), Ashkenazi origin of some
//                 relatives taken as the family's.

struct PedigreeImportOptions {
    int year = CurrentYear(); // the year of the import: an age is this year minus the year of birth
};

enum class ImportNoteKind { Refused, Dropped, Approximated };

// "refused", "dropped", "approximated".
const char* ImportNoteKindName(ImportNoteKind kind);

struct ImportNote {
    ImportNoteKind kind = ImportNoteKind::Dropped;
    std::string familyId;
    std::string personId; // empty for the family or the woman's header lines
    std::string place;    // the person's place in the record ("sister 2"), when she has one
    std::string text;
};

// "dropped: family F, person P (place): text", or without the person part.
std::string FormatImportNote(const ImportNote& note);

struct PedigreeImportResult {
    PatientRecord record; // a default record with the family id when refused
    std::vector<ImportNote> notes;
    bool Refused() const;
};

PedigreeImportResult ImportPedigree(const Pedigree& pedigree, const PedigreeImportOptions& options);
