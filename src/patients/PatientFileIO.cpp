#include "patients/PatientFileIO.h"

#include "patients/AtomicFile.h"
#include "patients/PatientFileFormat.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::optional<std::string> ReadWholeFile(const std::string& path, std::string& text)
{
    const auto failure = [&path](const std::string& reason) { return "Could not open '" + path + "': " + reason; };
    // Not blocking on the open: a FIFO without a writer is refused below instead of waiting.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return failure(std::strerror(errno));
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        return failure(std::strerror(error));
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        if (S_ISDIR(info.st_mode))
            return failure(std::strerror(EISDIR));
        return failure("it is not a regular file (a device, a pipe or a socket), and only a patient file can be "
                       "opened");
    }
    if (static_cast<std::uint64_t>(info.st_size) > kMaxPatientFileBytes) {
        ::close(fd);
        return failure(PatientFileTooLargeMessage());
    }
    std::string data;
    try {
        // One byte more than the size, to see a file that grew while it is read.
        data.resize(static_cast<std::size_t>(info.st_size) + 1);
        std::size_t used = 0;
        for (;;) {
            if (used == data.size()) {
                if (data.size() > kMaxPatientFileBytes) {
                    ::close(fd);
                    return failure(PatientFileTooLargeMessage());
                }
                data.resize(data.size() + (std::size_t{1} << 16));
            }
            const ssize_t n = ::read(fd, data.data() + used, data.size() - used);
            if (n < 0) {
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
        data.resize(used);
    } catch (const std::bad_alloc&) {
        ::close(fd);
        return failure("there is not enough memory to read it");
    }
    ::close(fd);
    text = std::move(data);
    return std::nullopt;
}

std::optional<std::string> OpenInputFile(const std::string& path, std::ifstream& in)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        return "Could not open '" + path + "': " + std::strerror(EISDIR);
    errno = 0;
    in.open(path, std::ios::binary);
    if (!in) {
        const int error = errno != 0 ? errno : EIO;
        return "Could not open '" + path + "': " + std::strerror(error);
    }
    return std::nullopt;
}

std::optional<std::string> OpenPatientFile(PatientFile& file, const std::string& path)
{
    try {
        std::string text;
        if (auto error = ReadWholeFile(path, text))
            return error;
        PatientFileReadResult result = ReadPatientFile(text);
        if (!result.Ok())
            return std::move(result.error);
        file.Replace(std::move(result.records));
        return std::nullopt;
    } catch (const std::bad_alloc&) {
        return "Could not open '" + path + "': there is not enough memory to hold its patients";
    }
}

std::optional<std::string> SavePatientFile(const PatientFile& file, const std::string& path)
{
    return WriteFileAtomically(path, [&file](std::ostream& out) { WritePatientFile(out, file.Records()); });
}
