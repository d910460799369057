#include "cli/Commands.h"

#include "cli/ProgressBar.h"
#include "patients/AtomicFile.h"
#include "patients/PatientFileFormat.h"
#include "patients/PatientFileIO.h"
#include "pedigree/PedigreeExchange.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <ostream>

#include <unistd.h>

namespace {

struct ExportOptions {
    std::string input;
    std::string output;
    std::string format = "canrisk";
    int patient = 0; // 1-based; 0: every patient
    std::string id;
    bool idGiven = false;
    int year = 0; // 0: this year
};

bool SameFile(const std::string& a, const std::string& b)
{
    std::error_code error;
    return std::filesystem::equivalent(a, b, error);
}

const char* WrittenFormatName(PedigreeFormat format)
{
    switch (format) {
    case PedigreeFormat::CanRisk: return "CanRisk 2.0";
    case PedigreeFormat::Boadicea: return "BOADICEA 4.0";
    case PedigreeFormat::Ped: return "PED";
    }
    return "";
}

// Streams the patient file record by record into a temporary pedigree file that replaces OUT
// only when every record was read (so a refused patient file is refused whichever patient is
// asked for) and the chosen families were written.
int RunExport(const ExportOptions& options, CliContext& context)
{
    if (SameFile(options.input, options.output)) {
        context.err << "Refusing to write the pedigree file over the patient file '" << options.input << "'.\n";
        return 2;
    }
    const PedigreeFormat format = *ParsePedigreeFormat(options.format);
    std::ifstream in;
    if (auto error = OpenInputFile(options.input, in)) {
        context.err << *error << "\n";
        return 1;
    }
    PatientFileReader reader(in);
    if (auto error = reader.ReadHeader()) {
        context.err << options.input << ": " << *error << "\n";
        return 1;
    }

    const bool everyPatient = !options.idGiven && options.patient == 0;
    PedigreeExporter exporter({options.year > 0 ? options.year : CurrentYear(), format});
    std::vector<ExportWarning> warnings;
    std::optional<std::string> readError;
    int written = 0;
    const bool showProgress = &context.err == &std::cerr && ::isatty(STDERR_FILENO) == 1;
    ProgressBar progress(context.err, reader.Count(), showProgress && everyPatient);
    const auto write = [&](std::ostream& out) {
        std::string buffer = PedigreeFileHeader(format);
        PatientRecord record;
        for (int i = 1; i <= reader.Count(); ++i) {
            if ((readError = reader.ReadNext(record)))
                break;
            const bool chosen =
                everyPatient
                || (written == 0
                    && (options.idGiven ? (record.id == options.id || (options.id == "*" && record.id.empty()))
                                        : i == options.patient));
            if (chosen) {
                PedigreeExportResult family = exporter.Export(record, i);
                AppendPedigreeFamily(buffer, format, family.pedigree);
                warnings.insert(warnings.end(), family.warnings.begin(), family.warnings.end());
                ++written;
            }
            if (buffer.size() >= (1u << 16) || i == reader.Count()) {
                out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
                buffer.clear();
            }
            progress.Update(i);
        }
        if (!readError)
            readError = reader.Finish();
        if (!readError && written == 0) {
            if (options.idGiven)
                readError = "No matching ID '" + options.id + "'";
            else
                readError = "Number out of range: patient " + std::to_string(options.patient)
                            + " asked for, the file holds " + std::to_string(reader.Count())
                            + (reader.Count() == 1 ? " patient" : " patients");
        }
        if (readError)
            out.setstate(std::ios::failbit);
    };
    const auto saveError = WriteFileAtomically(options.output, write);
    progress.Clear();
    if (readError) {
        context.err << options.input << ": " << *readError << "\n"
                    << "Nothing was written to '" << options.output << "'.\n";
        return 1;
    }
    if (saveError) {
        context.err << *saveError << "\n";
        return 1;
    }
    for (const ExportWarning& w : warnings)
        context.out << "warning: " << FormatExportWarning(w) << "\n";
    context.out << "Wrote " << written << (written == 1 ? " family" : " families") << " to " << options.output << " as "
                << WrittenFormatName(format) << "\n";
    return 0;
}

} // namespace

void AddExportCommand(CLI::App& app, CliContext& context)
{
    auto options = std::make_shared<ExportOptions>();
    CLI::App* command = app.add_subcommand(
        "export",
        "Write patients as a pedigree file: every patient as one family each (default), or the one chosen with --patient or --id. CanRisk files are written as version 2 with the woman's factors in header lines; BOADICEA as import format 4.0; PED as a LINKAGE pedigree with breast cancer as the phenotype. Every person gets a fixed id (Self, Mother, Father, MatGM, Sis1, Sis1D1, PatA1, ...); made-up people (fathers, partners, uncles who are only the fathers of cousins) carry no age, cancer or test. One 'warning:' line is printed for each thing the format cannot hold (relatives of unknown age, benign breast disease, HRT years, premenopausal status, ...). OUT is replaced only when it was written completely; the patient file is never changed.");
    command->add_option("PATIENTS", options->input, "Patient file to read")->required();
    command->add_option("OUT", options->output, "Pedigree file to write")->required();
    command->add_option("-f,--format", options->format, "canrisk (default), boadicea or ped")
        ->check(CLI::IsMember({"canrisk", "boadicea", "ped"}, CLI::ignore_case));
    CLI::Option* patient = command->add_option("-p,--patient", options->patient, "Only this patient, by number from 1")
                               ->check(CLI::PositiveNumber);
    CLI::Option* id = command->add_option("--id", options->id, "Only this patient, by id (the first with it)");
    patient->excludes(id);
    command
        ->add_option("--year", options->year,
                     "Year of the export (default this year): a year of birth is this year minus the age")
        ->check(CLI::Range(1900, 9999));
    command->callback([options, id, &context] {
        options->idGiven = id->count() > 0;
        context.status = RunExport(*options, context);
    });
}
