#pragma once

#include <string>

// The program's version as shown by --version, the risk-file summary, `evaluate --json` and the
// report header: "6.0.0", followed by " (git 1a2b3c4)" when built from a git clone or from a tree
// exported with `git archive`. The revision is the one checked out when the program was built.
std::string CorvaneVersion();

// The licence Corvane is released under, as the second line of every program's --version states
// it (the first names the program and its version) and the about box repeats it.
inline constexpr char kCorvaneLicenseLine[] = "License: Apache-2.0 (Apache License, Version 2.0)";
