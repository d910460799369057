#include "pedigree/PedigreeExport.h"

#include "evaluation/EvaluatePatient.h"
#include "evaluation/RiskModel.h"
#include "patients/PatientFileFormat.h"
#include "patients/PatientFileIO.h"
#include "pedigree/PedigreeExchange.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr int kYear = 2025;

std::vector<PatientRecord> ExamplePatients()
{
    std::string text;
    EXPECT_FALSE(ReadWholeFile(std::string(CORVANE_SOURCE_DIR) + "/examples/families.txt", text));
    PatientFileReadResult read = ReadPatientFile(text);
    EXPECT_TRUE(read.Ok()) << read.error;
    return read.records;
}

std::vector<std::string> WarningLines(const std::vector<ExportWarning>& warnings)
{
    std::vector<std::string> lines;
    for (const ExportWarning& w : warnings)
        lines.push_back(FormatExportWarning(w));
    return lines;
}

bool Contains(const std::vector<std::string>& lines, const std::string& part)
{
    for (const std::string& line : lines)
        if (line.find(part) != std::string::npos)
            return true;
    return false;
}

// What a CanRisk file cannot carry, as a record comes back from one; each loss with the words
// of the export warning that names it.
PatientRecord WithCanRiskLosses(PatientRecord r, std::vector<std::string>& warnings)
{
    if (r.hyperplasia != 0 || r.atypicalHyperplasia != 0 || r.lcis != 0) {
        warnings.push_back("benign breast disease");
        r.hyperplasia = r.atypicalHyperplasia = r.lcis = 0;
    }
    if (r.menopause.status == kPremenopausal) {
        warnings.push_back("premenopausal");
        r.SetMenopause(kMenopauseNoInformation, kUnknownInt);
    } else if (r.menopause.status == kPerimenopausal) {
        warnings.push_back("perimenopausal: written as menopause at her present age");
        r.SetMenopause(kPostmenopausal, r.age);
    }
    if (r.hrtUse != kHrtNever && (r.hrtYearsUsed != 0 || r.hrtYearsIntended != 0 || r.hrtYearsSinceUse != 0))
        warnings.push_back("HRT years");
    if (r.hrtUse == kHrtStoppedLessThanFiveYearsAgo)
        warnings.push_back("HRT stopped less than 5 years ago");
    if (r.hrtUse == kHrtStoppedFiveOrMoreYearsAgo || r.hrtUse == kHrtStoppedLessThanFiveYearsAgo) {
        if (r.hrtType == 0)
            warnings.push_back("oestrogen-only HRT of a former user");
        r.hrtUse = kHrtStoppedFiveOrMoreYearsAgo;
    }
    if (r.hrtUse != kHrtCurrent)
        r.hrtType = 1;
    r.hrtYearsUsed = r.hrtYearsIntended = r.hrtYearsSinceUse = 0;
    return r;
}

// A BOADICEA file carries none of her own factors but her age, ovarian cancer, test and origin.
PatientRecord WithBoadiceaLosses(const PatientRecord& r)
{
    PatientRecord out;
    out.id = r.id;
    out.age = r.age;
    out.ovarianCancer = r.ovarianCancer;
    out.ageAtOvarianCancer = r.ageAtOvarianCancer;
    out.geneticTest = r.geneticTest;
    out.fatherGeneticTest = r.fatherGeneticTest;
    out.ashkenazi = r.ashkenazi;
    out.mother = r.mother;
    out.sisters = r.sisters;
    out.maternalGrandmother = r.maternalGrandmother;
    out.paternalGrandmother = r.paternalGrandmother;
    out.maternalAunts = r.maternalAunts;
    out.paternalAunts = r.paternalAunts;
    out.daughters = r.daughters;
    out.nieces = r.nieces;
    out.maternalCousins = r.maternalCousins;
    out.paternalCousins = r.paternalCousins;
    out.maternalUncleDaughters = r.maternalUncleDaughters;
    out.paternalUncleDaughters = r.paternalUncleDaughters;
    out.paternalHalfSisters = r.paternalHalfSisters;
    out.maternalHalfSisters = r.maternalHalfSisters;
    return out;
}

} // namespace

TEST(PedigreeExport, EveryExamplePatientComesBackExceptForTheNamedLosses)
{
    const std::vector<PatientRecord> examples = ExamplePatients();
    ASSERT_EQ(examples.size(), 8u);
    for (PedigreeFormat format : {PedigreeFormat::CanRisk, PedigreeFormat::Boadicea}) {
        const PedigreeFileText file = ExportPedigreeFile(examples, {kYear, format});
        const PedigreeFileImport back = ImportPedigreeFile(file.text, {kYear});
        ASSERT_FALSE(back.Refused()) << back.error;
        ASSERT_EQ(back.records.size(), examples.size());
        const std::vector<std::string> warnings = WarningLines(file.warnings);
        for (std::size_t i = 0; i < examples.size(); ++i) {
            SCOPED_TRACE(std::string(PedigreeFormatName(format)) + " " + examples[i].id);
            std::vector<std::string> losses;
            const PatientRecord expected = format == PedigreeFormat::CanRisk ? WithCanRiskLosses(examples[i], losses)
                                                                             : WithBoadiceaLosses(examples[i]);
            EXPECT_TRUE(back.records[i] == expected) << FormatPatientFile({back.records[i], expected});
            for (const std::string& loss : losses)
                EXPECT_TRUE(Contains(warnings, "family " + examples[i].id + ": " + loss)) << loss;
        }
    }
}

TEST(PedigreeExport, APerimenopausalWomanWrittenAsMenopausalNowKeepsHerRisks)
{
    const std::vector<PatientRecord> examples = ExamplePatients();
    PatientRecord original = examples[2];
    ASSERT_EQ(original.menopause.status, kPerimenopausal);
    PedigreeFileImport back = ImportPedigreeFile(ExportPedigreeFile({original}, {kYear}).text, {kYear});
    ASSERT_EQ(back.records.size(), 1u);
    RiskModel model;
    RiskResults before, after;
    ASSERT_EQ(EvaluatePatient(original, model.incidence, model.params, model.pen, before), PosteriorStatus::Ok);
    ASSERT_EQ(EvaluatePatient(back.records[0], model.incidence, model.params, model.pen, after), PosteriorStatus::Ok);
    EXPECT_EQ(after.risk10Value, before.risk10Value);
    EXPECT_EQ(after.lifetimeRiskValue, before.lifetimeRiskValue);
    EXPECT_EQ(after.brca1Value, before.brca1Value);
}

TEST(PedigreeExport, WritesFixedIdsAndMadeUpPeopleCarryNothing)
{
    PatientRecord r;
    r.id = "fam1";
    r.age = 54;
    r.mother.affectedBreast = 1;
    r.mother.age = 55;
    r.mother.affectedOvary = 1;
    r.mother.ageAtOvarianCancer = 44;
    r.mother.geneticTest = kTestBrca1;
    r.fatherGeneticTest = kTestNegative;
    r.maternalGrandmother.age = 80;
    r.paternalGrandmother.age = 82;
    r.sisters.count = 1;
    r.sisters.members[0].age = 50;
    r.nieces.count = 2;
    r.nieces.groups[0].count = 1;
    r.nieces.groups[0].members[0] = {1, 0, 0, 30, -99, -99, 0};
    r.nieces.groups[1].count = 1;
    r.nieces.groups[1].members[0] = {1, 0, 0, 28, -99, -99, 0};
    r.daughters.count = 1;
    r.daughters.members[0].age = 20;

    const std::string columns =
        "##FamID\tName\tTarget\tIndivID\tFathID\tMothID\tSex\tMZtwin\tDead\tAge\tYob\tBC1\tBC2\t"
        "OC\tPRO\tPAN\tAshkn\tBRCA1\tBRCA2\tPALB2\tATM\tCHEK2\tBARD1\tRAD51D\tRAD51C\tBRIP1\t"
        "ER:PR:HER2:CK14:CK56\n";
    const std::string none = "\t0:0\t0:0\t0:0\t0:0\t0:0\t0:0\t0:0\t0:0:0:0:0\n";
    const PedigreeFileText canRisk = ExportPedigreeFile({r}, {kYear, PedigreeFormat::CanRisk});
    EXPECT_EQ(canRisk.text,
              "##CanRisk 2.0\n##mht_use=N\n" + columns
                  + "fam1\tSelf\t1\tSelf\tFather\tMother\tF\t0\t0\t54\t1971\t0\t0\t0\t0\t0\t0\t0:0\t0:0" + none
                  + "fam1\tFather\t0\tFather\tPatGF\tPatGM\tM\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\tS:N\tS:N" + none
                  + "fam1\tMother\t0\tMother\tMatGF\tMatGM\tF\t0\t0\t55\t1970\t55\t0\t44\t0\t0\t0\tS:P\t0:0" + none
                  + "fam1\tPatGF\t0\tPatGF\t0\t0\tM\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0:0\t0:0" + none
                  + "fam1\tPatGM\t0\tPatGM\t0\t0\tF\t0\t0\t82\t1943\t0\t0\t0\t0\t0\t0\t0:0\t0:0" + none
                  + "fam1\tMatGF\t0\tMatGF\t0\t0\tM\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0:0\t0:0" + none
                  + "fam1\tMatGM\t0\tMatGM\t0\t0\tF\t0\t0\t80\t1945\t0\t0\t0\t0\t0\t0\t0:0\t0:0" + none
                  + "fam1\tSis1\t0\tSis1\tFather\tMother\tF\t0\t0\t50\t1975\t0\t0\t0\t0\t0\t0\t0:0\t0:0" + none
                  + "fam1\tSis1Pt\t0\tSis1Pt\t0\t0\tM\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0:0\t0:0" + none
                  + "fam1\tSis1D1\t0\tSis1D1\tSis1Pt\tSis1\tF\t0\t0\t30\t1995\t30\t0\t0\t0\t0\t0\t0:0\t0:0" + none
                  + "fam1\tBro1\t0\tBro1\tFather\tMother\tM\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0:0\t0:0" + none
                  + "fam1\tBro1Pt\t0\tBro1Pt\t0\t0\tF\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0:0\t0:0" + none
                  + "fam1\tBro1D1\t0\tBro1D1\tBro1\tBro1Pt\tF\t0\t0\t28\t1997\t28\t0\t0\t0\t0\t0\t0:0\t0:0" + none
                  + "fam1\tPartner\t0\tPartner\t0\t0\tM\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0:0\t0:0" + none
                  + "fam1\tDau1\t0\tDau1\tPartner\tSelf\tF\t0\t0\t20\t2005\t0\t0\t0\t0\t0\t0\t0:0\t0:0" + none);
    EXPECT_EQ(WarningLines(canRisk.warnings), std::vector<std::string>{});

    const PedigreeFileText boadicea = ExportPedigreeFile({r}, {kYear, PedigreeFormat::Boadicea});
    EXPECT_EQ(boadicea.text.substr(0, boadicea.text.find('\n') + 1), "BOADICEA import pedigree file format 4.0\n");
    EXPECT_NE(boadicea.text.find("\nfam1\tMother\t0\tMother\tMatGF\tMatGM\tF\t0\t0\t55\t1970\t55\t0\t44\t0\t0\t0\tS\tP"
                                 "\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\n"),
              std::string::npos)
        << boadicea.text;

    const PedigreeFileText ped = ExportPedigreeFile({r}, {kYear, PedigreeFormat::Ped});
    EXPECT_EQ(ped.text.substr(0, ped.text.find("fam1\tPatGF")),
              "fam1\tSelf\tFather\tMother\t2\t1\nfam1\tFather\tPatGF\tPatGM\t1\t0\nfam1\tMother\tMatGF\tMatGM"
              "\t2\t2\n");
    EXPECT_EQ(
        WarningLines(ped.warnings),
        std::vector<std::string>{
            "family fam1: PED files hold the family tree and breast cancer only: ages, ovarian cancer, genetic tests, Ashkenazi origin and her personal factors are not written"});
}

TEST(PedigreeExport, WritesHerFactorsAndWarnsOfWhatTheFormatCannotHold)
{
    const struct {
        const char* name;
        std::function<void(PatientRecord&)> change;
        std::string headerLines;
        std::vector<std::string> warnings;
    } cases[] = {
        {"a new record",
         [](PatientRecord& r) {
             r = PatientRecord();
             r.id = "P";
         },
         "##mht_use=N\n",
         {"family P, person Self: the woman's age is not given; written as 0, which other programs refuse for the woman assessed",
          "family P: relatives of unknown age, written with age 0 (unknown): Mother, PatGM, MatGM"}},
        {"parous at an unknown age, height in cm, weight, current oestrogen with years, perimenopausal",
         [](PatientRecord& r) {
             r.parity = 1;
             r.ageAtFirstChild = kUnknownInt;
             r.ageAtMenarche = 11;
             r.heightM = 165;
             r.weightKg = 70;
             r.hrtUse = kHrtCurrent;
             r.hrtType = 0;
             r.hrtYearsUsed = 4;
             r.hrtYearsIntended = 2.5;
             r.SetMenopause(kPerimenopausal, kUnknownInt);
             r.lcis = 1;
             r.hyperplasia = 1;
         },
         "##menarche=11\n##parity=1\n##menopause=50\n##height=165\n##BMI=25.71166208\n##mht_use=E\n",
         {"family P: perimenopausal: written as menopause at her present age, 50",
          "family P: HRT years (4 used, 2.5 intended) are not written: the format has no place for them",
          "family P: benign breast disease (hyperplasia, LCIS) is not written: the format has no place for it"}},
        {"nulliparous, postmenopausal at an unknown age, weight without height, a relative aged 'u'",
         [](PatientRecord& r) {
             r.parity = 0;
             r.SetMenopause(kPostmenopausal, kUnknownInt);
             r.weightKg = 60;
             r.mother.age = 0;
             r.hrtUse = kHrtStoppedFiveOrMoreYearsAgo;
         },
         "##parity=0\n##mht_use=F\n",
         {"family P: postmenopausal at an unknown age: not written (the format holds an age at menopause)",
          "family P: weight 60 kg without a height: no BMI written"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PatientRecord r;
        r.id = "P";
        r.age = 50;
        r.mother.age = 75;
        r.maternalGrandmother.age = 90;
        r.paternalGrandmother.age = 90;
        c.change(r);
        const PedigreeExportResult result = ExportPedigree(r, "P", {kYear, PedigreeFormat::CanRisk});
        const std::string text = FormatPedigreeFile(PedigreeFormat::CanRisk, {result.pedigree});
        EXPECT_EQ(text.substr(0, text.find("##FamID")), "##CanRisk 2.0\n" + c.headerLines);
        std::vector<std::string> expected = c.warnings;
        if (r.mother.age == 0 && r.age != 0)
            expected.push_back("family P: relatives of unknown age, written with age 0 (unknown): Mother");
        EXPECT_EQ(WarningLines(result.warnings), expected);
    }
}

TEST(PedigreeExport, FamilyIdsAreValidAndUnique)
{
    const struct {
        std::string patientId;
        std::string familyId;
    } rows[] = {
        {"Anna-01", "Anna-01"},
        {"a/b.c", "a_b_c"},
        {"*", "Patient3"},
        {"", "Patient4"},
        {"Anna-01", "Anna-01-2"},
        {"Verylongpatientidentifier", "Verylongpatie"},
        {"Verylongpatientidentifier", "Verylongpat-2"},
    };
    PedigreeExporter exporter({kYear, PedigreeFormat::CanRisk});
    int position = 1;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.patientId);
        PatientRecord r;
        r.id = row.patientId;
        const PedigreeExportResult result = exporter.Export(r, position++);
        EXPECT_EQ(result.pedigree.familyId, row.familyId);
        EXPECT_TRUE(IsValidFamilyId(result.pedigree.familyId));
        for (const PedigreePerson& p : result.pedigree.people)
            EXPECT_TRUE(IsValidPersonId(p.id)) << p.id;
        EXPECT_EQ(WarningLines(result.warnings).front().find("is written as family") != std::string::npos,
                  row.patientId != row.familyId);
    }
}
