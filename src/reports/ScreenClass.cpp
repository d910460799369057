// SPDX-License-Identifier: Apache-2.0
#include "reports/ScreenClass.h"

ScreenClassification ClassifyScreen(int widthPixels, int dotsPerInch)
{
    // q compares the width in inches with 1024 pixels at 96 dpi. For example, 1280 pixels at 120
    // dpi give 1.0 and class 0, while 1024 at 120 give 0.8 and class 2.
    const double q = static_cast<double>(widthPixels * 96) / static_cast<double>(dotsPerInch * 1024);
    ScreenClassification c;
    c.largeFonts = dotsPerInch > 96;
    if (q < 0.7 && dotsPerInch > 96)
        c.screenClass = ScreenClass::kSmallLargeFonts;
    else if (q < 0.7)
        c.screenClass = ScreenClass::kSmall;
    else if (widthPixels < 1024)
        c.screenClass = ScreenClass::kNarrow;
    else if (dotsPerInch > 96 && q < 0.99)
        c.screenClass = ScreenClass::kWideLargeFonts;
    else
        c.screenClass = ScreenClass::kStandard;
    return c;
}
