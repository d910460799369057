// SPDX-License-Identifier: Apache-2.0
#include "CliFixture.h"
#include "evaluation/Version.h"

// check prints "PATH: N patient(s), version V" on standard output and exits 0. On a refused file
// it prints "PATH: reason" on standard error and exits 1. A file without a header line reports its
// version as "no header".
TEST_F(CliTest, CheckReportsCountAndVersionOrTheProblem)
{
    const struct {
        const char* name;
        std::string text;
        int status;
        std::string out;
        std::string err;
    } cases[] = {
        {"v6", "v6\n2\n" + kDefaultRecord + kDefaultRecord, 0, ": 2 patients, version v6\n", ""},
        {"v6Beta", "v6Beta\n1\n" + kBetaRecord, 0, ": 1 patient, version v6Beta\n", ""},
        {"no header", "1\n" + kDefaultRecord, 0, ": 1 patient, version no header\n", ""},
        {"count 0", "v6\n0\n", 1, "", ": No. of patients specified incorrectly\n"},
        {"short record", "v6\n2\n" + kDefaultRecord + "P2 40 12", 1, "",
         ": Record 2 (id P2): field 'parity': expected an integer, but the file ends here\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Write("in.txt", c.text);
        const CliRun run = RunWith({"check", path});
        EXPECT_EQ(run.status, c.status);
        // The expected strings leave out the temporary path, which is prepended here. An empty
        // expectation means the stream must stay empty.
        EXPECT_EQ(run.out, c.out.empty() ? "" : path + c.out);
        EXPECT_EQ(run.err, c.err.empty() ? "" : path + c.err);
    }
}

TEST_F(CliTest, ConvertWritesV6AndKeepsTheTargetOnARefusedInput)
{
    // Header, count and record are separated only by spaces here, so the reader does not need line
    // breaks between them.
    const std::string beta = Write("beta.txt", "v6Beta 1 " + kBetaRecord);
    const std::string out = (m_dir / "out.txt").string();
    CliRun run = RunWith({"convert", beta, out});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "Wrote 1 patient to " + out + " as v6 (read as v6Beta)\n");
    const std::string converted = Read(out);
    // rfind with position 0 is a starts-with test. The output has the v6 header and count on their
    // own lines and the fields separated by tabs.
    EXPECT_EQ(converted.rfind("v6\n1\n*\t0\t-99\t", 0), 0u) << converted;

    // Converting the example gives the example back; so does a copy with Windows line ends (they
    // are kept) and one with an id in Latin-1.
    run = RunWith({"convert", kExample, out});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Read(out), Read(kExample));
    std::string crlf;
    for (const char c : Read(kExample))
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    std::string latin1 = crlf;
    // Replaces the 9-byte id with another 9-byte id whose second byte is the single Latin-1 byte
    // 0xFC, which is not valid UTF-8.
    latin1.replace(latin1.find("YoungW-01"), 9, "M\xFCller-01");
    for (const std::string& text : {crlf, latin1}) {
        run = RunWith({"convert", Write("windows.txt", text), out});
        EXPECT_EQ(run.status, 0) << run.err;
        // Both copies must come back byte for byte: line ends and non-UTF-8 id bytes are not
        // rewritten.
        EXPECT_EQ(Read(out), text);
    }
    // Puts the example back into out, since the loop left the Latin-1 text there. The refused
    // convert below is checked against this content.
    run = RunWith({"convert", kExample, out});

    // A refused input leaves the target as it was and no temporary file behind.
    const std::string bad = Write("bad.txt", "v6\n2\n" + kDefaultRecord + "P2 x");
    // "P2 x" gives record 2 an id and then a letter where its age should be.
    run = RunWith({"convert", bad, out});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, bad + ": Record 2 (id P2): field 'age': expected an integer, found 'x'\nNothing was written to '"
                           + out + "'.\n");
    EXPECT_EQ(Read(out), Read(kExample));
    // Only the four files named in the comment remain, so the refused convert left no temporary
    // file in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator{}), 4); // beta, windows, bad, out

    // A target that cannot be written.
    const std::string nowhere = (m_dir / "missing" / "out.txt").string();
    run = RunWith({"convert", kExample, nowhere});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.rfind("Could not save '" + nowhere + "': ", 0), 0u) << run.err;
}

// Exit status 2 marks a usage error, 1 a file that could not be read and 0 help. Every usage error
// must mention --help.
TEST(Cli, UsageErrorsAndHelp)
{
    const struct {
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {{}, 2},
        {{"check"}, 2},
        {{"convert", "a.txt"}, 2},
        {{"frobnicate"}, 2},
        {{"check", "/no/such/file.txt"}, 1},
        {{"--help"}, 0},
        {{"convert", "--help"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const CliRun run = RunWith(c.args);
        EXPECT_EQ(run.status, c.status) << run.err;
        if (c.status == 2) {
            EXPECT_NE(run.err.find("--help"), std::string::npos);
        }
    }
    const CliRun help = RunWith({"--help"});
    EXPECT_NE(help.out.find("check"), std::string::npos);
    EXPECT_NE(help.out.find("convert"), std::string::npos);
    EXPECT_EQ(RunWith({"check", "/no/such/file.txt"}).err,
              "Could not open '/no/such/file.txt': No such file or directory\n");
    // Usage errors say what was wrong in the user's words.
    const struct {
        std::vector<std::string> args;
        std::string words;
    } messages[] = {
        {{"frobnicate"}, "corvane-cli: unknown command 'frobnicate'; the commands are check convert batch evaluate"},
        {{"batch", kExample, "--jobs", "abc"},
         "--jobs: needs a whole number of worker threads from 1 to 256, not 'abc'"},
        {{"batch", kExample, "--jobs", "0"}, "from 1 to 256, not '0'"},
    };
    for (const auto& m : messages) {
        SCOPED_TRACE(testing::PrintToString(m.args));
        const CliRun run = RunWith(m.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find(m.words), std::string::npos) << run.err;
    }
}

TEST_F(CliTest, VersionNamesTheProgramItsVersionAndItsLicence)
{
    const CliRun run = RunWith({"--version"});
    EXPECT_EQ(run.status, 0);
    // The version line uses CorvaneVersion(), so this test does not change when the version number
    // does.
    EXPECT_EQ(run.out, "corvane-cli " + CorvaneVersion() + "\nLicense: Apache-2.0 (Apache License, Version 2.0)\n");
    EXPECT_EQ(run.err, "");
    EXPECT_NE(RunWith({"--help"}).out.find("--version"), std::string::npos);
}
