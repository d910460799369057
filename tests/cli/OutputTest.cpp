// SPDX-License-Identifier: Apache-2.0
#include "CliFixture.h"
#include "patients/PatientFileFormat.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>

// The process environment, passed to posix_spawn so the child inherits the test's environment.
extern char** environ;

namespace {

enum class Stdout { Full, Closed };

// Runs the real corvane-cli with its standard output on a full device or closed; standard error
// goes to errPath. Returns the exit status, or -1 when the program did not exit normally.
int RunProgram(const std::vector<std::string>& args, Stdout stdoutMode, const std::string& fullDevice,
               const std::string& errPath)
{
    // CORVANE_CLI_PROGRAM becomes both argv[0] and the file spawned. posix_spawn, unlike
    // posix_spawnp, does not search PATH, so it must be a usable path.
    std::vector<std::string> all{CORVANE_CLI_PROGRAM};
    all.insert(all.end(), args.begin(), args.end());
    // The argv entries point into the strings in all, which must stay alive until posix_spawn
    // returns. The array ends with the null pointer that execve requires.
    std::vector<char*> argv;
    for (std::string& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // With descriptor 1 closed, the child's writes to standard output fail with EBADF. Otherwise
    // the device is opened on descriptor 1 without O_CREAT, so the path must already exist.
    if (stdoutMode == Stdout::Closed)
        posix_spawn_file_actions_addclose(&actions, STDOUT_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, fullDevice.c_str(), O_WRONLY, 0);
    // Standard error is truncated on each run, so reading errPath afterwards sees only this run's
    // messages.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // -2 means the spawn itself failed, which keeps it apart from -1 and from any real exit
    // status.
    if (spawned != 0)
        return -2;
    int status = 0;
    ::waitpid(pid, &status, 0);
    // WIFEXITED is false when the child ended by a signal, which is reported as -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A device like /dev/full or /dev/null in the test's folder; false where none can be made.
bool MakeDevice(const std::string& path, unsigned minor)
{
    // mknod of a character device usually needs privilege. Any failure returns false, and the
    // callers then skip their test.
    return ::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, minor)) == 0;
}

bool IsCharacterDevice(const std::string& path)
{
    struct stat info {};
    // lstat does not follow links, so a symlink to a device does not count as a device. This lets
    // the save test tell whether the node itself was replaced.
    return ::lstat(path.c_str(), &info) == 0 && S_ISCHR(info.st_mode);
}

} // namespace

TEST_F(CliTest, LostStandardOutputIsAFailure)
{
    const std::string full = (m_dir / "full").string();
    // Without a full device the out-of-space case cannot be produced, so the test is skipped
    // rather than failed.
    if (!MakeDevice(full, 7))
        GTEST_SKIP() << "device nodes cannot be made here";
    const std::string out = (m_dir / "out.txt").string();
    const std::string errPath = (m_dir / "err.txt").string();
    // The message the command is expected to print when standard output fills up.
    const std::string lost = "corvane-cli: standard output could not be written completely: No space left on device";
    const struct {
        std::vector<std::string> args;
        std::string fullMessage; // on standard error with standard output on a full device
    } cases[] = {
        {{"check", kExample}, lost},
        {{"convert", kExample, out}, lost},
        {{"evaluate", kExample}, lost},
        {{"evaluate", kExample, "--json"}, lost},
        {{"batch", kExample}, "Could not write the risk file to standard output: No space left on device"},
        {{"batch", kExample, "-o", out}, lost},
        {{"--help"}, lost},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        // On a full device the message must be exact, with exit 1. With output closed, only the
        // EBADF reason is required to appear on standard error.
        EXPECT_EQ(RunProgram(c.args, Stdout::Full, full, errPath), 1);
        EXPECT_EQ(Read(errPath), c.fullMessage + "\n");
        EXPECT_EQ(RunProgram(c.args, Stdout::Closed, full, errPath), 1);
        EXPECT_NE(Read(errPath).find(std::strerror(EBADF)), std::string::npos) << Read(errPath);
    }
    // Written in full, the same commands succeed.
    EXPECT_EQ(RunProgram({"check", kExample}, Stdout::Full, (m_dir / "out.txt").string(), errPath), 0);
}

TEST_F(CliTest, SavesWriteIntoDevicesAndNameTheOutputWhenItFails)
{
    const std::string null = (m_dir / "null").string(), full = (m_dir / "full").string();
    if (!MakeDevice(null, 3) || !MakeDevice(full, 7))
        GTEST_SKIP() << "device nodes cannot be made here";
    const std::string link = (m_dir / "link").string();
    fs::create_symlink(null, link);

    // Saving to the null device must succeed and leave it a character device, not replace it with
    // a regular file. Saving through the link must keep the symlink.
    CliRun run = RunWith({"convert", kExample, null});
    EXPECT_EQ(run.status, 0) << run.err;
    run = RunWith({"batch", kExample, "-o", link});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(IsCharacterDevice(null));
    EXPECT_TRUE(fs::is_symlink(link));

    // The full device makes the save fail. The error names the output path, and nothing is printed
    // on standard output.
    run = RunWith({"batch", kExample, "-o", full});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "Could not save '" + full + "': No space left on device\n");
    EXPECT_EQ(run.out, "");
    run = RunWith({"convert", kExample, full});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "Could not save '" + full + "': No space left on device\n");
    EXPECT_TRUE(IsCharacterDevice(full));
}

TEST_F(CliTest, IdsThatAreNotUtf8OrHoldControlBytes)
{
    PatientRecord latin1;
    // A single byte, 0xEB, that is not valid UTF-8 on its own.
    latin1.id = "Zo\xEB"; // "Zoë" saved in Latin-1
    latin1.age = 40;
    PatientRecord escape;
    // An escape byte followed by a terminal control sequence.
    escape.id = "E\x1B[2J";
    escape.age = 40;
    // These test results make patient 2 one that cannot be evaluated, as the nan in the risk file
    // and the "cannot be evaluated" error below show.
    escape.geneticTest = kTestBrca1;
    escape.mother.geneticTest = kTestNegative;
    escape.fatherGeneticTest = kTestNegative;
    const std::string path = Write("ids.txt", FormatPatientFile({latin1, escape}));

    EXPECT_EQ(RunWith({"check", path}).status, 0);

    CliRun run = RunWith({"evaluate", path, "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    // JSON output replaces the invalid byte with U+FFFD, whose UTF-8 encoding is EF BF BD.
    EXPECT_EQ(nlohmann::json::parse(run.out)["id"], "Zo\xEF\xBF\xBD"); // U+FFFD for the byte
    run = RunWith({"evaluate", path});
    // Text output shows the same byte escaped as \xEB instead of writing it raw.
    EXPECT_EQ(run.out.rfind("Patient 1 of 2, id Zo\\xEB, age 40\n", 0), 0u) << run.out;

    // The risk file keeps the bytes; the warning shows them escaped.
    run = RunWith({"batch", path});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out.rfind("Zo\xEB\t", 0), 0u);
    EXPECT_NE(run.out.find("\nE\x1B[2J\tnan\t"), std::string::npos);
    EXPECT_EQ(run.err.rfind("warning: patient 2 (id E\\x1B[2J): ", 0), 0u) << run.err;

    run = RunWith({"evaluate", path, "--id", "E\x1B[2J"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("patient 2 (id E\\x1B[2J) cannot be evaluated"), std::string::npos) << run.err;
    // The 202-byte id is shortened in the message to Q, the escaped escape byte, 38 q's and "...".
    run = RunWith({"evaluate", path, "--id", "Q\x1B" + std::string(200, 'q')});
    EXPECT_EQ(run.err, path + ": No matching ID 'Q\\x1B" + std::string(38, 'q') + "...'\n");
}

// batch reads blocks of the file on several threads, check and evaluate read record by record:
// a refused file gets the same message from each, and batch writes no line for a misread record.
TEST_F(CliTest, EveryCommandRefusesAFileAlike)
{
    // kDefaultRecord starts with "* 0", so replacing its first three characters with "* 45" gives
    // the same patient aged 45.
    const std::string record = "* 45" + kDefaultRecord.substr(3); // a woman of 45
    const std::string two = "v6\n2\n" + record;
    std::string zeros = record;
    // Replaces the "45" with 5 << 20 = 5,242,880 zeros. The reader must refuse the number by its
    // length rather than read it.
    zeros.replace(2, 2, std::string(5 << 20, '0')); // her age: a 5 MB run of zeros
    std::string utf16;
    for (const char c : "v6\n1\n" + record)
        utf16 += std::string{c, '\0'};
    const struct {
        const char* name;
        std::string text;
        std::string message; // "" accepted
        int linesBefore;     // risk file lines before the refusal
    } cases[] = {
        {"5 MB of zeros for an age", two + zeros,
         "Record 2 (id *): field 'age': expected an integer of at most 64 characters", 1},
        {"a long id", two + std::string(300, 'I') + record.substr(1),
         "Record 2: field 'id': an id can hold at most 255 bytes", 1},
        {"UTF-16", utf16, "The file is written in UTF-16 (little-endian)", 0},
        {"UTF-8 mark", "\xEF\xBB\xBF" + two + record, "", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Write("in.txt", c.text);
        const CliRun check = RunWith({"check", path});
        // Two jobs make batch read the file in parallel blocks, so its refusal must match the
        // record-by-record readers.
        const CliRun batch = RunWith({"batch", path, "--jobs", "2"});
        const CliRun evaluate = RunWith({"evaluate", path});
        EXPECT_EQ(check.status, c.message.empty() ? 0 : 1);
        EXPECT_EQ(batch.status, check.status);
        EXPECT_EQ(evaluate.status, check.status);
        if (!c.message.empty()) {
            EXPECT_EQ(check.err.rfind(path + ": " + c.message, 0), 0u) << check.err;
            // All three commands must print the same error text, not just exit with the same
            // status.
            EXPECT_EQ(batch.err, check.err);
            EXPECT_EQ(evaluate.err, check.err);
        }
        // Counts lines on batch's standard output: 1 when record 2 is refused, 0 for the UTF-16
        // file, and 2 for the accepted file with two patients.
        EXPECT_EQ(std::count(batch.out.begin(), batch.out.end(), '\n'), c.linesBefore);
    }
}
