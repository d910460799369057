// SPDX-License-Identifier: Apache-2.0
#include "patients/RecoveryCopy.h"

#include "patients/AtomicFile.h"
#include "patients/FileLock.h"
#include "patients/NumberText.h"
#include "patients/PatientFileIO.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <ostream>
#include <sstream>

#include <signal.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// ReadRecoveryHeader refuses any text whose first line is not exactly this.
constexpr std::string_view kFirstLine = "Corvane recovery copy";

// When the path cannot be made absolute, the path as given is used. Normalising it lexically lets
// "a/./b" and "a/b" give the same checksum key and the same file= value.
std::string AbsolutePath(const std::string& path)
{
    std::error_code error;
    const fs::path absolute = fs::absolute(path, error);
    return (error ? fs::path(path) : absolute).lexically_normal().string();
}

// Produces 16 zero-padded lowercase hex digits, so every checksum key has the same length.
std::string Hex(std::uint64_t value)
{
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

// Signal 0 only checks that the process exists. EPERM means it exists but belongs to another user.
// Pids outside 1..0x7fffffff are refused before the cast to pid_t.
bool ProcessRunning(long long pid)
{
    if (pid <= 0 || pid > 0x7fffffff)
        return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

} // namespace

// The header is the first line, then key=value lines up to a blank line, and listStart is set just
// past that blank line. Unknown keys are ignored and unparsable numbers become 0. The header fails
// without a file= line, even an empty one, or when the text ends before the blank line.
std::optional<RecoveryInfo> ReadRecoveryHeader(std::string_view text, std::size_t& listStart)
{
    RecoveryInfo info;
    std::size_t start = 0;
    bool first = true, hasFile = false;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            return std::nullopt;
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (first) {
            if (line != kFirstLine)
                return std::nullopt;
            first = false;
            continue;
        }
        if (line.empty()) {
            listStart = start;
            return hasFile ? std::optional<RecoveryInfo>(info) : std::nullopt;
        }
        // The split is at the first '=', so a value may itself contain '='. A repeated key keeps
        // its last value.
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos)
            return std::nullopt;
        const std::string_view key = line.substr(0, eq), value = line.substr(eq + 1);
        if (key == "file")
            info.patientFile = std::string(value), hasFile = true;
        else if (key == "host")
            info.host = std::string(value);
        else if (key == "saved")
            info.savedAt = ParseWholeNumber(value).value_or(0);
        else if (key == "pid")
            info.pid = ParseWholeNumber(value).value_or(0);
        else if (key == "patients")
            info.patients = static_cast<int>(ParseWholeNumber(value).value_or(0));
    }
    return std::nullopt;
}

// Writes the keys that ReadRecoveryHeader reads, ends the header with a blank line, then writes
// the list in patient-file form.
std::string RecoveryCopyText(const std::string& patientFile, const PatientFile& patients, long long now,
                             const std::string& host, long long pid)
{
    std::ostringstream out;
    out << kFirstLine << "\nfile=" << patientFile << "\nsaved=" << now << "\nhost=" << host << "\npid=" << pid
        << "\npatients=" << patients.Count() << "\n\n";
    WritePatientFile(out, patients);
    return out.str();
}

namespace {

std::optional<RecoveryInfo> ReadInfo(const std::string& copyPath)
{
    std::string text;
    // Any read error, or a bad header, gives nullopt, so Find skips the file.
    if (ReadWholeFile(copyPath, text))
        return std::nullopt;
    std::size_t listStart = 0;
    std::optional<RecoveryInfo> info = ReadRecoveryHeader(text, listStart);
    if (info)
        info->copyPath = copyPath;
    return info;
}

} // namespace

RecoveryStore::RecoveryStore(std::string folder) : m_folder(std::move(folder)) {}

std::string RecoveryStore::CopyPathFor(const std::string& patientFile) const
{
    // The name is recovery-<key>-<pid>.txt. The process id gives each process its own copy, so two
    // processes editing the same list do not overwrite each other. Find matches only the part
    // before the pid.
    const std::string key = patientFile.empty() ? std::string("untitled") : Hex(Checksum(AbsolutePath(patientFile)));
    const std::string name = "recovery-" + key + "-" + std::to_string(::getpid()) + ".txt";
    return (fs::path(m_folder) / name).string();
}

std::optional<std::string> RecoveryStore::Write(const std::string& patientFile, const PatientFile& patients,
                                                long long now) const
{
    std::error_code error;
    // An error here is ignored; a missing folder shows up instead in what WriteFileAtomically
    // returns.
    fs::create_directories(m_folder, error);
    const LockOwner self = ThisProcessAsOwner(now);
    const std::string text =
        RecoveryCopyText(patientFile.empty() ? "" : AbsolutePath(patientFile), patients, now, self.host, self.pid);
    return WriteFileAtomically(CopyPathFor(patientFile), [&](std::ostream& out) { out << text; });
}

void RecoveryStore::Remove(const std::string& patientFile) const
{
    std::error_code ignored;
    fs::remove(CopyPathFor(patientFile), ignored);
}

std::optional<RecoveryInfo> RecoveryStore::Find(const std::string& patientFile) const
{
    // Finds copies of the same list left by other processes. Copies whose process is still running
    // on this host are skipped. Copies from another host cannot be checked and are always
    // considered. The newest savedAt wins, and a directory error ends the search.
    const std::string thisHost = ThisProcessAsOwner(0).host;
    const std::string wanted = patientFile.empty() ? std::string() : AbsolutePath(patientFile);
    const std::string prefix =
        "recovery-" + (patientFile.empty() ? std::string("untitled") : Hex(Checksum(wanted))) + "-";
    std::optional<RecoveryInfo> newest;
    std::error_code error;
    for (fs::directory_iterator it(m_folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        // Two paths can share a checksum, so the file= comparison below settles which copies
        // belong to wanted.
        if (name.rfind(prefix, 0) != 0 || !name.ends_with(".txt"))
            continue;
        std::optional<RecoveryInfo> info = ReadInfo(it->path().string());
        // A copy of another Corvane still running on this host is its own.
        if (!info || info->patientFile != wanted || info->pid == static_cast<long long>(::getpid())
            || (info->host == thisHost && ProcessRunning(info->pid)))
            continue;
        // The comparison is strict, so on equal times the first copy found is kept.
        if (!newest || info->savedAt > newest->savedAt)
            newest = info;
    }
    return newest;
}

std::optional<std::string> RecoveryStore::Load(const RecoveryInfo& copy, PatientFile& patients) const
{
    std::string text;
    if (auto error = ReadWholeFile(copy.copyPath, text))
        return error;
    std::size_t listStart = 0;
    // The header is parsed again only to find where the list begins. The list is then read with
    // the copy's path for messages.
    if (!ReadRecoveryHeader(text, listStart))
        return "The recovery copy '" + copy.copyPath + "' cannot be read.";
    if (auto error = OpenPatientFileText(patients, std::string_view(text).substr(listStart), copy.copyPath))
        return "The recovery copy '" + copy.copyPath + "' cannot be read: " + *error;
    return std::nullopt;
}

void RecoveryStore::Discard(const RecoveryInfo& copy) const
{
    std::error_code ignored;
    fs::remove(copy.copyPath, ignored);
}

std::string RecoveryQuestion(const RecoveryInfo& copy)
{
    const std::time_t saved = static_cast<std::time_t>(copy.savedAt);
    std::tm local{};
    char when[64] = "an unknown time";
    // If localtime_r fails, when keeps "an unknown time". Only the file name is shown, and one
    // patient reads "1 patient".
    if (::localtime_r(&saved, &local) != nullptr)
        std::strftime(when, sizeof when, "%d %b %Y %H:%M:%S", &local);
    const std::string name = copy.patientFile.empty() ? std::string("an untitled patient list")
                                                      : fs::path(copy.patientFile).filename().string();
    return "Corvane did not close normally while " + name + " had unsaved changes.\n\nA recovery copy from " + when
           + " holds " + std::to_string(copy.patients) + (copy.patients == 1 ? " patient" : " patients")
           + ".\n\nRecover it as an unsaved document, or discard it?";
}
