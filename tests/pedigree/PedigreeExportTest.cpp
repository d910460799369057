// SPDX-License-Identifier: Apache-2.0
#include "pedigree/PedigreeExport.h"

#include "evaluation/EvaluatePatient.h"
#include "evaluation/RiskModel.h"
#include "patients/PatientFileFormat.h"
#include "patients/PatientFileIO.h"
#include "pedigree/PedigreeExchange.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The year every export and import in this file is done in; a relative's year of birth is this
// minus her age, so the woman aged 54 below is written with Yob 1971.
constexpr int kYear = 2025;

// Loads the shared example families. The tests rely on there being 8 records, and on record 2
// being perimenopausal, and they check both with asserts before depending on them.
std::vector<PatientRecord> ExamplePatients()
{
    std::string text;
    EXPECT_FALSE(ReadWholeFile(std::string(CORVANE_SOURCE_DIR) + "/examples/families.txt", text));
    PatientFileReadResult read = ReadPatientFile(text);
    EXPECT_TRUE(read.Ok()) << read.error;
    return read.records;
}

// Turns structured export warnings into their printed lines, so that tests can compare exact text
// or search within it.
std::vector<std::string> WarningLines(const std::vector<ExportWarning>& warnings)
{
    std::vector<std::string> lines;
    for (const ExportWarning& w : warnings)
        lines.push_back(FormatExportWarning(w));
    return lines;
}

// Returns true if any line contains `part` as a substring, so a test can match a fragment of a
// longer warning without spelling out the whole message.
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
    // Any benign breast disease is lost together: all three fields are zeroed, and one warning
    // covers them.
    if (r.hyperplasia != 0 || r.atypicalHyperplasia != 0 || r.lcis != 0) {
        warnings.push_back("benign breast disease");
        r.hyperplasia = r.atypicalHyperplasia = r.lcis = 0;
    }
    // A premenopausal status returns as no information, with an unknown age. A perimenopausal one
    // returns as postmenopausal at her present age, so a woman of 50 comes back with menopause at
    // 50.
    if (r.menopause.status == kPremenopausal) {
        warnings.push_back("premenopausal");
        r.SetMenopause(kMenopauseNoInformation, kUnknownInt);
    } else if (r.menopause.status == kPerimenopausal) {
        warnings.push_back("perimenopausal: written as menopause at her present age");
        r.SetMenopause(kPostmenopausal, r.age);
    }
    // The HRT-years warning is expected only for a woman who has used HRT and has some years
    // recorded. The years are still zeroed below for every record.
    if (r.hrtUse != kHrtNever && (r.hrtYearsUsed != 0 || r.hrtYearsIntended != 0 || r.hrtYearsSinceUse != 0))
        warnings.push_back("HRT years");
    if (r.hrtUse == kHrtStoppedLessThanFiveYearsAgo)
        warnings.push_back("HRT stopped less than 5 years ago");
    // Both kinds of former use come back as stopped five or more years ago. A former user whose
    // type is 0 also gets the oestrogen-only warning.
    if (r.hrtUse == kHrtStoppedFiveOrMoreYearsAgo || r.hrtUse == kHrtStoppedLessThanFiveYearsAgo) {
        if (r.hrtType == 0)
            warnings.push_back("oestrogen-only HRT of a former user");
        r.hrtUse = kHrtStoppedFiveOrMoreYearsAgo;
    }
    // Anyone who is not a current user comes back with type 1, whatever type the record held.
    if (r.hrtUse != kHrtCurrent)
        r.hrtType = 1;
    r.hrtYearsUsed = r.hrtYearsIntended = r.hrtYearsSinceUse = 0;
    return r;
}

// A BOADICEA file carries none of her own factors but her age, ovarian cancer, test and origin.
PatientRecord WithBoadiceaLosses(const PatientRecord& r)
{
    // Starts from a default record and copies across only her age, ovarian cancer, the two tests,
    // origin and every relative group. Her other factors are left at their defaults, which is what
    // is expected after a BOADICEA round trip.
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

// Round trip for every example. All eight families are written in one file and read back. Each
// record must then equal the original with only the losses the format is known to cause, and for
// CanRisk each such loss must appear in a warning.
TEST(PedigreeExport, EveryExamplePatientComesBackExceptForTheNamedLosses)
{
    const std::vector<PatientRecord> examples = ExamplePatients();
    ASSERT_EQ(examples.size(), 8u);
    for (PedigreeFormat format : {PedigreeFormat::CanRisk, PedigreeFormat::Boadicea}) {
        const PedigreeFileText file = ExportPedigreeFile(examples, {kYear, format});
        const PedigreeFileImport back = ImportPedigreeFile(file.text, {kYear});
        ASSERT_FALSE(back.Refused()) << back.error;
        // Unknown-06's relatives with a cancer at an unknown age are written too.
        EXPECT_TRUE(file.refusals.empty());
        ASSERT_EQ(back.records.size(), examples.size());
        const std::vector<std::string> warnings = WarningLines(file.warnings);
        // `j` walks the imported records in step with `i`. The size assert above guarantees that
        // both run over eight entries.
        for (std::size_t i = 0, j = 0; i < examples.size(); ++i) {
            SCOPED_TRACE(std::string(PedigreeFormatName(format)) + " " + examples[i].id);
            std::vector<std::string> losses;
            // Only the CanRisk path fills `losses`. For BOADICEA the loop below checks no warnings
            // and relies on the record comparison alone.
            const PatientRecord expected = format == PedigreeFormat::CanRisk ? WithCanRiskLosses(examples[i], losses)
                                                                             : WithBoadiceaLosses(examples[i]);
            const PatientRecord& got = back.records[j++];
            // On failure, prints both records in patient-file form so that the differing field can
            // be seen.
            EXPECT_TRUE(got == expected) << FormatPatientFile({got, expected});
            for (const std::string& loss : losses)
                EXPECT_TRUE(Contains(warnings, "family " + examples[i].id + ": " + loss)) << loss;
        }
    }
}

// Writing a perimenopausal woman as having reached menopause at her present age must not change
// the model's results. Her ten-year risk, lifetime risk and BRCA1 probability are compared exactly
// before and after the round trip.
TEST(PedigreeExport, APerimenopausalWomanWrittenAsMenopausalNowKeepsHerRisks)
{
    const std::vector<PatientRecord> examples = ExamplePatients();
    PatientRecord original = examples[2];
    ASSERT_EQ(original.menopause.status, kPerimenopausal);
    // Exports with only the year given and imports that text straight back.
    PedigreeFileImport back = ImportPedigreeFile(ExportPedigreeFile({original}, {kYear}).text, {kYear});
    ASSERT_EQ(back.records.size(), 1u);
    RiskModel model;
    RiskResults before, after;
    // Both evaluations use the same model tables, so any difference can only come from the record
    // itself.
    ASSERT_EQ(EvaluatePatient(original, model.incidence, model.params, model.pen, before), PosteriorStatus::Ok);
    ASSERT_EQ(EvaluatePatient(back.records[0], model.incidence, model.params, model.pen, after), PosteriorStatus::Ok);
    EXPECT_EQ(after.risk10Value, before.risk10Value);
    EXPECT_EQ(after.lifetimeRiskValue, before.lifetimeRiskValue);
    EXPECT_EQ(after.brca1Value, before.brca1Value);
}

// Checks the exact CanRisk text for a small family. People the record implies but does not
// describe (grandfathers, siblings' and her own partners, a brother who is a niece's father)
// appear under fixed ids with nothing but sex and parents.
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
    // One sister is set but two niece groups. Group 0 is written as the daughter of Sis1, and
    // group 1 as the daughter of a made-up brother, Bro1, with his partner Bro1Pt.
    r.sisters.count = 1;
    r.sisters.members[0].age = 50;
    r.nieces.count = 2;
    r.nieces.groups[0].count = 1;
    r.nieces.groups[0].members[0] = {1, 0, 0, 30, -99, -99, 0};
    r.nieces.groups[1].count = 1;
    r.nieces.groups[1].members[0] = {1, 0, 0, 28, -99, -99, 0};
    r.daughters.count = 1;
    r.daughters.members[0].age = 20;

    // The CanRisk column header; each row below has one tab-separated field per column.
    const std::string columns =
        "##FamID\tName\tTarget\tIndivID\tFathID\tMothID\tSex\tMZtwin\tDead\tAge\tYob\tBC1\tBC2\t"
        "OC\tPRO\tPAN\tAshkn\tBRCA1\tBRCA2\tPALB2\tATM\tCHEK2\tBARD1\tRAD51D\tRAD51C\tBRIP1\t"
        "ER:PR:HER2:CK14:CK56\n";
    // The common tail of every row: the remaining seven gene columns untested as 0:0, and the
    // five-part pathology column all 0.
    const std::string none = "\t0:0\t0:0\t0:0\t0:0\t0:0\t0:0\t0:0\t0:0:0:0:0\n";
    const PedigreeFileText canRisk = ExportPedigreeFile({r}, {kYear, PedigreeFormat::CanRisk});
    // The mother's record age 55 with breast cancer becomes both Age 55 and BC1 55, and her BRCA1
    // test becomes S:P. The father's negative test is written as S:N for both genes. Made-up
    // people have age and Yob 0. Nieces with breast cancer at 30 and 28 get BC1 equal to their
    // age.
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
    // Nothing in this record falls outside what a CanRisk 2 file holds, so there are no warnings.
    EXPECT_EQ(WarningLines(canRisk.warnings), std::vector<std::string>{});

    const PedigreeFileText boadicea = ExportPedigreeFile({r}, {kYear, PedigreeFormat::Boadicea});
    // The BOADICEA file starts with its own version line, and its mother row splits the test into
    // separate type and result columns ("S", "P") instead of CanRisk's "S:P".
    EXPECT_EQ(boadicea.text.substr(0, boadicea.text.find('\n') + 1), "BOADICEA import pedigree file format 4.0\n");
    EXPECT_NE(boadicea.text.find("\nfam1\tMother\t0\tMother\tMatGF\tMatGM\tF\t0\t0\t55\t1970\t55\t0\t44\t0\t0\t0\tS\tP"
                                 "\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\n"),
              std::string::npos)
        << boadicea.text;

    // A PED row is family, id, father, mother, sex (1 male, 2 female) and a last column. Here that
    // column is 1 for the unaffected woman, 2 for the mother with breast cancer and 0 for the
    // father. Only the first three rows are compared.
    const PedigreeFileText ped = ExportPedigreeFile({r}, {kYear, PedigreeFormat::Ped});
    EXPECT_EQ(ped.text.substr(0, ped.text.find("fam1\tPatGF")),
              "fam1\tSelf\tFather\tMother\t2\t1\nfam1\tFather\tPatGF\tPatGM\t1\t0\nfam1\tMother\tMatGF\tMatGM"
              "\t2\t2\n");
    // PED drops so much that a single summary warning replaces the per-item list.
    EXPECT_EQ(WarningLines(ped.warnings),
              std::vector<std::string>{"family fam1: PED files hold the family tree and breast cancer only: ages, "
                                       "ovarian cancer, genetic tests, Ashkenazi origin and her personal factors are "
                                       "not written"});
}

// Each case changes a base record and checks the CanRisk header lines for her own factors and the
// exact warnings, in order.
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
             // Resets everything, including the ages the loop sets for the mother and
             // grandmothers. The expected warning therefore names all three as of unknown age.
             r = PatientRecord();
             r.id = "P";
         },
         "##mht_use=N\n",
         {"family P: relatives of unknown age, written with age 0 (unknown): Mother, PatGM, MatGM"}},
        {"parous at an unknown age, height in cm, weight, current oestrogen with years, perimenopausal",
         [](PatientRecord& r) {
             // Height 165 cm and weight 70 kg give BMI 70 / 1.65² = 25.71166208, the value
             // expected in the header. Current oestrogen HRT is written as mht_use=E, and the
             // years are lost.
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
         {"family P: parous: written as parity 1, which CanRisk reads as exactly one live birth (the record keeps "
          "only whether she has children)",
          "family P: perimenopausal: written as menopause at her present age, 50",
          "family P: HRT years (4 used, 2.5 intended) are not written: CanRisk 2 files have no place for them",
          "family P: benign breast disease (hyperplasia, LCIS) is not written: CanRisk 2 files have no place for "
          "it"}},
        {"nulliparous, postmenopausal at an unknown age, weight without height, a relative aged 'u'",
         [](PatientRecord& r) {
             // Weight without a height gives no BMI line. A former user who stopped five or more
             // years ago is written as mht_use=F. The mother's age 0 (the "u" age) adds the extra
             // warning built at the end of the loop.
             r.parity = 0;
             r.SetMenopause(kPostmenopausal, kUnknownInt);
             r.weightKg = 60;
             r.mother.age = 0;
             r.hrtUse = kHrtStoppedFiveOrMoreYearsAgo;
         },
         "##parity=0\n##mht_use=F\n",
         {"family P: postmenopausal at an unknown age: not written (CanRisk 2 files hold an age at menopause)",
          "family P: weight 60 kg without a height: no BMI written"}},
    };
    // The base record gives the woman age 50, and ages to her mother and grandmothers, so that
    // cases other than the first raise no unknown-age warnings.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PatientRecord r;
        r.id = "P";
        r.age = 50;
        r.mother.age = 75;
        r.maternalGrandmother.age = 90;
        r.paternalGrandmother.age = 90;
        c.change(r);
        // Exports one record, then formats it, and compares only the header lines that come before
        // the column line.
        const PedigreeExportResult result = ExportPedigree(r, "P", {kYear, PedigreeFormat::CanRisk});
        const std::string text = FormatPedigreeFile(PedigreeFormat::CanRisk, {result.pedigree});
        EXPECT_EQ(text.substr(0, text.find("##FamID")), "##CanRisk 2.0\n" + c.headerLines);
        std::vector<std::string> expected = c.warnings;
        // A mother aged 0 earns the "u" warning only when the woman herself has an age. That holds
        // for the third case but not the reset first case.
        if (r.mother.age == 0 && r.age != 0)
            expected.push_back("family P: ages given as u, written as unknown, which comes back as ? (u leaves a "
                               "relative's history out of her risk, ? estimates the age): Mother");
        EXPECT_EQ(WarningLines(result.warnings), expected);
        // A family can be written only if the woman has a nonzero age.
        EXPECT_EQ(result.Writable(), r.age != 0);
    }
}

// Family ids are made valid and unique by a single exporter that remembers the ids it has handed
// out.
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
    // One exporter is shared by all rows, so the second "Anna-01" becomes "Anna-01-2". The second
    // long id becomes "Verylongpat-2", keeping the 13-character length of "Verylongpatie" by
    // cutting two more characters for the suffix.
    PedigreeExporter exporter({kYear, PedigreeFormat::CanRisk});
    // Positions count from 1. An id of "*" or an empty id is replaced by "Patient" plus the
    // position, giving Patient3 and Patient4 here.
    int position = 1;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.patientId);
        PatientRecord r;
        r.id = row.patientId;
        // Other characters are replaced rather than dropped: "a/b.c" becomes "a_b_c".
        const PedigreeExportResult result = exporter.Export(r, position++);
        EXPECT_EQ(result.pedigree.familyId, row.familyId);
        EXPECT_TRUE(IsValidFamilyId(result.pedigree.familyId));
        for (const PedigreePerson& p : result.pedigree.people)
            EXPECT_TRUE(IsValidPersonId(p.id)) << p.id;
        // The first warning says the id was changed exactly when the family id differs from the
        // patient id.
        EXPECT_EQ(WarningLines(result.warnings).front().find("is written as family") != std::string::npos,
                  row.patientId != row.familyId);
    }
}

// A relative's Age is what the record holds: the age she has reached, or with breast cancer the
// latest age at diagnosis (her present age is not in the record). Where a reader could not take
// it, or would read it back differently, a warning names her.
TEST(PedigreeExport, RelativesAreWrittenWithTheAgesTheRecordHolds)
{
    // The sister's fields in RelativeRecord order are breast, second breast, ovary, age, age at
    // ovarian cancer, age at second breast cancer and test. The expected values are her written
    // Age and her BC1, BC2 and OC columns, where -1 stands for AU as the rows use it.
    const struct {
        const char* name;
        RelativeRecord sister;
        int age, breast1, breast2, ovarian;
        const char* warning; // part of the warning naming Sis1, or "" for none
    } rows[] = {
        // clang-format off
        {"unaffected at 43",                 {0, 0, 0, 43, -99, -99, 0},   43, 0, 0, 0,   ""},
        {"ovarian cancer at 40, now 43",     {0, 0, 1, 43, 40, -99, 0},    43, 0, 0, 40,  ""},
        {"ovarian cancer at 53, aged 43",    {0, 0, 1, 43, 53, -99, 0},    53, 0, 0, 53,  "age 43 is below her age at ovarian cancer, 53: written as 53"},
        {"ovarian cancer at 53, age ?",      {0, 0, 1, -99, 53, -99, 0},   53, 0, 0, 53,  "age ? with ovarian cancer at 53: written as 53"},
        {"ovarian cancer at 53, age u",      {0, 0, 1, 0, 53, -99, 0},     53, 0, 0, 53,  "age u with ovarian cancer at 53: written as 53"},
        {"breast at 50, ovarian at 60",      {1, 0, 1, 50, 60, -99, 0},    60, 50, 0, 60, ""},
        {"both breasts at 45 and 52",        {1, 1, 0, 45, -99, 52, 0},    52, 45, 52, 0, ""},
        {"second breast without the first",  {0, 1, 0, 45, -99, 52, 0},    52, 45, 52, 0, "second breast affected without breast cancer ticked"},
        {"age u",                            {0, 0, 0, 0, -99, -99, 0},    0, 0, 0, 0,    "ages given as u"},
        {"second breast at u",               {1, 1, 0, 45, -99, 0, 0},     45, 45, -1, 0, "ages given as u"},
        {"age ?",                            {0, 0, 0, -99, -99, -99, 0},  0, 0, 0, 0,    "relatives of unknown age"},
        {"age 130",                          {0, 0, 0, 130, -99, -99, 0},  125, 0, 0, 0,  "age 130 written as 125"},
        {"age 118",                          {0, 0, 0, 118, -99, -99, 0},  118, 0, 0, 0,  ""},
        {"breast cancer at an unknown age",  {1, 0, 0, -99, -99, -99, 0},  40, -1, 0, 0,  "breast cancer at an unknown age, written as AU with the age the model assumes, 40"},
        {"breast and ovarian cancer, both ?", {1, 0, 1, -99, -99, -99, 0}, 40, -1, 0, -1, "breast and ovarian cancer at an unknown age, written as AU with the age the model assumes, 40"},
        {"ovarian cancer at an unknown age", {0, 0, 1, -99, -99, -99, 0},  40, 0, 0, -1,  "ovarian cancer at an unknown age, written as AU with the age the model assumes, 40, which comes back as her age"},
        // clang-format on
    };
    // The woman is 40, and her mother and grandmothers have known ages, so that any warning naming
    // Sis1 comes from the row's sister alone.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        PatientRecord r;
        r.id = "P";
        r.age = 40;
        r.mother.age = 70;
        r.maternalGrandmother.age = 90;
        r.paternalGrandmother.age = 90;
        r.sisters.count = 1;
        r.sisters.members[0] = row.sister;
        const PedigreeExportResult result = ExportPedigree(r, "P", {kYear, PedigreeFormat::CanRisk});
        const PedigreePerson* sister = result.pedigree.Find("Sis1");
        ASSERT_NE(sister, nullptr);
        EXPECT_EQ(sister->age, row.age);
        // Yob is derived only from a positive age: an age of 43 gives 2025 − 43 = 1982, and age 0
        // gives Yob 0.
        EXPECT_EQ(sister->yearOfBirth, row.age > 0 ? kYear - row.age : 0);
        EXPECT_EQ(sister->breast1, row.breast1);
        EXPECT_EQ(sister->breast2, row.breast2);
        EXPECT_EQ(sister->ovarian, row.ovarian);
        const std::vector<std::string> warnings = WarningLines(result.warnings);
        // Keeps only the warnings that name Sis1, so that warnings about other people cannot
        // affect the check.
        std::vector<std::string> aboutHer;
        for (const std::string& line : warnings)
            if (line.find("Sis1") != std::string::npos)
                aboutHer.push_back(line);
        // An empty row warning means no line may name her. Otherwise exactly one line must, and it
        // must contain the row's fragment.
        if (*row.warning == '\0') {
            EXPECT_TRUE(aboutHer.empty()) << aboutHer.front();
        } else {
            ASSERT_EQ(aboutHer.size(), 1u);
            EXPECT_NE(aboutHer[0].find(row.warning), std::string::npos) << aboutHer[0];
        }

        // Without a warning she comes back as she was.
        if (*row.warning == '\0') {
            const PedigreeImportResult back = ImportPedigree(result.pedigree, {kYear});
            EXPECT_EQ(back.record.sisters.members[0], row.sister);
        }
    }
}

// A relative with a cancer at an unknown age and no other age is written as affected at an unknown
// age (AU) at the age the model itself takes for her kind of relative, and comes back as she was.
TEST(PedigreeExport, ACancerAtAnUnknownAgeIsWrittenAtTheAgeTheModelAssumes)
{
    // `unknown` has breast cancer with every age unknown. `unaffected` is a 60-year-old parent,
    // used only so that a cousin or a niece has someone to descend from.
    const RelativeRecord unknown{1, 0, 0, kUnknownInt, kUnknownInt, kUnknownInt, 0};
    const RelativeRecord unaffected{0, 0, 0, 60, kUnknownInt, kUnknownInt, 0};
    // Marks a group as holding one member and returns that member so that a row can write into it.
    const auto one = [](RelativeGroup& group) -> RelativeRecord& {
        group.count = 1;
        return group.members[0];
    };
    const struct {
        const char* id;
        std::function<RelativeRecord&(PatientRecord&)> place; // where she is in the record
        int age;
    } rows[] = {
        {"MatGM", [](PatientRecord& r) -> RelativeRecord& { return r.maternalGrandmother; }, 70},
        {"Mother", [](PatientRecord& r) -> RelativeRecord& { return r.mother; }, 55},
        {"MatA1", [&](PatientRecord& r) -> RelativeRecord& { return one(r.maternalAunts); }, 55},
        {"Sis1", [&](PatientRecord& r) -> RelativeRecord& { return one(r.sisters); }, 30},
        {"PHSis1", [&](PatientRecord& r) -> RelativeRecord& { return one(r.paternalHalfSisters); }, 30},
        {"PatA1D1",
         [&](PatientRecord& r) -> RelativeRecord& {
             one(r.paternalAunts) = unaffected;
             r.paternalCousins.count = 1;
             return one(r.paternalCousins.groups[0]);
         },
         30},
        {"Sis1D1",
         [&](PatientRecord& r) -> RelativeRecord& {
             one(r.sisters) = unaffected;
             r.nieces.count = 1;
             return one(r.nieces.groups[0]);
         },
         20},
        {"Dau1", [&](PatientRecord& r) -> RelativeRecord& { return one(r.daughters); }, 20},
    };
    // The woman is 30, and only the row's relative is placed, so the model's assumed age for that
    // kind of relative is the only age source.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        PatientRecord r;
        r.id = "P";
        r.age = 30;
        // `place` is applied to both records: here to write the relative, and at the end to read
        // the imported one from the same slot.
        row.place(r) = unknown;
        const PedigreeExportResult result = ExportPedigree(r, "P", {kYear, PedigreeFormat::CanRisk});
        ASSERT_TRUE(result.Writable()) << result.refused;
        const PedigreePerson* person = result.pedigree.Find(row.id);
        ASSERT_NE(person, nullptr);
        // She is written as affected at an unknown age. Her Age column holds the assumed age, for
        // example 70 for a maternal grandmother and 20 for a daughter.
        EXPECT_EQ(person->breast1, kAffectedAtUnknownAge);
        EXPECT_EQ(person->age, row.age);
        EXPECT_TRUE(Contains(WarningLines(result.warnings),
                             "family P, person " + std::string(row.id)
                                 + ": breast cancer at an unknown age, written as AU with the age the model assumes, "
                                 + std::to_string(row.age)));
        PedigreeImportResult back = ImportPedigree(result.pedigree, {kYear});
        // Importing maps the AU column and the assumed age back to a cancer at an unknown age, so
        // she comes back identical to `unknown`.
        EXPECT_EQ(row.place(back.record), unknown);
    }
}

// Each warning names the format being written; PED, which has no ages, tests or factors, says so
// once and warns of nothing it has no column for.
TEST(PedigreeExport, LossListsNameTheFormatWritten)
{
    // One record with something every format loses: own factors, HRT, LCIS, an age over the limit,
    // a test and both kinds of missing age.
    PatientRecord r;
    r.id = "P";
    r.age = 45;
    r.SetMenopause(kPremenopausal, kUnknownInt);
    r.SetParity(kParous, 25);
    r.hrtUse = kHrtStoppedLessThanFiveYearsAgo;
    r.hrtYearsUsed = 3;
    r.lcis = 1;
    r.mother.age = 130;
    r.mother.geneticTest = 7;
    r.maternalGrandmother.age = 0;
    r.paternalGrandmother.age = kUnknownInt;
    const struct {
        PedigreeFormat format;
        const char* own;
        std::vector<const char*> others;
    } rows[] = {
        {PedigreeFormat::CanRisk, "CanRisk 2 files", {"BOADICEA", "PED"}},
        {PedigreeFormat::Boadicea, "BOADICEA files", {"CanRisk", "PED"}},
        {PedigreeFormat::Ped, "PED files", {"CanRisk", "BOADICEA", "age", "test"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(PedigreeFormatName(row.format));
        const std::vector<std::string> warnings = WarningLines(ExportPedigree(r, "P", {kYear, row.format}).warnings);
        EXPECT_TRUE(Contains(warnings, row.own));
        // Every PED warning starts with the summary phrase at offset 10, which is just after
        // "family P: ".
        for (const std::string& line : warnings) {
            if (row.format == PedigreeFormat::Ped) {
                EXPECT_EQ(line.find("PED files hold the family tree and breast cancer only"), 10u) << line;
                continue;
            }
            // CanRisk and BOADICEA warnings must not mention any other format.
            for (const char* other : row.others)
                EXPECT_EQ(line.find(other), std::string::npos) << line;
        }
        // Writing parity as exactly one live birth is a CanRisk matter only, so no other format
        // warns of it.
        EXPECT_EQ(Contains(warnings, "parity 1, which CanRisk reads as exactly one live birth"),
                  row.format == PedigreeFormat::CanRisk);
    }
}

// A family that readers must refuse is not written: the woman without an age. PED readers take it.
TEST(PedigreeExport, FamiliesReadersRefuseAreNotWritten)
{
    // Each case either must be refused by CanRisk and BOADICEA, or must be written by every
    // format, with `reason` as the refusal text.
    const struct {
        const char* name;
        std::function<void(PatientRecord&)> change;
        const char* reason; // "" when written
    } rows[] = {
        {"the woman's age 0", [](PatientRecord& r) { r.age = 0; },
         "the woman (Self) has no age, which CanRisk readers require of the woman assessed"},
        {"a sister with breast cancer at an unknown age",
         [](PatientRecord& r) {
             r.sisters.count = 1;
             r.sisters.members[0] = {1, 0, 0, kUnknownInt, -99, -99, 0};
         },
         ""},
        {"the same with her ovarian cancer at 50",
         [](PatientRecord& r) {
             r.sisters.count = 1;
             r.sisters.members[0] = {1, 0, 1, kUnknownInt, 50, -99, 0};
         },
         ""},
        {"her own ovarian cancer at an unknown age", [](PatientRecord& r) { r.ovarianCancer = 1; }, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        PatientRecord r;
        r.id = "P";
        r.age = 45;
        row.change(r);
        for (PedigreeFormat format : {PedigreeFormat::CanRisk, PedigreeFormat::Boadicea, PedigreeFormat::Ped}) {
            // Exporting the same record twice checks that refusals and the written count are kept
            // per family.
            const PedigreeFileText file = ExportPedigreeFile({r, r}, {kYear, format});
            const bool refused = *row.reason != '\0' && format != PedigreeFormat::Ped;
            EXPECT_EQ(file.written, refused ? 0 : 2);
            ASSERT_EQ(file.refusals.size(), refused ? 2u : 0u);
            // A refused export leaves only the format's header in the text. The right-hand
            // `file.text` makes the check trivially pass when the family is written.
            EXPECT_EQ(file.text, refused ? PedigreeFileHeader(format) : file.text);
            if (refused && format == PedigreeFormat::CanRisk) {
                // `rfind(..., 0) == 0` requires the refusal to begin with this prefix, not just
                // contain it.
                EXPECT_EQ(file.refusals[0].rfind("refused: family P: " + std::string(row.reason), 0), 0u)
                    << file.refusals[0];
            }
        }
    }
}
