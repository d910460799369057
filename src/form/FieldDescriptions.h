// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "form/FormFields.h"

#include <string>

// What the patient form says about its fields beyond their labels: the names a screen reader
// reads and the tooltips. Both are made from the field table (FormFields.h), the entry kinds
// (ValueEntry.h) and the model's valid ranges (ModelInputRanges.h), so they never disagree with
// what the form accepts.

// The accessible name of a field: its box, the relative's column and the value, without the
// labels' colons and line breaks, e.g. "Sisters, sister 2, age", "Maternal aunts, aunt 1,
// breast cancer", "Personal factors, menarche", "Patient id". For a radio field, choice names
// one button ("Parity, parous"); -1 names the group ("Parity"). Every field and button of the
// form has a name of its own.
std::string FieldAccessibleName(FormField field, int choice = -1);

// The tooltip of a field: what it takes, its valid range and, where they are answers, what "?"
// and "u" mean there, e.g. for a relative's age "Her age at her first breast cancer, or the age
// she reached, in whole years: 1 to 125. ? = not known (an age is estimated from the woman's);
// u = unknown (she is left out of the calculation)." Empty for the read-only texts.
std::string FieldToolTip(FormField field);
