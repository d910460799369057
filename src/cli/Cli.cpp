#include "cli/Cli.h"

#include <CLI/CLI.hpp>

#include <ostream>

int RunCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err)
{
    CLI::App app{"corvane-cli: headless tools for Corvane patient files"};
    app.require_subcommand(1);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        out << app.help();
        return 0;
    } catch (const CLI::ParseError& e) {
        err << e.what() << "\n" << "Run with --help for usage.\n";
        return 2;
    }
    return 0;
}
