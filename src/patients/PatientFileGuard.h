// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <optional>
#include <string>

// The rule every command that writes a file of its own (a pedigree, the risk file, a report PDF, a
// printout to a file) keeps: it never writes over the patient file it was given or that is open.
// A patient file is replaced only by saving it.

// Whether writing target would replace the file at patientFile: the same path, or another name
// for the same file (a relative path, a symbolic or hard link). Nothing is guarded when either
// is empty or target does not exist yet.
bool WouldOverwritePatientFile(const std::string& target, const std::string& patientFile);

// The refusal to show, naming what would have been written ("risk file", "pedigree file",
// "report", ...): "Refusing to write the risk file over the patient file 'families.txt'.";
// nullopt when target is another file.
std::optional<std::string> CheckNotPatientFile(const std::string& target, const std::string& patientFile,
                                               const std::string& what);
