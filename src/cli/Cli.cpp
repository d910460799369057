// SPDX-License-Identifier: Apache-2.0
#include "cli/Cli.h"

#include "cli/Commands.h"
#include "evaluation/Version.h"
#include "patients/StandardStreams.h"

#include <CLI/CLI.hpp>

#include <ostream>
#include <string>
#include <vector>

// A new CLI11 app is built on each call. Every subcommand shares one context, whose status becomes
// the exit status.
int RunCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err)
{
    CLI::App app{"corvane-cli: headless tools for Corvane patient files and pedigree files"};
    app.footer("Exit status: 0 success, 1 a refused file or a failed write, 2 bad usage.\n"
               "Run 'corvane-cli SUBCOMMAND --help' for the arguments of one subcommand.");
    // Exactly one subcommand is required. Giving none makes the parse throw a ParseError, which
    // ends with status 2.
    app.require_subcommand(1);
    app.set_version_flag("--version", "corvane-cli " + CorvaneVersion() + "\n" + kCorvaneLicenseLine,
                         "Print the version and the licence and exit");
    CliContext context{out, err};
    AddCheckCommand(app, context);
    AddConvertCommand(app, context);
    AddBatchCommand(app, context);
    AddEvaluateCommand(app, context);
    AddExportCommand(app, context);
    AddImportCommand(app, context);
    // CLI11 reports help and version requests as exceptions. Both leave the status at 0.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        out << app.help();
    } catch (const CLI::CallForVersion& e) {
        out << e.what() << "\n";
    } catch (const CLI::ParseError& e) {
        // An unknown word where the subcommand belongs is named as such.
        const std::vector<std::string> extras = app.remaining();
        // No subcommand matched, and the first leftover word is not an option, so it is taken as a
        // mistyped command. For example, "chek" gives "unknown command 'chek'; the commands are
        // check convert batch evaluate export import".
        if (app.get_subcommands().empty() && !extras.empty() && !extras.front().starts_with("-")) {
            err << "corvane-cli: unknown command '" << extras.front() << "'; the commands are";
            for (const CLI::App* command : app.get_subcommands({}))
                err << " " << command->get_name();
            err << "\n";
        } else {
            err << e.what() << "\n";
        }
        err << "Run with --help for usage.\n";
        // Any parse error is bad usage.
        context.status = 2;
    }
    // Output that could not be written makes a success a failure; a failure has said why already.
    if (context.status == 0 && !CheckOutputWritten(out, err, "corvane-cli", "standard output"))
        context.status = 1;
    // The flush runs on every path, so buffered output is not left unwritten.
    out.flush();
    return context.status;
}
