#pragma once

// The screen's classification, written once at start-up and only read afterwards. It picks the
// layouts, dialog fonts, font sizes and line spacings that come in more than one size.
//
//   0  at least 1024 pixels wide at 96 dpi, or wide enough for a larger resolution
//   1  narrower than 1024 pixels at normal size
//   2  about 1024 pixels with large fonts
//   3  small screen, normal fonts
//   4  small screen, large fonts
extern int ScreenClass;
// The screen's horizontal logical resolution is above 96 dots per inch.
extern bool LargeFonts;

struct ScreenClassification {
    int screenClass = 0;
    bool largeFonts = false;
};

// With q = (w * 96) / (d * 1024): class 4 if q < 0.7 and d > 96; 3 if q < 0.7; 1 if w < 1024;
// 2 if d > 96 and q < 0.99; else 0. w is the width in pixels, d the horizontal logical dpi.
ScreenClassification ClassifyScreen(int widthPixels, int dotsPerInch);

// Sets ScreenClass and LargeFonts from ClassifyScreen.
void SetScreenClass(int widthPixels, int dotsPerInch);

// The compact layout serves classes 1 and 3; the main layout every other class.
inline bool UsesCompactLayout(int screenClass) { return screenClass == 1 || screenClass == 3; }
