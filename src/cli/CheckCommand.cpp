// SPDX-License-Identifier: Apache-2.0
#include "cli/Commands.h"
#include "cli/StandardPaths.h"
#include "patients/PatientFileFormat.h"
#include "patients/PatientFileIO.h"

#include <CLI/CLI.hpp>

#include <fstream>
#include <memory>
#include <ostream>

namespace {

// Holds the one path read by the check subcommand.
struct CheckOptions {
    std::string path;
};

// Reads every record with the full checks, one at a time, so that any size of file is checked
// in little memory.
int RunCheck(const CheckOptions& options, CliContext& context)
{
    std::ifstream in;
    if (auto error = OpenCliInput(options.path, in)) {
        context.err << *error << "\n";
        return 1;
    }
    // The reader is used only to validate the file, and each record overwrites the same
    // PatientRecord.
    PatientFileReader reader(in);
    std::optional<std::string> error = reader.ReadHeader();
    PatientRecord record;
    // The loop stops at the first error. Otherwise it reads exactly the announced number of
    // records.
    for (int i = 0; !error && i < reader.AnnouncedCount(); ++i)
        error = reader.ReadNext(record);
    // Finish runs only after every announced record was read, so its own check is reported in the
    // same way.
    if (!error)
        error = reader.Finish();
    if (error) {
        context.err << InputName(options.path) << ": " << *error << "\n";
        return 1;
    }
    // The count printed is the one announced in the header, which the loop above has confirmed by
    // reading that many records.
    context.out << InputName(options.path) << ": " << reader.AnnouncedCount()
                << (reader.AnnouncedCount() == 1 ? " patient" : " patients") << ", version "
                << PatientFileVersionName(reader.Version()) << "\n";
    return 0;
}

} // namespace

void AddCheckCommand(CLI::App& app, CliContext& context)
{
    auto options = std::make_shared<CheckOptions>();
    CLI::App* command = app.add_subcommand(
        "check",
        "Read a patient file with every check and print the number of patients and the version found (v6, v6Beta or no header), or the first problem, naming the record and the field.");
    command->add_option("PATIENTS", options->path, "Patient file to check (-: standard input)")->required();
    // The callback stores the result in context.status, which RunCli returns.
    command->callback([options, &context] { context.status = RunCheck(*options, context); });
}
