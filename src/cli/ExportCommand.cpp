// SPDX-License-Identifier: Apache-2.0
#include "cli/Commands.h"
#include "cli/ProgressBar.h"
#include "cli/StandardPaths.h"
#include "patients/AtomicFile.h"
#include "patients/PatientChoice.h"
#include "patients/PatientFileFormat.h"
#include "patients/PatientFileGuard.h"
#include "patients/PatientFileIO.h"
#include "pedigree/PedigreeExchange.h"

#include <CLI/CLI.hpp>

#include <fstream>
#include <iostream>
#include <memory>
#include <ostream>

#include <unistd.h>

namespace {

// Filled by CLI11 while parsing. idGiven is set by the command's callback from the --id option's
// count, so a given empty id is still told apart from no --id at all.
struct ExportOptions {
    std::string input;
    std::string output;
    std::string format = "canrisk";
    int patient = 0; // 1-based; 0: every patient
    std::string id;
    bool idGiven = false;
    int year = 0; // 0: this year
    bool strict = false;
};

// Names the format in messages and in the final report. Each enumerator has a case; the empty
// string is reached only by a value outside them.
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
    // Standard output cannot be replaced atomically, and nothing it writes can be taken back, so
    // its messages differ below.
    const bool toStandardOutput = IsStandardStream(options.output);
    // CheckNotPatientFile is consulted only when both paths are real files; a message from it ends
    // the run with status 2 before the input is even opened.
    if (auto refusal = toStandardOutput || IsStandardStream(options.input)
                           ? std::nullopt
                           : CheckNotPatientFile(options.output, options.input, "pedigree file")) {
        context.err << *refusal << "\n";
        return 2;
    }
    // The format text has already passed the option's IsMember check, so the parse is dereferenced
    // without a test.
    const PedigreeFormat format = *ParsePedigreeFormat(options.format);
    std::ifstream in;
    if (auto error = OpenCliInput(options.input, in)) {
        context.err << *error << "\n";
        return 1;
    }
    // The header is read before WriteCliOutput is called, so a bad header exits with status 1 and
    // OUT is never touched.
    PatientFileReader reader(in);
    if (auto error = reader.ReadHeader()) {
        context.err << InputName(options.input) << ": " << *error << "\n";
        return 1;
    }

    // With neither --id nor --patient every record becomes a family; --patient cannot be 0 because
    // of its PositiveNumber check.
    const bool everyPatient = !options.idGiven && options.patient == 0;
    PatientChoice choice;
    if (options.idGiven)
        choice.id = options.id;
    else
        choice.number = options.patient;
    // A year of 0 means "this year"; the exporter uses it to turn ages into years of birth.
    PedigreeExporter exporter({options.year > 0 ? options.year : CurrentYear(), format});
    std::vector<std::string> lines; // warnings and refusals, in family order
    std::optional<std::string> readError;
    int chosen = 0;
    int written = 0;
    // The bar is drawn only on the real standard error when it is a terminal, and only when every
    // patient is exported.
    const bool showProgress = &context.err == &std::cerr && ::isatty(STDERR_FILENO) == 1;
    ProgressBar progress(context.err, reader.AnnouncedCount(), showProgress && everyPatient);
    // Called once by WriteCliOutput with either the temporary file's stream or standard output; it
    // reports its own failure by setting failbit on that stream.
    const auto write = [&](std::ostream& out) {
        std::string buffer = PedigreeFileHeader(format);
        PatientRecord record;
        // Every announced record is read even after the chosen one is found, so a broken record
        // further on still refuses the whole file, whichever patient was asked for.
        for (int i = 1; i <= reader.AnnouncedCount(); ++i) {
            // The assignment stores the read error and leaves the loop; whatever is still buffered
            // is not written, and the failbit set below marks the output as failed anyway.
            if ((readError = reader.ReadNext(record)))
                break;
            // "chosen == 0" keeps only the first match: with two records sharing the id given to
            // --id, only the first is exported.
            const bool isChosen = everyPatient || (chosen == 0 && choice.Matches(record, i));
            if (isChosen) {
                ++chosen;
                PedigreeExportResult family = exporter.Export(record, i);
                // A family the format's readers would refuse is not appended; its refusal line is
                // kept so that it can be printed in family order.
                if (family.Writable()) {
                    AppendPedigreeFamily(buffer, format, family.pedigree);
                    for (const ExportWarning& w : family.warnings)
                        lines.push_back("warning: " + FormatExportWarning(w));
                    ++written;
                } else {
                    lines.push_back(FormatExportRefusal(family));
                }
            }
            // The buffer is flushed each time it reaches 65536 bytes and after the last announced
            // record, which keeps memory bounded for large patient files.
            if (buffer.size() >= (1u << 16) || i == reader.AnnouncedCount()) {
                out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
                buffer.clear();
            }
            progress.Update(i);
        }
        // Finish is called only after a complete loop, so an earlier read error is never replaced
        // by its message.
        if (!readError)
            readError = reader.Finish();
        // Nothing matched --id or --patient: the miss is reported as a read error, which fails the
        // output.
        if (!readError && chosen == 0)
            readError = choice.MissMessage(reader.AnnouncedCount());
        // Example: 5 families chosen and 4 written succeeds, but fails under --strict; 1 chosen
        // and 0 written always fails. The failbit keeps OUT from being replaced.
        if (readError || (written < chosen && (options.strict || written == 0)))
            out.setstate(std::ios::failbit);
    };
    const auto saveError = WriteCliOutput(options.output, context.out, write);
    // Erased before any message goes to standard error, so the messages do not land on the bar's
    // line.
    progress.Clear();
    const std::string nothingWritten = toStandardOutput ? "what was written to standard output is incomplete"
                                                        : "nothing was written to '" + options.output + "'";
    // A read error is reported ahead of any refusal, and the collected warning and refusal lines
    // are not printed.
    if (readError) {
        context.err << InputName(options.input) << ": " << *readError << "\n"
                    << (toStandardOutput ? std::string("What was written to standard output is incomplete")
                                         : "Nothing was written to '" + options.output + "'")
                    << ".\n";
        return 1;
    }
    // The same condition that set failbit; only the "refused:" lines are printed, since the
    // warnings belong to families that were not saved.
    if (written < chosen && (options.strict || written == 0)) {
        for (const std::string& line : lines)
            if (line.rfind("refused: ", 0) == 0)
                context.err << line << "\n";
        context.err << (written == 0 ? "No family can be written" : "--strict: not every family can be written")
                    << " as " << WrittenFormatName(format) << "; " << nothingWritten << ".\n";
        return 1;
    }
    // Reached only when the write lambda itself succeeded, so this is a failure of the file or
    // stream itself.
    if (saveError) {
        context.err << *saveError << "\n";
        return 1;
    }
    // Written to standard output, the file is the output: what was done goes to standard error.
    std::ostream& report = toStandardOutput ? context.err : context.out;
    // On success every warning and refusal is printed, in family order, before the summary.
    for (const std::string& line : lines)
        report << line << "\n";
    report << "Wrote " << written;
    // Example: 4 of 5 written gives "Wrote 4 of 5 families"; with a single chosen family written <
    // chosen already failed above, so "Wrote 1 family" is the only singular form.
    if (written < chosen)
        report << " of " << chosen;
    report << (chosen == 1 ? " family" : " families") << " to " << OutputName(options.output) << " as "
           << WrittenFormatName(format) << "\n";
    return 0;
}

} // namespace

void AddExportCommand(CLI::App& app, CliContext& context)
{
    // Shared so that the options outlive this function: the callback that runs after parsing
    // captures the pointer.
    auto options = std::make_shared<ExportOptions>();
    CLI::App* command = app.add_subcommand(
        "export",
        "Write patients as a pedigree file: every patient as one family each (default), or the one chosen with --patient or --id. CanRisk files are written as version 2 with the woman's factors in header lines; BOADICEA as import format 4.0; PED as a LINKAGE pedigree with breast cancer as the phenotype. Every person gets a fixed id (Self, Mother, Father, MatGM, Sis1, Sis1D1, PatA1, ...); made-up people (fathers, partners, uncles who are only the fathers of cousins) carry no age, cancer or test. One 'warning:' line is printed for each thing the format cannot hold (relatives of unknown age, benign breast disease, HRT years, premenopausal status, ...). A family that the format's readers must refuse (a woman without an age, a cancer without any age) is named in a 'refused:' line and not written. OUT is replaced only when it was written completely; the patient file is never changed.");
    command->add_option("PATIENTS", options->input, "Patient file to read (-: standard input)")->required();
    command->add_option("OUT", options->output, "Pedigree file to write (-: standard output)")->required();
    command->add_option("-f,--format", options->format, "canrisk (default), boadicea or ped")
        ->check(CLI::IsMember({"canrisk", "boadicea", "ped"}, CLI::ignore_case));
    CLI::Option* patient = command->add_option("-p,--patient", options->patient, "Only this patient, by number from 1")
                               ->check(CLI::PositiveNumber);
    CLI::Option* id = command->add_option("--id", options->id, "Only this patient, by id (the first with it)");
    // --patient and --id cannot both be given; CLI11 refuses the command line before the callback
    // runs.
    patient->excludes(id);
    command->add_flag(
        "--strict", options->strict,
        "Write nothing and exit 1 when the format's readers would refuse any family (a woman without an age, a cancer without any age); without it such families are named and left out");
    command
        ->add_option("--year", options->year,
                     "Year of the export (default this year): a year of birth is this year minus the age")
        ->check(CLI::Range(1900, 9999));
    // Runs after parsing; the command's exit status is handed back through context.status.
    command->callback([options, id, &context] {
        options->idGiven = id->count() > 0;
        context.status = RunExport(*options, context);
    });
}
