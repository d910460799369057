// SPDX-License-Identifier: Apache-2.0
#include "patients/PatientFileGuard.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace fs = std::filesystem;

// Another name for the patient file is refused however it is spelled; other files are not.
TEST(PatientFileGuard, RefusesEveryNameOfThePatientFile)
{
    // A folder named after the process id keeps parallel runs apart; removing it first clears what
    // an earlier run left.
    const fs::path dir = fs::temp_directory_path() / ("corvane-guard-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "sub");
    const fs::path patients = dir / "patients.txt";
    std::ofstream(patients) << "v6\n1\n";
    std::ofstream(dir / "other.txt") << "x";
    // The symbolic link and the hard link both reach the patient file through names that differ
    // from its path.
    fs::create_symlink(patients, dir / "link.txt");
    fs::create_hard_link(patients, dir / "hard.txt");

    const struct {
        const char* name;
        std::string target;
        bool refused;
    } rows[] = {
        {"the same path", patients.string(), true},
        {"through another folder", (dir / "sub" / ".." / "patients.txt").string(), true},
        {"a symbolic link", (dir / "link.txt").string(), true},
        {"a hard link", (dir / "hard.txt").string(), true},
        {"another file", (dir / "other.txt").string(), false},
        {"a file not there yet", (dir / "new.txt").string(), false},
        {"no target", "", false},
    };
    // Every other name for the patient file is refused. A different file, a path that does not
    // exist yet and an empty target are allowed.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(WouldOverwritePatientFile(row.target, patients.string()), row.refused);
        // The refusal message names the purpose passed in, here risk file, and the patient file's
        // path.
        const auto refusal = CheckNotPatientFile(row.target, patients.string(), "risk file");
        EXPECT_EQ(refusal.has_value(), row.refused);
        if (refusal) {
            EXPECT_EQ(*refusal, "Refusing to write the risk file over the patient file '" + patients.string() + "'.");
        }
    }
    // A file not saved yet guards nothing.
    EXPECT_FALSE(WouldOverwritePatientFile(patients.string(), ""));
    // Reached even after failures, since EXPECT checks do not leave the test early.
    fs::remove_all(dir);
}
