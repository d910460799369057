#include "patients/AtomicFile.h"

#include "patients/FdOutputBuffer.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <exception>
#include <filesystem>
#include <ostream>
#include <string_view>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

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

// Runs write on a stream over fd; the failure message, or nullopt.
std::optional<std::string> WriteTo(int fd, const std::string& path, const std::function<void(std::ostream&)>& write,
                                   const std::function<std::string()>& failureReason)
{
    FdOutputBuffer buffer(fd);
    std::ostream out(&buffer);
    try {
        write(out);
        out.flush();
    } catch (const std::exception& e) {
        return Failure(path, e.what());
    }
    if (buffer.Error() != 0)
        return Failure(path, std::strerror(buffer.Error()));
    if (!out)
        return Failure(path, failureReason ? failureReason() : std::string("the data could not be written"));
    return std::nullopt;
}

// A character device or a FIFO is written into, never replaced.
std::optional<std::string> WriteIntoDevice(const fs::path& target, const std::string& path,
                                           const std::function<void(std::ostream&)>& write,
                                           const std::function<std::string()>& failureReason)
{
    const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return Failure(path, std::strerror(errno));
    std::optional<std::string> failure = WriteTo(fd, path, write, failureReason);
    if (::close(fd) != 0 && !failure && errno != EINTR)
        failure = Failure(path, std::strerror(errno));
    return failure;
}

// A name for a temporary file beside the target that is not in use: the prefix and six characters.
std::string TemporaryName(const fs::path& folder, const std::string& prefix)
{
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::atomic<unsigned long long> counter{0};
    unsigned long long seed =
        static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
    seed ^= (static_cast<unsigned long long>(::getpid()) << 32) + counter.fetch_add(0x9E3779B97F4A7C15ull);
    std::string suffix(6, 'a');
    for (char& c : suffix) {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        c = kLetters[(seed >> 33) % (sizeof kLetters - 1)];
    }
    return (folder / (prefix + suffix)).string();
}

// Removes the temporary files of earlier saves of the same target that a killed process left:
// those of this user that no process holds locked.
void RemoveStaleTemporaries(const fs::path& folder, const std::string& prefix)
{
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return;
    const int dirFd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name.size() != prefix.size() + 6 || !name.starts_with(prefix))
            continue;
        const int fd = ::openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat info {};
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid()
            && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlinkat(dirFd, entry->d_name, 0);
        ::close(fd);
    }
    ::closedir(dir);
}

// The file being written: unnamed until Link when the system allows it, else named and locked.
class TemporaryFile {
public:
    TemporaryFile(const fs::path& folder, const std::string& prefix) : m_folder(folder), m_prefix(prefix) {}
    ~TemporaryFile()
    {
        if (!m_name.empty() && !m_kept)
            ::unlink(m_name.c_str());
        if (m_fd >= 0)
            ::close(m_fd);
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // errno on failure, else 0.
    int Create()
    {
#ifdef O_TMPFILE
        // Linking an unnamed file needs /proc (or a privilege); without it, use a named file.
        if (::access("/proc/self/fd", X_OK) == 0) {
            m_fd = ::open(m_folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
            if (m_fd >= 0) {
                ::flock(m_fd, LOCK_EX);
                return 0;
            }
        }
#endif
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::string name = TemporaryName(m_folder, m_prefix);
            m_fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
            if (m_fd >= 0) {
                m_name = std::move(name);
                // Locked before anything is written: the lock tells a later save it is in use.
                ::flock(m_fd, LOCK_EX);
                return 0;
            }
            if (errno != EEXIST)
                return errno;
        }
        return EEXIST;
    }

    int Fd() const
    {
        return m_fd;
    }

    // Gives the file a name in the folder if it has none yet; errno on failure, else 0.
    int Link()
    {
        if (!m_name.empty())
            return 0;
        const std::string source = "/proc/self/fd/" + std::to_string(m_fd);
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::string name = TemporaryName(m_folder, m_prefix);
            if (::linkat(AT_FDCWD, source.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                m_name = std::move(name);
                return 0;
            }
            if (errno != EEXIST)
                return errno;
        }
        return EEXIST;
    }

    const std::string& Name() const
    {
        return m_name;
    }
    // After a successful rename the name belongs to the target.
    void Keep()
    {
        m_kept = true;
    }

private:
    fs::path m_folder;
    std::string m_prefix;
    std::string m_name;
    int m_fd = -1;
    bool m_kept = false;
};

// Follows path while it names a symbolic link, also one whose target does not exist yet.
std::optional<std::string> FollowLinks(fs::path& path)
{
    for (int depth = 0; depth < 40; ++depth) {
        std::error_code ec;
        if (!fs::is_symlink(path, ec))
            return std::nullopt;
        const fs::path next = fs::read_symlink(path, ec);
        if (ec)
            return ec.message();
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    return std::string(std::strerror(ELOOP));
}

} // namespace

std::string TemporaryFilePrefix(const std::string& fileName)
{
    return "." + fileName + ".tmp-";
}

std::optional<std::string> WriteFileAtomically(const std::string& path, const std::function<void(std::ostream&)>& write,
                                               const std::function<std::string()>& failureReason)
{
    fs::path target(path);
    if (auto error = FollowLinks(target))
        return Failure(path, *error);
    if (target.filename().empty())
        return Failure(path, "not a file name");

    mode_t mode = NewFileMode();
    bool keepOwner = false;
    struct stat existing {};
    if (::stat(target.c_str(), &existing) == 0) {
        if (S_ISCHR(existing.st_mode) || S_ISFIFO(existing.st_mode))
            return WriteIntoDevice(target, path, write, failureReason);
        if (S_ISDIR(existing.st_mode))
            return Failure(path, std::strerror(EISDIR));
        if (!S_ISREG(existing.st_mode))
            return Failure(
                path, "it is not a regular file (a block device or a socket), and only a regular file is replaced");
        mode = existing.st_mode & 07777;
        keepOwner = existing.st_uid != ::geteuid() || existing.st_gid != ::getegid();
    }

    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const std::string prefix = TemporaryFilePrefix(target.filename().string());
    RemoveStaleTemporaries(folder, prefix);

    TemporaryFile temp(folder, prefix);
    if (const int error = temp.Create())
        return Failure(path, std::strerror(error));

    if (auto failure = WriteTo(temp.Fd(), path, write, failureReason))
        return failure;
    if (keepOwner && ::fchown(temp.Fd(), existing.st_uid, existing.st_gid) != 0) {
        // Not allowed to give the file away: keep at least the group where we are a member of it,
        // and when not even that, the file is still saved with ours.
        [[maybe_unused]] const int kept = ::fchown(temp.Fd(), static_cast<uid_t>(-1), existing.st_gid);
    }
    // After the owner: a change of owner clears the set-user and set-group bits.
    if (::fchmod(temp.Fd(), mode) != 0)
        return Failure(path, std::strerror(errno));
    if (::fsync(temp.Fd()) != 0)
        return Failure(path, std::strerror(errno));
    if (const int error = temp.Link())
        return Failure(path, std::strerror(error));
    if (::rename(temp.Name().c_str(), target.c_str()) != 0)
        return Failure(path, std::strerror(errno));
    temp.Keep();
    SyncFolder(folder.string());
    return std::nullopt;
}
