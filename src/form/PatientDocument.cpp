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
    std::string text, blank;
    AppendPatientRecord(text, record);
    AppendPatientRecord(blank, PatientRecord());
    return text == blank;
}

std::string RefusedExportMessage(const PedigreeFileText& file, const std::string& fileName, PedigreeFormat format)
{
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
}

std::string PatientDocument::Title() const
{
    return m_path.empty() ? "Untitled" : FileNameOf(m_path);
}

void PatientDocument::SetModified(bool modified)
{
    if (m_modified == modified)
        return;
    m_modified = modified;
    if (m_onModifiedChanged)
        m_onModifiedChanged(modified);
}

void PatientDocument::New()
{
    m_patients.New();
    m_path.clear();
    SetModified(false);
}

bool PatientDocument::Open(const std::string& path)
{
    // A refused file leaves the list as it was.
    if (const auto error = OpenPatientFile(m_patients, path)) {
        m_prompts.ShowMessage(*error);
        return false;
    }
    m_path = path;
    SetModified(false);
    return true;
}

bool PatientDocument::OpenText(std::string_view text, const std::string& path)
{
    // A refused file leaves the list as it was.
    if (const auto error = OpenPatientFileText(m_patients, text, path)) {
        m_prompts.ShowMessage(*error);
        return false;
    }
    m_path = path;
    SetModified(false);
    return true;
}

bool PatientDocument::Save()
{
    return !m_path.empty() && SaveAs(m_path);
}

bool PatientDocument::SaveAs(const std::string& path)
{
    if (const auto error = SavePatientFile(m_patients, path)) {
        m_prompts.ShowMessage(*error);
        return false;
    }
    m_path = path;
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

    const bool replaceBlank = m_patients.Count() == 1 && IsBlank(m_patients.Current());
    const std::size_t kept = replaceBlank ? 0 : static_cast<std::size_t>(m_patients.Count());
    const std::size_t count = imported.records.size();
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
        if (!m_prompts.AskOkCancel(question, lossy.size() > 15 ? JoinLines(lossy) : std::string()))
            return false;
    }
    const int first = static_cast<int>(kept);
    if (replaceBlank)
        m_patients.Replace(imported.records);
    else
        m_patients.Append(imported.records);
    m_patients.SetCurrentIndex(first);
    SetModified(true);
    return true;
}

bool PatientDocument::ExportPedigree(const std::string& path, PedigreeFormat format)
{
    if (auto refusal = CheckNotPatientFile(path, m_path, "pedigree file")) {
        m_prompts.ShowMessage(*refusal, MessageKind::Warning);
        return false;
    }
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
    return ExportPedigreeFile({m_patients.Current()}, {CurrentYear(), format}, m_patients.CurrentIndex() + 1);
}
