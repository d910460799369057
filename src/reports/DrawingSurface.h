// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <string>

// A 2D drawing surface in whole-number units of its own (screen pixels, printer dots, picture
// units). y grows downwards. The drawing routines use nothing else, so the same routine serves
// a widget, a printed page, a PDF or SVG file and the clipboard picture.

struct Rgb {
    int red = 0, green = 0, blue = 0; // 0 to 255 each
    bool operator==(const Rgb&) const = default;
};

inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kRed{255, 0, 0};
inline constexpr Rgb kBlue{0, 0, 255};

enum class PenStyle { Solid, Dash, Dot };

// Fill of rectangles and ellipses: a solid colour, or black diagonal cross-hatching on white.
enum class FillStyle { Solid, CrossHatch };

// Horizontal placement of a text about its x; the y of a text is always the top of its line.
enum class TextAlign { Left, Centre, Right };

inline constexpr int kFontWeightNormal = 400;
inline constexpr int kFontWeightBold = 700;

class DrawingSurface {
public:
    virtual ~DrawingSurface() = default;

    // Save pushes the selected font, pen and fill; Restore brings back the last saved ones.
    // Every drawing routine that selects anything brackets its work with one Save and one
    // Restore, so the caller's selection survives it.
    virtual void Save() = 0;
    virtual void Restore() = 0;

    // height in surface units, read as a font height of the classic windowing kind: negative
    // is the character (em) height, positive the whole cell height (ascent plus descent).
    // weight from 100 to 900 (400 normal, 700 bold).
    virtual void SelectFont(const std::string& face, int height, int weight) = 0;
    // width 0 is the thinnest line the surface can draw.
    virtual void SelectPen(PenStyle style, int width, Rgb colour) = 0;
    // colour is ignored for CrossHatch.
    virtual void SelectFill(FillStyle style, Rgb colour) = 0;

    virtual void MoveTo(int x, int y) = 0;
    // A line in the selected pen from the current point; the end becomes the current point.
    virtual void LineTo(int x, int y) = 0;
    // Outline in the selected pen, inside in the selected fill; bounding box left, top, right,
    // bottom.
    virtual void Rectangle(int left, int top, int right, int bottom) = 0;
    virtual void Ellipse(int left, int top, int right, int bottom) = 0;
    // A solid rectangle without outline; selects nothing.
    virtual void FillRect(int left, int top, int right, int bottom, Rgb colour) = 0;
    // One line of text in the selected font, its top at y.
    virtual void Text(int x, int y, const std::string& text, TextAlign align) = 0;

    // Cell height of the selected font in surface units.
    virtual int FontHeight() const = 0;
    // Advance width of one line of text in the selected font, in surface units, rounded up.
    virtual int TextWidth(const std::string& text) const = 0;
};

// Restores the surface when it leaves scope.
class SurfaceStateGuard {
public:
    explicit SurfaceStateGuard(DrawingSurface& surface) : m_surface(surface) { m_surface.Save(); }
    ~SurfaceStateGuard() { m_surface.Restore(); }
    SurfaceStateGuard(const SurfaceStateGuard&) = delete;
    SurfaceStateGuard& operator=(const SurfaceStateGuard&) = delete;

private:
    DrawingSurface& m_surface;
};
