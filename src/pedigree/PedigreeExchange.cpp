/*
 * Runs whole pedigree files through the one-family importer and exporter. ImportPedigreeFamilies
 * reads the header, pulls families one at a time from PedigreeFileReader into one reused Pedigree,
 * converts each with ImportPedigree and hands it to the callback. ImportPedigreeFile collects
 * those results and drops them all when the file fails. ExportPedigreeFile writes the format's
 * header, then each writable family, gathering warnings and refusals per family.
 */
#include "pedigree/PedigreeExchange.h"

#include <algorithm>

bool PedigreeFileImport::Refused() const
{
    // A reader error or any Refused note marks the whole file as refused.
    return !error.empty() || std::any_of(notes.begin(), notes.end(), [](const ImportNote& n) {
        return n.kind == ImportNoteKind::Refused;
    });
}

bool PedigreeFileImport::Lossy() const
{
    // Every note that is not Refused counts as a loss.
    return std::any_of(notes.begin(), notes.end(),
                       [](const ImportNote& n) { return n.kind != ImportNoteKind::Refused; });
}

std::optional<std::string> ImportPedigreeFamilies(std::string_view text, const PedigreeImportOptions& options,
                                                  const std::function<void(PedigreeImportResult&)>& onFamily)
{
    PedigreeFileReader reader(text);
    if (auto error = reader.ReadHeader())
        return error;
    // One Pedigree is reused for every family that ReadNext fills.
    Pedigree family;
    int count = 0;
    for (bool done = false;;) {
        if (auto error = reader.ReadNext(family, done))
            return error;
        if (done)
            break;
        // The count is checked before importing, so family kMaxPatients+1 stops the run after the
        // earlier ones were handed on.
        if (++count > kMaxPatients)
            return "The file holds more than " + std::to_string(kMaxPatients)
                   + " families; a patient file holds at most that many patients";
        PedigreeImportResult imported = ImportPedigree(family, options);
        onFamily(imported);
    }
    // A header with no families is an error, not an empty import.
    if (count == 0)
        return std::string("The file holds no person lines");
    return std::nullopt;
}

PedigreeFileImport ImportPedigreeFile(std::string_view text, const PedigreeImportOptions& options)
{
    PedigreeFileImport out;
    const auto error = ImportPedigreeFamilies(text, options, [&out](PedigreeImportResult& family) {
        out.records.push_back(family.record);
        out.notes.insert(out.notes.end(), family.notes.begin(), family.notes.end());
    });
    // On any error the partial records and notes are cleared, so the caller takes nothing of the
    // file.
    if (error) {
        out.error = *error;
        out.records.clear();
        out.notes.clear();
    }
    return out;
}

PedigreeFileText ExportPedigreeFile(const std::vector<PatientRecord>& records, const PedigreeExportOptions& options,
                                    int firstPosition)
{
    PedigreeFileText out;
    out.text = PedigreeFileHeader(options.format);
    PedigreeExporter exporter(options);
    for (std::size_t i = 0; i < records.size(); ++i) {
        // A refused record still uses its position: with firstPosition 5, records[2] is patient 7
        // whatever was refused before it.
        PedigreeExportResult one = exporter.Export(records[i], firstPosition + static_cast<int>(i));
        if (!one.Writable()) {
            out.refusals.push_back(FormatExportRefusal(one));
            continue;
        }
        AppendPedigreeFamily(out.text, options.format, one.pedigree);
        out.warnings.insert(out.warnings.end(), one.warnings.begin(), one.warnings.end());
        // written counts only the families appended to text.
        ++out.written;
    }
    return out;
}
