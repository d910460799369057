#pragma once

#include <QString>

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
