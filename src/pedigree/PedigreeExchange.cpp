#include "pedigree/PedigreeExchange.h"

#include <algorithm>
#include <chrono>

int CurrentYear()
{
    const auto today = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
    return static_cast<int>(std::chrono::year_month_day(today).year());
}

bool PedigreeFileImport::Refused() const
{
    return !error.empty() || std::any_of(notes.begin(), notes.end(), [](const ImportNote& n) {
        return n.kind == ImportNoteKind::Refused;
    });
}

bool PedigreeFileImport::Lossy() const
{
    return std::any_of(notes.begin(), notes.end(),
                       [](const ImportNote& n) { return n.kind != ImportNoteKind::Refused; });
}

PedigreeFileImport ImportPedigreeFile(std::string_view text, const PedigreeImportOptions& options)
{
    PedigreeFileImport out;
    PedigreeReadResult read = ReadPedigreeFile(text);
    if (!read.Ok()) {
        out.error = read.error;
        return out;
    }
    if (read.families.size() > static_cast<std::size_t>(kMaxPatients)) {
        out.error = "The file holds " + std::to_string(read.families.size())
                    + " families; a patient file holds at most " + std::to_string(kMaxPatients) + " patients";
        return out;
    }
    for (const Pedigree& family : read.families) {
        PedigreeImportResult one = ImportPedigree(family, options);
        out.records.push_back(std::move(one.record));
        out.notes.insert(out.notes.end(), one.notes.begin(), one.notes.end());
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
        PedigreeExportResult one = exporter.Export(records[i], firstPosition + static_cast<int>(i));
        AppendPedigreeFamily(out.text, options.format, one.pedigree);
        out.warnings.insert(out.warnings.end(), one.warnings.begin(), one.warnings.end());
    }
    return out;
}
