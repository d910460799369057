// SPDX-License-Identifier: Apache-2.0
#include "patients/PatientFileIO.h"

#include "patients/AtomicFile.h"
#include "patients/PatientFileFormat.h"
#include "patients/PatientFileMessage.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Every refusal to open or read a file uses this wording, so callers and the reader's messages
// share one form.
std::string OpenFailure(const std::string& path, const std::string& reason)
{
    return "Could not open '" + path + "': " + reason;
}

// Opens path for reading when it is a regular file no larger than the largest patient file;
// else the message. Does not block on a FIFO without a writer: that is refused too.
std::optional<std::string> OpenRegularFile(const std::string& path, int& fd)
{
    // O_NONBLOCK lets opening a FIFO with no writer return at once instead of waiting. O_NOCTTY
    // keeps a terminal device from becoming the controlling terminal. O_CLOEXEC keeps the
    // descriptor out of child processes.
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return OpenFailure(path, std::strerror(errno));
    struct stat info {};
    std::optional<std::string> problem;
    // The checks use fstat on the opened descriptor, so the type and size are those of the file
    // actually opened, not of whatever the path names a moment later.
    if (::fstat(fd, &info) != 0)
        problem = OpenFailure(path, std::strerror(errno));
    else if (S_ISDIR(info.st_mode))
        problem = OpenFailure(path, std::strerror(EISDIR));
    else if (!S_ISREG(info.st_mode))
        problem = OpenFailure(
            path, "it is not a regular file (a device, a pipe or a socket), and only a patient file can be opened");
    else if (static_cast<std::uint64_t>(info.st_size) > kMaxPatientFileBytes)
        problem = OpenFailure(path, PatientFileTooLargeMessage());
    // On any problem the descriptor is closed and fd is reset to -1. A caller closes fd only when
    // nullopt comes back.
    if (problem) {
        ::close(fd);
        fd = -1;
    }
    return problem;
}

} // namespace

std::optional<std::string> OpenRegularInputFile(const std::string& path, std::ifstream& in)
{
    int fd = -1;
    if (auto problem = OpenRegularFile(path, fd))
        return problem;
    ::close(fd);
    return OpenInputFile(path, in);
}

std::optional<std::string> ReadWholeFile(const std::string& path, std::string& text)
{
    const auto failure = [&path](const std::string& reason) { return OpenFailure(path, reason); };
    int fd = -1;
    if (auto problem = OpenRegularFile(path, fd))
        return problem;
    struct stat info {};
    // The size is taken again on the open descriptor to size the buffer for this read.
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        return failure(std::strerror(error));
    }
    std::string data;
    try {
        // One byte more than the size, to see a file that grew while it is read.
        data.resize(static_cast<std::size_t>(info.st_size) + 1);
        std::size_t used = 0;
        for (;;) {
            // The buffer is full either because the file is larger than it was at fstat, or
            // because the previous growth was used up. Example: a 100-byte file gets a 101-byte
            // buffer, and the read of 100 bytes followed by a read of 0 ends the loop without
            // growing. If 101 bytes arrive, the buffer grows by 64 KiB. Once a full buffer already
            // exceeds kMaxPatientFileBytes, the read is refused.
            if (used == data.size()) {
                if (data.size() > kMaxPatientFileBytes) {
                    ::close(fd);
                    return failure(PatientFileTooLargeMessage());
                }
                data.resize(data.size() + (std::size_t{1} << 16));
            }
            // read may return fewer bytes than asked, so the loop goes on until it returns 0 at
            // end of file.
            const ssize_t n = ::read(fd, data.data() + used, data.size() - used);
            if (n < 0) {
                // A read interrupted by a signal is retried, not reported.
                if (errno == EINTR)
                    continue;
                const int error = errno;
                ::close(fd);
                return failure(std::strerror(error));
            }
            if (n == 0)
                break;
            used += static_cast<std::size_t>(n);
        }
        // The spare bytes past what was actually read are dropped.
        data.resize(used);
    } catch (const std::bad_alloc&) {
        ::close(fd);
        return failure("there is not enough memory to read it");
    }
    ::close(fd);
    // text is assigned only on success, so on any failure the caller's string keeps its old
    // content.
    text = std::move(data);
    return std::nullopt;
}

std::optional<std::string> OpenInputFile(const std::string& path, std::ifstream& in)
{
    struct stat info {};
    // A folder is caught with stat before the stream opens it, so its message gives the EISDIR
    // reason rather than a generic stream failure.
    if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        return "Could not open '" + path + "': " + std::strerror(EISDIR);
    // errno is cleared so a stale value from earlier calls is not reported. If the stream fails
    // without setting errno, EIO is shown.
    errno = 0;
    in.open(path, std::ios::binary);
    if (!in) {
        const int error = errno != 0 ? errno : EIO;
        return "Could not open '" + path + "': " + std::strerror(error);
    }
    return std::nullopt;
}

namespace {

// Reads a whole patient file from in, record by record straight into the compact list: the
// file's text is never held whole, and each record is read into one reused record.
std::optional<std::string> ReadPatientList(std::istream& in, PatientFile& file, const std::string& path)
{
    try {
        PatientFileReader reader(in);
        // A stream read error is worded as an open failure naming the full path. Any other reader
        // message goes through PatientFileMessageNaming, which renames only messages about the
        // whole file.
        const auto failed = [&path](std::string error) {
            if (error == kPatientFileReadErrorMessage)
                return OpenFailure(path, error);
            return PatientFileMessageNaming(std::filesystem::path(path).filename().string(), error);
        };
        if (auto error = reader.ReadHeader())
            return failed(std::move(*error));
        std::vector<CompactPatientRecord> records;
        // The announced count is known only after ReadHeader succeeded. The vector is reserved for
        // it so that it does not reallocate while the records are read.
        records.reserve(static_cast<std::size_t>(reader.AnnouncedCount()));
        // One record is reused: ReadNextReusing overwrites it each time, and it is converted to
        // the compact form before the next read.
        PatientRecord record;
        for (int i = 0; i < reader.AnnouncedCount(); ++i) {
            if (auto error = reader.ReadNextReusing(record))
                return failed(std::move(*error));
            records.push_back(CompactPatientRecord::FromFileRecord(record));
        }
        // Finish is called only after every announced record was read. An error from it still
        // leaves the list as it was.
        if (auto error = reader.Finish())
            return failed(std::move(*error));
        // The list and its layout change only here, after every step succeeded. An error or
        // bad_alloc above leaves file untouched.
        file.Replace(std::move(records));
        file.SetLayout(reader.Layout());
        return std::nullopt;
    } catch (const std::bad_alloc&) {
        return OpenFailure(path, "there is not enough memory to hold its patients");
    }
}

} // namespace

std::optional<std::string> OpenPatientFile(PatientFile& file, const std::string& path)
{
    std::ifstream in;
    if (auto error = OpenRegularInputFile(path, in))
        return error;
    return ReadPatientList(in, file, path);
}

std::optional<std::string> OpenPatientFileText(PatientFile& file, std::string_view text, const std::string& path)
{
    // The size limit is applied to the text in memory too, before the text is copied into a
    // stream.
    if (text.size() > kMaxPatientFileBytes)
        return OpenFailure(path, PatientFileTooLargeMessage());
    std::istringstream in{std::string(text)};
    return ReadPatientList(in, file, path);
}

void WritePatientFile(std::ostream& out, const PatientFile& file)
{
    // The writer is given the record count and the layout before any record is written.
    PatientFileWriter writer(out, static_cast<std::size_t>(file.Count()), file.Layout());
    file.ForEachRecord([&writer](const PatientRecord& record) { writer.Write(record); });
    writer.Finish();
}

std::string FormatPatientFile(const PatientFile& file)
{
    std::ostringstream out;
    WritePatientFile(out, file);
    // Taking str() from an rvalue stream moves its buffer out instead of copying it.
    return std::move(out).str();
}

std::optional<std::string> SavePatientFile(const PatientFile& file, const std::string& path)
{
    // The callback writes into the stream that WriteFileAtomically provides, and its result is
    // returned as is.
    return WriteFileAtomically(path, [&file](std::ostream& out) { WritePatientFile(out, file); });
}
