#pragma once

#include "patients/PatientRecord.h"
#include "pedigree/Pedigree.h"
#include "pedigree/PedigreeFormats.h"

#include <set>
#include <string>
#include <vector>

// One patient as a pedigree. Every person the record implies gets a fixed id of at most seven
// characters:
//
//   Self                 the woman (Target 1)
//   Mother, Father       her parents
//   MatGM, MatGF         her mother's parents;  PatGM, PatGF  her father's parents
//   Sis1..Sis7           sisters;  Sis1Pt  the father of sister 1's daughters Sis1D1..Sis1D7
//   Bro1..               brothers with daughters (niece groups after the sisters' groups);
//                        Bro1Pt  their mother;  Bro1D1..  their daughters
//   MatA1..MatA7         maternal aunts;  MatA1Pt, MatA1D1..  an aunt's partner and daughters
//   MatU1..              maternal uncles with daughters;  MatU1Pt, MatU1D1..
//   PatA1.., PatU1..     the same on the father's side
//   Dau1..Dau7           her daughters;  Partner  their father
//   PHSis1.., PHSMo      paternal half-sisters and their mother
//   MHSis1.., MHSFa      maternal half-sisters and their father
//
// Made-up people (the father, grandfathers, partners, brothers, uncles, the other parent of
// half-sisters) carry no age, year of birth, cancer or test, so that other programs leave them
// out of a calculation; only the father carries his genetic test.
//
// Ages: the woman's Age is her age and her Yob the export year minus it. A relative with breast
// or ovarian cancer is written with her latest known age at diagnosis as Age ("AU" for a cancer at
// unknown age), one without with the age she has reached; Yob is the export year minus Age. A
// relative with no known age is written with Age 0 and Yob 0 and named in a warning; an age "u" is
// written the same way and named apart, since a reader takes it as "?" (and the model reads the
// two differently). A relative's age below her age at ovarian cancer is written as that age and
// named in a warning.
//
// Genetic tests: negative is S:N for BRCA1 and BRCA2, BRCA1 found S:P for BRCA1, BRCA2 found S:P
// for BRCA2; the other genes 0:0.
//
// Her factors go into the CanRisk header lines: menarche, parity (0 nulliparous, 1 parous),
// first_live_birth, menopause (her age at menopause; a perimenopausal woman's present age),
// height in cm, BMI from height and weight, mht_use (N never, F former, E/C current
// oestrogen-only or combined). Whatever the chosen format cannot hold is named in a warning that
// names the format; a BOADICEA or PED file holds none of her factors and names them in one.
// A family that the format's readers must refuse (ReaderRefusal) is not written.

struct PedigreeExportOptions {
    int year = CurrentYear();                        // the year of the export
    PedigreeFormat format = PedigreeFormat::CanRisk; // decides which warnings apply
};

struct ExportWarning {
    std::string familyId;
    std::string personId; // empty for the family or the woman's factors
    std::string text;
};

// "family F: text" or "family F, person P: text".
std::string FormatExportWarning(const ExportWarning& warning);

struct PedigreeExportResult {
    Pedigree pedigree;
    std::vector<ExportWarning> warnings;
    // Why the format's readers would refuse the family (ReaderRefusal); such a family is not
    // written. Empty when it may be written.
    std::string refused;
    bool Writable() const { return refused.empty(); }
};

// "refused: family F: reason; not written".
std::string FormatExportRefusal(const PedigreeExportResult& result);

// The family of record under familyId, as it is.
PedigreeExportResult ExportPedigree(const PatientRecord& record, const std::string& familyId,
                                    const PedigreeExportOptions& options);

// Exports the patients of one file one at a time, each under a valid family id that no earlier
// patient got: the patient id with characters other than letters, digits, '_' and '-' replaced
// by '_' and cut to 13 characters; "Patient<N>" for an empty id or "*" (N its 1-based position in
// the patient file); an id already given gets "-2", "-3", ... (cut to stay within 13). A family
// id that differs from the patient id is named in a warning.
class PedigreeExporter {
public:
    explicit PedigreeExporter(const PedigreeExportOptions& options) : m_options(options) {}
    PedigreeExportResult Export(const PatientRecord& record, int position);

private:
    PedigreeExportOptions m_options;
    std::set<std::string> m_used;
};
