/*
 * Converts a pedigree file into a patient file in two passes over the same text held in memory.
 * The first pass imports every family only to count families and to print and tally each import
 * note. Those tallies decide whether anything is written: any refusal blocks the write, and
 * dropped or approximated notes block it only under --strict. The second pass runs inside
 * WriteFileAtomically, imports the text again and streams each family's record into a
 * PatientFileWriter sized with the counted families, so only one family is in memory at a time.
 */
#include "cli/Commands.h"

#include "patients/AtomicFile.h"
#include "patients/PatientFileFormat.h"
#include "patients/PatientFileIO.h"
#include "pedigree/PedigreeExchange.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <memory>
#include <ostream>

namespace {

struct ImportOptions {
    std::string input;
    std::string output;
    bool strict = false;
    int year = 0; // 0: this year
};

// The error_code overload does not throw: a missing OUT or any other failure yields false, so a
// new output file passes the check.
bool SameFile(const std::string& a, const std::string& b)
{
    std::error_code error;
    return std::filesystem::equivalent(a, b, error);
}

int RunImport(const ImportOptions& options, CliContext& context)
{
    // The same file under two names is refused with status 2 before anything is read or written.
    if (SameFile(options.input, options.output)) {
        context.err << "Refusing to write the patient file over the pedigree file '" << options.input << "'.\n";
        return 2;
    }
    std::string text;
    // The whole pedigree text stays in memory because both passes parse it.
    if (auto error = ReadWholeFile(options.input, text)) {
        context.err << *error << "\n";
        return 1;
    }
    const PedigreeImportOptions importOptions{options.year > 0 ? options.year : CurrentYear()};

    // First the whole file is read and imported for its notes, then again into the patient file,
    // so that only one family at a time is in memory.
    int families = 0, dropped = 0, approximated = 0, refused = 0;
    // Notes are printed to standard output as each family is imported, in file order, whether or
    // not the file is written later.
    std::optional<std::string> error = ImportPedigreeFamilies(text, importOptions, [&](PedigreeImportResult& family) {
        ++families;
        for (const ImportNote& note : family.notes) {
            context.out << FormatImportNote(note) << "\n";
            (note.kind == ImportNoteKind::Refused   ? refused
             : note.kind == ImportNoteKind::Dropped ? dropped
                                                    : approximated) += 1;
        }
    });
    if (error) {
        context.err << options.input << ": " << *error << "\n"
                    << "Nothing was written to '" << options.output << "'.\n";
        return 1;
    }
    // A refusal blocks the write even without --strict.
    if (refused > 0) {
        context.err << options.input << ": refused (" << refused << (refused == 1 ? " reason" : " reasons")
                    << " above); nothing was written to '" << options.output << "'.\n";
        return 1;
    }
    if (options.strict && dropped + approximated > 0) {
        context.err << options.input << ": --strict: " << dropped << " dropped and " << approximated
                    << " approximated; nothing was written to '" << options.output << "'.\n";
        return 1;
    }
    const auto saveError = WriteFileAtomically(options.output, [&](std::ostream& out) {
        // The first pass's family count is given to the writer up front, and the second pass over
        // the same text with the same options must produce the same families.
        PatientFileWriter writer(out, static_cast<std::size_t>(families));
        // error is reassigned so that a failure in the second pass also sets failbit, which keeps
        // OUT from being replaced.
        error = ImportPedigreeFamilies(text, importOptions,
                                       [&writer](PedigreeImportResult& family) { writer.Write(family.record); });
        writer.Finish();
        if (error)
            out.setstate(std::ios::failbit);
    });
    if (saveError) {
        context.err << *saveError << "\n";
        return 1;
    }
    context.out << "Wrote " << families << (families == 1 ? " patient" : " patients") << " to " << options.output
                << " (" << dropped << " dropped, " << approximated << " approximated)\n";
    return 0;
}

} // namespace

void AddImportCommand(CLI::App& app, CliContext& context)
{
    // Shared so that the options outlive this function; the callback captures the pointer.
    auto options = std::make_shared<ImportOptions>();
    CLI::App* command = app.add_subcommand(
        "import",
        "Read a CanRisk (versions 1 to 4) or BOADICEA (format 4.0) pedigree file and write a patient file, one patient per family, each the family's target (Target 1) with her relatives placed by their relation to her. One line is printed for each thing the patient record cannot hold: 'refused:' (the file cannot be imported: no target or several, a male target, more than 7 in a group, a person positive for both BRCA1 and BRCA2, a person in two places of the family), 'dropped:' (relatives outside the record's shape, men's cancers, other genes, pathology, factors without a place) or 'approximated:' (a negative test for one gene only, HRT use without its length, BMI without a height, ...). Exit status 1 when anything was refused, and with --strict when anything was dropped or approximated; then nothing is written. OUT is replaced only when it was written completely.");
    command->add_option("PEDIGREE", options->input, "Pedigree file to read")->required();
    command->add_option("OUT", options->output, "Patient file to write")->required();
    command->add_flag("--strict", options->strict,
                      "Write nothing and exit 1 when anything was dropped or approximated");
    command
        ->add_option(
            "--year", options->year,
            "Year of the import (default this year): an age given only as a year of birth is this year minus it")
        ->check(CLI::Range(1900, 9999));
    command->callback([options, &context] { context.status = RunImport(*options, context); });
}
