// SPDX-License-Identifier: Apache-2.0
#include "patients/FileLock.h"

#include "patients/AtomicFile.h"
#include "patients/NumberText.h"
#include "patients/PatientFileIO.h"

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <ostream>

#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// ReadLock reads one byte more than this, so a longer file is told apart and not taken as a lock.
constexpr std::size_t kLockFileLimit = 4096; // a lock file is a few lines; more is not one
constexpr std::size_t kShownLength = 64;     // of a host or user name taken from a lock file

// What a lock file says is shown in a message: printable characters only, and not too many.
std::string Cleaned(std::string_view text)
{
    std::string out;
    // Bytes below 0x20 and DEL are dropped and bytes from 0x80 up are kept; for example
    // "ward\n-pc" becomes "ward-pc", and at most 64 characters are kept.
    for (const char c : text) {
        if (out.size() >= kShownLength)
            break;
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u != 0x7f)
            out += c;
    }
    return out;
}

std::string HostName()
{
    char name[256] = {};
    // Passing one byte less than the array keeps its last zero, so the name stays terminated even
    // when gethostname truncates.
    if (::gethostname(name, sizeof name - 1) != 0)
        return "localhost";
    return name;
}

std::string UserName()
{
    // The passwd entry of the effective user comes first, then USER, then "unknown".
    if (const passwd* pw = ::getpwuid(::geteuid()); pw != nullptr && pw->pw_name != nullptr)
        return pw->pw_name;
    if (const char* user = std::getenv("USER"))
        return user;
    return "unknown";
}

bool ProcessRunning(long long pid)
{
    if (pid <= 0 || pid > 0x7fffffff)
        return false;
    // Signal 0 only asks whether the process exists; EPERM means it exists under another user, so
    // it counts as running.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

std::optional<LockOwner> ReadLock(const std::string& lockPath)
{
    std::ifstream in(lockPath, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string text(kLockFileLimit + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    // More than kLockFileLimit bytes read means the file is too long to be a lock.
    if (text.size() > kLockFileLimit)
        return std::nullopt;
    LockOwner owner;
    bool hasPid = false, hasSince = false;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string_view line(text.data() + start, end - start);
        start = end + 1;
        // The key ends at the first '=', so a value may hold '='; lines without one are skipped,
        // and a later line with the same key overwrites an earlier one.
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos)
            continue;
        const std::string_view key = line.substr(0, eq), value = line.substr(eq + 1);
        if (key == "host")
            owner.host = Cleaned(value);
        else if (key == "user")
            owner.user = Cleaned(value);
        else if (key == "pid" && ParseWholeNumber(value))
            owner.pid = *ParseWholeNumber(value), hasPid = true;
        else if (key == "since" && ParseWholeNumber(value))
            owner.since = *ParseWholeNumber(value), hasSince = true;
    }
    // pid and since must both be whole numbers for the file to be a lock; host and user may be
    // missing and stay empty.
    if (!hasPid || !hasSince)
        return std::nullopt;
    return owner;
}

std::string LockText(const LockOwner& owner)
{
    return "host=" + owner.host + "\nuser=" + owner.user + "\npid=" + std::to_string(owner.pid)
           + "\nsince=" + std::to_string(owner.since) + "\n";
}

} // namespace

std::string LockFilePath(const std::string& patientFile)
{
    const fs::path path(patientFile);
    // For "/data/clinic.cor" this gives "/data/.clinic.cor.lock"; a bare name has an empty parent
    // and gives a relative ".NAME.lock".
    return (path.parent_path() / ("." + path.filename().string() + ".lock")).string();
}

long long NowSeconds()
{
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

LockOwner ThisProcessAsOwner(long long now)
{
    return {HostName(), UserName(), static_cast<long long>(::getpid()), now};
}

LockCheck CheckLock(const std::string& patientFile, long long now)
{
    LockCheck check;
    const std::optional<LockOwner> owner = ReadLock(LockFilePath(patientFile));
    if (!owner)
        return check;
    check.owner = *owner;
    // Process ids are compared only when the host matches, since they name processes on one
    // machine; age makes any lock stale, e.g. since = now - 90000 is past the 86400 seconds.
    const bool thisHost = owner->host == HostName();
    if (thisHost && owner->pid == static_cast<long long>(::getpid()))
        check.state = LockState::Ours;
    else if ((thisHost && !ProcessRunning(owner->pid)) || now - owner->since > kStaleLockSeconds)
        check.state = LockState::Stale;
    else
        check.state = LockState::Held;
    return check;
}

std::string DescribeOwner(const LockOwner& owner)
{
    const std::time_t since = static_cast<std::time_t>(owner.since);
    std::tm local{};
    // This text stays when localtime_r fails; otherwise it becomes day, short month, year and
    // 24-hour time.
    char when[64] = "an unknown time";
    if (::localtime_r(&since, &local) != nullptr)
        std::strftime(when, sizeof when, "%d %b %Y %H:%M", &local);
    const std::string user = owner.user.empty() ? std::string("someone") : owner.user;
    const std::string host = owner.host.empty() ? std::string("another computer") : owner.host;
    return user + " on " + host + " since " + when;
}

std::optional<std::string> PatientFileLock::Take(const std::string& patientFile)
{
    Release();
    const std::string lockPath = LockFilePath(patientFile);
    const LockOwner owner = ThisProcessAsOwner(NowSeconds());
    const std::string text = LockText(owner);
    // The lock is written atomically, replacing a stale one; on failure m_lockPath stays empty
    // from Release, so Held is false.
    if (auto error = WriteFileAtomically(lockPath, [&text](std::ostream& out) { out << text; }))
        return error;
    m_lockPath = lockPath;
    m_owner = owner;
    return std::nullopt;
}

void PatientFileLock::Release()
{
    if (m_lockPath.empty())
        return;
    // Another Corvane may have taken the file over since (after this one was thought gone).
    const std::optional<LockOwner> owner = ReadLock(m_lockPath);
    // Only host and pid are compared; a lock taken over by another process is left alone, remove
    // errors are ignored, and the path is forgotten either way.
    if (owner && owner->host == m_owner.host && owner->pid == m_owner.pid) {
        std::error_code ignored;
        fs::remove(m_lockPath, ignored);
    }
    m_lockPath.clear();
}

std::uint64_t Checksum(std::string_view bytes)
{
    // 64-bit FNV-1a: each byte is xored in, then the hash is multiplied by the prime.
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

FileStamp StampOfFile(const std::string& path)
{
    FileStamp stamp;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return stamp;
    std::string text;
    // A true result from ReadWholeFile is taken as a failed read, leaving the stamp as not
    // existing.
    if (ReadWholeFile(path, text))
        return stamp;
    stamp.exists = true;
    stamp.size = text.size();
    stamp.modifiedNs = static_cast<long long>(info.st_mtim.tv_sec) * 1'000'000'000LL + info.st_mtim.tv_nsec;
    stamp.checksum = Checksum(text);
    return stamp;
}

bool ChangedSince(const FileStamp& stamp, const std::string& path)
{
    struct stat info {};
    const bool exists = ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
    // When either side is missing, the file changed exactly when its existence differs; both
    // missing counts as unchanged.
    if (!stamp.exists || !exists)
        return stamp.exists != exists;
    if (static_cast<std::uintmax_t>(info.st_size) != stamp.size)
        return true;
    const long long modified = static_cast<long long>(info.st_mtim.tv_sec) * 1'000'000'000LL + info.st_mtim.tv_nsec;
    // The same size and modification time count as unchanged without reading; a different time
    // reads the file and compares checksums.
    if (modified == stamp.modifiedNs)
        return false;
    const FileStamp now = StampOfFile(path);
    return !now.exists || now.size != stamp.size || now.checksum != stamp.checksum;
}
