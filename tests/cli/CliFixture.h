// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "cli/Cli.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

// Runs corvane-cli in-process, and a fixture with a fresh temporary folder per test.
struct CliRun {
    // The value RunCli returned, used as the process exit status.
    int status;
    // Everything RunCli wrote to its output stream. "err" below holds what it wrote to its error
    // stream.
    std::string out;
    std::string err;
};

// Puts a program name in front of the arguments as argv[0], as main would receive it. The c_str
// pointers stay valid because args outlives the RunCli call.
inline CliRun RunWith(std::vector<std::string> args)
{
    args.insert(args.begin(), "corvane-cli");
    std::vector<const char*> argv;
    for (const auto& a : args)
        argv.push_back(a.c_str());
    std::ostringstream out, err;
    const int status = RunCli(static_cast<int>(argv.size()), argv.data(), out, err);
    return {status, out.str(), err.str()};
}

inline const std::string kExample = std::string(CORVANE_SOURCE_DIR) + "/examples/families.txt";

class CliTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test name keep concurrent runs and different tests out of each
        // other's folders. remove_all clears anything left behind under the same name.
        m_dir = fs::temp_directory_path()
                / ("corvane-cli-" + std::to_string(::getpid()) + "-"
                   + testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    std::string Write(const std::string& name, const std::string& text) const
    {
        const std::string path = (m_dir / name).string();
        // Binary mode writes the bytes unchanged, so CRLF and NUL bytes in test input survive. The
        // temporary stream closes at the end of the statement, so the file is complete before the
        // path is returned.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    static std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path m_dir;
};

// One default patient: fields 1 to 20, then the rest; a "v6Beta" record has two numbers between.
inline const std::string kDefaultHead = "* 0 -99 1 0 3 -99 -99 -99 0 0 0 0 -99 0 0 1 0 0 0 ";
inline const std::string kDefaultTail = "0 0  0 0 0 -99 -99 -99 0  0  0 0 0 -99 -99 -99 0  0 0 0 -99 -99 -99 0"
                                        "  0 0 0 0 0 0 0 0 0 0\n";
inline const std::string kDefaultRecord = kDefaultHead + kDefaultTail;
// The same patient as kDefaultRecord, with the two extra "v6Beta" numbers, 1 and 2.5, inserted
// between the first twenty fields and the rest.
inline const std::string kBetaRecord = kDefaultHead + "1 2.5 " + kDefaultTail;
