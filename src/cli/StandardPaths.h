// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <fstream>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

// "-" names standard input where a command reads a file and standard output where it writes one,
// so that commands can be joined by pipes: corvane-cli convert old.txt - | corvane-cli check -
inline bool IsStandardStream(const std::string& path)
{
    return path == "-";
}

// The file as messages name it: "standard input" for "-" read, else the path.
std::string InputName(const std::string& path);
// The same for a file written: "standard output" for "-".
std::string OutputName(const std::string& path);

// Opens path for reading as OpenInputFile does, "-" standard input; the message of a failure
// names the file as InputName does.
std::optional<std::string> OpenCliInput(const std::string& path, std::ifstream& in);

// Writes path as WriteFileAtomically does (replaced only when complete), or for "-" straight to
// out, standard output, which cannot be taken back: a failure there leaves what was written.
// write may set failbit on its stream to report its own failure. The message of a failure.
std::optional<std::string> WriteCliOutput(const std::string& path, std::ostream& out,
                                          const std::function<void(std::ostream&)>& write);
