// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "form/EditHistory.h"
#include "form/UserPrompts.h"
#include "patients/FileLock.h"
#include "patients/PatientFile.h"
#include "patients/RecoveryCopy.h"
#include "pedigree/PedigreeFormats.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class UserPrompts;
struct PedigreeFileText;

// The answer to "File Changed on Disk", in the order of its buttons.
enum class ChangedOnDiskChoice { SaveAs, Overwrite, Cancel };

// The patient file being worked on: the list of patients, the path it is stored at and whether
// it changed since it was last opened or saved. Every front end holds one and shows it; the
// form edits its list through Patients().
//
// New, Open, Save and Import follow the same rules in every front end: a refused file or a
// failed write is reported through the prompts with its message and changes nothing (list,
// path, flag); an operation that succeeds leaves the first patient it brought current (New and
// Open the first of the list, Import the first family added). The caller stores the form into
// the current record before it saves or imports, and shows the current record afterwards.
//
// Nothing here waits on anything but the prompts: files are read and written whole, on the
// caller's thread. Paths and file texts are plain strings (UTF-8 paths as the platform takes
// them); the ...Text variants work on a file's text in memory, for a front end without files.
class PatientDocument {
public:
    // prompts must outlive the document. patients and path are what the document starts with:
    // a file read before the window existed, or one new patient and no path.
    explicit PatientDocument(UserPrompts& prompts, PatientFile patients = PatientFile(), std::string path = {});

    PatientFile& Patients() { return m_patients; }
    const PatientFile& Patients() const { return m_patients; }

    // Where the file is stored; empty for a file not saved yet.
    const std::string& Path() const { return m_path; }
    // The file name without folder, or "Untitled"; "families.txt (read-only)" for a file opened
    // read-only.
    std::string Title() const;

    // A file opened read-only is never saved over (Save and a Save As onto it refuse with a
    // message); Save As to another file makes the document writable.
    bool IsReadOnly() const { return m_readOnly; }
    // Save must ask where the list goes: it has no file yet, or its file was opened read-only.
    bool NeedsSaveAs() const { return m_path.empty() || m_readOnly; }

    // The undo history of the list. The form records its edits and list commands in it; Undo and
    // Redo set the modified flag as the history stands against the saved file. New, Open and a
    // recovered copy start it afresh; Save marks where the file stands.
    EditHistory& History() { return m_history; }
    bool Undo();
    bool Redo();

    // Keeps recovery copies in folder (beside the user's settings) from now on.
    void EnableRecovery(std::string folder);
    // Writes the recovery copy of the list when it has unsaved changes and recovery is enabled;
    // a failure is the message (not shown: the caller decides how to say it without stopping the
    // user's work).
    std::optional<std::string> WriteRecoveryCopy();
    // Removes this document's recovery copy (a clean exit, a save, a change discarded).
    void RemoveRecoveryCopy();
    // After a start or an Open for Path() (empty: the untitled list): when a copy left by a
    // Corvane that did not close normally exists, asks "Recover unsaved changes" with its time and
    // patient count. Recover makes the copy's list this document's, unsaved (modified, path kept);
    // Discard removes the copy; Keep for Later leaves it for the next start. True when recovered.
    bool OfferRecovery();

    bool IsModified() const { return m_modified; }
    void SetModified(bool modified);
    // Called with the new value whenever the modified flag changes.
    void SetModifiedHandler(std::function<void(bool modified)> handler) { m_onModifiedChanged = std::move(handler); }

    // Before the list is closed or replaced (New, Open, quitting): true at once when it has no
    // unsaved changes; else asks SaveChangesQuestion(). Save runs save (the front end's Save,
    // which stores the form first and may ask where) and goes on only when the file was written;
    // Discard goes on; Cancel stops.
    bool MayClose(const std::function<bool()>& save);
    // "Save changes to families.txt?", or "Save changes as another file?" for a file opened
    // read-only, never saved over; the choices are SaveChoice's: "Save", "Discard", "Cancel".
    PromptQuestion SaveChangesQuestion() const;
    static std::vector<std::string> SaveChangesChoices() { return {"Save", "Discard", "Cancel"}; }

    // One default patient, current; no path; not modified.
    void New();

    // Reads the whole patient file at path; on success the list is the file's (first patient
    // current), the path is taken over and the flag cleared. A file that cannot be read or is
    // refused is reported ("Could not open '<path>': ...", "No. of patients specified
    // incorrectly", the reader's message naming the record and field).
    //
    // The file is locked for this process (FileLock.h). A file another Corvane holds is not read
    // before the user chose, in "File in Use", to open it read-only or anyway (Cancel opens
    // nothing); a stale lock is taken over with a note after the file was read.
    bool Open(const std::string& path);
    // For a file read before the document existed (the path given to the constructor): the lock
    // as Open takes it, asking the same question after the fact; false when the user cancelled,
    // and the caller then starts a new file.
    bool ClaimFile();
    // The same from the file's text; path is what the document is called afterwards.
    bool OpenText(std::string_view text, const std::string& path);

    // Writes the whole list to Path() crash-safely (the old file stays untouched unless the new
    // one was written completely); clears the flag. A failure is reported with the path and the
    // reason, and the flag stays set. False without writing when there is no path yet.
    //
    // A file changed on disk since it was read or saved here (size, time and checksum) is not
    // overwritten before the user answered "File Changed on Disk": Overwrite, Save As (through
    // the Save As handler) or Cancel. A read-only document refuses with a message.
    bool Save();
    // The "File Changed on Disk" question Save asks about the file named fileName; its choices
    // are ChangedOnDiskChoice's.
    static PromptQuestion ChangedOnDiskQuestion(const std::string& fileName);
    // What Save As means to the front end (its file dialog, then SaveAs); Save offers it.
    void SetSaveAsHandler(std::function<bool()> handler) { m_onSaveAs = std::move(handler); }
    // The same to path, which is taken over on success.
    bool SaveAs(const std::string& path);
    // The whole list in the patient file's format, as Save writes it.
    std::string Text() const;

    // Reads a CanRisk or BOADICEA pedigree file and adds one patient per family at the end of the
    // list, shows the first of them and marks the document modified. A new file's one blank
    // patient is replaced rather than kept. Reported, adding nothing: a file that cannot be read
    // or is malformed, a refused family (all of them are listed), and more patients than a
    // patient file holds (kMaxPatients). When anything was dropped or approximated the list of it
    // is put to the user as an OK/Cancel question first, and Cancel adds nothing. Returns whether
    // patients were added.
    bool Import(const std::string& path);
    // The same from the file's text; fileName names the file in the messages.
    bool ImportText(std::string_view text, const std::string& fileName);

    // Writes the current patient as a pedigree file of that format to path, crash-safely, with
    // this year as the year of the ages. A failure is reported; afterwards what the format could
    // not hold ("<name> was written as a <format> file. Not everything could be written: ...").
    // Refused with a message, writing nothing: path naming the open patient file, and a family
    // that the format's readers would refuse.
    bool ExportPedigree(const std::string& path, PedigreeFormat format);
    // The same as a text, for a front end without files: fileName names the file in the
    // messages. Nothing when the family is refused; what the format could not hold is reported
    // before the text is returned.
    std::optional<std::string> ExportPedigreeText(PedigreeFormat format, const std::string& fileName);

private:
    PedigreeFileText ExportCurrent(PedigreeFormat format) const;
    // After the list was read from or written to path: the lock, the stamp and the history.
    void TookFile(const std::string& path);
    void DroppedFile();
    // The lock of path asked about as Open does: nullopt for Cancel, else whether to open
    // read-only; note gets what to say after the file was read (a stale lock taken over).
    std::optional<bool> AskAboutLock(const std::string& path, std::string& note);

    UserPrompts& m_prompts;
    PatientFile m_patients;
    std::string m_path;
    bool m_modified = false;
    bool m_readOnly = false;
    std::function<void(bool)> m_onModifiedChanged;
    std::function<bool()> m_onSaveAs;
    EditHistory m_history{m_patients};
    PatientFileLock m_lock;
    std::optional<FileStamp> m_stamp; // of Path() as last read or written here
    std::unique_ptr<RecoveryStore> m_recovery;
};
