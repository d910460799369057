// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Shared patient files: who has a file open, and whether it changed on disk since it was read.
//
// A Corvane that opens a patient file leaves a small lock file beside it, ".NAME.lock" for the
// file NAME in the same folder, holding its host, user, process id and the time it took the file
// ("host=", "user=", "pid=", "since=" lines, the time in seconds since 1970). Another Corvane that
// opens the file reads it to say who has the file since when. The lock's name is made from the
// patient file's path alone; what a lock file holds is only ever shown (cleaned, shortened),
// never used as a path.

struct LockOwner {
    std::string host;
    std::string user;
    long long pid = 0;
    long long since = 0; // seconds since 1970
};

enum class LockState {
    Free,  // no lock file, or one that cannot be read as a lock
    Ours,  // taken by this process
    Held,  // another Corvane has the file open
    Stale, // left by a Corvane that is gone: its process ended on this host, or older than a day
};

struct LockCheck {
    LockState state = LockState::Free;
    LockOwner owner;
};

// A lock older than this is stale wherever it was taken.
inline constexpr long long kStaleLockSeconds = 24 * 60 * 60;

// ".NAME.lock" beside the patient file.
std::string LockFilePath(const std::string& patientFile);
// This process as a lock names it, taking the file at now.
LockOwner ThisProcessAsOwner(long long now);
// The lock of patientFile as it stands; now decides the age of a lock.
LockCheck CheckLock(const std::string& patientFile, long long now);
// "anna on ward-pc since 13 Dec 2026 09:41" for the question and the note.
std::string DescribeOwner(const LockOwner& owner);
// Seconds since 1970, now.
long long NowSeconds();

// The lock this process holds on one patient file; released when destroyed.
class PatientFileLock {
public:
    PatientFileLock() = default;
    PatientFileLock(const PatientFileLock&) = delete;
    PatientFileLock& operator=(const PatientFileLock&) = delete;
    ~PatientFileLock() { Release(); }

    // Writes the lock file for patientFile naming this process (over a stale one too), releasing
    // the lock held before. A failure (a read-only folder) is the message; the file is then
    // simply not locked.
    std::optional<std::string> Take(const std::string& patientFile);
    // Removes the lock file, if it still names this process.
    void Release();
    bool Held() const { return !m_lockPath.empty(); }

private:
    std::string m_lockPath;
    LockOwner m_owner;
};

// What is known of a file as it was read or written, to tell later whether someone else changed
// it: its size and modification time, and a checksum of its bytes.
struct FileStamp {
    bool exists = false;
    std::uintmax_t size = 0;
    long long modifiedNs = 0;
    std::uint64_t checksum = 0;
};

// The stamp of the file at path as it is now (exists false when it cannot be read).
FileStamp StampOfFile(const std::string& path);
// Whether the file at path is no longer what stamp describes: gone, another size, or another
// time with other bytes (a file only touched counts as unchanged).
bool ChangedSince(const FileStamp& stamp, const std::string& path);
// FNV-1a over the bytes.
std::uint64_t Checksum(std::string_view bytes);
