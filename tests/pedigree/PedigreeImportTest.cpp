// SPDX-License-Identifier: Apache-2.0
#include "pedigree/PedigreeImport.h"

#include "PedigreeTestSupport.h"
#include "patients/PatientFileFormat.h"
#include "pedigree/PedigreeFormats.h"
#include "pedigree/PedigreeTable.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The smallest family the importer takes: father, mother and the target woman Self, aged 45.
const TestPerson kFa{.id = "Fa", .sex = "M"};
const TestPerson kMo{.id = "Mo"};
const TestPerson kSelf{.id = "Self", .fa = "Fa", .mo = "Mo", .target = 1, .age = "45"};

// Puts the three base people first, so that Fa, Mo and Self are at indexes 0, 1 and 2, as the gene
// test relies on.
std::vector<TestPerson> With(std::vector<TestPerson> extra)
{
    std::vector<TestPerson> people{kFa, kMo, kSelf};
    people.insert(people.end(), extra.begin(), extra.end());
    return people;
}

// A relative with only an age and a breast-cancer flag set; every other field keeps its default.
RelativeRecord Rel(int age, int breast = 0)
{
    RelativeRecord r;
    r.age = age;
    r.affectedBreast = breast;
    return r;
}

// Sets the group's count to the number of members given and copies them into the first slots.
RelativeGroup Group(std::vector<RelativeRecord> members)
{
    RelativeGroup g;
    g.count = static_cast<int>(members.size());
    for (std::size_t i = 0; i < members.size(); ++i)
        g.members[i] = members[i];
    return g;
}

// The record of family "fam" whose woman is 45, changed by expect.
PatientRecord Expected(const std::function<void(PatientRecord&)>& expect)
{
    PatientRecord r;
    r.id = "fam";
    r.age = 45;
    if (expect)
        expect(r);
    return r;
}

// Parses the text, which must contain exactly one family, and converts it with import year 2025.
// Any other family count yields an empty default result, so the following comparison fails.
PedigreeImportResult Import(const std::string& text)
{
    const PedigreeReadResult read = ReadPedigreeFile(text);
    EXPECT_TRUE(read.Ok()) << read.error;
    if (read.families.size() != 1)
        return {};
    return ImportPedigree(read.families.front(), {2025});
}

std::vector<std::string> NoteLines(const PedigreeImportResult& result)
{
    std::vector<std::string> lines;
    for (const ImportNote& n : result.notes)
        lines.push_back(FormatImportNote(n));
    return lines;
}

// One import scenario: the people written as a CanRisk family, any header lines, the changes the
// record should show, and the exact note lines in order.
struct ImportCase {
    const char* name;
    std::vector<TestPerson> people;
    std::function<void(PatientRecord&)> expect;
    std::vector<std::string> notes;
    std::string header = "";
};

// Compares the notes first, then the whole record; on a mismatch it prints both records in
// patient-file form.
void Check(const ImportCase& c)
{
    SCOPED_TRACE(c.name);
    const PedigreeImportResult result = Import(CanRiskFamily(c.people, c.header));
    EXPECT_EQ(NoteLines(result), c.notes);
    EXPECT_TRUE(result.record == Expected(c.expect)) << FormatPatientFile({result.record, Expected(c.expect)});
}

} // namespace

// Each relative is placed by her parents' ids, not by her name.
TEST(PedigreeImport, PlacesEachRelativeByHerRelationToTheWoman)
{
    const ImportCase cases[] = {
        {"half-sisters on each side",
         With({{.id = "Fx", .sex = "M"},
               {.id = "HM1", .fa = "Fx", .mo = "Mo", .age = "50"},
               {.id = "Mx"},
               {.id = "HP1", .fa = "Fa", .mo = "Mx", .age = "33", .bc1 = "28"},
               {.id = "HB", .fa = "Fa", .mo = "Mx", .sex = "M"}}),
         [](PatientRecord& r) {
             // HM1 shares only the mother, so she is a maternal half-sister. HP1 shares only the
             // father; her breast cancer at 28 becomes her age, although 33 was given. The
             // half-brother HB leaves nothing and no note.
             r.maternalHalfSisters = Group({Rel(50)});
             r.paternalHalfSisters = Group({Rel(28, 1)});
         },
         {}},
        {"the daughters of a sister and of brothers",
         With({{.id = "S1", .fa = "Fa", .mo = "Mo", .age = "48"},
               {.id = "S1P", .sex = "M"},
               {.id = "S1D1", .fa = "S1P", .mo = "S1", .age = "32", .bc1 = "30"},
               {.id = "S1D2", .fa = "S1P", .mo = "S1", .age = "25"},
               {.id = "B1", .fa = "Fa", .mo = "Mo", .sex = "M"},
               {.id = "B1W"},
               {.id = "B1D1", .fa = "B1", .mo = "B1W", .bc1 = "35"},
               {.id = "B2", .fa = "Fa", .mo = "Mo", .sex = "M"},
               {.id = "B2W"},
               {.id = "B2D1", .fa = "B2", .mo = "B2W", .bc1 = "40"}}),
         [](PatientRecord& r) {
             // S1D1's breast cancer keeps her in niece group 0. S1D2 is dropped because she is
             // unaffected. B1's daughter fills group 1, and B2's daughter is dropped because only
             // one brother's nieces are kept.
             r.sisters = Group({Rel(48)});
             r.nieces.count = 2;
             r.nieces.groups[0] = Group({Rel(30, 1)});
             r.nieces.groups[1] = Group({Rel(35, 1)});
         },
         {"dropped: family fam, person S1D2 (daughter of sister 1): niece without breast cancer; the record keeps only nieces with breast cancer",
          "dropped: family fam, person B2D1 (daughter of brother 2): the record keeps the nieces of one brother "
          "only"}},
        {"aunts, their daughters and an uncle's daughters",
         {kFa,
          {.id = "MGF", .sex = "M"},
          {.id = "MGM", .age = "80"},
          {.id = "Mo", .fa = "MGF", .mo = "MGM"},
          kSelf,
          {.id = "MA1", .fa = "MGF", .mo = "MGM", .age = "60"},
          {.id = "MA1H", .sex = "M"},
          {.id = "MA1D1", .fa = "MA1H", .mo = "MA1", .age = "30"},
          {.id = "MU1", .fa = "MGF", .mo = "MGM", .sex = "M"},
          {.id = "MU1W"},
          {.id = "MU1D1", .fa = "MU1", .mo = "MU1W", .bc1 = "44"},
          {.id = "MU1D2", .fa = "MU1", .mo = "MU1W", .age = "50"},
          {.id = "MU2", .fa = "MGF", .mo = "MGM", .sex = "M"}},
         [](PatientRecord& r) {
             // The maternal side is recognised through MGF and MGM as the mother's parents. MU2
             // has no daughters and leaves no trace.
             r.maternalGrandmother = Rel(80);
             r.maternalAunts = Group({Rel(60)});
             r.maternalCousins.count = 1;
             r.maternalCousins.groups[0] = Group({Rel(30)});
             r.maternalUncleDaughters.count = 1;
             r.maternalUncleDaughters.groups[0] = Group({Rel(44, 1), Rel(50)});
         },
         {}},
        {"an identical twin",
         {kFa,
          kMo,
          {.id = "Self", .fa = "Fa", .mo = "Mo", .target = 1, .twin = "1", .age = "45"},
          {.id = "Tw", .fa = "Fa", .mo = "Mo", .twin = "1", .age = "45"}},
         [](PatientRecord& r) {
             r.sisters = Group({Rel(45)});
             r.nieces.count = 1; // one (empty) niece group per sister
         },
         {"approximated: family fam, person Tw (sister 1): identical twin (MZtwin 1): the record has no twins; entered as an ordinary sister 1"}},
        {"ages at unknown age (AU) and from a year of birth",
         {kFa,
          {.id = "Mo", .age = "70", .bc1 = "AU", .oc = "50"},
          kSelf,
          {.id = "S1", .fa = "Fa", .mo = "Mo", .bc1 = "40", .bc2 = "AU"},
          {.id = "Pa", .sex = "M"},
          {.id = "D1", .fa = "Pa", .mo = "Self", .yob = "2000"}},
         [](PatientRecord& r) {
             // The mother's breast cancer at an unknown age (AU) replaces her age 70 with the
             // unknown age. The sister's second breast cancer at AU sets bilateral but gives no
             // age. The daughter born in 2000 is 2025 − 2000 = 25.
             r.mother = Rel(kUnknownInt, 1);
             r.mother.affectedOvary = 1;
             r.mother.ageAtOvarianCancer = 50;
             r.sisters = Group({Rel(40, 1)});
             r.sisters.members[0].bilateral = 1;
             r.nieces.count = 1;
             r.daughters = Group({Rel(25)});
         },
         {"approximated: family fam, person D1 (daughter 1): age 25 from the year of birth 2000"}},
        {"men's data, other genes, pathology and people outside the record",
         {{.id = "Fa", .sex = "M", .pro = "60", .brca2 = "S:P"},
          {.id = "Mo", .age = "72", .palb2 = "S:P", .pathology = "P:0:0:0:0"},
          {.id = "Self", .fa = "Fa", .mo = "Mo", .target = 1, .age = "45", .bc1 = "40"},
          {.id = "B1", .fa = "Fa", .mo = "Mo", .sex = "M", .brca1 = "S:N"},
          {.id = "Pa", .sex = "M"},
          {.id = "D1", .fa = "Pa", .mo = "Self"},
          {.id = "GDF", .sex = "M"},
          {.id = "GD", .fa = "GDF", .mo = "D1", .bc1 = "30"}},
         [](PatientRecord& r) {
             // The father's BRCA2 S:P is kept as his test. Of the rest, only the mother's age and
             // a daughter of unknown age fit the record, and the others each get a dropped note.
             r.fatherGeneticTest = kTestBrca2;
             r.mother = Rel(72);
             r.daughters = Group({Rel(kUnknownInt)});
         },
         {"dropped: family fam, person Fa (father): a man's cancers (prostate 60): the record holds women's cancers "
          "only",
          "dropped: family fam, person Mo (mother): tests of other genes (PALB2 S:P): the record holds BRCA1 and BRCA2",
          "dropped: family fam, person Mo (mother): tumour pathology (ER P): the record has no place for it",
          "dropped: family fam, person Self (the woman): her own breast cancer (BC1 40, BC2 0): the record is of a woman without breast cancer",
          "dropped: family fam, person B1 (brother 1): a man's genetic tests (BRCA1 S:N): the record holds the father's test only",
          "dropped: family fam, person GD: not one of the relatives the record holds"}},
    };
    for (const ImportCase& c : cases)
        Check(c);
}

// Each family here breaks a rule the record depends on. The import must be refused, with the given
// note first and every note of the refused kind.
TEST(PedigreeImport, RefusesFamiliesTheRecordCannotHold)
{
    // Eight full sisters is one more than the seven sibling places the record holds.
    std::vector<TestPerson> eightSisters = With({});
    for (int i = 1; i <= 8; ++i)
        eightSisters.push_back({.id = "S" + std::to_string(i), .fa = "Fa", .mo = "Mo"});
    const struct {
        const char* name;
        std::vector<TestPerson> people;
        std::string note;
    } cases[] = {
        {"no target",
         {kFa, kMo, {.id = "Self", .fa = "Fa", .mo = "Mo"}},
         "refused: family fam: no person is the target (Target 1)"},
        {"two targets", With({{.id = "S1", .fa = "Fa", .mo = "Mo", .target = 1}}),
         "refused: family fam: several people are the target (Target 1): Self, S1"},
        {"a male target",
         {kFa, kMo, {.id = "Self", .fa = "Fa", .mo = "Mo", .sex = "M", .target = 1}},
         "refused: family fam, person Self (the woman): the target is a man; the record describes a woman"},
        {"positive for both genes", With({{.id = "S1", .fa = "Fa", .mo = "Mo", .brca1 = "S:P", .brca2 = "T:P"}}),
         "refused: family fam, person S1: is positive for both BRCA1 and BRCA2; the record holds one result per "
         "person"},
        {"a person in two places",
         With({{.id = "B1", .fa = "Fa", .mo = "Mo", .sex = "M"}, {.id = "D1", .fa = "B1", .mo = "Self"}}),
         "refused: family fam, person B1 (partner): is both partner and brother 1; the record holds each person "
         "once"},
        {"eight sisters", eightSisters,
         "refused: family fam: 8 sisters and brothers with daughters; the record holds at most 7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PedigreeImportResult result = Import(CanRiskFamily(c.people));
        EXPECT_TRUE(result.Refused());
        const std::vector<std::string> notes = NoteLines(result);
        ASSERT_FALSE(notes.empty());
        EXPECT_EQ(notes.front(), c.note);
        for (const ImportNote& n : result.notes)
            EXPECT_EQ(n.kind, ImportNoteKind::Refused);
    }
}

// Maps the BRCA1 and BRCA2 columns to the record's single test value. The same mapping is checked
// for the mother, the father and the woman herself.
TEST(PedigreeImport, GeneCodings)
{
    const struct {
        std::string brca1, brca2;
        int test;
        std::string note;
    } cases[] = {
        {"0:0", "0:0", kTestNone, ""},
        {"S:P", "0:0", kTestBrca1, ""},
        {"S:P", "S:N", kTestBrca1, ""},
        {"0:0", "T:P", kTestBrca2, ""},
        {"S:N", "T:N", kTestNegative, ""},
        {"S:N", "0:0", kTestNegative,
         "approximated: family fam, person Mo (mother): negative for BRCA1 only, BRCA2 untested: kept as negative (for both genes)"},
        {"0:0", "S:N", kTestNegative,
         "approximated: family fam, person Mo (mother): negative for BRCA2 only, BRCA1 untested: kept as negative (for both genes)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.brca1 + " " + c.brca2);
        for (const char* who : {"Mo", "Fa", "Self"}) {
            SCOPED_TRACE(who);
            std::vector<TestPerson> people = With({});
            // Picks the person by index in With's order: Fa at 0, Mo at 1, Self at 2.
            TestPerson& p = people[who == std::string("Fa") ? 0 : who == std::string("Mo") ? 1 : 2];
            p.brca1 = c.brca1;
            p.brca2 = c.brca2;
            const PedigreeImportResult result = Import(CanRiskFamily(people));
            const int found = who == std::string("Fa")   ? result.record.fatherGeneticTest
                              : who == std::string("Mo") ? result.record.mother.geneticTest
                                                         : result.record.geneticTest;
            EXPECT_EQ(found, c.test);
            // Each one-sided negative gets one note for each person. Its wording is checked only
            // for the mother, since the note names the person.
            ASSERT_EQ(result.notes.size(), c.note.empty() ? 0u : 1u);
            if (!c.note.empty() && who == std::string("Mo")) {
                EXPECT_EQ(FormatImportNote(result.notes[0]), c.note);
            }
        }
    }
}

// Her own factors come from the "##" header lines. A height in cm is stored in metres, and a BMI
// is stored as a weight, so BMI 24.387 at 162 cm becomes 64.0012 kg.
TEST(PedigreeImport, HerFactorsFromTheHeaderLines)
{
    const std::vector<TestPerson> family = With({});
    const ImportCase cases[] = {
        {"none given", family, nullptr, {}, ""},
        {"every factor",
         family,
         [](PatientRecord& r) {
             r.ageAtMenarche = 13;
             r.parity = 1;
             r.ageAtFirstChild = 28;
             r.SetMenopause(kPostmenopausal, 50);
             r.heightM = 1.62;
             r.weightKg = 64.0012; // 24.387 x 1.62^2, to six digits
             r.hrtUse = kHrtCurrent;
             r.hrtType = 0;
         },
         {"approximated: family fam: current HRT use does not say for how long: recorded with 0 years used and "
          "intended"},
         "##menarche=13\n##parity=1\n##first_live_birth=28\n##menopause=50\n##height=162\n##BMI=24.387\n"
         "##mht_use=E\n"},
        {"nulliparous, premenopausal, BMI without height, never HRT",
         family,
         [](PatientRecord& r) {
             r.parity = 0;
             r.SetMenopause(kPremenopausal, kUnknownInt);
             r.heightM = 1.625;
             // Without a height, 1.625 m is assumed and the weight derived: 25 × 1.625² = 66.0156.
             r.weightKg = 66.0156; // 25 x 1.625^2
         },
         {"approximated: family fam: BMI 25 without a height: height taken as 1.625 m (neither raises nor lowers the risk), the weight from the BMI"},
         "##parity=0\n##menopause=N\n##BMI=25\n##mht_use=N\n"},
        {"parous at an unknown age, former HRT, factors without a place",
         family,
         [](PatientRecord& r) {
             // Parity 3 is kept only as parous. Former HRT becomes stopped five or more years ago,
             // and header keys with no place each get a dropped note.
             r.parity = 1;
             r.ageAtFirstChild = kUnknownInt;
             r.hrtUse = kHrtStoppedFiveOrMoreYearsAgo;
         },
         {"dropped: family fam: the number of live births (3): the record keeps only whether she has children",
          "approximated: family fam: former HRT use (F) does not say how long ago, its type or its length: recorded as stopped 5 or more years ago",
          "dropped: family fam: header 'oc_use=C': the record has no place for it",
          "dropped: family fam: header 'alcohol=12.5': the record has no place for it"},
         "##parity=3\n##mht_use=F\n##oc_use=C\n##alcohol=12.5\n"},
    };
    for (const ImportCase& c : cases)
        Check(c);
}

// Imports rows that were not read from a file: they are grouped by family in order of first
// appearance, and checked with the messages the file readers use.
TEST(PedigreeTable, RowsGroupedByFamilyAndCheckedAsTheReadersCheckAFile)
{
    // Builds a row with only the fields these tests use; breast is set separately where needed.
    const auto row = [](const char* family, const char* person, const char* mother, const char* father, PedigreeSex sex,
                        int age, bool target = false) {
        PedigreeTableRow r;
        r.family = family;
        r.person = person;
        r.mother = mother;
        r.father = father;
        r.sex = sex;
        r.age = age;
        r.target = target;
        return r;
    };
    const auto F = PedigreeSex::Female;
    const auto M = PedigreeSex::Male;
    std::vector<PedigreeTableRow> rows{
        row("A", "me", "mum", "dad", F, 45, true),
        row("B", "her", "0", "", F, 50, true),
        row("A", "mum", "", "", F, 70),
        row("A", "dad", "", "", M, 72),
        row("A", "sis", "mum", "dad", F, 48),
    };
    // Mum's breast cancer at 52 becomes the mother's record age 52, replacing her age 70.
    rows[2].breast = 52;
    PedigreeFileImport imported = ImportPedigreeTable(rows, PedigreeImportOptions{2025});
    ASSERT_EQ(imported.error, "");
    ASSERT_EQ(imported.records.size(), 2u);
    EXPECT_EQ(imported.records[0].id, "A");
    EXPECT_EQ(imported.records[0].mother.affectedBreast, 1);
    EXPECT_EQ(imported.records[0].mother.age, 52);
    EXPECT_EQ(imported.records[0].sisters.count, 1);
    EXPECT_EQ(imported.records[1].id, "B");
    EXPECT_EQ(imported.records[1].age, 50);

    // A problem names the row, counted from the first row's number, the family and the person.
    const struct {
        std::function<void(std::vector<PedigreeTableRow>&)> change;
        std::string error;
    } cases[] = {
        {[](auto& r) { r[4].father = "Nobody"; },
         "Row 5 (family A, person sis): column 'father': no person 'Nobody' in family A"},
        {[](auto& r) { r[4].mother = ""; },
         "Row 5 (family A, person sis): column 'mother': a parent is 0 while the other is given; give both parents or neither"},
        {[](auto& r) { r[4].person = "mum"; },
         "Row 5 (family A, person mum): column 'person': 'mum' is already the id of the person on row 3"},
        {[](auto& r) { r[3].sex = PedigreeSex::Female; },
         "Row 1 (family A, person me): column 'father': 'dad' is a woman and cannot be the father"},
        {[](auto& r) { r[1].person = ""; }, "Row 2 (family B): column 'person': every person needs an id"},
    };
    // Each case changes a copy of the good rows. Any error leaves no records at all, even for the
    // family without the problem.
    for (const auto& c : cases) {
        std::vector<PedigreeTableRow> changed = rows;
        c.change(changed);
        imported = ImportPedigreeTable(changed, PedigreeImportOptions{2025});
        EXPECT_EQ(imported.error, c.error);
        EXPECT_TRUE(imported.records.empty());
    }
}
