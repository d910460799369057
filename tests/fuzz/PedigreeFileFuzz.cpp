// SPDX-License-Identifier: Apache-2.0
// The pedigree readers and the import: no input may break them, and what they read must survive
// a write and a second read; an imported family must make a record that the patient file holds
// and that exports to a pedigree the readers take back. Seed inputs: corpus/pedigree_file, a few
// of the sample files in tests/data/pedigree.

#include "FuzzCheck.h"
#include "patients/PatientFileFormat.h"
#include "pedigree/PedigreeExchange.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

// What a CanRisk 2 file carries of a person: all but HOXB13, unnamed columns and the line.
PedigreePerson AsWritten(PedigreePerson p, bool boadicea)
{
    p.line = 0;
    p.otherColumns.clear();
    for (int g = boadicea ? static_cast<int>(Gene::Bard1) : static_cast<int>(Gene::Hoxb13); g < kGeneCount; ++g)
        p.tests[static_cast<std::size_t>(g)] = GeneTest();
    return p;
}

bool Near(const std::optional<double>& a, const std::optional<double>& b)
{
    return a.has_value() == b.has_value() && (!a || std::fabs(*a - *b) <= 1e-6 * std::fabs(*a));
}

void CheckWrittenAgain(const PedigreeReadResult& read, PedigreeFormat format)
{
    const bool boadicea = format == PedigreeFormat::Boadicea;
    const PedigreeReadResult again = ReadPedigreeFile(FormatPedigreeFile(format, read.families));
    FUZZ_CHECK(again.Ok());
    FUZZ_CHECK(again.families.size() == read.families.size());
    for (std::size_t f = 0; f < read.families.size(); ++f) {
        const Pedigree& a = read.families[f];
        const Pedigree& b = again.families[f];
        FUZZ_CHECK(a.familyId == b.familyId);
        FUZZ_CHECK(a.people.size() == b.people.size());
        for (std::size_t i = 0; i < a.people.size(); ++i)
            FUZZ_CHECK(AsWritten(a.people[i], boadicea) == AsWritten(b.people[i], boadicea));
        if (boadicea)
            continue;
        PedigreeFactors fa = a.factors, fb = b.factors;
        FUZZ_CHECK(Near(fa.heightCm, fb.heightCm) && Near(fa.bmi, fb.bmi));
        fa.heightCm = fb.heightCm = fa.bmi = fb.bmi = std::nullopt;
        FUZZ_CHECK(fa == fb);
    }
}

bool CountsInRange(const PatientRecord& r)
{
    for (const RelativeGroup* g :
         {&r.sisters, &r.maternalAunts, &r.paternalAunts, &r.daughters, &r.paternalHalfSisters, &r.maternalHalfSisters})
        if (g->count < 0 || g->count > kGroupCapacity)
            return false;
    for (const RelativeGroupSet* s :
         {&r.nieces, &r.maternalCousins, &r.paternalCousins, &r.maternalUncleDaughters, &r.paternalUncleDaughters}) {
        if (s->count < 0 || s->count > kGroupCapacity)
            return false;
        for (const RelativeGroup& g : s->groups)
            if (g.count < 0 || g.count > kGroupCapacity)
                return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const PedigreeReadResult read = ReadPedigreeFile(text);
    FUZZ_CHECK(read.Ok() == !read.families.empty());
    if (!read.Ok())
        return 0;
    CheckWrittenAgain(read, PedigreeFormat::CanRisk);
    CheckWrittenAgain(read, PedigreeFormat::Boadicea);
    FUZZ_CHECK(!FormatPedigreeFile(PedigreeFormat::Ped, read.families).empty());

    std::vector<PatientRecord> records;
    for (const Pedigree& family : read.families) {
        const PedigreeImportResult imported = ImportPedigree(family, {2025});
        if (imported.Refused())
            continue;
        FUZZ_CHECK(CountsInRange(imported.record));
        records.push_back(imported.record);
    }
    if (records.empty())
        return 0;
    const PatientFileReadResult patients = ReadPatientFile(FormatPatientFile(records));
    FUZZ_CHECK(patients.Ok());
    FUZZ_CHECK(patients.records.size() == records.size());

    // Every family comes back but those the export names as refused by the format's readers.
    const PedigreeFileText exported = ExportPedigreeFile(records, {2025});
    FUZZ_CHECK(exported.written + static_cast<int>(exported.refusals.size()) == static_cast<int>(records.size()));
    if (exported.written == 0)
        return 0;
    const PedigreeFileImport back = ImportPedigreeFile(exported.text, {2025});
    FUZZ_CHECK(!back.Refused());
    FUZZ_CHECK(static_cast<int>(back.records.size()) == exported.written);
    return 0;
}
