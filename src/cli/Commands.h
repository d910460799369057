// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <iosfwd>

namespace CLI {
class App;
}

// What a subcommand needs of the running command line: its output streams and the exit status
// it sets (0 success, 1 a refused file or a failed write).
struct CliContext {
    std::ostream& out;
    std::ostream& err;
    int status = 0;
};

// Each adds one subcommand to app; its callback runs the command and sets context.status.
// context must outlive the parse of app.
void AddCheckCommand(CLI::App& app, CliContext& context);
void AddConvertCommand(CLI::App& app, CliContext& context);
void AddBatchCommand(CLI::App& app, CliContext& context);
void AddEvaluateCommand(CLI::App& app, CliContext& context);
void AddExportCommand(CLI::App& app, CliContext& context);
void AddImportCommand(CLI::App& app, CliContext& context);
