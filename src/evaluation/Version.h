#pragma once

#include <string>

// The program's version as shown by --version, the risk-file summary, `evaluate --json` and the
// report header: "6.0.0", followed by " (git 1a2b3c4)" when built from a git clone.
std::string CorvaneVersion();
