// SPDX-License-Identifier: Apache-2.0
#include "ScriptedUserPrompts.h"
#include "form/PatientDocument.h"
#include "patients/FileLock.h"
#include "patients/PatientFileIO.h"
#include "patients/RecoveryCopy.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class RecoveryAndLocksTest : public testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        m_dir = fs::temp_directory_path() / ("corvane-locks-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "shared");
        PatientFile two;
        std::vector<PatientRecord> records(2);
        records[0].id = "P1";
        records[0].age = 40;
        records[1].id = "P2";
        records[1].age = 50;
        two.Replace(records);
        m_file = (m_dir / "shared" / "clinic.txt").string();
        ASSERT_FALSE(SavePatientFile(two, m_file));
    }
    void TearDown() override
    {
        for (const pid_t child : m_children) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
        }
        fs::remove_all(m_dir);
    }

    static std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // A second Corvane: a process that runs work with its own document and then waits to be
    // killed; returns once work is done.
    pid_t OtherProcess(const std::function<void(PatientDocument&)>& work)
    {
        int ready[2];
        EXPECT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(ready[0]);
            ScriptedUserPrompts prompts;
            PatientDocument document(prompts);
            work(document);
            const char done = 'x';
            (void)!::write(ready[1], &done, 1);
            for (;;)
                ::pause();
        }
        ::close(ready[1]);
        char done = 0;
        EXPECT_EQ(::read(ready[0], &done, 1), 1);
        ::close(ready[0]);
        m_children.push_back(child);
        return child;
    }

    void Kill(pid_t child)
    {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        std::erase(m_children, child);
    }

    std::string Recovery() const { return (m_dir / "settings").string(); }

    fs::path m_dir;
    std::string m_file;
    std::vector<pid_t> m_children;
};

} // namespace

TEST_F(RecoveryAndLocksTest, LockFileIsNamedFromThePathOnly)
{
    EXPECT_EQ(LockFilePath("/srv/clinic/families.txt"), "/srv/clinic/.families.txt.lock");
    // What a lock file holds is shown cleaned and never used as a path.
    std::ofstream(LockFilePath(m_file)) << "host=far-away\x1b[2J\nuser=../../etc\nuser2=x\npid=12\nsince="
                                        << NowSeconds() - 60 << "\n";
    const LockCheck check = CheckLock(m_file, NowSeconds());
    EXPECT_EQ(check.state, LockState::Held);
    EXPECT_EQ(check.owner.host, "far-away[2J");
    EXPECT_EQ(DescribeOwner(check.owner).rfind("../../etc on far-away[2J since ", 0), 0U);
    std::ofstream(LockFilePath(m_file)) << "not a lock";
    EXPECT_EQ(CheckLock(m_file, NowSeconds()).state, LockState::Free);
}

// Two processes: the first Corvane holds the file; the second is asked and opens it read-only,
// anyway, or not at all; once the first is killed its lock is stale and taken over.
TEST_F(RecoveryAndLocksTest, SecondProcessIsToldWhoHasTheFile)
{
    const pid_t first = OtherProcess([this](PatientDocument& d) { d.Open(m_file); });
    ASSERT_EQ(CheckLock(m_file, NowSeconds()).state, LockState::Held);

    struct Case {
        int answer;
        bool opens, readOnly;
    } const cases[] = {{2, false, false}, {0, true, true}, {1, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        ScriptedUserPrompts prompts;
        prompts.choiceAnswers = {c.answer};
        PatientDocument document(prompts);
        EXPECT_EQ(document.Open(m_file), c.opens);
        ASSERT_EQ(prompts.choiceTitles, std::vector<std::string>{"File in Use"});
        EXPECT_NE(prompts.questions[0].find("clinic.txt is in use by "), std::string::npos) << prompts.questions[0];
        EXPECT_NE(prompts.questions[0].find(" since "), std::string::npos);
        EXPECT_EQ(document.IsReadOnly(), c.readOnly);
        EXPECT_EQ(document.Title(), c.opens ? (c.readOnly ? "clinic.txt (read-only)" : "clinic.txt") : "Untitled");
        if (c.readOnly) {
            document.Patients().Current().age = 41;
            const std::string before = Read(m_file);
            EXPECT_FALSE(document.Save());
            EXPECT_FALSE(document.SaveAs(m_file));
            EXPECT_EQ(Read(m_file), before);
            ASSERT_EQ(prompts.messages.size(), 2U);
            EXPECT_NE(prompts.messages[0].find("opened read-only"), std::string::npos);
            // Save As elsewhere works and makes the copy its own.
            const std::string copy = (m_dir / "copy.txt").string();
            EXPECT_TRUE(document.SaveAs(copy));
            EXPECT_FALSE(document.IsReadOnly());
            EXPECT_EQ(CheckLock(copy, NowSeconds()).state, LockState::Ours);
        }
        // Whoever opened it anyway leaves the first one's lock alone.
        EXPECT_EQ(CheckLock(m_file, NowSeconds()).state, LockState::Held);
    }

    Kill(first);
    ScriptedUserPrompts prompts;
    PatientDocument document(prompts);
    ASSERT_TRUE(document.Open(m_file));
    EXPECT_TRUE(prompts.choiceTitles.empty());
    ASSERT_EQ(prompts.messages.size(), 1U);
    EXPECT_NE(prompts.messages[0].find("was taken over: that Corvane is no longer running"), std::string::npos);
    EXPECT_EQ(CheckLock(m_file, NowSeconds()).state, LockState::Ours);
    document.New();
    EXPECT_FALSE(fs::exists(LockFilePath(m_file)));
}

TEST_F(RecoveryAndLocksTest, LockOlderThanADayIsStale)
{
    std::ofstream(LockFilePath(m_file)) << "host=another-host\nuser=bo\npid=1\nsince=" << NowSeconds() - 2 * 86400
                                        << "\n";
    EXPECT_EQ(CheckLock(m_file, NowSeconds()).state, LockState::Stale);
    ScriptedUserPrompts prompts;
    PatientDocument document(prompts);
    ASSERT_TRUE(document.Open(m_file));
    ASSERT_EQ(prompts.messages.size(), 1U);
    EXPECT_NE(prompts.messages[0].find("bo on another-host since"), std::string::npos);
    EXPECT_NE(prompts.messages[0].find("more than a day old"), std::string::npos);
}

// Before Save: a file someone else rewrote is not overwritten without asking; one only touched
// is saved without a question.
TEST_F(RecoveryAndLocksTest, SaveAsksWhenTheFileChangedOnDisk)
{
    ScriptedUserPrompts prompts;
    PatientDocument document(prompts);
    ASSERT_TRUE(document.Open(m_file));
    document.Patients().Current().age = 42;

    fs::last_write_time(m_file, fs::last_write_time(m_file) + std::chrono::seconds(5));
    EXPECT_TRUE(document.Save());
    EXPECT_TRUE(prompts.choiceTitles.empty());

    PatientFile theirs;
    theirs.Current().id = "THEIRS";
    ASSERT_FALSE(SavePatientFile(theirs, m_file));
    const std::string their = Read(m_file);
    int saveAsCalls = 0;
    document.SetSaveAsHandler([&] { return ++saveAsCalls, false; });
    prompts.choiceAnswers = {2, 0, 1}; // Cancel, Save As..., Overwrite
    EXPECT_FALSE(document.Save());
    EXPECT_EQ(Read(m_file), their);
    EXPECT_FALSE(document.Save());
    EXPECT_EQ(saveAsCalls, 1);
    EXPECT_EQ(Read(m_file), their);
    EXPECT_TRUE(document.Save());
    EXPECT_NE(Read(m_file), their);
    EXPECT_EQ(prompts.choiceTitles.size(), 3U);
    EXPECT_EQ(prompts.choiceTitles[0], "File Changed on Disk");
    // Saved now: no question the next time.
    EXPECT_TRUE(document.Save());
    EXPECT_EQ(prompts.choiceTitles.size(), 3U);
}

// A Corvane edits a file and is killed before saving; the next start for the file offers the
// recovery copy, with its time and patient count, and recovers the edit unsaved.
TEST_F(RecoveryAndLocksTest, KilledProcessLeavesACopyThatIsRecovered)
{
    const pid_t first = OtherProcess([this](PatientDocument& d) {
        d.EnableRecovery(Recovery());
        d.Open(m_file);
        d.Patients().SetCurrentIndex(1);
        d.Patients().Current().age = 57;
        d.SetModified(true);
        d.WriteRecoveryCopy();
    });
    // Its own copy is not offered to anyone while it runs.
    {
        RecoveryStore store(Recovery());
        EXPECT_FALSE(store.Find(m_file));
    }
    Kill(first);
    const std::string onDisk = Read(m_file);

    struct Case {
        int answer; // Recover, Discard, Keep for Later
        bool recovered, copyLeft;
    } const cases[] = {{2, false, true}, {0, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        ScriptedUserPrompts prompts;
        prompts.choiceAnswers = {c.answer};
        PatientDocument document(prompts);
        document.EnableRecovery(Recovery());
        // As the window does: a list back at its saved state has no copy of its own.
        document.SetModifiedHandler([&document](bool modified) {
            if (!modified)
                document.RemoveRecoveryCopy();
        });
        ASSERT_TRUE(document.Open(m_file));
        EXPECT_EQ(document.OfferRecovery(), c.recovered);
        ASSERT_EQ(prompts.choiceTitles, std::vector<std::string>{"Recover unsaved changes"});
        EXPECT_NE(prompts.questions[0].find("clinic.txt had unsaved changes"), std::string::npos);
        EXPECT_NE(prompts.questions[0].find(" holds 2 patients."), std::string::npos) << prompts.questions[0];
        EXPECT_EQ(document.Patients().Record(1).age, c.recovered ? 57 : 50);
        EXPECT_EQ(document.IsModified(), c.recovered);
        EXPECT_EQ(document.Path(), m_file);
        EXPECT_EQ(RecoveryStore(Recovery()).Find(m_file).has_value(), c.copyLeft);
        if (c.recovered) {
            // Recovered, not saved: the file on disk is as it was until the user saves.
            EXPECT_EQ(Read(m_file), onDisk);
            EXPECT_FALSE(document.History().CanUndo());
            EXPECT_TRUE(document.Save());
            EXPECT_TRUE(fs::is_empty(Recovery()));
        }
    }
}

TEST_F(RecoveryAndLocksTest, DiscardedAndUnreadableCopies)
{
    const pid_t first = OtherProcess([this](PatientDocument& d) {
        d.EnableRecovery(Recovery());
        d.Patients().Current().id = "UNTITLED-EDIT";
        d.SetModified(true);
        d.WriteRecoveryCopy();
    });
    Kill(first);
    ScriptedUserPrompts prompts;
    prompts.choiceAnswers = {1};
    PatientDocument document(prompts);
    document.EnableRecovery(Recovery());
    EXPECT_FALSE(document.OfferRecovery());
    EXPECT_NE(prompts.questions.at(0).find("an untitled patient list"), std::string::npos);
    EXPECT_TRUE(fs::is_empty(Recovery()));

    // A damaged copy is reported and leaves the list alone.
    RecoveryStore store(Recovery());
    PatientFile two;
    two.Append({PatientRecord()});
    ASSERT_FALSE(store.Write(m_file, two, NowSeconds()));
    const std::string copy = store.CopyPathFor(m_file);
    const std::string text = Read(copy);
    std::ofstream(copy, std::ios::binary | std::ios::trunc) << text.substr(0, text.size() / 2);
    PatientFile patients;
    patients.Current().id = "KEPT";
    const auto error = store.Load({copy, m_file, 0, 2, "", 0}, patients);
    ASSERT_TRUE(error);
    EXPECT_NE(error->find(copy), std::string::npos) << *error;
    EXPECT_EQ(patients.Current().id, "KEPT");
}

// A copy kept by a front end itself (the web page's browser storage) is the same text: its
// header reads back, and its list is the patient file's bytes as Save writes them.
TEST_F(RecoveryAndLocksTest, CopyTextReadsBackWithTheSavedBytes)
{
    PatientFile patients;
    ASSERT_FALSE(OpenPatientFile(patients, m_file));
    const std::string text = RecoveryCopyText("clinic.txt", patients, 1797000000, "this browser", 0);
    std::size_t listStart = 0;
    const std::optional<RecoveryInfo> info = ReadRecoveryHeader(text, listStart);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->patientFile, "clinic.txt");
    EXPECT_EQ(info->savedAt, 1797000000);
    EXPECT_EQ(info->patients, 2);
    EXPECT_EQ(text.substr(listStart), Read(m_file));
    EXPECT_NE(RecoveryQuestion(*info).find("clinic.txt had unsaved changes"), std::string::npos);

    const struct {
        const char* name;
        std::string text;
    } refused[] = {
        {"a patient file", Read(m_file)},
        {"no empty line after the header", text.substr(0, text.find("\n\n") + 1)},
        {"no file line", "Corvane recovery copy\nsaved=1\n\nv6\n"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.name);
        EXPECT_FALSE(ReadRecoveryHeader(r.text, listStart));
    }
}
