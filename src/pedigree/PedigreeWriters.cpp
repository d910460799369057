/*
 * Writes families as text in three formats, CanRisk 2.0, BOADICEA 4.0 and PED, and checks whether
 * a family fits what CanRisk and BOADICEA readers take. FormatPedigreeFile writes the format's
 * header once, then hands each family to AppendPedigreeFamily, which picks the writer for the
 * format. The CanRisk and BOADICEA writers begin each person's line with the same seventeen
 * columns from AppendPersonStart. They differ in how the gene tests and pathology markers follow:
 * CanRisk also writes each family's factor lines and its own column header. ReaderRefusal is
 * separate from writing and gives nothing for PED.
 */
#include "pedigree/PedigreeFormats.h"

#include "pedigree/PedigreeNumbers.h"

namespace {

constexpr char kTab = '\t';

char TypeCode(GeneTestType type)
{
    switch (type) {
    case GeneTestType::None: return '0';
    case GeneTestType::Search: return 'S';
    case GeneTestType::Direct: return 'T';
    }
    // Reached only by a value outside the enum's cases, which is written as no test.
    return '0';
}

const char* ResultCode(GeneTestResult result)
{
    switch (result) {
    case GeneTestResult::None: return "0";
    case GeneTestResult::Negative: return "N";
    case GeneTestResult::Positive: return "P";
    case GeneTestResult::Het: return "HET";
    case GeneTestResult::Hom: return "HOM";
    }
    return "0";
}

std::string Diagnosis(int age)
{
    // An unknown diagnosis age is written "AU". Any other value is written as a number, so 0
    // (unaffected) becomes "0".
    return age == kAffectedAtUnknownAge ? std::string("AU") : std::to_string(age);
}

std::string ParentId(const std::string& id)
{
    // An empty parent id is written as "0", which the table import also reads as no parent.
    return id.empty() ? std::string("0") : id;
}

// The columns that CanRisk and BOADICEA share, up to Ashkn.
void AppendPersonStart(std::string& out, const std::string& familyId, const PedigreePerson& p)
{
    // The fields follow the header's order up to Ashkn. A missing name is written "NA" and no twin
    // "0".
    const std::string fields[] = {
        familyId,
        p.name.empty() ? std::string("NA") : p.name,
        p.target ? "1" : "0",
        p.id,
        ParentId(p.fatherId),
        ParentId(p.motherId),
        p.sex == PedigreeSex::Male ? "M" : "F",
        p.mzTwin.empty() ? std::string("0") : p.mzTwin,
        p.dead ? "1" : "0",
        std::to_string(p.age),
        std::to_string(p.yearOfBirth),
        Diagnosis(p.breast1),
        Diagnosis(p.breast2),
        Diagnosis(p.ovarian),
        Diagnosis(p.prostate),
        Diagnosis(p.pancreatic),
        p.ashkenazi ? "1" : "0",
    };
    // Tabs go between fields, none before the first or after the last. Callers add a tab before
    // each column they append.
    bool firstField = true;
    for (const std::string& f : fields) {
        if (!firstField)
            out += kTab;
        out += f;
        firstField = false;
    }
}

// These orders must match the gene columns of the headers: all nine genes for CanRisk, the first
// five for BOADICEA.
constexpr Gene kCanRisk2Genes[] = {Gene::Brca1, Gene::Brca2,  Gene::Palb2,  Gene::Atm,  Gene::Chek2,
                                   Gene::Bard1, Gene::Rad51d, Gene::Rad51c, Gene::Brip1};
constexpr Gene kBoadiceaGenes[] = {Gene::Brca1, Gene::Brca2, Gene::Palb2, Gene::Atm, Gene::Chek2};

void AppendCanRiskFactors(std::string& out, const PedigreeFactors& f)
{
    const auto line = [&out](const char* key, const std::string& value) {
        out += "##";
        out += key;
        out += '=';
        out += value;
        out += '\n';
    };
    if (f.menarche)
        line("menarche", std::to_string(*f.menarche));
    if (f.parity)
        line("parity", std::to_string(*f.parity));
    if (f.firstLiveBirth)
        line("first_live_birth", std::to_string(*f.firstLiveBirth));
    // A menopause age wins over notMenopausal, so "N" is written only when no age is known.
    if (f.menopause)
        line("menopause", std::to_string(*f.menopause));
    else if (f.notMenopausal)
        line("menopause", "N");
    if (f.heightCm)
        line("height", FormatSignificant(*f.heightCm, 6));
    if (f.bmi)
        line("BMI", FormatSignificant(*f.bmi, 10));
    if (f.mhtUse) {
        // The enum's underlying value indexes this list, so the enum's order must stay in step
        // with these codes.
        static constexpr const char* kCodes[] = {"N", "F", "E", "C"};
        line("mht_use", kCodes[static_cast<int>(*f.mhtUse)]);
    }
    // Other factor lines are copied as they are, after "##".
    for (const std::string& other : f.other)
        out += "##" + other + '\n';
}

void AppendCanRiskFamily(std::string& out, const Pedigree& family)
{
    AppendCanRiskFactors(out, family.factors);
    // The column header is written once per family, after that family's factor lines.
    out += "##FamID\tName\tTarget\tIndivID\tFathID\tMothID\tSex\tMZtwin\tDead\tAge\tYob\tBC1\tBC2\tOC\tPRO\tPAN\t"
           "Ashkn\tBRCA1\tBRCA2\tPALB2\tATM\tCHEK2\tBARD1\tRAD51D\tRAD51C\tBRIP1\tER:PR:HER2:CK14:CK56\n";
    for (const PedigreePerson& p : family.people) {
        AppendPersonStart(out, family.familyId, p);
        // Each gene is written as type:result in one column, e.g. a positive search gives "S:P".
        for (Gene gene : kCanRisk2Genes) {
            out += kTab;
            out += TypeCode(p.Test(gene).type);
            out += ':';
            out += ResultCode(p.Test(gene).result);
        }
        out += kTab;
        // Markers are joined by ':' into the last column, e.g. "NP" becomes "N:P". With no
        // markers, that column stays empty after its tab.
        for (std::size_t m = 0; m < p.pathology.size(); ++m) {
            if (m > 0)
                out += ':';
            out += p.pathology[m];
        }
        out += '\n';
    }
}

void AppendBoadiceaFamily(std::string& out, const Pedigree& family)
{
    for (const PedigreePerson& p : family.people) {
        AppendPersonStart(out, family.familyId, p);
        // BOADICEA gives type and result separate columns, e.g. "S", tab, "P".
        for (Gene gene : kBoadiceaGenes) {
            out += kTab;
            out += TypeCode(p.Test(gene).type);
            out += kTab;
            out += ResultCode(p.Test(gene).result);
        }
        // Each marker takes a column of its own, so the number of trailing columns follows the
        // pathology's length.
        for (char marker : p.pathology) {
            out += kTab;
            out += marker;
        }
        out += '\n';
    }
}

void AppendPedFamily(std::string& out, const Pedigree& family)
{
    for (const PedigreePerson& p : family.people) {
        // The PED affection code counts breast cancer only. It is 2 when affected, 1 when age or
        // year of birth is known, and 0 otherwise. Sex is coded 1 for male and 2 for female.
        const bool affected = p.breast1 != 0 || p.breast2 != 0;
        const bool known = affected || p.age > 0 || p.yearOfBirth > 0;
        out += family.familyId + kTab + p.id + kTab + ParentId(p.fatherId) + kTab + ParentId(p.motherId) + kTab
               + (p.sex == PedigreeSex::Male ? "1" : "2") + kTab
               + (affected ? "2"
                  : known  ? "1"
                           : "0")
               + '\n';
    }
}

} // namespace

std::optional<std::string> ReaderRefusal(const Pedigree& family, PedigreeFormat format)
{
    if (format == PedigreeFormat::Ped)
        return std::nullopt;
    const std::string readers = std::string(PedigreeFormatName(format)) + " readers";
    // Too many people is reported before any person is looked at.
    if (family.people.size() > kMaxPedigreePeople)
        return std::to_string(family.people.size()) + " people, more than the " + std::to_string(kMaxPedigreePeople)
               + " " + readers + " take";
    std::string affected;
    for (const PedigreePerson& p : family.people) {
        // The first target woman lacking an age or a year of birth ends the check.
        if (p.target && (p.age <= 0 || p.yearOfBirth <= 0))
            return "the woman (" + p.id + ") has no age, which " + readers + " require of the woman assessed";
        const bool cancer = p.breast1 != 0 || p.breast2 != 0 || p.ovarian != 0 || p.prostate != 0 || p.pancreatic != 0;
        // Everyone with any cancer but no year of birth is collected, and all of them are named
        // together, e.g. "3, 7".
        if (cancer && p.yearOfBirth <= 0)
            affected += (affected.empty() ? "" : ", ") + p.id;
    }
    if (!affected.empty())
        return "a cancer without any age of the person (" + affected + "), which " + readers
               + " refuse: they need a year of birth for everyone with a cancer";
    return std::nullopt;
}

std::string PedigreeFileHeader(PedigreeFormat format)
{
    switch (format) {
    case PedigreeFormat::CanRisk: return "##CanRisk 2.0\n";
    case PedigreeFormat::Boadicea:
        return "BOADICEA import pedigree file format 4.0\n"
               "FamID\tName\tTarget\tIndivID\tFathID\tMothID\tSex\tMZtwin\tDead\tAge\tYob\t1stBrCa\t2ndBrCa\t"
               "OvCa\tProCa\tPanCa\tAshkn\tBRCA1t\tBRCA1r\tBRCA2t\tBRCA2r\tPALB2t\tPALB2r\tATMt\tATMr\tCHEK2t\t"
               "CHEK2r\tER\tPR\tHER2\tCK14\tCK56\n";
    // A PED file has no header line.
    case PedigreeFormat::Ped: return {};
    }
    return {};
}

void AppendPedigreeFamily(std::string& out, PedigreeFormat format, const Pedigree& family)
{
    // A format outside these cases appends nothing.
    switch (format) {
    case PedigreeFormat::CanRisk: AppendCanRiskFamily(out, family); return;
    case PedigreeFormat::Boadicea: AppendBoadiceaFamily(out, family); return;
    case PedigreeFormat::Ped: AppendPedFamily(out, family); return;
    }
}

std::string FormatPedigreeFile(PedigreeFormat format, const std::vector<Pedigree>& families)
{
    std::string out = PedigreeFileHeader(format);
    for (const Pedigree& family : families)
        AppendPedigreeFamily(out, format, family);
    return out;
}
