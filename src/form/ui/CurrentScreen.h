// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "reports/ScreenClass.h"

// The running program's screen classification: set once at start-up, before any window exists,
// and only read afterwards. Until it is set it is class 0 without large fonts.
ScreenClass CurrentScreenClass();
bool LargeFonts();
void SetCurrentScreen(ScreenClassification screen);
