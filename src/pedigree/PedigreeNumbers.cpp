// SPDX-License-Identifier: Apache-2.0
#include "pedigree/PedigreeNumbers.h"

#include <cstdio>
#include <cstdlib>

std::string FormatSignificant(double value, int digits)
{
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
    return buffer;
}

double RoundToSignificant(double value, int digits)
{
    // Rounds by writing the text and reading it back with strtod, so the result is exactly the
    // number that text holds.
    return std::strtod(FormatSignificant(value, digits).c_str(), nullptr);
}
