// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <string>

// Numbers as the pedigree files and the patient file write them.

// value with at most digits significant digits, as "%.<digits>g" writes it: 1.65 -> "1.65",
// 168.00000000000003 -> "168" (digits 6).
std::string FormatSignificant(double value, int digits);

// value rounded to digits significant digits (the number that FormatSignificant's text reads as).
double RoundToSignificant(double value, int digits);
