/*
 * Records drawing calls as SVG elements appended to a text body, then wraps that body into a
 * complete document when asked. Selection calls only change the current State, and later drawing
 * calls read it to build their stroke, fill and font attributes. Save and Restore push and pop
 * copies of that State. Text widths are estimated from a fixed advance table scaled by the em
 * size, so measuring needs no font engine. A cross-hatch fill only sets a flag, and Document emits
 * the pattern definition when that flag is set, so Document belongs after all drawing.
 */
#include "reports/SvgSurface.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// A positive font height counts as 1.15 em, so a height of 15 gives an em of about 13.04.
// FontHeight turns an em of 13 back into a cell of ceil(14.95) = 15.
constexpr double kCellPerEm = 1.15;
// The distance from the top of a text line down to its baseline, in ems. Text adds it to y because
// SVG places text by its baseline.
constexpr double kAscentPerEm = 0.905;

// Advance widths of the printable ASCII characters (32 to 126) of a common sans-serif face, in
// thousandths of an em; other characters (UTF-8 bytes of accented letters among them) take the
// width of 'n' for their first byte and nothing for the bytes that continue them.
// clang-format off
constexpr int kAdvance[95] = {
    278, 278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333, 278, 278, // ' ' to '/'
    556, 556, 556, 556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556, // '0' to '?'
    1015, 667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833, 722, 778, // '@' to 'O'
    667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 278, 278, 278, 469, 556, // 'P' to '_'
    333, 556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833, 556, 556, // '`' to 'o'
    556, 556, 333, 500, 278, 556, 500, 722, 500, 500, 500, 334, 260, 334, 584,      // 'p' to '~'
};
// clang-format on

constexpr int kBoldExtraPerMille = 56; // bold advances are about 0.056 em wider on average

// Writes #rrggbb in lower-case hex. Each channel is clamped to 0..255 first, so the result always
// has seven characters, which with the terminator fill the eight-byte buffer.
std::string Colour(Rgb c)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", std::clamp(c.red, 0, 255), std::clamp(c.green, 0, 255),
                  std::clamp(c.blue, 0, 255));
    return text;
}

std::string Number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

std::string Int(int value)
{
    return std::to_string(value);
}

} // namespace

// Works byte by byte. UTF-8 sequences pass through unchanged because none of their bytes equals
// one of the five escaped characters.
std::string XmlEscaped(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c; break;
        }
    }
    return out;
}

// Sizes below 1 become 1, so the viewBox is never empty or negative.
SvgSurface::SvgSurface(int width, int height) : m_width(std::max(width, 1)), m_height(std::max(height, 1)) {}

void SvgSurface::Save()
{
    m_saved.push_back(m_state);
}

// A Restore without a matching Save is ignored. The current point set by MoveTo is not part of
// State and stays as it is.
void SvgSurface::Restore()
{
    if (m_saved.empty())
        return;
    m_state = m_saved.back();
    m_saved.pop_back();
}

void SvgSurface::SelectFont(const std::string& face, int height, int weight)
{
    m_state.face = face;
    m_state.fontHeight = height;
    m_state.weight = weight;
}

void SvgSurface::SelectPen(PenStyle style, int width, Rgb colour)
{
    m_state.penStyle = style;
    m_state.penWidth = width;
    m_state.penColour = colour;
}

void SvgSurface::SelectFill(FillStyle style, Rgb colour)
{
    m_state.fillStyle = style;
    m_state.fillColour = colour;
}

// Only sets the current point; nothing is written until LineTo.
void SvgSurface::MoveTo(int x, int y)
{
    m_x = x;
    m_y = y;
}

// Draws from the current point with the current pen, then makes the end the new current point.
// Successive LineTo calls therefore form a connected path of separate line elements.
void SvgSurface::LineTo(int x, int y)
{
    m_body += "<line x1=\"" + Int(m_x) + "\" y1=\"" + Int(m_y) + "\" x2=\"" + Int(x) + "\" y2=\"" + Int(y) + "\""
              + StrokeAttributes() + "/>\n";
    MoveTo(x, y);
}

// Width and height are the coordinate differences: 10,20,110,70 becomes x 10, y 20, width 100,
// height 50.
void SvgSurface::Rectangle(int left, int top, int right, int bottom)
{
    m_body += "<rect x=\"" + Int(left) + "\" y=\"" + Int(top) + "\" width=\"" + Int(right - left) + "\" height=\""
              + Int(bottom - top) + "\"" + FillAttribute() + StrokeAttributes() + "/>\n";
}

// The centre and radii come from the bounding box as decimals, so an odd span keeps its half: left
// 0 and right 5 give cx 2.5 and rx 2.5.
void SvgSurface::Ellipse(int left, int top, int right, int bottom)
{
    m_body += "<ellipse cx=\"" + Number((left + right) / 2.0) + "\" cy=\"" + Number((top + bottom) / 2.0) + "\" rx=\""
              + Number((right - left) / 2.0) + "\" ry=\"" + Number((bottom - top) / 2.0) + "\"" + FillAttribute()
              + StrokeAttributes() + "/>\n";
}

// Uses the given colour with no outline, ignoring the selected pen and fill.
void SvgSurface::FillRect(int left, int top, int right, int bottom, Rgb colour)
{
    m_body += "<rect x=\"" + Int(left) + "\" y=\"" + Int(top) + "\" width=\"" + Int(right - left) + "\" height=\""
              + Int(bottom - top) + "\" fill=\"" + Colour(colour) + "\" stroke=\"none\"/>\n";
}

// x is the anchor point chosen by align. y is the top of the line, moved down by the ascent to the
// baseline: with an em of 13 and y 100 the baseline is 111.765. Weights of 600 and above are bold.
void SvgSurface::Text(int x, int y, const std::string& text, TextAlign align)
{
    const char* anchor = align == TextAlign::Left ? "start" : align == TextAlign::Centre ? "middle" : "end";
    const double em = EmSize();
    m_body += "<text x=\"" + Int(x) + "\" y=\"" + Number(y + kAscentPerEm * em) + "\" font-family=\""
              + XmlEscaped(m_state.face) + ", Arial, Helvetica, sans-serif\" font-size=\"" + Number(em) + "\""
              + (m_state.weight >= 600 ? " font-weight=\"bold\"" : "") + " text-anchor=\"" + anchor
              + "\" fill=\"#000000\" xml:space=\"preserve\">" + XmlEscaped(text) + "</text>\n";
}

// A negative (em) height is scaled by 1.15 and rounded up; a positive one is already a cell
// height.
int SvgSurface::FontHeight() const
{
    if (m_state.fontHeight < 0)
        return static_cast<int>(std::ceil(-m_state.fontHeight * kCellPerEm));
    return m_state.fontHeight;
}

// Sums per-mille advances byte by byte. Printable ASCII comes from the table, control bytes and
// UTF-8 lead bytes (0xC0 and up) count as 'n', and continuation bytes and 127 count as nothing.
// The total is scaled by the em and rounded up: 2500 per-mille at an em of 13 gives ceil(32.5) =
// 33.
int SvgSurface::TextWidth(const std::string& text) const
{
    const int extra = m_state.weight >= 600 ? kBoldExtraPerMille : 0;
    long long perMille = 0;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 32 && c < 127)
            perMille += kAdvance[c - 32] + extra;
        else if (c >= 0xC0 || c < 32)
            perMille += kAdvance['n' - 32] + extra;
    }
    return static_cast<int>(std::ceil(static_cast<double>(perMille) * EmSize() / 1000.0));
}

// The background rectangle is written before the body so every drawn element lies over it.
std::string SvgSurface::Document(const std::string& title) const
{
    std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + Int(m_width) + " " + Int(m_height)
                      + "\" width=\"" + Int(m_width) + "\" height=\"" + Int(m_height) + "\"";
    if (!title.empty())
        out += " role=\"img\" aria-label=\"" + XmlEscaped(title) + "\"><title>" + XmlEscaped(title) + "</title>\n";
    else
        out += ">\n";
    if (m_hatchUsed) {
        out += "<defs><pattern id=\"cross-hatch\" width=\"8\" height=\"8\" patternUnits=\"userSpaceOnUse\">"
               "<rect width=\"8\" height=\"8\" fill=\"#ffffff\"/>"
               "<path d=\"M0,0 L8,8 M8,0 L0,8\" stroke=\"#000000\" stroke-width=\"1\"/></pattern></defs>\n";
    }
    out += "<rect width=\"" + Int(m_width) + "\" height=\"" + Int(m_height) + "\" fill=\"#ffffff\"/>\n";
    out += m_body;
    out += "</svg>\n";
    return out;
}

// The inverse of FontHeight's scaling: -13 gives 13, and a cell height of 15 gives about 13.04.
double SvgSurface::EmSize() const
{
    if (m_state.fontHeight < 0)
        return -m_state.fontHeight;
    return m_state.fontHeight / kCellPerEm;
}

// A pen width of 0 is written as 1. Dash and dot lengths scale with the width: width 2 gives
// dashes of 12 on 6 and dots of 2 on 4.
std::string SvgSurface::StrokeAttributes() const
{
    const int width = std::max(m_state.penWidth, 1);
    std::string out = " stroke=\"" + Colour(m_state.penColour) + "\" stroke-width=\"" + Int(width) + "\"";
    if (m_state.penStyle == PenStyle::Dash)
        out += " stroke-dasharray=\"" + Int(6 * width) + " " + Int(3 * width) + "\"";
    else if (m_state.penStyle == PenStyle::Dot)
        out += " stroke-dasharray=\"" + Int(width) + " " + Int(2 * width) + "\"";
    return out;
}

// Not const because a cross-hatch fill records that Document must emit the pattern the url points
// to. In that case the fill colour is ignored.
std::string SvgSurface::FillAttribute()
{
    if (m_state.fillStyle == FillStyle::CrossHatch) {
        m_hatchUsed = true;
        return " fill=\"url(#cross-hatch)\"";
    }
    return " fill=\"" + Colour(m_state.fillColour) + "\"";
}
