#include "patients/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <ostream>
#include <streambuf>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// An output stream buffer over a file descriptor that remembers the first error.
class FdStreamBuf : public std::streambuf {
public:
    explicit FdStreamBuf(int fd) : m_fd(fd), m_buffer(1 << 16)
    {
        setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
    }

    int Error() const { return m_error; }

protected:
    int_type overflow(int_type ch) override
    {
        if (!Drain())
            return traits_type::eof();
        if (!traits_type::eq_int_type(ch, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(ch);
            pbump(1);
        }
        return traits_type::not_eof(ch);
    }

    int sync() override { return Drain() ? 0 : -1; }

private:
    bool Drain()
    {
        const char* p = pbase();
        std::size_t left = static_cast<std::size_t>(pptr() - pbase());
        while (left > 0 && m_error == 0) {
            const ssize_t n = ::write(m_fd, p, left);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                m_error = errno;
                break;
            }
            p += n;
            left -= static_cast<std::size_t>(n);
        }
        setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
        return m_error == 0;
    }

    int m_fd;
    int m_error = 0;
    std::vector<char> m_buffer;
};

std::string Failure(const std::string& path, const std::string& reason)
{
    return "Could not save '" + path + "': " + reason;
}

mode_t NewFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

void SyncFolder(const std::string& folder)
{
    // Makes the rename itself durable; a failure here does not undo a complete save.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

std::optional<std::string> WriteFileAtomically(const std::string& path,
                                               const std::function<void(std::ostream&)>& write,
                                               const std::function<std::string()>& failureReason)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path target(path);
    if (fs::is_symlink(target, ec)) {
        const fs::path resolved = fs::weakly_canonical(target, ec);
        if (!ec)
            target = resolved;
    }
    if (target.filename().empty())
        return Failure(path, "not a file name");

    mode_t mode = NewFileMode();
    struct stat existing {};
    if (::stat(target.c_str(), &existing) == 0) {
        if (S_ISDIR(existing.st_mode))
            return Failure(path, std::strerror(EISDIR));
        mode = existing.st_mode & 07777;
    }

    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::string tempName = (folder / ("." + target.filename().string() + ".tmp-XXXXXX")).string();
    const int fd = ::mkstemp(tempName.data());
    if (fd < 0)
        return Failure(path, std::strerror(errno));

    std::optional<std::string> failure;
    {
        FdStreamBuf buffer(fd);
        std::ostream out(&buffer);
        try {
            write(out);
            out.flush();
        } catch (const std::exception& e) {
            failure = Failure(path, e.what());
        }
        if (!failure && buffer.Error() != 0)
            failure = Failure(path, std::strerror(buffer.Error()));
        if (!failure && !out)
            failure = Failure(path, failureReason ? failureReason() : std::string("the data could not be written"));
    }
    if (!failure && ::fchmod(fd, mode) != 0)
        failure = Failure(path, std::strerror(errno));
    if (!failure && ::fsync(fd) != 0)
        failure = Failure(path, std::strerror(errno));
    if (::close(fd) != 0 && !failure)
        failure = Failure(path, std::strerror(errno));
    if (!failure && ::rename(tempName.c_str(), target.c_str()) != 0)
        failure = Failure(path, std::strerror(errno));

    if (failure) {
        ::unlink(tempName.c_str());
        return failure;
    }
    SyncFolder(folder.string());
    return std::nullopt;
}
