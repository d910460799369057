// SPDX-License-Identifier: Apache-2.0
#include "evaluation/Version.h"

#include "CorvaneVersionText.h"

std::string CorvaneVersion()
{
    // Returns the macro's text from the generated CorvaneVersionText.h as a string.
    return CORVANE_VERSION_TEXT;
}
