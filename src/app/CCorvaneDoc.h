#pragma once

#include "pedigree/PedigreeFormats.h"

#include <QString>
#include <QStringList>

#include <functional>

class CCorvaneView;
class Prompts;

// The patient-file document. It holds no patient data: New, Open and Save reach the list through
// the attached view. It keeps the file's path and the modified flag.
class CCorvaneDoc {
public:
    static constexpr const char* kFilter = "TXT files (*.txt)";

    explicit CCorvaneDoc(Prompts& prompts) : m_prompts(prompts) {}

    // The view whose list the operations work on; nullptr detaches it.
    void AttachView(CCorvaneView* view) { m_view = view; }

    // One default patient, shown; clears the path and the modified flag.
    bool OnNewDocument();
    // Reads the whole file into the list and shows its first patient. A refused file is
    // reported with its message and changes nothing (list, form, path, flag).
    bool OnOpenDocument(const QString& path);
    // Stores the form into the current record and writes the list to path. On success the path
    // is taken over and the flag cleared; a failure is reported and the flag stays set. An
    // invalid entry on the form (reported by the form) writes nothing.
    bool OnSaveDocument(const QString& path);

    // Reads a CanRisk or BOADICEA pedigree file and adds one patient per family at the end of
    // the list (replacing the list's one blank patient of a new file), shows the first of them
    // and marks the document modified. A malformed file or a refused family is reported with
    // its reasons and adds nothing; when anything was dropped or approximated the list of it is
    // shown first and the user may cancel. Returns whether patients were added.
    bool ImportPedigree(const QString& path);
    // Writes the current patient (after storing the form) as a pedigree file of that format,
    // crash-safely; reports a failure, and afterwards what the format could not hold. Refused
    // with a message, writing nothing: path naming the open patient file, and a family that the
    // format's readers would refuse.
    bool ExportPedigree(const QString& path, PedigreeFormat format);
    // The file types of the export dialog, in the order of PedigreeFormat.
    static QStringList PedigreeExportFilters();
    static constexpr const char* kPedigreeImportFilter = "CanRisk or BOADICEA files (*.txt);;All files (*)";

    QString PathName() const { return m_path; }
    void SetPathName(const QString& path) { m_path = path; }
    // The file name without folder, or "Untitled".
    QString Title() const;

    bool IsModified() const { return m_modified; }
    void SetModifiedFlag(bool modified);
    // Called with the new value whenever the flag changes.
    void SetModifiedChangedHandler(std::function<void(bool)> handler) { m_onModifiedChanged = std::move(handler); }

private:
    Prompts& m_prompts;
    CCorvaneView* m_view = nullptr;
    QString m_path;
    bool m_modified = false;
    std::function<void(bool)> m_onModifiedChanged;
};
