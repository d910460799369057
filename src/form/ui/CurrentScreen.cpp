// SPDX-License-Identifier: Apache-2.0
#include "form/ui/CurrentScreen.h"

namespace {

// Shared by the three functions below; SetCurrentScreen replaces it whole, and the two getters
// read single fields of it.
ScreenClassification g_screen;

} // namespace

ScreenClass CurrentScreenClass()
{
    return g_screen.screenClass;
}

bool LargeFonts()
{
    return g_screen.largeFonts;
}

void SetCurrentScreen(ScreenClassification screen)
{
    g_screen = screen;
}
