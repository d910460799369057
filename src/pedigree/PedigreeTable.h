// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "pedigree/PedigreeExchange.h"
#include "pedigree/PedigreeImport.h"

#include <string>
#include <vector>

// A pedigree kept as a table, one row per person, as researchers keep them for other risk
// programs (long form): the family's id, the person's id, her mother's and father's ids (both
// empty, or both given), sex, age, the ages at first and second breast cancer and at ovarian
// cancer, her BRCA1 and BRCA2 test results, and which woman of each family is assessed.
struct PedigreeTableRow {
    std::string family;
    std::string person;
    std::string mother; // "" or "0": no parents in the table
    std::string father;
    PedigreeSex sex = PedigreeSex::Female;
    int age = 0;                                 // at last follow-up, 1 to 125; 0 unknown
    int breast = 0;                              // age at first breast cancer; 0 unaffected; kAffectedAtUnknownAge
    int breast2 = 0;                             // age at cancer of the other breast, as breast
    int ovarian = 0;                             // age at ovarian cancer, as breast
    GeneTestResult brca1 = GeneTestResult::None; // None, Negative or Positive
    GeneTestResult brca2 = GeneTestResult::None;
    bool target = false; // the woman assessed
};

// The families of the table, in the order of their first rows (a family's rows need not be
// together), each imported as a family of a CanRisk file is (ImportPedigree: the same places,
// the same notes of what the record cannot hold). A family whose rows cannot be a pedigree gives
// error, naming the row (counted from firstRow), the family and the person, and nothing else.
PedigreeFileImport ImportPedigreeTable(const std::vector<PedigreeTableRow>& rows, const PedigreeImportOptions& options,
                                       int firstRow = 1);
