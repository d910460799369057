#pragma once

#include "patients/PatientRecord.h"
#include "pedigree/PedigreeExport.h"
#include "pedigree/PedigreeFormats.h"
#include "pedigree/PedigreeImport.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Whole pedigree files in and out of patient records, for the command line and the window.

struct PedigreeFileImport {
    std::string error;                  // the reader's message when the file is malformed
    std::vector<PatientRecord> records; // one per family, in file order
    std::vector<ImportNote> notes;      // of every family, in order
    // A malformed file or a refused family: nothing of the file should be taken.
    bool Refused() const;
    // Whether anything was dropped or approximated.
    bool Lossy() const;
};

// Reads a CanRisk or BOADICEA file and imports every family. A file of more than kMaxPatients
// families is refused.
PedigreeFileImport ImportPedigreeFile(std::string_view text, const PedigreeImportOptions& options);

// The same one family at a time: each imported family goes to onFamily as soon as it is made, so
// that memory stays small. Returns the message for a malformed file (the families before the
// problem have been handed on), a file without person lines or one of more than kMaxPatients
// families.
std::optional<std::string> ImportPedigreeFamilies(std::string_view text, const PedigreeImportOptions& options,
                                                  const std::function<void(PedigreeImportResult&)>& onFamily);

struct PedigreeFileText {
    std::string text;
    std::vector<ExportWarning> warnings; // of the families written
    // The families the format's readers would refuse, which are not in text, each as
    // FormatExportRefusal says it.
    std::vector<std::string> refusals;
    int written = 0; // families in text
};

// The patients (records[0] at position firstPosition of the patient file) as one file, without
// the families the format's readers would refuse.
PedigreeFileText ExportPedigreeFile(const std::vector<PatientRecord>& records, const PedigreeExportOptions& options,
                                    int firstPosition = 1);
