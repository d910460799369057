/*
 * Tests the CanRisk and BOADICEA pedigree reader. One reference CanRisk family is read first, and
 * its people become the expected result that each rewritten form of the same family must
 * reproduce. Malformed files must be refused with an exact message naming the line, and where
 * known the family, person and column, and must yield no families. Header lines are checked for
 * which families they apply to, and each sample file in the test data folder must read and import.
 */
#include "pedigree/PedigreeExchange.h"
#include "pedigree/PedigreeFormats.h"

#include "PedigreeTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

namespace {

// The people of every family, without the line numbers they were read from.
std::vector<PedigreePerson> People(const PedigreeReadResult& result)
{
    // Each person is copied by value, so clearing the line number leaves the result untouched.
    std::vector<PedigreePerson> people;
    for (const Pedigree& family : result.families)
        for (PedigreePerson p : family.people) {
            // The variants put the same person on different lines (extra header lines, no column
            // line), so line numbers would make otherwise equal people differ.
            p.line = 0;
            people.push_back(p);
        }
    return people;
}

std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    // `from` is a regular expression and every match is replaced, so patterns may use groups, as
    // in the column-order case.
    return std::regex_replace(text, std::regex(from), to);
}

// Mother with breast cancer at 55, ovarian at AU and a BRCA1 mutation; the woman, 54, tested
// negative for BRCA2 only; the father.
const std::string kFamily = CanRiskFamily({
    {.id = "F", .sex = "M"},
    {.id = "M", .age = "61", .yob = "1940", .bc1 = "55", .oc = "AU", .brca1 = "S:P"},
    {.id = "P", .fa = "F", .mo = "M", .target = 1, .age = "54", .yob = "1967", .brca2 = "T:N"},
});

} // namespace

TEST(PedigreeReaders, ReadFilesOfOtherPrograms)
{
    // The reference is the plain CanRisk family built by the test support code; everything after
    // this compares against it.
    const PedigreeReadResult reference = ReadPedigreeFile(kFamily);
    ASSERT_TRUE(reference.Ok()) << reference.error;
    ASSERT_EQ(reference.families.size(), 1u);
    // People come back in file order: F at 0, M at 1, P at 2.
    const std::vector<PedigreePerson> people = People(reference);
    ASSERT_EQ(people.size(), 3u);
    EXPECT_EQ(people[1].breast1, 55);
    // The text AU becomes kAffectedAtUnknownAge rather than an age.
    EXPECT_EQ(people[1].ovarian, kAffectedAtUnknownAge);
    EXPECT_EQ(people[1].Test(Gene::Brca1), (GeneTest{GeneTestType::Search, GeneTestResult::Positive}));
    // A result written as type:result maps T to Direct and N to Negative, as S:P maps to Search
    // and Positive just above.
    EXPECT_EQ(people[2].Test(Gene::Brca2), (GeneTest{GeneTestType::Direct, GeneTestResult::Negative}));
    EXPECT_TRUE(people[2].target);
    EXPECT_EQ(people[2].fatherId, "F");
    // A parent given as 0 reads as an empty id.
    EXPECT_TRUE(people[0].fatherId.empty());

    // The body starts at the first person line, dropping the version and column lines so that each
    // variant can put its own headers in front.
    const std::string body = kFamily.substr(kFamily.find("fam\t"));
    const std::string version1Columns = Replace(kCanRiskColumns, "BARD1\t", "");
    // Version 1 has no BARD1 column, so each person line loses the 0:0 field just before the
    // five-part pathology field and keeps as many fields as its column line.
    const std::string version1Body = Replace(body, "\t0:0\t0:0:0:0:0", "\t0:0:0:0:0");
    // In the column-order case the regex turns a line starting "fam\tF\t0" into "fam\t0\tF",
    // swapping the Name and Target values to match the swapped column names.
    const struct {
        const char* name;
        std::string text;
    } files[] = {
        {"BOM, CR-LF, extra header lines",
         "\xEF\xBB\xBF"
             + Replace("##CanRisk 2.0\n##Date=2024-03-01\n## written by hand\n\n" + kCanRiskColumns + body, "\n",
                       "\r\n")},
        {"blanks instead of TABs", Replace(kFamily, "\t", "  ")},
        {"version 1 without BARD1", "##CanRisk 1.0\n" + version1Columns + version1Body},
        {"version 4 with HOXB13", "##CanRisk 4\n" + Replace(kCanRiskColumns, "BRIP1", "BRIP1\tHOXB13")
                                      + Replace(body, "\t0:0:0:0:0", "\t0:0\t0:0:0:0:0")},
        {"version 3 without a column line", "##CanRisk 3.0\n" + body},
        {"columns in another order", "##CanRisk 2.0\n" + Replace(kCanRiskColumns, "Name\tTarget", "Target\tName")
                                         + Replace(body, "(fam\t)([A-Z])\t([01])", "$1$3\t$2")},
        {"BOADICEA", "BOADICEA import pedigree file format 4.0\n"
                     "FamID\tName\tTarget\tIndivID\tFathID\tMothID\tSex\tMZtwin\tDead\tAge\tYob\t1stBrCa\t2nd"
                     "BrCa\tOvCa\tProCa\t"
                     "PanCa\tAshkn\tBRCA1t\tBRCA1r\tBRCA2t\tBRCA2r\tPALB2t\tPALB2r\tATMt\tATMr\tCHEK2t\tCHEK2"
                     "r\tER\tPR\tHER2\tCK14\t"
                     "CK56\n"
                     "fam F 0 F 0 0 M 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n"
                     "fam M 0 M 0 0 F 0 0 61 1940 55 0 AU 0 0 0 S P 0 0 0 0 0 0 0 0 0 0 0 0 0\n"
                     "fam P 1 P F M F 0 0 54 1967 0 0 0 0 0 0 0 0 T N 0 0 0 0 0 0 0 0 0 0 0\n"},
        {"BOADICEA without a column line", "BOADICEA import pedigree file format 4\r\n"
                                           "fam F 0 F 0 0 M 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\r\n"
                                           "fam M 0 M 0 0 F 0 0 61 1940 55 0 AU 0 0 0 S P 0 0 0 0 0 0 0 0 0 0 0 0 0\r\n"
                                           "fam P 1 P F M F 0 0 54 1967 0 0 0 0 0 0 0 0 T N 0 0 0 0 0 0 0 0 0 0 0\r\n"},
    };
    // Each variant must read without error and give exactly the reference people; SCOPED_TRACE
    // names the variant that failed.
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        const PedigreeReadResult read = ReadPedigreeFile(f.text);
        ASSERT_TRUE(read.Ok()) << read.error;
        EXPECT_EQ(People(read), people);
    }
}

TEST(PedigreeReaders, RefuseMalformedFilesNamingLinePersonAndColumn)
{
    const std::string head = "##CanRisk 2.0\n" + kCanRiskColumns;
    const std::string father = CanRiskLine({.id = "F", .sex = "M"});
    const std::string mother = CanRiskLine({.id = "M"});
    const struct {
        const char* name;
        std::string text;
        std::string error;
    } cases[] = {
        {"empty", "\n \n", "The file is empty"},
        {"neither format", "FamID Name\n",
         "Line 1: not a CanRisk or BOADICEA pedigree file; the first line should be '##CanRisk 2.0' or 'BOADICEA import pedigree file format 4.0', found 'FamID Name'"},
        {"CanRisk version 5", "##CanRisk 5.0\n", "Line 1: CanRisk version '5.0' is not one of 1 to 4"},
        {"BOADICEA version 2", "BOADICEA import pedigree file format 2.0\n",
         "Line 1: BOADICEA format version '2.0' is not 4"},
        {"no person lines", head, "The file holds no person lines"},
        {"column line without Sex", "##CanRisk 2.0\n##FamID Name Target IndivID FathID MothID Age\n",
         "Line 2: the column line has no column 'Sex'"},
        {"age not a number", head + father + CanRiskLine({.id = "M", .age = "6l"}),
         "Line 4 (family fam, person M): column 'Age': expected an age from 0 to 125, found '6l'"},
        {"age above 125", head + CanRiskLine({.id = "M", .age = "126"}),
         "Line 3 (family fam, person M): column 'Age': expected an age from 0 to 125, found '126'"},
        {"diagnosis", head + CanRiskLine({.id = "M", .bc1 = "A"}),
         "Line 3 (family fam, person M): column 'BC1': expected 0, an age at diagnosis from 1 to 125 or AU, found 'A'"},
        {"sex", head + CanRiskLine({.id = "M", .sex = "X"}),
         "Line 3 (family fam, person M): column 'Sex': expected M or F, found 'X'"},
        {"gene test", head + CanRiskLine({.id = "M", .brca2 = "S:Q"}),
         "Line 3 (family fam, person M): column 'BRCA2': expected a test as type:result (type 0, S or T; result 0, N or P), found 'S:Q'"},
        {"pathology", head + CanRiskLine({.id = "M", .pathology = "P:N:0:0"}),
         "Line 3 (family fam, person M): column 'ER:PR:HER2:CK14:CK56': expected five results 0, N or P separated by ':', found 'P:N:0:0'"},
        {"a column short", head + father + Replace(mother, "\t0:0:0:0:0", ""),
         "Line 4 (family fam, person M): expected 27 columns, found 26"},
        {"header value", "##CanRisk 2.0\n##menarche=twelve\n" + kCanRiskColumns + father,
         "Line 2: header 'menarche': expected an age in whole years, found 'twelve'"},
        {"one parent", head + father + mother + CanRiskLine({.id = "P", .fa = "F", .target = 1}),
         "Line 5 (family fam, person P): column 'MothID': a parent is 0 while the other is given; give both parents or neither"},
        {"unknown parent", head + father + CanRiskLine({.id = "P", .fa = "F", .mo = "X", .target = 1}),
         "Line 4 (family fam, person P): column 'MothID': no person 'X' in family fam"},
        {"father a woman", head + mother + CanRiskLine({.id = "P", .fa = "M", .mo = "M", .target = 1}),
         "Line 4 (family fam, person P): column 'FathID': 'M' is a woman and cannot be the father"},
        {"id twice", head + father + CanRiskLine({.id = "F"}),
         "Line 4 (family fam, person F): column 'IndivID': 'F' is already the id of the person on line 3"},
        {"family split", head + father + CanRiskLine({.id = "F"}, "other") + mother,
         "Line 5 (family fam, person M): column 'FamID': the lines of family fam must come together; it also has line "
         "3"},
        {"own ancestor",
         head + CanRiskLine({.id = "F", .fa = "S", .mo = "M", .sex = "M"}) + mother
             + CanRiskLine({.id = "S", .fa = "F", .mo = "M", .sex = "M"}),
         "Line 3 (family fam, person F): 'F' is among her or his own ancestors (FathID and MothID go round in a "
         "circle)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PedigreeReadResult read = ReadPedigreeFile(c.text);
        // The whole message is compared, so any change to the wording of the reader's errors must
        // be made here too.
        EXPECT_EQ(read.error, c.error);
        // A refused file yields no families, even when its earlier families were read without
        // error.
        EXPECT_TRUE(read.families.empty());
    }
}

TEST(PedigreeReaders, HeaderLinesBelongToTheFamiliesThatFollowThem)
{
    // famA and famB follow the same header block and share its factors. famC gets only the block
    // written before its own column line. famD's column line has no header lines before it, so
    // famD gets default factors.
    const std::string text = "##CanRisk 2.0\n##Menarche=12\n##menopause=N\n##MHT_use=c\n##BMI=24.5\n##height=160.5\n"
                             "##oc_use=F\n##PRS_BC=alpha=0.45,zscore=1.2\n"
                             + kCanRiskColumns + CanRiskLine({.id = "A", .target = 1}, "famA")
                             + CanRiskLine({.id = "B", .target = 1}, "famB")
                             + "##parity=2\n##first_live_birth=25\n##menopause=51\n" + kCanRiskColumns
                             + CanRiskLine({.id = "C", .target = 1}, "famC") + kCanRiskColumns
                             + CanRiskLine({.id = "D", .target = 1}, "famD");
    const PedigreeReadResult read = ReadPedigreeFile(text);
    ASSERT_TRUE(read.Ok()) << read.error;
    ASSERT_EQ(read.families.size(), 4u);

    PedigreeFactors first;
    // ##Menarche is read despite its capital letter.
    first.menarche = 12;
    // menopause=N sets notMenopausal, while menopause=51 in the later block sets an age at
    // menopause.
    first.notMenopausal = true;
    // MHT_use=c maps to current combined use.
    first.mhtUse = MhtUse::CurrentCombined;
    first.bmi = 24.5;
    first.heightCm = 160.5;
    // Header names the reader does not interpret are kept whole as name=value text, in file order.
    first.other = {"oc_use=F", "PRS_BC=alpha=0.45,zscore=1.2"};
    EXPECT_EQ(read.families[0].factors, first);
    EXPECT_EQ(read.families[1].factors, first);
    PedigreeFactors third;
    third.parity = 2;
    third.firstLiveBirth = 25;
    third.menopause = 51;
    EXPECT_EQ(read.families[2].factors, third);
    // Nothing carries over from the first header block to a later family.
    EXPECT_EQ(read.families[3].factors, PedigreeFactors());
    EXPECT_EQ(read.families[3].familyId, "famD");
}

TEST(PedigreeReaders, SampleFilesReadAndImport)
{
    const std::filesystem::path folder = std::filesystem::path(CORVANE_TEST_DATA) / "pedigree";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        SCOPED_TRACE(entry.path().filename().string());
        // Binary mode hands the reader the file's bytes as they are, so byte-order marks and CR-LF
        // line ends reach it unchanged.
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Import goes past reading: it must not refuse the file and must give at least one record.
        const PedigreeFileImport imported = ImportPedigreeFile(text, {2025});
        EXPECT_FALSE(imported.Refused()) << imported.error;
        EXPECT_FALSE(imported.records.empty());
        ++files;
    }
    // The count ties the test to the folder's contents. An empty or missing sample fails here
    // instead of passing silently, and adding a file means changing this number.
    EXPECT_EQ(files, 5);
}
