#include "patients/PatientFileIO.h"

#include "patients/AtomicFile.h"
#include "patients/PatientFileFormat.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::optional<std::string> ReadWholeFile(const std::string& path, std::string& text)
{
    const auto failure = [&path](int error) {
        return "Could not open '" + path + "': " + std::strerror(error);
    };
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return failure(errno);
    struct stat info {};
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        const int error = S_ISDIR(info.st_mode) ? EISDIR : errno;
        ::close(fd);
        return failure(error);
    }
    std::string data;
    data.resize(info.st_size > 0 ? static_cast<std::size_t>(info.st_size) : std::size_t{1} << 16);
    std::size_t used = 0;
    for (;;) {
        if (used == data.size())
            data.resize(data.size() + (std::size_t{1} << 16));
        const ssize_t n = ::read(fd, data.data() + used, data.size() - used);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            ::close(fd);
            return failure(error);
        }
        if (n == 0)
            break;
        used += static_cast<std::size_t>(n);
    }
    ::close(fd);
    data.resize(used);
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
    std::string text;
    if (auto error = ReadWholeFile(path, text))
        return error;
    PatientFileReadResult result = ReadPatientFile(text);
    if (!result.Ok())
        return std::move(result.error);
    file.Replace(std::move(result.records));
    return std::nullopt;
}

std::optional<std::string> SavePatientFile(const PatientFile& file, const std::string& path)
{
    return WriteFileAtomically(path, [&file](std::ostream& out) { WritePatientFile(out, file.Records()); });
}
