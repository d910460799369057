// SPDX-License-Identifier: Apache-2.0
#include "pedigree/PedigreeTable.h"

#include "patients/PatientRecord.h"
#include "pedigree/PedigreeFormats.h"

#include <map>

namespace {

bool NoParent(const std::string& id)
{
    return id.empty() || id == "0";
}

// Builds one person from a table row. Both "" and "0" count as no parent, so a table may use
// either convention.
PedigreePerson PersonOf(const PedigreeTableRow& row, int line)
{
    PedigreePerson person;
    person.id = row.person;
    person.target = row.target;
    person.sex = row.sex;
    // Parent ids are filled only when at least one parent is given. The absent one is stored as
    // "", so father "12" with mother "0" gives fatherId "12" and motherId "". With no parents at
    // all, both fields keep their defaults.
    if (!NoParent(row.father) || !NoParent(row.mother)) {
        person.fatherId = NoParent(row.father) ? "" : row.father;
        person.motherId = NoParent(row.mother) ? "" : row.mother;
    }
    person.age = row.age;
    person.breast1 = row.breast;
    person.breast2 = row.breast2;
    person.ovarian = row.ovarian;
    // A test result without its kind, as the table gives it, is a mutation search.
    const auto test = [](GeneTestResult result) {
        return result == GeneTestResult::None ? GeneTest{} : GeneTest{GeneTestType::Search, result};
    };
    person.Test(Gene::Brca1) = test(row.brca1);
    person.Test(Gene::Brca2) = test(row.brca2);
    // Stores the row's number as counted from firstRow, so that later checks can name the row a
    // problem comes from.
    person.line = line;
    return person;
}

} // namespace

PedigreeFileImport ImportPedigreeTable(const std::vector<PedigreeTableRow>& rows, const PedigreeImportOptions& options,
                                       int firstRow)
{
    PedigreeFileImport out;
    std::vector<Pedigree> families;
    std::map<std::string, std::size_t> byId;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // A row with no person id ends the whole import at once. The result then holds only this
        // error and no records.
        if (rows[i].person.empty()) {
            out.error = "Row " + std::to_string(firstRow + static_cast<int>(i)) + " (family " + rows[i].family
                        + "): column 'person': every person needs an id";
            return out;
        }
        // Maps each family id to its index in families, and only the first row of a family adds an
        // entry. For rows in families A, B, A, families becomes [A, B] and A holds the first and
        // third rows. Families therefore keep the order of their first rows, and a family's rows
        // may be scattered.
        const auto [it, added] = byId.emplace(rows[i].family, families.size());
        if (added) {
            families.emplace_back();
            families.back().familyId = rows[i].family;
        }
        families[it->second].people.push_back(PersonOf(rows[i], firstRow + static_cast<int>(i)));
    }
    // Each family becomes one record, so the family count is checked against kMaxPatients before
    // any family is imported.
    if (families.size() > static_cast<std::size_t>(kMaxPatients)) {
        out.error = "The table holds " + std::to_string(families.size()) + " families; a patient file holds at most "
                    + std::to_string(kMaxPatients);
        return out;
    }
    // These names make CheckPedigreeFamily speak of rows and of the table's own column names in
    // its messages.
    const PedigreeColumnNames names{"Row", "row", "person", "father", "mother"};
    for (const Pedigree& family : families) {
        if (auto error = CheckPedigreeFamily(family, names)) {
            out.error = *error;
            // Families imported before the bad one are dropped too, so a refused table gives only
            // the error.
            out.records.clear();
            out.notes.clear();
            return out;
        }
        PedigreeImportResult imported = ImportPedigree(family, options);
        out.records.push_back(std::move(imported.record));
        out.notes.insert(out.notes.end(), imported.notes.begin(), imported.notes.end());
    }
    return out;
}
