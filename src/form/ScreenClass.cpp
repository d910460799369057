/*
 * Classifies the screen from its pixel width and horizontal dpi. ClassifyScreen only computes the
 * class, while SetScreenClass stores the result in the ScreenClass and LargeFonts globals.
 */
#include "form/ScreenClass.h"

int ScreenClass = 0;
bool LargeFonts = false;

ScreenClassification ClassifyScreen(int widthPixels, int dotsPerInch)
{
    // At 1024 pixels and 120 dpi, q = 98304 / 122880 = 0.8, which gives class 2.
    const double q = static_cast<double>(widthPixels * 96) / static_cast<double>(dotsPerInch * 1024);
    ScreenClassification c;
    c.largeFonts = dotsPerInch > 96;
    if (q < 0.7 && dotsPerInch > 96)
        c.screenClass = 4;
    else if (q < 0.7)
        c.screenClass = 3;
    else if (widthPixels < 1024)
        c.screenClass = 1;
    else if (dotsPerInch > 96 && q < 0.99)
        c.screenClass = 2;
    else
        c.screenClass = 0;
    return c;
}

void SetScreenClass(int widthPixels, int dotsPerInch)
{
    const ScreenClassification c = ClassifyScreen(widthPixels, dotsPerInch);
    ScreenClass = c.screenClass;
    LargeFonts = c.largeFonts;
}
