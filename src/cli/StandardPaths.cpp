// SPDX-License-Identifier: Apache-2.0
#include "cli/StandardPaths.h"

#include "patients/AtomicFile.h"
#include "patients/FdOutputBuffer.h"
#include "patients/PatientFileIO.h"

#include <ostream>

namespace {

// The file opened for "-", so that standard input goes through the same ifstream path as any other
// file.
constexpr const char* kStandardInputPath = "/dev/stdin";

} // namespace

std::string InputName(const std::string& path)
{
    return IsStandardStream(path) ? "standard input" : path;
}

std::string OutputName(const std::string& path)
{
    return IsStandardStream(path) ? "standard output" : path;
}

std::optional<std::string> OpenCliInput(const std::string& path, std::ifstream& in)
{
    if (!IsStandardStream(path))
        return OpenInputFile(path, in);
    // Through its file, so that it is read as fast as any file, whether a pipe or a redirection.
    std::optional<std::string> error = OpenInputFile(kStandardInputPath, in);
    if (error) {
        // OpenInputFile's message quotes the path it opened; its first quoted '/dev/stdin' is
        // replaced so the message names "standard input", as InputName does.
        const std::string opened = std::string("'") + kStandardInputPath + "'";
        if (const auto at = error->find(opened); at != std::string::npos)
            error->replace(at, opened.size(), "standard input");
    }
    return error;
}

std::optional<std::string> WriteCliOutput(const std::string& path, std::ostream& out,
                                          const std::function<void(std::ostream&)>& write)
{
    if (!IsStandardStream(path))
        return WriteFileAtomically(path, write);
    // Standard output is written in place with no temporary file, so a failure leaves whatever was
    // already written.
    write(out);
    // Flushed before the check so that a failure of a buffered write shows in the stream's state.
    out.flush();
    if (!out)
        return "Could not write to standard output: " + OutputFailureReason(out, "the output stream failed");
    return std::nullopt;
}
