// SPDX-License-Identifier: Apache-2.0
#include "form/PatientDocument.h"

#include "form/UserPrompts.h"
#include "patients/AtomicFile.h"
#include "patients/PatientFileFormat.h"
#include "patients/PatientFileGuard.h"
#include "patients/PatientFileIO.h"
#include "pedigree/PedigreeExchange.h"

#include <filesystem>
#include <ostream>
#include <utility>
#include <vector>

namespace {

// Lines for a message: all of them up to a screenful, else the first ones and how many more.
std::string ShortList(const std::vector<std::string>& lines)
{
    // At most 15 lines are listed. With 20 lines the text holds the first 15, then "... and 5
    // more". ImportText passes the full list as details at the same count.
    constexpr std::size_t kShown = 15;
    std::string text;
    for (std::size_t i = 0; i < lines.size() && i < kShown; ++i)
        text += (i == 0 ? "" : "\n") + lines[i];
    if (lines.size() > kShown)
        text += "\n... and " + std::to_string(lines.size() - kShown) + " more (Show Details lists them all)";
    return text;
}

std::string JoinLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i)
        text += (i == 0 ? "" : "\n") + lines[i];
    return text;
}

std::string FileNameOf(const std::string& path)
{
    return std::filesystem::path(path).filename().string();
}

// A record that holds nothing: the patient file would store it as it stores a new record (the
// form leaves values beyond the counts that do not count).
bool IsBlank(const PatientRecord& record)
{
    // Both records go through the same writer, so values that the patient file does not store
    // cannot make a record count as filled.
    std::string text, blank;
    AppendPatientRecord(text, record);
    AppendPatientRecord(blank, PatientRecord());
    return text == blank;
}

std::string RefusedExportMessage(const PedigreeFileText& file, const std::string& fileName, PedigreeFormat format)
{
    // front() needs at least one refusal. Both callers check that refusals is not empty first, and
    // only the first refusal is quoted.
    return fileName + " was not written: " + PedigreeFormatName(format) + " readers would refuse the family.\n\n"
           + file.refusals.front();
}

std::string ExportLossMessage(const PedigreeFileText& file, const std::string& fileName, PedigreeFormat format)
{
    std::vector<std::string> lines;
    for (const ExportWarning& w : file.warnings)
        lines.push_back(FormatExportWarning(w));
    return fileName + " was written as a " + PedigreeFormatName(format) + " file. Not everything could be written:\n\n"
           + ShortList(lines);
}

} // namespace

PatientDocument::PatientDocument(UserPrompts& prompts, PatientFile patients, std::string path)
    : m_prompts(prompts), m_patients(std::move(patients)), m_path(std::move(path))
{
    // m_history is declared after m_patients, so it was built on the list already moved in. Rebase
    // runs once that starting list is in place.
    m_history.Rebase();
}

std::string PatientDocument::Title() const
{
    const std::string name = m_path.empty() ? "Untitled" : FileNameOf(m_path);
    return m_readOnly ? name + " (read-only)" : name;
}

PromptQuestion PatientDocument::ChangedOnDiskQuestion(const std::string& fileName)
{
    return {"File Changed on Disk",
            fileName
                + " was changed on disk since Corvane read it, perhaps by another Corvane.\n\n"
                  "Overwrite it with this list (the other changes are lost), or save this list as another file?",
            {"Save As...", "Overwrite", "Cancel"}};
}

PromptQuestion PatientDocument::SaveChangesQuestion() const
{
    return {Title(), m_readOnly ? "Save changes as another file?" : "Save changes to " + Title() + "?",
            SaveChangesChoices()};
}

bool PatientDocument::MayClose(const std::function<bool()>& save)
{
    if (!m_modified)
        return true;
    // With Save, the result is whatever the caller's save returns, so a cancelled or failed save
    // keeps the list open.
    switch (m_prompts.AskSaveChanges(SaveChangesQuestion().text)) {
    case SaveChoice::Save: return save();
    case SaveChoice::Discard: return true;
    case SaveChoice::Cancel: return false;
    }
    // Reached only with a SaveChoice outside its three values, and such an answer keeps the list
    // open.
    return false;
}

bool PatientDocument::Undo()
{
    if (!m_history.Undo())
        return false;
    // The flag follows the history rather than being set. Undoing back to the saved state clears
    // it, and one step further sets it again.
    SetModified(!m_history.IsAtSavedState());
    return true;
}

bool PatientDocument::Redo()
{
    if (!m_history.Redo())
        return false;
    SetModified(!m_history.IsAtSavedState());
    return true;
}

void PatientDocument::EnableRecovery(std::string folder)
{
    m_recovery = std::make_unique<RecoveryStore>(std::move(folder));
}

std::optional<std::string> PatientDocument::WriteRecoveryCopy()
{
    // Nothing is reported both when recovery is off and when the list has no unsaved changes, so a
    // saved list writes no copy.
    if (!m_recovery || !m_modified)
        return std::nullopt;
    return m_recovery->Write(m_path, m_patients, NowSeconds());
}

void PatientDocument::RemoveRecoveryCopy()
{
    if (m_recovery)
        m_recovery->Remove(m_path);
}

bool PatientDocument::OfferRecovery()
{
    if (!m_recovery)
        return false;
    const std::optional<RecoveryInfo> copy = m_recovery->Find(m_path);
    if (!copy)
        return false;
    // Answers are positions in kRecoveryChoices. 0 recovers, 1 discards the copy, and any other
    // answer leaves the copy where it is.
    const int answer = m_prompts.AskChoice(std::string(kRecoveryTitle), RecoveryQuestion(*copy),
                                           {kRecoveryChoices.begin(), kRecoveryChoices.end()});
    if (answer == 1) {
        m_recovery->Discard(*copy);
        return false;
    }
    if (answer != 0)
        return false; // kept for the next start
    if (auto error = m_recovery->Load(*copy, m_patients)) {
        m_prompts.ShowMessage(*error + "\n\nThe recovery copy is kept.", MessageKind::Warning);
        return false;
    }
    // The old undo steps and saved mark belong to the file's list. Forgetting the saved mark keeps
    // Undo from clearing the modified flag on a list that was never saved.
    m_history.Clear();
    m_history.ForgetSavedState();
    m_recovery->Discard(*copy);
    SetModified(true);
    // This session's own copy holds the recovered list from now on.
    WriteRecoveryCopy();
    return true;
}

std::optional<bool> PatientDocument::AskAboutLock(const std::string& path, std::string& note)
{
    const LockCheck lock = CheckLock(path, NowSeconds());
    // A stale lock is only noted here. The caller shows the note after the file was read, and
    // TookFile takes the lock over because it is not Held.
    if (lock.state == LockState::Stale)
        note = "The lock on " + FileNameOf(path) + " left by " + DescribeOwner(lock.owner)
               + " was taken over: that Corvane is no longer running"
               + (NowSeconds() - lock.owner.since > kStaleLockSeconds ? " or the lock is more than a day old." : ".");
    // Free and stale locks open writable without asking.
    if (lock.state != LockState::Held)
        return false;
    const int answer = m_prompts.AskChoice("File in Use",
                                           FileNameOf(path) + " is in use by " + DescribeOwner(lock.owner)
                                               + ".\n\nOpen it read-only, or open it anyway and risk "
                                                 "that one of you saves over the other's changes?",
                                           {"Open Read-Only", "Open Anyway", "Cancel"});
    // Button positions are 0 for Open Read-Only and 1 for Open Anyway; any other answer cancels.
    if (answer == 0)
        return true;
    if (answer == 1)
        return false;
    return std::nullopt;
}

void PatientDocument::TookFile(const std::string& path)
{
    // A save to the path already locked keeps its lock. A new path, or one whose lock was not
    // taken, releases the old lock and checks again.
    if (path != m_path || !m_lock.Held()) {
        m_lock.Release();
        const LockCheck lock = CheckLock(path, NowSeconds());
        // A file that another Corvane holds and that the user opened anyway keeps that lock.
        if (!m_readOnly && lock.state != LockState::Held)
            m_lock.Take(path); // a folder where no lock can be written still lets the user work
    }
    // The stamp is refreshed after every read or write, so Save's ChangedSince compares against
    // the file as this document last saw it.
    m_stamp = StampOfFile(path);
}

void PatientDocument::DroppedFile()
{
    m_lock.Release();
    m_stamp.reset();
    // Read-only is reset here, so a caller that wants it sets it after this call, as Open does.
    m_readOnly = false;
}

bool PatientDocument::ClaimFile()
{
    // An untitled list has no file to lock, so there is nothing to ask.
    if (m_path.empty())
        return true;
    std::string note;
    const std::optional<bool> readOnly = AskAboutLock(m_path, note);
    if (!readOnly)
        return false;
    m_readOnly = *readOnly;
    TookFile(m_path);
    m_history.Clear();
    if (!note.empty())
        m_prompts.ShowMessage(note);
    return true;
}

void PatientDocument::SetModified(bool modified)
{
    // The handler hears only real changes; setting the same value again calls nothing.
    if (m_modified == modified)
        return;
    m_modified = modified;
    if (m_onModifiedChanged)
        m_onModifiedChanged(modified);
}

void PatientDocument::New()
{
    // This runs before m_path is cleared, because the copy removed is the one kept for the current
    // path.
    RemoveRecoveryCopy();
    m_patients.New();
    DroppedFile();
    m_path.clear();
    m_history.Clear();
    SetModified(false);
}

bool PatientDocument::Open(const std::string& path)
{
    std::string note;
    // The lock is asked about before the file is read, so Cancel reads nothing and changes
    // nothing.
    const std::optional<bool> readOnly = AskAboutLock(path, note);
    if (!readOnly)
        return false;
    // A refused file leaves the list as it was.
    if (const auto error = OpenPatientFile(m_patients, path)) {
        m_prompts.ShowMessage(*error);
        return false;
    }
    // From here on the file was accepted. The old path's recovery copy is removed before m_path
    // changes, because it is found by the current path.
    RemoveRecoveryCopy();
    DroppedFile();
    m_readOnly = *readOnly;
    // DroppedFile released the lock, so TookFile locks path afresh (unless the document is
    // read-only or the file is held elsewhere) and stamps it.
    TookFile(path);
    m_path = path;
    m_history.Clear();
    SetModified(false);
    if (!note.empty())
        m_prompts.ShowMessage(note);
    return true;
}

bool PatientDocument::OpenText(std::string_view text, const std::string& path)
{
    // A refused file leaves the list as it was.
    if (const auto error = OpenPatientFileText(m_patients, text, path)) {
        m_prompts.ShowMessage(*error);
        return false;
    }
    // A text in memory gets no lock and no stamp. DroppedFile clears both and leaves the document
    // writable, so Save later skips the changed-on-disk check.
    RemoveRecoveryCopy();
    DroppedFile();
    m_path = path;
    m_history.Clear();
    SetModified(false);
    return true;
}

bool PatientDocument::Save()
{
    if (m_path.empty())
        return false;
    // The check needs a stamp and a writable document. A read-only document goes straight to
    // SaveAs, which refuses to save over its file.
    if (!m_readOnly && m_stamp && ChangedSince(*m_stamp, m_path)) {
        const PromptQuestion question = ChangedOnDiskQuestion(FileNameOf(m_path));
        const int answer = m_prompts.AskChoice(question.title, question.text, question.choices);
        // Answers are compared with ChangedOnDiskChoice, whose order matches the question's
        // buttons. Without a Save As handler this returns false.
        if (answer == static_cast<int>(ChangedOnDiskChoice::SaveAs))
            return m_onSaveAs && m_onSaveAs();
        if (answer != static_cast<int>(ChangedOnDiskChoice::Overwrite))
            return false;
    }
    return SaveAs(m_path);
}

bool PatientDocument::SaveAs(const std::string& path)
{
    // Only a read-only document is checked, and it may still be saved to any other file.
    if (m_readOnly && WouldOverwritePatientFile(path, m_path)) {
        m_prompts.ShowMessage(FileNameOf(m_path)
                                  + " was opened read-only and is not saved over. Use Save As to save the "
                                    "list as another file.",
                              MessageKind::Warning);
        return false;
    }
    if (const auto error = SavePatientFile(m_patients, path)) {
        m_prompts.ShowMessage(*error);
        return false;
    }
    RemoveRecoveryCopy();
    // Saving to another file makes the document writable; saving to its own path keeps the flag as
    // it was.
    if (path != m_path)
        m_readOnly = false;
    // TookFile still sees the old m_path. A new path drops the old lock and locks path, the same
    // path keeps a held lock, and both cases refresh the stamp.
    TookFile(path);
    m_path = path;
    // MarkSaved records the history position, so Undo and Redo can tell when the list matches the
    // file again.
    m_history.MarkSaved();
    SetModified(false);
    return true;
}

std::string PatientDocument::Text() const
{
    return FormatPatientFile(m_patients);
}

bool PatientDocument::Import(const std::string& path)
{
    std::string text;
    if (const auto error = ReadWholeFile(path, text)) {
        m_prompts.ShowMessage(*error, MessageKind::Warning);
        return false;
    }
    // Only the file name, not its folder, appears in the messages.
    return ImportText(text, FileNameOf(path));
}

bool PatientDocument::ImportText(std::string_view text, const std::string& fileName)
{
    PedigreeFileImport imported = ImportPedigreeFile(text, {CurrentYear()});
    if (!imported.error.empty()) {
        m_prompts.ShowMessage(fileName + " cannot be imported:\n" + imported.error, MessageKind::Warning);
        return false;
    }
    std::vector<std::string> refused, lossy;
    for (const ImportNote& note : imported.notes)
        (note.kind == ImportNoteKind::Refused ? refused : lossy).push_back(FormatImportNote(note));
    if (!refused.empty()) {
        m_prompts.ShowMessage(fileName + " cannot be imported:\n\n" + ShortList(refused), MessageKind::Warning);
        return false;
    }

    // A list of exactly one blank patient is replaced. Importing 3 families then gives kept 0 and
    // first 0, while a list of 5 patients gives kept 5 and the first family at index 5.
    const bool replaceBlank = m_patients.Count() == 1 && IsBlank(m_patients.Current());
    const std::size_t kept = replaceBlank ? 0 : static_cast<std::size_t>(m_patients.Count());
    const std::size_t count = imported.records.size();
    // The limit counts the patients that would remain, so a replaced blank patient frees its
    // place.
    if (kept + count > static_cast<std::size_t>(kMaxPatients)) {
        m_prompts.ShowMessage(fileName + " holds " + std::to_string(count) + " families; with the "
                                  + std::to_string(kept) + " patients of the list that is more than "
                                  + std::to_string(kMaxPatients) + " patients.",
                              MessageKind::Warning);
        return false;
    }
    if (!lossy.empty()) {
        const std::string families = count == 1 ? "family" : "families";
        const std::string question = fileName + " holds " + std::to_string(count) + " " + families
                                     + ". Not everything fits the patient record:\n\n" + ShortList(lossy)
                                     + "\n\nAdd the " + families + "?";
        // More than 15 losses overflow ShortList, so the full list is passed as details; otherwise
        // no details are given.
        if (!m_prompts.AskOkCancel(question, lossy.size() > 15 ? JoinLines(lossy) : std::string()))
            return false;
    }
    const int first = static_cast<int>(kept);
    // The copy of the list before the change lets the history bring the list back as it was.
    PatientFile before = m_patients;
    if (replaceBlank)
        m_patients.Replace(imported.records);
    else
        m_patients.Append(imported.records);
    m_patients.SetCurrentIndex(first);
    m_history.RecordReordered("importing " + fileName, std::move(before));
    SetModified(true);
    return true;
}

bool PatientDocument::ExportPedigree(const std::string& path, PedigreeFormat format)
{
    // A path naming the open patient file is refused, so an export cannot replace it.
    if (auto refusal = CheckNotPatientFile(path, m_path, "pedigree file")) {
        m_prompts.ShowMessage(*refusal, MessageKind::Warning);
        return false;
    }
    // The family is checked before anything is written, so a refusal leaves any file at path
    // untouched.
    const PedigreeFileText file = ExportCurrent(format);
    if (!file.refusals.empty()) {
        m_prompts.ShowMessage(RefusedExportMessage(file, FileNameOf(path), format), MessageKind::Warning);
        return false;
    }
    const auto error = WriteFileAtomically(path, [&file](std::ostream& out) {
        out.write(file.text.data(), static_cast<std::streamsize>(file.text.size()));
    });
    if (error) {
        m_prompts.ShowMessage(*error, MessageKind::Warning);
        return false;
    }
    // Loss warnings are shown only after the file was written successfully.
    if (!file.warnings.empty())
        m_prompts.ShowMessage(ExportLossMessage(file, FileNameOf(path), format));
    return true;
}

std::optional<std::string> PatientDocument::ExportPedigreeText(PedigreeFormat format, const std::string& fileName)
{
    PedigreeFileText file = ExportCurrent(format);
    if (!file.refusals.empty()) {
        m_prompts.ShowMessage(RefusedExportMessage(file, fileName, format), MessageKind::Warning);
        return std::nullopt;
    }
    if (!file.warnings.empty())
        m_prompts.ShowMessage(ExportLossMessage(file, fileName, format));
    return std::move(file.text);
}

PedigreeFileText PatientDocument::ExportCurrent(PedigreeFormat format) const
{
    // Only the current patient is exported, with its 1-based position in the list passed along.
    return ExportPedigreeFile({m_patients.Current()}, {CurrentYear(), format}, m_patients.CurrentIndex() + 1);
}
