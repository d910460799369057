// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "patients/PatientFile.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Recovery copies: while a patient list has unsaved changes, the whole list is kept in a folder
// of the user's own (beside the settings, not beside the patient file, which may be on a shared
// drive), so that a crash, a kill or a power loss loses nothing. Each copy is written crash-safely
// (a complete new copy or the old one). Saving the file or leaving the program cleanly removes
// it; the next start for the same file finds it and offers it back.
//
// A copy is named by a checksum of the patient file's absolute path and the process id
// ("recovery-<16 hex>-<pid>.txt"; "recovery-untitled-<pid>.txt" for a list not saved yet), so
// nothing in a file decides where anything is written, and a copy left behind is never replaced
// by the copies of the Corvane that offers it (a copy kept for later stays as it is). It holds a few header lines ("file=", "saved=", "host=", "pid=",
// "patients=") and an empty line before the list in the patient file's format.

struct RecoveryInfo {
    std::string copyPath;    // the recovery copy itself
    std::string patientFile; // the file it belongs to; empty for an untitled list
    long long savedAt = 0;   // seconds since 1970
    int patients = 0;
    std::string host;
    long long pid = 0;
};

class RecoveryStore {
public:
    // folder is created when the first copy is written.
    explicit RecoveryStore(std::string folder);

    const std::string& Folder() const { return m_folder; }
    // Where this process keeps the copy of patientFile (empty: the untitled list).
    std::string CopyPathFor(const std::string& patientFile) const;

    // Writes the copy of patients for patientFile, saved at now; a failure is the message.
    std::optional<std::string> Write(const std::string& patientFile, const PatientFile& patients, long long now) const;
    // Removes this process's copy for patientFile, if there is one.
    void Remove(const std::string& patientFile) const;

    // A copy left for patientFile by a Corvane that is no longer running (another one still
    // running on this host keeps its copy to itself); for an empty path the newest untitled one.
    std::optional<RecoveryInfo> Find(const std::string& patientFile) const;
    // Reads the list of a copy Find gave into patients; a copy that cannot be read is the
    // message, and patients is left as it was.
    std::optional<std::string> Load(const RecoveryInfo& copy, PatientFile& patients) const;
    // Removes a copy Find gave (after it was restored or declined).
    void Discard(const RecoveryInfo& copy) const;

private:
    std::string m_folder;
};

// The copy's whole text: the header for patientFile (its path or name; empty for an untitled
// list), saved at now (seconds since 1970) by host and pid, then the list as Save writes it. A
// front end that keeps copies itself (the web page, in the browser's storage) writes this text.
std::string RecoveryCopyText(const std::string& patientFile, const PatientFile& patients, long long now,
                             const std::string& host, long long pid);
// The header of a copy's text and where its list starts; nullopt for a text that is not a copy.
std::optional<RecoveryInfo> ReadRecoveryHeader(std::string_view text, std::size_t& listStart);

// The question's title and its answers, in the order the answer is numbered.
inline constexpr std::string_view kRecoveryTitle = "Recover unsaved changes";
inline constexpr std::array<std::string_view, 3> kRecoveryChoices = {"Recover", "Discard", "Keep for Later"};

// "Recover unsaved changes" asks with this: "Corvane did not close normally while families.txt had
// unsaved changes. A recovery copy from 13 Dec 2026 09:41 holds 12 patients. ..."
std::string RecoveryQuestion(const RecoveryInfo& copy);
