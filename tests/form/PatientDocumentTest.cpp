// SPDX-License-Identifier: Apache-2.0
#include "form/PatientDocument.h"

#include "ScriptedUserPrompts.h"
#include "patients/PatientFileIO.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Builds a list with one record per id, in order, each aged 40 so the record is not the default
// blank one.
PatientFile PatientsWithIds(std::initializer_list<const char*> ids)
{
    std::vector<PatientRecord> records;
    for (const char* id : ids) {
        records.emplace_back();
        records.back().id = id;
        records.back().age = 40;
    }
    PatientFile file;
    file.Replace(records);
    return file;
}

// Collects the list's ids in list order, so whole lists can be compared in one check.
std::vector<std::string> Ids(const PatientFile& file)
{
    std::vector<std::string> ids;
    for (int i = 0; i < file.Count(); ++i)
        ids.emplace_back(file.Id(i));
    return ids;
}

// The CanRisk header row. The Person helper below writes its values in this column order.
const std::string kColumns =
    "##FamID\tName\tTarget\tIndivID\tFathID\tMothID\tSex\tMZtwin\tDead\tAge\tYob\tBC1\tBC2\tOC\tPRO\tPAN\tAshkn"
    "\tBRCA1\tBRCA2\tPALB2\tATM\tCHEK2\tBARD1\tRAD51D\tRAD51C\tBRIP1\tER:PR:HER2:CK14:CK56\n";

// One person line of a CanRisk file without genetic tests; parents is "<father>\t<mother>".
std::string Person(const std::string& family, const std::string& id, const char* target, const char* parents,
                   const char* sex, const char* age, const char* bc1, const char* pro = "0")
{
    // The name column repeats the id. MZtwin, Dead, Yob, BC2, OC, PAN and Ashkn are written as 0,
    // and each gene column and the pathology column get a fixed text.
    return family + "\t" + id + "\t" + target + "\t" + id + "\t" + parents + "\t" + sex + "\t0\t0\t" + age + "\t0\t"
           + bc1 + "\t0\t0\t" + pro + "\t0\t0\t0:0\t0:0\t0:0\t0:0\t0:0\t0:0\t0:0\t0:0\t0:0\t0:0:0:0:0\n";
}

// Two families that fit the record; famX's mother had breast cancer at 52.
const std::string kTwoFamilies = "##CanRisk 2.0\n" + kColumns + Person("famX", "D", "0", "0\t0", "M", "72", "0")
                                 + Person("famX", "M", "0", "0\t0", "F", "70", "52")
                                 + Person("famX", "P", "1", "D\tM", "F", "45", "0")
                                 + Person("famY", "Q", "1", "0\t0", "F", "38", "0");

// Each test gets its own temporary directory, named by process id and test name, so concurrent
// runs and other tests do not share files. The directory is removed both before and after each
// test.
class PatientDocumentTest : public testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        m_dir = fs::temp_directory_path() / ("corvane-doc-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    std::string Write(const std::string& name, const std::string& text) const
    {
        const std::string path = (m_dir / name).string();
        // Binary mode writes the text byte for byte, so the line endings the tests expect are
        // exactly what ends up on disk.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    std::string Path(const std::string& name) const { return (m_dir / name).string(); }
    static std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path m_dir;
    // The scripted prompts record every message and question and answer from queued replies. This
    // shared instance serves tests that need no specific answers.
    ScriptedUserPrompts prompts;
};

} // namespace

// New replaces any list with one default record and drops the path. The title falls back to
// "Untitled". The modified handler must see the earlier true and then a false.
TEST_F(PatientDocumentTest, NewStartsOneBlankPatientWithoutPathOrChanges)
{
    PatientDocument document(prompts, PatientsWithIds({"A", "B"}), "/somewhere/file.txt");
    std::vector<bool> flags;
    document.SetModifiedHandler([&flags](bool modified) { flags.push_back(modified); });
    document.SetModified(true);
    document.New();
    EXPECT_EQ(document.Patients().Count(), 1);
    EXPECT_EQ(document.Patients().Current().id, PatientRecord().id);
    EXPECT_TRUE(document.Path().empty());
    EXPECT_EQ(document.Title(), "Untitled");
    EXPECT_FALSE(document.IsModified());
    EXPECT_EQ(flags, (std::vector<bool>{true, false}));
    EXPECT_TRUE(prompts.messages.empty());
}

// Closing or replacing a list: one question, and Save goes on only when the file was written.
TEST_F(PatientDocumentTest, MayCloseAsksAboutUnsavedChangesOnce)
{
    // Each row gives whether the document is modified, the scripted answer, and what the save
    // callback returns. It also gives the expected MayClose result and how many times the callback
    // was called.
    const struct {
        const char* name;
        bool modified;
        std::optional<SaveChoice> answer; // none: nothing asked
        bool saved;                       // what the front end's Save gives
        bool mayClose;
        int saves;
    } cases[] = {
        {"unmodified", false, std::nullopt, true, true, 0},
        {"Save, written", true, SaveChoice::Save, true, true, 1},
        {"Save, not written", true, SaveChoice::Save, false, false, 1},
        {"Discard", true, SaveChoice::Discard, true, true, 0},
        {"Cancel", true, SaveChoice::Cancel, true, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh prompts object for each row means each row's questions list holds only that
        // row's single question.
        ScriptedUserPrompts asked;
        if (c.answer)
            asked.saveAnswers.push_back(*c.answer);
        PatientDocument document(asked, PatientsWithIds({"A"}), "/somewhere/families.txt");
        document.SetModified(c.modified);
        int saves = 0;
        // MayClose asks only when the document is modified. Save calls the callback and closes
        // only if it returns true, Discard closes without saving, and Cancel keeps the document
        // open.
        EXPECT_EQ(document.MayClose([&] {
            ++saves;
            return c.saved;
        }),
                  c.mayClose);
        EXPECT_EQ(saves, c.saves);
        // The question names the file by its base name, not by its full path.
        EXPECT_EQ(asked.questions,
                  c.answer ? std::vector<std::string>{"Save changes to families.txt?"} : std::vector<std::string>{});
    }
    // A document built from prompts alone has no path, so the same question uses "Untitled".
    const PromptQuestion question = PatientDocument(prompts).SaveChangesQuestion();
    EXPECT_EQ(question.text, "Save changes to Untitled?");
    EXPECT_EQ(question.choices, (std::vector<std::string>{"Save", "Discard", "Cancel"}));
}

// Open either takes the whole file, with current index 0, the new path and no changes, or leaves
// the list, current index, path and modified flag as they were. On failure it reports exactly one
// message.
TEST_F(PatientDocumentTest, OpenTakesTheFileOrChangesNothing)
{
    const std::string good = FormatPatientFile(PatientsWithIds({"X", "Y", "Z"}));
    struct Row {
        const char* name;
        std::string file;    // written to name; nothing written when empty
        std::string message; // expected start of the one message; empty: opened
    };
    const Row rows[] = {
        {"three.txt", good, ""},
        {"missing.txt", "", "Could not open '"},
        {"count.txt", "v6\nthree\n", "No. of patients specified incorrectly"},
        {"families.pdf", "%PDF-1.7\n",
         "families.pdf is not a Corvane patient file: its first line is not a patient count"},
        {"short.txt", good.substr(0, good.size() / 2), ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        PatientDocument document(prompts, PatientsWithIds({"A", "B"}), "/old/file.txt");
        document.Patients().SetCurrentIndex(1);
        document.SetModified(true);
        const std::string path = r.file.empty() ? Path(r.name) : Write(r.name, r.file);
        // The fixture's shared prompts are cleared for each row, so the one-message check counts
        // only this row's message.
        prompts.messages.clear();
        const bool opened = document.Open(path);
        // Only three.txt is expected to open. The half-length file is refused too, and its empty
        // expected message accepts any single message.
        const bool refused = std::string(r.name) != "three.txt";
        EXPECT_EQ(opened, !refused);
        if (!refused) {
            EXPECT_TRUE(prompts.messages.empty());
            EXPECT_EQ(Ids(document.Patients()), (std::vector<std::string>{"X", "Y", "Z"}));
            EXPECT_EQ(document.Patients().CurrentIndex(), 0);
            EXPECT_EQ(document.Path(), path);
            EXPECT_EQ(document.Title(), "three.txt");
            EXPECT_FALSE(document.IsModified());
            continue;
        }
        ASSERT_EQ(prompts.messages.size(), 1u);
        // rfind from position 0 checks that the message starts with the expected text.
        EXPECT_EQ(prompts.messages[0].rfind(r.message, 0), 0u) << prompts.messages[0];
        EXPECT_EQ(Ids(document.Patients()), (std::vector<std::string>{"A", "B"}));
        EXPECT_EQ(document.Patients().CurrentIndex(), 1);
        EXPECT_EQ(document.Path(), "/old/file.txt");
        EXPECT_TRUE(document.IsModified());
    }
}

// OpenText parses text the way Open parses a file. Text() gives back the same formatted text. A
// refused text leaves the list from before.
TEST_F(PatientDocumentTest, OpenTextReadsWhatOpenReads)
{
    const std::string text = FormatPatientFile(PatientsWithIds({"X", "Y"}));
    PatientDocument document(prompts);
    ASSERT_TRUE(document.OpenText(text, "upload.txt"));
    EXPECT_EQ(Ids(document.Patients()), (std::vector<std::string>{"X", "Y"}));
    EXPECT_EQ(document.Title(), "upload.txt");
    EXPECT_EQ(document.Text(), text);

    EXPECT_FALSE(document.OpenText("v6\n-1\n", "bad.txt"));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0], "No. of patients specified incorrectly");
    EXPECT_EQ(Ids(document.Patients()), (std::vector<std::string>{"X", "Y"}));
}

// Save without a path fails and leaves the modified flag set. SaveAs writes exactly Text(), takes
// over the path and clears the flag. Later Saves then go to that path.
TEST_F(PatientDocumentTest, SaveWritesTheListAndTakesOverThePath)
{
    PatientDocument document(prompts, PatientsWithIds({"A", "B"}));
    document.SetModified(true);
    EXPECT_FALSE(document.Save()) << "no path yet: Save As must ask for one";
    EXPECT_TRUE(document.IsModified());

    const std::string path = Path("saved.txt");
    ASSERT_TRUE(document.SaveAs(path));
    EXPECT_EQ(Read(path), document.Text());
    EXPECT_EQ(document.Path(), path);
    EXPECT_FALSE(document.IsModified());

    document.Patients().Current().age = 51;
    document.SetModified(true);
    ASSERT_TRUE(document.Save());
    PatientFile back;
    // The test treats a false return from OpenPatientFile as a successful read, then checks the
    // saved age.
    ASSERT_FALSE(OpenPatientFile(back, path));
    EXPECT_EQ(back.Record(0).age, 51);

    // A failed write is reported, and the document keeps its path and its changes.
    const std::string nowhere = (m_dir / "no-such-folder" / "x.txt").string();
    EXPECT_FALSE(document.SaveAs(nowhere));
    ASSERT_EQ(prompts.messages.size(), 1u);
    // The failure message must name the path that could not be written.
    EXPECT_NE(prompts.messages[0].find(nowhere), std::string::npos) << prompts.messages[0];
    EXPECT_EQ(document.Path(), path);
    document.SetModified(true);
    EXPECT_FALSE(document.SaveAs(nowhere));
    EXPECT_TRUE(document.IsModified());
}

// Importing into a new file's single blank patient replaces that patient. Any other list keeps its
// patients and adds the families after them. The current patient becomes famX, the first family
// imported, whose mother has breast cancer recorded with 52 as her age.
TEST_F(PatientDocumentTest, ImportAddsFamiliesOrReplacesANewFilesBlankPatient)
{
    struct Row {
        const char* name;
        PatientFile start;
        std::vector<std::string> ids;
        int current;
    };
    PatientFile edited;
    // One patient whose age differs from the default, so import must keep it rather than treat it
    // as blank.
    edited.Current().age = 33; // one patient, but not blank
    const Row rows[] = {
        {"new file", PatientFile(), {"famX", "famY"}, 0},
        {"one edited patient", edited, {"", "famX", "famY"}, 1},
        {"two patients", PatientsWithIds({"A", "B"}), {"A", "B", "famX", "famY"}, 2},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        PatientDocument document(prompts, r.start);
        ASSERT_TRUE(document.ImportText(kTwoFamilies, "two.txt"));
        EXPECT_EQ(Ids(document.Patients()), r.ids);
        EXPECT_EQ(document.Patients().CurrentIndex(), r.current);
        EXPECT_EQ(document.Patients().Current().mother.affectedBreast, 1);
        EXPECT_EQ(document.Patients().Current().mother.age, 52);
        EXPECT_TRUE(document.IsModified());
        EXPECT_TRUE(prompts.messages.empty());
        EXPECT_TRUE(prompts.questions.empty());
    }
}

// A malformed file and a male target are refused with one warning and no question. A lossy family
// asks one OK/Cancel question, and cancelling is also a refusal. In every case the list, current
// index and modified flag stay unchanged.
TEST_F(PatientDocumentTest, ImportRefusesWhatCannotBeTakenWhole)
{
    // The father is given prostate cancer at 60, which is the loss the question describes.
    const std::string lossy = "##CanRisk 2.0\n" + kColumns + Person("famX", "F", "0", "0\t0", "M", "0", "0", "60")
                              + Person("famX", "M", "0", "0\t0", "F", "70", "0")
                              + Person("famX", "P", "1", "F\tM", "F", "45", "0");
    const std::string manTarget = "##CanRisk 2.0\n" + kColumns + Person("famZ", "P", "1", "0\t0", "M", "45", "0");
    struct Row {
        const char* name;
        std::string text;
        bool okAnswer;
        std::string message;  // the one warning, or empty
        std::string question; // the start of the one OK/Cancel question, or empty
    };
    const Row rows[] = {
        {"malformed", "##CanRisk 2.0\nnot a pedigree\n", true, "f.txt cannot be imported:\n", ""},
        {"man as target", manTarget, true,
         "f.txt cannot be imported:\n\nrefused: family famZ, person P (the woman): the target is a man; the record "
         "describes a woman",
         ""},
        {"lossy, cancelled", lossy, false, "",
         "f.txt holds 1 family. Not everything fits the patient record:\n\ndropped: family famX, person F (father): "
         "a man's cancers (prostate 60): the record holds women's cancers only\n\nAdd the family?"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ScriptedUserPrompts asked;
        // A single queued answer is enough, because only the lossy row asks a question.
        asked.okCancelAnswers = {r.okAnswer};
        PatientDocument document(asked, PatientsWithIds({"A", "B"}));
        document.Patients().SetCurrentIndex(1);
        EXPECT_FALSE(document.ImportText(r.text, "f.txt"));
        EXPECT_EQ(Ids(document.Patients()), (std::vector<std::string>{"A", "B"}));
        EXPECT_EQ(document.Patients().CurrentIndex(), 1);
        EXPECT_FALSE(document.IsModified());
        if (r.message.empty()) {
            EXPECT_TRUE(asked.messages.empty());
        } else {
            ASSERT_EQ(asked.messages.size(), 1u);
            EXPECT_EQ(asked.messages[0].rfind(r.message, 0), 0u) << asked.messages[0];
            EXPECT_EQ(asked.kinds[0], MessageKind::Warning);
        }
        if (r.question.empty()) {
            EXPECT_TRUE(asked.questions.empty());
        } else {
            ASSERT_EQ(asked.questions.size(), 1u);
            EXPECT_EQ(asked.questions[0], r.question);
        }
    }
}

// Importing two families into a list already holding kMaxPatients is refused as a whole, with one
// message giving the numbers. The list and its modified flag stay unchanged.
TEST_F(PatientDocumentTest, ImportKeepsTheListWithinAPatientFilesCapacity)
{
    // A full list: kMaxPatients compact copies of one record.
    PatientRecord record;
    record.id = "full";
    // Compact copies of one record fill the list to its capacity.
    std::vector<CompactPatientRecord> records(static_cast<std::size_t>(kMaxPatients),
                                              CompactPatientRecord::FromFileRecord(record));
    PatientFile full;
    full.Replace(std::move(records));
    PatientDocument document(prompts, std::move(full));
    EXPECT_FALSE(document.ImportText(kTwoFamilies, "two.txt"));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0], "two.txt holds 2 families; with the 100000 patients of the list that is more than "
                                   "100000 patients.");
    EXPECT_EQ(document.Patients().Count(), kMaxPatients);
    EXPECT_FALSE(document.IsModified());
}

// A missing file gives one message starting with "Could not open" and its path. The same document
// then imports an existing file, so one failure does not block later imports.
TEST_F(PatientDocumentTest, ImportReportsAFileThatCannotBeRead)
{
    PatientDocument document(prompts);
    EXPECT_FALSE(document.Import(Path("missing.txt")));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].rfind("Could not open '" + Path("missing.txt") + "'", 0), 0u) << prompts.messages[0];
    ASSERT_TRUE(document.Import(Write("two.txt", kTwoFamilies)));
    EXPECT_EQ(Ids(document.Patients()), (std::vector<std::string>{"famX", "famY"}));
}

// For each format, one document writes the pedigree to a file and another produces the text. The
// two outputs must be equal, and both must report the same messages about the dropped prostate
// cancer.
TEST_F(PatientDocumentTest, ExportPedigreeTextIsWhatExportWritesWithTheSameMessages)
{
    // famX's father had prostate cancer, which no format of the record keeps: every export of it
    // says so after writing.
    ScriptedUserPrompts importing;
    // The import asks whether to add the lossy family, and this queued answer accepts it.
    importing.okCancelAnswers = {true};
    PatientDocument document(importing);
    ASSERT_TRUE(document.ImportText("##CanRisk 2.0\n" + kColumns + Person("famX", "F", "0", "0\t0", "M", "0", "0", "60")
                                        + Person("famX", "M", "0", "0\t0", "F", "70", "52")
                                        + Person("famX", "P", "1", "F\tM", "F", "45", "0"),
                                    "in.txt"));
    for (const PedigreeFormat format : {PedigreeFormat::CanRisk, PedigreeFormat::Boadicea, PedigreeFormat::Ped}) {
        SCOPED_TRACE(PedigreeFormatName(format));
        ScriptedUserPrompts toFile, toText;
        // Separate prompts for the two documents keep their messages apart, so the two lists can
        // be compared.
        PatientDocument a(toFile, document.Patients()), b(toText, document.Patients());
        ASSERT_TRUE(a.ExportPedigree(Path("family.ped"), format));
        const std::optional<std::string> text = b.ExportPedigreeText(format, "family.ped");
        ASSERT_TRUE(text.has_value());
        EXPECT_EQ(*text, Read(Path("family.ped")));
        EXPECT_EQ(toText.messages, toFile.messages);
    }
}
