// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "reports/DrawingSurface.h"

#include <string>
#include <vector>

// A surface that keeps every call with its coordinates and text, and the font, pen and fill in
// force when a shape or text was drawn. A font's height is the absolute value it was selected
// with; a text is 0.6 of that height wide per character, rounded up.
class RecordingSurface : public DrawingSurface {
public:
    // DialogDrawing compares Current() before and after drawing, so these defaults are what a
    // routine that restores everything leaves in place.
    struct Font {
        std::string face = "Default";
        int height = 20;
        int weight = kFontWeightNormal;
        bool operator==(const Font&) const = default;
    };
    struct Pen {
        PenStyle style = PenStyle::Solid;
        int width = 7;
        Rgb colour{1, 2, 3};
        bool operator==(const Pen&) const = default;
    };
    struct Fill {
        FillStyle style = FillStyle::Solid;
        Rgb colour{4, 5, 6};
        bool operator==(const Fill&) const = default;
    };
    struct State {
        Font font;
        Pen pen;
        Fill fill;
        bool operator==(const State&) const = default;
    };
    enum class Kind { Line, Rectangle, Ellipse, FillRect, Text };
    // A text's x1 equals x2 and y1 equals y2, both the anchor point. For FillRect, colour is the
    // colour passed in, while state still holds the fill in force.
    struct Item {
        Kind kind;
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0; // line ends, or bounding box
        std::string text;
        TextAlign align = TextAlign::Left;
        Rgb colour; // FillRect
        State state;
        // Integer division truncates: the box (0, 0, 5, 5) has centre 2, 2 and half-width 2.
        int CentreX() const { return (x1 + x2) / 2; }
        int CentreY() const { return (y1 + y2) / 2; }
        int Half() const { return (x2 - x1) / 2; }
    };

    // Save pushes a copy of the whole state and counts it, so Saves() stays above zero even after
    // every Save has been restored.
    void Save() override
    {
        m_saved.push_back(m_state);
        ++m_saves;
    }
    // A Restore with nothing saved is counted rather than failing, which lets Balanced() report
    // it.
    void Restore() override
    {
        if (m_saved.empty()) {
            ++m_unbalancedRestores;
            return;
        }
        m_state = m_saved.back();
        m_saved.pop_back();
    }
    // Each selection records the full state after the change, so a test can require that a routine
    // made no selection at all.
    void SelectFont(const std::string& face, int height, int weight) override
    {
        m_state.font = {face, height, weight};
        m_selections.push_back(m_state);
    }
    void SelectPen(PenStyle style, int width, Rgb colour) override
    {
        m_state.pen = {style, width, colour};
        m_selections.push_back(m_state);
    }
    void SelectFill(FillStyle style, Rgb colour) override
    {
        m_state.fill = {style, colour};
        m_selections.push_back(m_state);
    }
    void MoveTo(int x, int y) override
    {
        m_x = x;
        m_y = y;
    }
    // The line is recorded from the current point, and then the current point moves to its end, so
    // successive LineTo calls record a connected polyline. MoveTo records nothing.
    void LineTo(int x, int y) override
    {
        m_items.push_back({Kind::Line, m_x, m_y, x, y, {}, TextAlign::Left, {}, m_state});
        MoveTo(x, y);
    }
    void Rectangle(int l, int t, int r, int b) override
    {
        m_items.push_back({Kind::Rectangle, l, t, r, b, {}, TextAlign::Left, {}, m_state});
    }
    void Ellipse(int l, int t, int r, int b) override
    {
        m_items.push_back({Kind::Ellipse, l, t, r, b, {}, TextAlign::Left, {}, m_state});
    }
    void FillRect(int l, int t, int r, int b, Rgb colour) override
    {
        m_items.push_back({Kind::FillRect, l, t, r, b, {}, TextAlign::Left, colour, m_state});
    }
    void Text(int x, int y, const std::string& text, TextAlign align) override
    {
        m_items.push_back({Kind::Text, x, y, x, y, text, align, {}, m_state});
    }
    // Fonts may be selected with a negative height, as in -10, so the absolute value is returned.
    int FontHeight() const override { return m_state.font.height < 0 ? -m_state.font.height : m_state.font.height; }
    int TextWidth(const std::string& text) const override
    {
        return static_cast<int>(text.size()) * CharWidth(FontHeight());
    }
    // (3h + 4) / 5 is 0.6h rounded up for h of zero or more. A height of 16 gives 52 / 5 = 10, and
    // 20 gives 12.
    static int CharWidth(int fontHeight) { return (3 * fontHeight + 4) / 5; }

    const std::vector<Item>& Items() const { return m_items; }
    // Returns copies of the matching items in drawing order.
    std::vector<Item> Of(Kind kind) const
    {
        std::vector<Item> out;
        for (const Item& i : m_items)
            if (i.kind == kind)
                out.push_back(i);
        return out;
    }
    // Texts drawn at exactly this x, top to bottom in drawing order.
    std::vector<std::string> TextsAt(int x) const
    {
        std::vector<std::string> out;
        for (const Item& i : m_items)
            if (i.kind == Kind::Text && i.x1 == x)
                out.push_back(i.text);
        return out;
    }
    // Returns the first item of that kind whose truncated centre matches, or null when none does.
    const Item* ShapeAt(Kind kind, int cx, int cy) const
    {
        for (const Item& i : m_items)
            if (i.kind == kind && i.CentreX() == cx && i.CentreY() == cy)
                return &i;
        return nullptr;
    }
    // A line matches whichever end it was drawn from.
    bool HasLine(int x1, int y1, int x2, int y2) const
    {
        for (const Item& i : m_items)
            if (i.kind == Kind::Line
                && ((i.x1 == x1 && i.y1 == y1 && i.x2 == x2 && i.y2 == y2)
                    || (i.x1 == x2 && i.y1 == y2 && i.x2 == x1 && i.y2 == y1)))
                return true;
        return false;
    }
    const State& Current() const { return m_state; }
    // True only when every Save has been restored and no Restore found an empty stack.
    bool Balanced() const { return m_saved.empty() && m_unbalancedRestores == 0; }
    int Saves() const { return m_saves; }
    const std::vector<State>& Selections() const { return m_selections; }

private:
    State m_state;
    std::vector<State> m_saved;
    std::vector<State> m_selections;
    std::vector<Item> m_items;
    int m_x = 0, m_y = 0;
    int m_saves = 0;
    int m_unbalancedRestores = 0;
};
