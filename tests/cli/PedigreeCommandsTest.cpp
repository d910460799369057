// SPDX-License-Identifier: Apache-2.0
#include "CliFixture.h"

#include <map>

namespace {

// Lines of a risk file by patient id.
std::map<std::string, std::string> RiskLines(const std::string& text)
{
    // Each line is keyed by the text before its first tab, the patient id; a line without a tab is
    // keyed by the whole line, and a later line with the same id replaces the earlier one.
    std::map<std::string, std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines[line.substr(0, line.find('\t'))] = line;
    return lines;
}

// Header row of 27 tab-separated names: 17 personal columns, nine gene tests and one pathology
// column; the malformed case below counts against these 27.
const std::string kColumns =
    "##"
    "FamID\tName\tTarget\tIndivID\tFathID\tMothID\tSex\tMZtwin\tDead\tAge\tYob\tBC1\tBC2\tOC\tPRO\tPAN\tAshkn"
    "\t"
    "BRCA1\tBRCA2\tPALB2\tATM\tCHEK2\tBARD1\tRAD51D\tRAD51C\tBRIP1\tER:PR:HER2:CK14:CK56\n";
// Ends a personal row with the ten test columns, all zero: nine gene fields "0:0" and the
// five-part pathology field, so a row written with it has 27 columns.
const std::string kNoTests = "\t0:0\t0:0\t0:0\t0:0\t0:0\t0:0\t0:0\t0:0\t0:0\t0:0:0:0:0\n";
// The mother had breast cancer at 55; the woman is 54.
const std::string kMinimal = "##CanRisk 2.0\n" + kColumns + "fam1\tfather\t0\tF\t0\t0\tM\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0"
                             + kNoTests + "fam1\tmother\t0\tM\t0\t0\tF\t0\t1\t61\t1940\t55\t0\t0\t0\t0\t0" + kNoTests
                             + "fam1\ther\t1\tP\tF\tM\tF\t0\t0\t54\t1971\t0\t0\t0\t0\t0\t0" + kNoTests;

} // namespace

// Exported to CanRisk and imported back, the example patients score as before except for what a
// CanRisk file cannot hold: premenopausal status (Brca1Fam-02 at 40, Bilat-07 at 39; YoungW-01 at
// 34 is below the age where it counts), the years of HRT use (Hrt-04, Wide-05) and benign breast
// disease (Hrt-04, Bilat-07, OvCa-08). Ashk-03, perimenopausal, is written as menopausal at her
// present age, which the model makes of her anyway. Unknown-06, whose mother, sister and aunt had
// cancer at unknown ages, is written with the ages the model assumes for them and comes back with
// those ages unknown again.
TEST_F(CliTest, ExportThenImportGivesBackTheExamplesExceptForTheDocumentedLosses)
{
    const std::string pedigree = (m_dir / "families.canrisk.txt").string();
    const std::string back = (m_dir / "back.txt").string();
    // Export and import are given the same --year, so both runs convert against one year.
    CliRun run = RunWith({"export", kExample, pedigree, "--year", "2025"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find("warning: family Hrt-04: benign breast disease (hyperplasia) is not written"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("warning: family Unknown-06, person Mother: breast cancer at an unknown age, written as "
                           "AU with the age the model assumes, 70\n"),
              std::string::npos)
        << run.out;
    // rfind takes the last "Wrote" line, so the warnings printed before it are skipped and only
    // the summary is compared.
    EXPECT_EQ(run.out.substr(run.out.rfind("Wrote")), "Wrote 8 families to " + pedigree + " as CanRisk 2.0\n");

    // Each approximation is listed on its own line before the summary, and the counts in the
    // summary match them: three approximated, none dropped.
    run = RunWith({"import", pedigree, back, "--year", "2025"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "approximated: family Hrt-04: current HRT use does not say for how long: recorded with 0 years used "
              "and "
              "intended\n"
              "approximated: family Wide-05: former HRT use (F) does not say how long ago, its type or its length: "
              "recorded as stopped 5 or more years ago\n"
              "approximated: family OvCa-08: former HRT use (F) does not say how long ago, its type or its length: "
              "recorded as stopped 5 or more years ago\n"
              "Wrote 8 patients to "
                  + back + " (0 dropped, 3 approximated)\n");

    // Both files are scored with one job; the comparison works on whole lines, id included.
    const auto before = RiskLines(RunWith({"batch", kExample, "--jobs", "1"}).out);
    const auto after = RiskLines(RunWith({"batch", back, "--jobs", "1"}).out);
    // Eight keys means eight distinct ids: a duplicate id would collapse two lines into one entry
    // and fail here.
    ASSERT_EQ(before.size(), 8u);
    ASSERT_EQ(after.size(), 8u);
    // These three keep their scores and the other five change, as the comment above the test sets
    // out.
    for (const char* id : {"YoungW-01", "Ashk-03", "Unknown-06"})
        EXPECT_EQ(after.at(id), before.at(id));
    for (const char* id : {"Brca1Fam-02", "Hrt-04", "Wide-05", "Bilat-07", "OvCa-08"})
        EXPECT_NE(after.at(id), before.at(id)) << id;
}

TEST_F(CliTest, ImportExitStatusStrictAndRefusal)
{
    const std::string out = (m_dir / "out.txt").string();
    const std::string lossless = Write("lossless.txt", kMinimal);
    // substr(14) drops "##CanRisk 2.0\n", which is 14 characters, so the file starts with the
    // version line followed by one header line that the patient record cannot hold.
    const std::string lossy = Write("lossy.txt", "##CanRisk 2.0\n##oc_use=F\n" + kMinimal.substr(14));
    // Adds a sister who is also marked Target 1, so the family has two targets and the import
    // refuses it.
    const std::string refused =
        Write("refused.txt", kMinimal + "fam1\tsis\t1\tS\tF\tM\tF\t0\t0\t50\t1975\t0\t0\t0\t0\t0\t0" + kNoTests);
    const std::string malformed = Write("malformed.txt", kMinimal + "fam1\tsis\t0\tS\tF\tM\tF\t0\t0\tfifty");
    // Content placed in the output file before each case, so a case that must not write can be
    // checked byte for byte.
    const std::string untouched = "v6\n1\n" + kDefaultRecord;
    const struct {
        const char* name;
        std::vector<std::string> args;
        int status;
        std::string out;
        std::string err;
        // Whether the case must replace the output file; when false the file has to still hold the
        // untouched content.
        bool written;
    } cases[] = {
        {"lossless",
         {"import", lossless, out},
         0,
         "Wrote 1 patient to " + out + " (0 dropped, 0 approximated)\n",
         "",
         true},
        {"lossy",
         {"import", lossy, out},
         0,
         "dropped: family fam1: header 'oc_use=F': the record has no place for it\nWrote 1 patient to " + out
             + " (1 dropped, 0 approximated)\n",
         "",
         true},
        {"lossy, strict",
         {"import", lossy, out, "--strict"},
         1,
         "dropped: family fam1: header 'oc_use=F': the record has no place for it\n",
         lossy + ": --strict: 1 dropped and 0 approximated; nothing was written to '" + out + "'.\n",
         false},
        {"refused",
         {"import", refused, out},
         1,
         "refused: family fam1: several people are the target (Target 1): P, S\n",
         refused + ": refused (1 reason above); nothing was written to '" + out + "'.\n",
         false},
        {"malformed",
         {"import", malformed, out},
         1,
         "",
         malformed + ": Line 6 (family fam1, person S): expected 27 columns, found 10\nNothing was written to '" + out
             + "'.\n",
         false},
        {"over itself",
         {"import", lossless, lossless},
         2,
         "",
         "Refusing to write the patient file over the pedigree file '" + lossless + "'.\n",
         false},
    };
    // Status 0 means written, 1 means the input was refused or failed --strict, and 2 covers a
    // request the command will not carry out, such as writing over its own input.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Resets the output before each case so that one case's result cannot carry over into the
        // next.
        Write("out.txt", untouched);
        const CliRun run = RunWith(c.args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, c.err);
        const std::string written = Read(out);
        if (c.written)
            EXPECT_EQ(written.rfind("v6\n1\nfam1\t54\t", 0), 0u) << written;
        else
            EXPECT_EQ(written, untouched);
    }
}

TEST_F(CliTest, ExportChoosesThePatientAndTheFormat)
{
    const std::string out = (m_dir / "out.ped").string();
    // The example file with Unknown-06's own age not known.
    std::string text = Read(kExample);
    // Replaces exactly the 14 characters of "Unknown-06\t52\t", so only her age field changes; if
    // the text were missing, find would return npos and replace would throw std::out_of_range.
    text.replace(text.find("Unknown-06\t52\t"), 14, "Unknown-06\t-99\t");
    const std::string ageless = Write("ageless.txt", text);
    const struct {
        const char* name;
        std::vector<std::string> args;
        int status;
        // For the "both" and "unknown format" cases this is empty, and a prefix test with an empty
        // string always passes, so only the status and the untouched file are checked there.
        std::string begins; // the file written, or the first line of the error
    } cases[] = {
        {"second patient", {"export", kExample, out, "--patient", "2"}, 0, "##CanRisk 2.0\n##menarche=13\n"},
        {"by id as BOADICEA",
         {"export", kExample, out, "--id", "Ashk-03", "--format", "BOADICEA"},
         0,
         "BOADICEA import pedigree file format 4.0\nFamID\t"},
        {"PED", {"export", kExample, out, "-p", "8", "-f", "ped"}, 0, "OvCa-08\tSelf\tFather\tMother\t2\t1\n"},
        {"number out of range",
         {"export", kExample, out, "--patient", "9"},
         1,
         kExample + ": Number out of range: patient 9 asked for, the file holds 8 patients\n"},
        {"no such id", {"export", kExample, out, "--id", "Nobody"}, 1, kExample + ": No matching ID 'Nobody'\n"},
        {"both", {"export", kExample, out, "--id", "x", "--patient", "1"}, 2, ""},
        {"unknown format", {"export", kExample, out, "--format", "gedcom"}, 2, ""},
        {"relatives with a cancer at an unknown age",
         {"export", kExample, out, "--id", "Unknown-06", "--strict"},
         0,
         "##CanRisk 2.0\n"},
        {"a family that readers refuse, alone",
         {"export", ageless, out, "--id", "Unknown-06"},
         1,
         "refused: family Unknown-06: the woman (Self) has no age, which CanRisk readers require of the woman "
         "assessed; not written\nNo family can be written as CanRisk 2.0; nothing was written to '"
             + out + "'.\n"},
        {"--strict with a family that readers refuse",
         {"export", ageless, out, "--strict"},
         1,
         "refused: family Unknown-06: the woman (Self) has no age, which CanRisk readers require of the woman "
         "assessed; not written\n--strict: not every family can be written as CanRisk 2.0; nothing was written to '"
             + out + "'.\n"},
        {"PED readers take it",
         {"export", ageless, out, "--id", "Unknown-06", "-f", "ped", "--strict"},
         0,
         "Unknown-06\tSelf\t"},
        {"over the patient file",
         {"export", kExample, kExample},
         2,
         "Refusing to write the pedigree file over the patient file '" + kExample + "'.\n"},
    };
    // With --strict, relatives who have cancer at an unknown age still export with status 0. A
    // woman without an age makes CanRisk export fail, both alone and under --strict, yet PED
    // export accepts her.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // "old" marks the file so that a failed run can be shown to have left it alone.
        Write("out.ped", "old");
        const CliRun run = RunWith(c.args);
        EXPECT_EQ(run.status, c.status) << run.err;
        // On success the written file is checked; on failure the file must be unchanged and the
        // expected message must open standard error.
        if (c.status == 0) {
            EXPECT_EQ(Read(out).rfind(c.begins, 0), 0u) << Read(out);
        } else {
            EXPECT_EQ(Read(out), "old");
            EXPECT_EQ(run.err.rfind(c.begins, 0), 0u) << run.err;
        }
    }
    // The help text must name both of the commands tested above.
    const CliRun help = RunWith({"--help"});
    EXPECT_NE(help.out.find("export"), std::string::npos);
    EXPECT_NE(help.out.find("import"), std::string::npos);
}
