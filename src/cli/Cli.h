// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <iosfwd>

// Runs corvane-cli with the given arguments (argv[0] is the program name) on the given
// streams. Returns the exit status: 0 success, 1 a refused file or a failed write (of a file
// or of out, which is checked at the end), 2 bad usage.
int RunCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err);
