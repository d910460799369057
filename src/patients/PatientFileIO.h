// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "patients/PatientFile.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

// Opening and saving a whole patient file (format in patients/PatientFileFormat.h).

// Reads the whole file; on success replaces the list (first record current), takes over the
// file's layout (line ends, byte-order mark) and returns nullopt;
// on failure returns the message to show and leaves the list untouched.
// Messages: "Could not open '<path>': <reason>" when the file cannot be read (see ReadWholeFile);
// "<name> is empty", "<name> is not a Corvane patient file: its first line is not a patient
// count" and the reader's other messages about the whole file, named (PatientFileMessageNaming);
// "No. of patients specified incorrectly" for a missing or bad count after the version;
// otherwise the reader's message naming the record and the field.
std::optional<std::string> OpenPatientFile(PatientFile& file, const std::string& path);
// The same from the file's text in memory; path names the file in the messages.
std::optional<std::string> OpenPatientFileText(PatientFile& file, std::string_view text, const std::string& path);

// Writes the whole list crash-safely; returns nullopt or the message naming the path and reason.
// The file is written as "v6" whatever version it was read as, with the list's layout (so a
// file read with "\r\n" line ends is written with them); the old file stays untouched unless
// the new one was written completely.
std::optional<std::string> SavePatientFile(const PatientFile& file, const std::string& path);

// The whole list in the file's format ("v6"), as SavePatientFile writes it; check out's state
// afterwards.
void WritePatientFile(std::ostream& out, const PatientFile& file);
std::string FormatPatientFile(const PatientFile& file);

// Opens path for reading (binary); returns "Could not open '<path>': <reason>" on failure,
// also when path is a folder.
std::optional<std::string> OpenInputFile(const std::string& path, std::ifstream& in);

// Opens path for reading (binary) as OpenInputFile does, but refuses, before reading anything,
// what ReadWholeFile refuses: a path that is not a regular file or is larger than the largest
// patient file. For readers that must not wait on a pipe or read a device without end.
std::optional<std::string> OpenRegularInputFile(const std::string& path, std::ifstream& in);

// Reads the whole file at path into text; returns "Could not open '<path>': <reason>" on failure,
// also, before reading anything, when path is not a regular file (a device, a pipe, a folder)
// or is larger than the largest patient file (kMaxPatientFileBytes).
std::optional<std::string> ReadWholeFile(const std::string& path, std::string& text);
