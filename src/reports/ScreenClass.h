// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <optional>

// The classification of the screen that picks the layouts, dialog fonts, font sizes and line
// spacings that come in more than one size. A plain value; the running program's own
// classification is kept by the Qt layer (form/ui/CurrentScreen.h), set once at start-up.
class ScreenClass {
public:
    enum Code : int {
        kStandard = 0,        // at least 1024 pixels wide at 96 dpi, or wide enough for a larger resolution
        kNarrow = 1,          // narrower than 1024 pixels at normal size
        kWideLargeFonts = 2,  // about 1024 pixels with large fonts
        kSmall = 3,           // small screen, normal fonts
        kSmallLargeFonts = 4, // small screen, large fonts
    };

    constexpr ScreenClass(Code code = kStandard) : m_code(code) {}
    // The class numbered 0 to 4 as above, or nothing for any other number.
    static constexpr std::optional<ScreenClass> FromNumber(int number)
    {
        if (number < kStandard || number > kSmallLargeFonts)
            return std::nullopt;
        return ScreenClass(static_cast<Code>(number));
    }

    constexpr int Number() const { return m_code; }
    constexpr bool operator==(const ScreenClass&) const = default;

    // Class 0: the full layouts in the desktop's own font.
    constexpr bool IsStandard() const { return m_code == kStandard; }
    // Classes 0 and 2: about 1024 pixels wide or more, so the full-size layouts fit.
    constexpr bool IsFullWidth() const { return m_code == kStandard || m_code == kWideLargeFonts; }
    // Classes 3 and 4: the small screens.
    constexpr bool IsSmall() const { return m_code == kSmall || m_code == kSmallLargeFonts; }
    // Classes 1 and 3: the compact layout that most dialogs use; the main layout otherwise.
    constexpr bool UsesCompactLayout() const { return m_code == kNarrow || m_code == kSmall; }
    // Classes 2 and 4 arise only with large fonts (classes 0 and 1 may have them too).
    constexpr bool ImpliesLargeFonts() const { return m_code == kWideLargeFonts || m_code == kSmallLargeFonts; }

private:
    Code m_code;
};

struct ScreenClassification {
    ScreenClass screenClass;
    bool largeFonts = false; // the horizontal logical resolution is above 96 dots per inch
};

// With q = (w * 96) / (d * 1024): class 4 if q < 0.7 and d > 96; 3 if q < 0.7; 1 if w < 1024;
// 2 if d > 96 and q < 0.99; else 0. w is the width in pixels, d the horizontal logical dpi.
ScreenClassification ClassifyScreen(int widthPixels, int dotsPerInch);
