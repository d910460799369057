/*
 * Connects the patient list held by the view to files: new, open and save of the patient file,
 * import of pedigree files into the list, and export of the current patient as a pedigree file. It
 * also keeps the document's path, title and modified state. Open, save, import and export need the
 * view and report failures through the prompts. Saving, importing and exporting first move the
 * form's entries into the current record with SaveFormToRecord; an invalid entry stops them there.
 * Each change of the modified flag is passed once to the registered callback.
 */
#include "app/CCorvaneDoc.h"

#include "app/CCorvaneView.h"
#include "app/Prompts.h"
#include "patients/AtomicFile.h"
#include "patients/PatientFileFormat.h"
#include "patients/PatientFileGuard.h"
#include "patients/PatientFileIO.h"
#include "pedigree/PedigreeExchange.h"

#include <QFileInfo>

#include <ostream>

namespace {
// Lines for a message: all of them up to a screenful, else the first ones and how many more.
QString ShortList(const QStringList& lines)
{
    // Example: 20 lines give the first 15 and "... and 5 more".
    constexpr qsizetype kShown = 15;
    if (lines.size() <= kShown)
        return lines.join(QLatin1Char('\n'));
    return lines.mid(0, kShown).join(QLatin1Char('\n'))
           + QStringLiteral("\n... and %1 more (Show Details lists them all)").arg(lines.size() - kShown);
}
// A record that holds nothing: the patient file would store it as it stores a new record (the
// form leaves values beyond the counts that do not count).
bool IsBlank(const PatientRecord& record)
{
    // Both records are compared in stored form, so values the file would not store do not make a
    // record count as used.
    std::string text, blank;
    AppendPatientRecord(text, record);
    AppendPatientRecord(blank, PatientRecord());
    return text == blank;
}
} // namespace

bool CCorvaneDoc::OnNewDocument()
{
    // The path is cleared before the view check, so the document is untitled even without a view.
    m_path.clear();
    SetModifiedFlag(false);
    if (m_view == nullptr)
        return true;
    m_view->Patients().New();
    m_view->ShowFirstPatient();
    return true;
}

bool CCorvaneDoc::OnOpenDocument(const QString& path)
{
    if (m_view == nullptr)
        return false;
    if (const auto error = OpenPatientFile(m_view->Patients(), path.toStdString())) {
        m_prompts.ShowMessage(QString::fromStdString(*error));
        return false;
    }
    // The path and the modified flag change only after a successful read.
    m_view->ShowFirstPatient();
    m_path = path;
    SetModifiedFlag(false);
    return true;
}

bool CCorvaneDoc::OnSaveDocument(const QString& path)
{
    if (m_view == nullptr)
        return false;
    // An invalid entry on the form has been reported: nothing is written.
    if (!m_view->SaveFormToRecord())
        return false;
    // The path is taken over only after a successful write, so a failed Save As keeps the old
    // name.
    if (const auto error = SavePatientFile(m_view->Patients(), path.toStdString())) {
        m_prompts.ShowMessage(QString::fromStdString(*error));
        return false;
    }
    m_path = path;
    SetModifiedFlag(false);
    return true;
}

bool CCorvaneDoc::ImportPedigree(const QString& path)
{
    if (m_view == nullptr)
        return false;
    const QString name = QFileInfo(path).fileName();
    std::string text;
    if (const auto error = ReadWholeFile(path.toStdString(), text)) {
        m_prompts.ShowMessage(QString::fromStdString(*error), true);
        return false;
    }
    // The file has been read whole; parsing is given the current year.
    PedigreeFileImport imported = ImportPedigreeFile(text, {CurrentYear()});
    if (!imported.error.empty()) {
        m_prompts.ShowMessage(
            QStringLiteral("%1 cannot be imported:\n%2").arg(name, QString::fromStdString(imported.error)), true);
        return false;
    }
    QStringList refused, lossy;
    // Refused notes stop the whole import; the other notes only mark data that is lost, and the
    // user confirms those.
    for (const ImportNote& note : imported.notes)
        (note.kind == ImportNoteKind::Refused ? refused : lossy).append(QString::fromStdString(FormatImportNote(note)));
    if (!refused.isEmpty()) {
        m_prompts.ShowMessage(QStringLiteral("%1 cannot be imported:\n\n%2").arg(name, ShortList(refused)), true);
        return false;
    }

    // An invalid entry on the form has been reported: nothing is added.
    if (!m_view->SaveFormToRecord())
        return false;
    PatientFile& patients = m_view->Patients();
    // A list of just one blank record, e.g. after New, is replaced rather than extended. Example:
    // one blank record plus 3 families gives 3 patients with the first current; 5 patients plus 3
    // families give 8 with index 5 current.
    const bool replaceBlank = patients.Count() == 1 && IsBlank(patients.Current());
    const std::size_t kept = replaceBlank ? 0 : static_cast<std::size_t>(patients.Count());
    // The sum is taken in size_t, the type of the record count, before comparing it with the
    // limit.
    if (kept + imported.records.size() > static_cast<std::size_t>(kMaxPatients)) {
        m_prompts.ShowMessage(QStringLiteral("%1 holds %2 families; with the %3 patients of the list that is more than "
                                             "%4 patients.")
                                  .arg(name)
                                  .arg(imported.records.size())
                                  .arg(kept)
                                  .arg(kMaxPatients),
                              true);
        return false;
    }
    const std::size_t count = imported.records.size();
    if (!lossy.isEmpty()) {
        const QString question =
            QStringLiteral("%1 holds %2 %3. Not everything fits the patient record:\n\n%4\n\nAdd the %3?")
                .arg(name)
                .arg(count)
                .arg(count == 1 ? QStringLiteral("family") : QStringLiteral("families"), ShortList(lossy));
        // The full list goes in as details only when ShortList has cut it, i.e. when there are
        // more than 15 lines.
        if (!m_prompts.AskOkCancel(question, lossy.size() > 15 ? lossy.join(QLatin1Char('\n')) : QString()))
            return false;
    }
    const int first = static_cast<int>(kept);
    if (replaceBlank)
        patients.Replace(imported.records);
    else
        patients.Append(imported.records);
    // first equals kept, so it is the index of the first imported record in both cases.
    patients.SetCurrentIndex(first);
    m_view->ShowCurrent();
    SetModifiedFlag(true);
    return true;
}

QStringList CCorvaneDoc::PedigreeExportFilters()
{
    return {QStringLiteral("CanRisk files (*.txt)"), QStringLiteral("BOADICEA files (*.txt)"),
            QStringLiteral("PED files (*.ped)")};
}

bool CCorvaneDoc::ExportPedigree(const QString& path, PedigreeFormat format)
{
    if (m_view == nullptr)
        return false;
    // The target and the document's own path go to CheckNotPatientFile; any refusal text it
    // returns stops the export before anything is written.
    if (auto refusal = CheckNotPatientFile(path.toStdString(), m_path.toStdString(), "pedigree file")) {
        m_prompts.ShowMessage(QString::fromStdString(*refusal), true);
        return false;
    }
    if (!m_view->SaveFormToRecord())
        return false;
    const PatientFile& patients = m_view->Patients();
    const PedigreeFileText file =
        ExportPedigreeFile({patients.Current()}, {CurrentYear(), format}, patients.CurrentIndex() + 1);
    if (!file.refusals.empty()) {
        // Only the first refusal is shown.
        m_prompts.ShowMessage(QStringLiteral("%1 was not written: %2 readers would refuse the family.\n\n%3")
                                  .arg(QFileInfo(path).fileName(), QString::fromLatin1(PedigreeFormatName(format)),
                                       QString::fromStdString(file.refusals.front())),
                              true);
        return false;
    }
    // The text is written as raw bytes through WriteFileAtomically.
    const auto error = WriteFileAtomically(path.toStdString(), [&file](std::ostream& out) {
        out.write(file.text.data(), static_cast<std::streamsize>(file.text.size()));
    });
    if (error) {
        m_prompts.ShowMessage(QString::fromStdString(*error), true);
        return false;
    }
    // Warnings come after a successful write; the export still returns true.
    if (!file.warnings.empty()) {
        QStringList lines;
        for (const ExportWarning& w : file.warnings)
            lines.append(QString::fromStdString(FormatExportWarning(w)));
        m_prompts.ShowMessage(
            QStringLiteral("%1 was written as a %2 file. Not everything could be written:\n\n%3")
                .arg(QFileInfo(path).fileName(), QString::fromLatin1(PedigreeFormatName(format)), ShortList(lines)));
    }
    return true;
}

QString CCorvaneDoc::Title() const
{
    return m_path.isEmpty() ? QStringLiteral("Untitled") : QFileInfo(m_path).fileName();
}

void CCorvaneDoc::SetModifiedFlag(bool modified)
{
    // The callback fires only on a real change, so repeated calls with the same value stay silent.
    if (m_modified == modified)
        return;
    m_modified = modified;
    if (m_onModifiedChanged)
        m_onModifiedChanged(modified);
}
