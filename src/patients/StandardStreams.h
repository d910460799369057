// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <iosfwd>
#include <string>

// A program started with standard input, output or error closed (">&-") would give that number
// to the next file it opens, and what it prints would land in that file. This opens /dev/null
// read-only on each closed one instead, so that writes to it fail and are reported as lost.
void KeepStandardDescriptorsTaken();

// At the end of a program: flushes out and, when anything written to it was lost, writes
// "<program>: <what> could not be written completely: <reason>" to err and returns false.
bool CheckOutputWritten(std::ostream& out, std::ostream& err, const std::string& program, const std::string& what);
