// SPDX-License-Identifier: Apache-2.0
#include "cli/Commands.h"
#include "cli/StandardPaths.h"
#include "patients/AtomicFile.h"
#include "patients/PatientFileFormat.h"
#include "patients/PatientFileIO.h"

#include <CLI/CLI.hpp>

#include <fstream>
#include <memory>
#include <ostream>

namespace {

// IN and OUT as given on the command line, where "-" means a standard stream.
struct ConvertOptions {
    std::string input;
    std::string output;
};

// Streams record by record from the input into a temporary output file, so that memory stays
// small; the output replaces its target only when every record was read and written.
int RunConvert(const ConvertOptions& options, CliContext& context)
{
    std::ifstream in;
    if (auto error = OpenCliInput(options.input, in)) {
        context.err << *error << "\n";
        return 1;
    }
    PatientFileReader reader(in);
    if (auto error = reader.ReadHeader()) {
        context.err << InputName(options.input) << ": " << *error << "\n";
        return 1;
    }

    std::optional<std::string> readError;
    // The lambda runs inside WriteCliOutput, so the records are read as they are written and never
    // all held in memory.
    const auto write = [&reader, &readError](std::ostream& out) {
        // The input's line ends and byte-order mark are kept.
        PatientFileWriter writer(out, static_cast<std::size_t>(reader.AnnouncedCount()), reader.Layout());
        PatientRecord record;
        for (int i = 0; i < reader.AnnouncedCount(); ++i) {
            // The assignment in the condition keeps the first read error and stops the copy there.
            if ((readError = reader.ReadNext(record)))
                break;
            writer.Write(record);
        }
        // The writer and the reader are finished only when every announced record was read. The
        // reader's Finish can still report an error.
        if (!readError) {
            writer.Finish();
            readError = reader.Finish();
        }
        // The failbit makes the write count as failed in WriteCliOutput, so an input error is not
        // taken for a complete output.
        if (readError)
            out.setstate(std::ios::failbit);
    };
    const bool toStandardOutput = IsStandardStream(options.output);
    const auto saveError = WriteCliOutput(options.output, context.out, write);
    // The read error is checked first, because it also causes a save error. The input's message is
    // the more useful one.
    if (readError) {
        context.err << InputName(options.input) << ": " << *readError << "\n";
        // Standard output cannot be taken back, so the message warns that its output is partial
        // instead of saying nothing was written.
        if (toStandardOutput)
            context.err << "What was written to standard output is incomplete.\n";
        else
            context.err << "Nothing was written to '" << options.output << "'.\n";
        return 1;
    }
    if (saveError) {
        context.err << *saveError << "\n";
        return 1;
    }
    // Written to standard output, the file is the output: what was done goes to standard error.
    (toStandardOutput ? context.err : context.out)
        << "Wrote " << reader.AnnouncedCount() << (reader.AnnouncedCount() == 1 ? " patient" : " patients") << " to "
        << OutputName(options.output) << " as v6 (read as " << PatientFileVersionName(reader.Version()) << ")\n";
    return 0;
}

} // namespace

// The options are shared with the callback, which runs during the parse after this function has
// returned.
void AddConvertCommand(CLI::App& app, CliContext& context)
{
    auto options = std::make_shared<ConvertOptions>();
    CLI::App* command = app.add_subcommand(
        "convert",
        "Read a patient file of any accepted version (v6, v6Beta, no header) and write it as v6. OUT is replaced only when the whole file was read and written; a refused IN leaves OUT as it was.");
    command->add_option("IN", options->input, "Patient file to read (-: standard input)")->required();
    command->add_option("OUT", options->output, "Patient file to write (may be IN itself; -: standard output)")
        ->required();
    command->callback([options, &context] { context.status = RunConvert(*options, context); });
}
