#pragma once

#include "reports/DrawingSurface.h"

#include <string>
#include <vector>

// A drawing surface that writes an SVG document, one element per shape or text, in the
// surface's own units (one unit is one SVG user unit; the document's viewBox is 0 0 width
// height). It needs no font engine: text widths come from a table of the advance widths of a
// common sans-serif face (Arial, Helvetica, Liberation Sans and DejaVu Sans differ little), so
// the same drawing gives the same document everywhere.
//
// Font heights follow DrawingSurface: a negative height is the em height (the SVG font-size),
// a positive one the cell height, taken as 1.15 em. A text's y is the top of its line; the
// element's baseline is 0.905 em below it (the sans-serif ascent).
class SvgSurface : public DrawingSurface {
public:
    // width and height in surface units, at least 1.
    SvgSurface(int width, int height);

    void Save() override;
    void Restore() override;
    void SelectFont(const std::string& face, int height, int weight) override;
    void SelectPen(PenStyle style, int width, Rgb colour) override;
    void SelectFill(FillStyle style, Rgb colour) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void Rectangle(int left, int top, int right, int bottom) override;
    void Ellipse(int left, int top, int right, int bottom) override;
    void FillRect(int left, int top, int right, int bottom, Rgb colour) override;
    void Text(int x, int y, const std::string& text, TextAlign align) override;
    int FontHeight() const override;
    int TextWidth(const std::string& text) const override;

    // The whole document: the <svg> element with its viewBox, a white background, the
    // cross-hatch pattern when used, and the elements in drawing order. title, when given,
    // becomes the document's accessible name (role="img" with a <title>).
    std::string Document(const std::string& title = {}) const;

private:
    struct State {
        std::string face = "Arial";
        int fontHeight = -13;
        int weight = kFontWeightNormal;
        PenStyle penStyle = PenStyle::Solid;
        int penWidth = 0;
        Rgb penColour = kBlack;
        FillStyle fillStyle = FillStyle::Solid;
        Rgb fillColour = kWhite;
    };

    double EmSize() const;
    std::string StrokeAttributes() const;
    std::string FillAttribute();

    int m_width;
    int m_height;
    State m_state;
    std::vector<State> m_saved;
    int m_x = 0;
    int m_y = 0;
    bool m_hatchUsed = false;
    std::string m_body;
};

// Text with &, <, >, " and ' written as XML entities.
std::string XmlEscaped(const std::string& text);
