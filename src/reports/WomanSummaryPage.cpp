// SPDX-License-Identifier: Apache-2.0
#include "reports/WomanSummaryPage.h"

#include "reports/IconArray.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// Every text on the page is set in this face, both when Build measures and when blocks draw.
constexpr char kFace[] = "Arial";

// A block of the page: its height, and how to draw it with its top at y.
struct Block {
    // Includes the space after the block. Paginate and Draw both advance y by it, so they agree on
    // where each block lands.
    int height = 0;
    // Receives the surface and the block's top. It holds everything measured at build time, so
    // drawing needs no further measuring.
    std::function<void(DrawingSurface&, int y)> draw;
    bool keepWithNext = false; // a heading stays on the page of what follows it
};

// Builds measured blocks once, splits them into pages and draws one page on demand. It keeps a
// reference to the surface and blocks that point into the summary, so it must not outlive either;
// both entry points use it as a temporary.
class Layout {
public:
    // A summary that would run over one page is tried again in smaller type, down to 85 %,
    // before it takes a further page.
    Layout(DrawingSurface& s, const WomanSummaryGeometry& g, const WomanSummary& summary) : m_s(s), m_g(g)
    {
        // Each pass scales from the caller's sizes, not the previous pass's, and rebuilds from
        // scratch because wrapping depends on the font. Integer division truncates: a body height
        // of 40 becomes 36 at 92 % and 34 at 85 %. If the summary still needs more than one page
        // at 85 %, that layout is kept.
        for (const int percent : {100, 92, 85}) {
            m_g.bodyFontHeight = g.bodyFontHeight * percent / 100;
            m_g.headingFontHeight = g.headingFontHeight * percent / 100;
            m_g.titleFontHeight = g.titleFontHeight * percent / 100;
            m_blocks.clear();
            m_pages.clear();
            Build(summary);
            Paginate();
            if (Pages() == 1)
                break;
        }
    }

    int Pages() const { return static_cast<int>(m_pages.size()); }

    // A page out of range draws nothing, and the guard restores the caller's surface state
    // afterwards. The footer goes on the last page with its bottom on the bottom margin; that page
    // may hold no blocks.
    void Draw(int page)
    {
        if (page < 0 || page >= Pages())
            return;
        SurfaceStateGuard guard(m_s);
        if (m_g.fillGround)
            m_s.FillRect(0, 0, m_g.width, m_g.height, kWhite);
        int y = m_g.top;
        for (const std::size_t index : m_pages[static_cast<std::size_t>(page)]) {
            m_blocks[index].draw(m_s, y);
            y += m_blocks[index].height;
        }
        if (page == Pages() - 1)
            m_footer.draw(m_s, m_g.height - m_g.bottom - m_footer.height);
    }

private:
    int Width() const { return m_g.width - m_g.left - m_g.right; }
    // Half the body font height is the unit of vertical spacing between blocks.
    int Gap() const { return m_g.bodyFontHeight / 2; }

    // Wraps and measures with the font selected on the surface, then captures the lines and line
    // height by value so drawing repeats exactly what was measured. The draw lambda selects the
    // font again because the surface state at drawing time may differ.
    Block Text(const std::string& text, int fontHeight, int weight, int left, int width, int spaceAfter)
    {
        m_s.SelectFont(kFace, fontHeight, weight);
        const std::vector<std::string> lines = WrapText(m_s, text, width);
        const int lineHeight = m_s.FontHeight();
        Block b;
        b.height = static_cast<int>(lines.size()) * lineHeight + spaceAfter;
        b.draw = [lines, fontHeight, weight, left, lineHeight](DrawingSurface& s, int y) {
            s.SelectFont(kFace, fontHeight, weight);
            for (std::size_t i = 0; i < lines.size(); ++i)
                s.Text(left, y + static_cast<int>(i) * lineHeight, lines[i], TextAlign::Left);
        };
        return b;
    }

    // A negative spaceAfter stands for the default gap, so callers can still ask for zero.
    void Paragraph(const std::string& text, int spaceAfter = -1)
    {
        m_blocks.push_back(
            Text(text, m_g.bodyFontHeight, kFontWeightNormal, m_g.left, Width(), spaceAfter < 0 ? Gap() : spaceAfter));
    }
    void Heading(const std::string& text)
    {
        Block b = Text(text, m_g.headingFontHeight, kFontWeightBold, m_g.left, Width(), Gap() / 2);
        b.keepWithNext = true;
        m_blocks.push_back(std::move(b));
    }

    // The two arrays side by side, each under its heading and over its sentence.
    void Arrays(const WomanSummary& summary)
    {
        // The gap between the columns is a sixteenth of the text width: a width of 1600 gives a
        // gap of 100 and columns of 750.
        const int gap = Width() / 16;
        const int columnWidth = (Width() - gap) / 2;
        struct Column {
            Block heading, sentence;
            const ExplainedFigure* figure;
            int left;
        };
        std::vector<Column> columns;
        const ExplainedFigure* figures[] = {&summary.explained.risk10, &summary.explained.lifetime};
        const std::string* headings[] = {&summary.next10Heading, &summary.lifetimeHeading};
        for (int i = 0; i < 2; ++i) {
            const int left = m_g.left + i * (columnWidth + gap);
            columns.push_back({Text(*headings[i], m_g.headingFontHeight, kFontWeightBold, left, columnWidth, Gap() / 2),
                               Text(figures[i]->sentence, m_g.bodyFontHeight, kFontWeightNormal, left, columnWidth, 0),
                               figures[i], left});
        }
        // Icon arrays use four fifths of the body size, so 40 becomes 32.
        const int arrayFont = m_g.bodyFontHeight * 4 / 5;
        int headingHeight = 0, arrayHeight = 0, sentenceHeight = 0;
        // Each part takes the taller of the two columns' heights, so the arrays and the sentences
        // start at the same y in both columns.
        for (const Column& c : columns) {
            headingHeight = std::max(headingHeight, c.heading.height);
            arrayHeight = std::max(arrayHeight,
                                   IconArrayHeight({c.left, 0, columnWidth, arrayFont, Voice::Woman}, c.figure->outOf));
            sentenceHeight = std::max(sentenceHeight, c.sentence.height);
        }
        Block b;
        b.height = headingHeight + arrayHeight + Gap() + sentenceHeight + Gap();
        // The columns are copied in, but each holds a pointer to a figure in the summary, so this
        // block can be drawn only while that summary exists.
        b.draw = [columns, headingHeight, arrayHeight, columnWidth, arrayFont, gap = Gap()](DrawingSurface& s, int y) {
            for (const Column& c : columns) {
                c.heading.draw(s, y);
                DrawIconArray(s, {c.left, y + headingHeight, columnWidth, arrayFont, Voice::Woman}, *c.figure);
                c.sentence.draw(s, y + headingHeight + arrayHeight + gap);
            }
        };
        m_blocks.push_back(std::move(b));
    }

    void Build(const WomanSummary& summary)
    {
        SurfaceStateGuard guard(m_s);
        // The title takes two thirds of the width, which leaves room for the forWhom text. That
        // text is right-aligned on the same top line in body type.
        Block title = Text(summary.title, m_g.titleFontHeight, kFontWeightBold, m_g.left, Width() * 2 / 3, Gap());
        if (!summary.forWhom.empty()) {
            const int right = m_g.width - m_g.right;
            const std::string forWhom = summary.forWhom;
            // The title's own draw is captured and called first; the right-aligned text is then
            // drawn on the same row.
            title.draw = [draw = title.draw, forWhom, right, h = m_g.bodyFontHeight](DrawingSurface& s, int y) {
                draw(s, y);
                s.SelectFont(kFace, h, kFontWeightNormal);
                s.Text(right, y, forWhom, TextAlign::Right);
            };
        }
        m_blocks.push_back(std::move(title));
        Paragraph(summary.intro, Gap() * 2);
        // When the explanation carries a message, that message takes the place of the arrays and
        // the genes section.
        if (summary.explained.message) {
            Paragraph(*summary.explained.message, Gap() * 2);
        } else {
            Arrays(summary);
            Heading(summary.genesHeading);
            Paragraph(summary.explained.carrierSentence, Gap() / 2);
            Paragraph(summary.genesMeaning, Gap() * 2);
        }
        Heading(summary.takenInHeading);
        // Her own factors run on as one paragraph; each relative has a line.
        std::string factors;
        for (const auto& line : summary.herFactors)
            factors += (factors.empty() ? "" : " ") + line;
        Paragraph(factors);
        for (const auto& line : summary.family)
            Paragraph(line, 0);
        // Adds extra space after the family lines. With no family lines it goes after the factors
        // paragraph, which is always present.
        m_blocks.back().height += Gap() * 2;
        Heading(summary.notCoveredHeading);
        for (const auto& line : summary.notCovered)
            Paragraph(line, Gap() / 2);

        // The clinician's name and the date, on lines to write on.
        m_s.SelectFont(kFace, m_g.bodyFontHeight, kFontWeightNormal);
        const int lineHeight = m_s.FontHeight();
        const int half = Width() / 2;
        // Widths are measured here under the body font, so each writing line can start half a line
        // after its text.
        const int clinicianWidth = m_s.TextWidth(summary.clinician), dateWidth = m_s.TextWidth(summary.date);
        m_footer.height = lineHeight * 2;
        // Captures the layout itself for m_g, so the footer can only be drawn while this Layout
        // exists. The clinician's line ends one line short of the middle; the date's line runs to
        // the right margin.
        m_footer.draw = [=, this, clinician = summary.clinician, date = summary.date](DrawingSurface& s, int y) {
            s.SelectFont(kFace, m_g.bodyFontHeight, kFontWeightNormal);
            s.SelectPen(PenStyle::Solid, 0, kBlack);
            const int base = y + lineHeight;
            s.Text(m_g.left, y + lineHeight / 4, clinician, TextAlign::Left);
            s.MoveTo(m_g.left + clinicianWidth + lineHeight / 2, base);
            s.LineTo(m_g.left + half - lineHeight, base);
            s.Text(m_g.left + half, y + lineHeight / 4, date, TextAlign::Left);
            s.MoveTo(m_g.left + half + dateWidth + lineHeight / 2, base);
            s.LineTo(m_g.width - m_g.right, base);
        };
    }

    // A block that does not fit starts a new page unless the current page is empty, so a block
    // taller than a page still gets a page of its own. For a heading, the following block's height
    // also counts: with y 2800 and page bottom 3000, a heading of 100 and a next block of 300 make
    // 3200, which sends the heading over. The last block must fit together with the footer; if the
    // footer still does not fit, it gets an extra page.
    void Paginate()
    {
        const int pageBottom = m_g.height - m_g.bottom;
        m_pages.emplace_back();
        int y = m_g.top;
        for (std::size_t i = 0; i < m_blocks.size(); ++i) {
            // A heading goes to the next page with the block under it.
            int needed = m_blocks[i].height;
            if (m_blocks[i].keepWithNext && i + 1 < m_blocks.size())
                needed += m_blocks[i + 1].height;
            const bool last = i + 1 == m_blocks.size();
            if (last)
                needed += m_footer.height;
            if (y + needed > pageBottom && !m_pages.back().empty()) {
                m_pages.emplace_back();
                y = m_g.top;
            }
            m_pages.back().push_back(i);
            y += m_blocks[i].height;
        }
        if (y + m_footer.height > pageBottom)
            m_pages.emplace_back();
    }

    DrawingSurface& m_s;
    WomanSummaryGeometry m_g;
    std::vector<Block> m_blocks;
    Block m_footer;
    std::vector<std::vector<std::size_t>> m_pages;
};

} // namespace

// At 600 dots per inch the margins are 360. The cell heights are 600*11*115/7200 = 105 for the
// body, 124 for headings and 172 for the title, all truncated.
WomanSummaryGeometry PrintedWomanSummaryGeometry(int width, int height, int X, int Y)
{
    WomanSummaryGeometry g;
    g.width = width;
    g.height = height;
    g.left = g.right = X * 3 / 5;
    g.top = g.bottom = Y * 3 / 5;
    // Cell heights: a point is 1/72 inch, a line about 1.15 em.
    g.bodyFontHeight = Y * 11 * 115 / (72 * 100);
    g.headingFontHeight = Y * 13 * 115 / (72 * 100);
    g.titleFontHeight = Y * 18 * 115 / (72 * 100);
    return g;
}

// Builds the whole layout only to count its pages.
int WomanSummaryPageCount(DrawingSurface& surface, const WomanSummaryGeometry& g, const WomanSummary& summary)
{
    return Layout(surface, g, summary).Pages();
}

// Lays the summary out again before drawing. Page numbers therefore match WomanSummaryPageCount
// when the same surface, geometry and summary are given.
void DrawWomanSummaryPage(DrawingSurface& surface, const WomanSummaryGeometry& g, const WomanSummary& summary, int page)
{
    Layout(surface, g, summary).Draw(page);
}
