// SPDX-License-Identifier: Apache-2.0
#include "reports/ReportNotes.h"

#include "evaluation/Version.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>

// Joins up to three parts: the patient count is added only after a patient number, and the file
// name follows " in " after a number and a comma otherwise. So an empty id, number 0 and file
// "f.txt" give "no id, f.txt", while number 2 of 0 gives "X, patient 2 in f.txt".
std::string ReportHeaderLeft(const ReportHeader& header)
{
    std::string text = header.id.empty() ? "no id" : header.id;
    if (header.patientNumber > 0) {
        text += ", patient " + std::to_string(header.patientNumber);
        if (header.patientCount > 0)
            text += " of " + std::to_string(header.patientCount);
    }
    if (!header.fileName.empty())
        text += (header.patientNumber > 0 ? " in " : ", ") + header.fileName;
    return text;
}

// With an empty date the text is only the program's name and version, with no "Report of" before
// it.
std::string ReportHeaderRight(const ReportHeader& header)
{
    std::string text = header.date.empty() ? "" : "Report of " + header.date + ", ";
    return text + "Corvane " + CorvaneVersion();
}

std::string TodayText()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's own tm rather than a shared static one, so calls from two
    // threads don't overwrite each other's result.
    localtime_r(&now, &local);
    // The ten characters of YYYY-MM-DD and the terminator fit in 16.
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

// Returns at the first negative age found. The cousin scan reads only as many groups as both
// counts allow, so 2 maternal aunts with 3 cousin groups check groups 0 and 1 only.
bool HasEstimatedRelativeAge(const PatientRecord& r)
{
    // Every count is clamped to 0..kGroupCapacity before it indexes members or groups, so a
    // negative count reads nothing and an oversized one reads no further than the full array.
    const auto n = [](int count) { return std::clamp(count, 0, kGroupCapacity); };
    const auto any = [&](const RelativeGroup& g) {
        for (int j = 0; j < n(g.count); ++j)
            if (g.members[static_cast<std::size_t>(j)].age < 0)
                return true;
        return false;
    };
    if (r.mother.age < 0 || r.maternalGrandmother.age < 0 || r.paternalGrandmother.age < 0)
        return true;
    for (const RelativeGroup* g :
         {&r.sisters, &r.daughters, &r.maternalAunts, &r.paternalAunts, &r.maternalHalfSisters, &r.paternalHalfSisters})
        if (any(*g))
            return true;
    // Cousins count only as the daughters of an aunt the record holds; nieces and uncles'
    // daughters as far as their sets reach.
    for (const auto& [aunts, cousins] :
         {std::pair{&r.maternalAunts, &r.maternalCousins}, std::pair{&r.paternalAunts, &r.paternalCousins}})
        for (int i = 0; i < std::min(n(aunts->count), n(cousins->count)); ++i)
            if (any(cousins->groups[static_cast<std::size_t>(i)]))
                return true;
    // These sets are read up to their own clamped count, with no aunt count to limit them.
    for (const RelativeGroupSet* set : {&r.nieces, &r.maternalUncleDaughters, &r.paternalUncleDaughters})
        for (int i = 0; i < n(set->count); ++i)
            if (any(set->groups[static_cast<std::size_t>(i)]))
                return true;
    return false;
}

// With age 40 and horizon 45 the first line ends "to age 85.". The estimate note, when present,
// sits between that span and the closing line.
std::vector<std::string> ReportFooterLines(int age, int horizon, bool agesEstimated)
{
    std::vector<std::string> lines;
    lines.push_back("Lifetime risk is the risk of breast cancer from her present age (" + std::to_string(age)
                    + ") to age " + std::to_string(age + horizon) + ".");
    if (agesEstimated)
        lines.push_back("Relatives' ages shown as \"?\" are unknown; the model estimated them.");
    lines.push_back("These figures are estimates from a risk model, for use by qualified health professionals.");
    return lines;
}

namespace {

// Chooses how DrawEntry draws an entry's key: one of four symbols, or Sample for a text label
// drawn in place of a symbol.
enum class Key { Breast, Ovary, Both, Arrow, Sample };

// Symbol entries leave sample empty, and KeyWidth and DrawEntry read it only for Sample.
struct Entry {
    Key key;
    const char* sample; // the label shown, for Sample
    const char* text;
};

// Two groups, each starting a row: the symbols, then the labels.
constexpr std::array<Entry, 4> kSymbols{{
    {Key::Breast, "", "Breast cancer"},
    {Key::Ovary, "", "Ovarian cancer"},
    {Key::Both, "", "Both: filled, with an Ov line"},
    {Key::Arrow, "", "The woman assessed"},
}};
// Each label entry's key is its sample text, measured and drawn in the tree's label font.
constexpr std::array<Entry, 7> kLabels{{
    {Key::Sample, "45", "Age, at breast cancer if she had it"},
    {Key::Sample, "Ov 52", "Ovarian cancer at 52"},
    {Key::Sample, "Bil 50", "Second breast at 50"},
    {Key::Sample, "Neg", "No mutation found"},
    {Key::Sample, "BRCA1", "BRCA1 mutation"},
    {Key::Sample, "BRCA2", "BRCA2 mutation"},
    {Key::Sample, "?", "Age unknown"},
}};

// Measures both fonts once and then lays the entries out the same way whether measuring or
// drawing, so the height that TreeLegendHeight reports matches what DrawTreeLegend draws.
class Legend {
public:
    Legend(DrawingSurface& s, const LegendGeometry& g) : m_s(s), m_g(g)
    {
        SurfaceStateGuard guard(m_s);
        m_s.SelectFont(m_g.face, m_g.fontHeight, kFontWeightNormal);
        m_textCell = m_s.FontHeight();
        m_s.SelectFont("Times New Roman", m_g.labelFontHeight, kFontWeightNormal);
        m_labelCell = m_s.FontHeight();
        // A row fits the taller font cell or the symbol, plus a gap of a third of a text cell (at
        // least 1). For example, cells of 14 and 16 with symbolHalf 5 give 16 + 4 = 20.
        m_row = std::max({m_textCell, m_labelCell, 2 * m_g.symbolHalf}) + std::max(m_textCell / 3, 1);
    }

    // Lays the entries out, drawing them when draw is set; returns the height taken.
    int Run(bool draw)
    {
        int rows = 0;
        // Each group opens a new row, so labels never share a row with symbols; the size is chosen
        // by which array's start is being walked.
        for (const auto* group : {&kSymbols[0], &kLabels[0]}) {
            const std::size_t count = group == &kSymbols[0] ? kSymbols.size() : kLabels.size();
            int x = m_g.x;
            ++rows;
            for (std::size_t k = 0; k < count; ++k) {
                const Entry& e = group[k];
                const int keyWidth = KeyWidth(e);
                const int width = keyWidth + m_textCell / 3 + TextWidth(m_g.face, m_g.fontHeight, e.text);
                // Wraps only when the entry is not first on its row, so an entry wider than the
                // whole width sits alone on a row and overhangs.
                if (x > m_g.x && x + width > m_g.x + m_g.width) {
                    x = m_g.x;
                    ++rows;
                }
                if (draw)
                    DrawEntry(e, x, m_g.y + (rows - 1) * m_row, keyWidth);
                x += width + m_textCell;
            }
        }
        // The height includes the gap below the last row.
        return rows * m_row;
    }

private:
    int TextWidth(const std::string& face, int height, const std::string& text)
    {
        SurfaceStateGuard guard(m_s);
        m_s.SelectFont(face, height, kFontWeightNormal);
        return m_s.TextWidth(text);
    }

    int KeyWidth(const Entry& e)
    {
        const int symbol = 2 * m_g.symbolHalf;
        switch (e.key) {
        case Key::Sample: return TextWidth("Times New Roman", m_g.labelFontHeight, e.sample);
        default: return symbol;
        }
    }

    void DrawEntry(const Entry& e, int x, int top, int keyWidth)
    {
        SurfaceStateGuard guard(m_s);
        const int h = m_g.symbolHalf;
        // The vertical centre of the row without its gap. With a row of 20 and a gap of 4, it is
        // top + 8.
        const int cy = top + (m_row - std::max(m_textCell / 3, 1)) / 2;
        m_s.SelectPen(PenStyle::Solid, 1, kBlack);
        switch (e.key) {
        case Key::Breast:
        // Both shares the filled circle of Breast.
        case Key::Both:
            m_s.SelectFill(FillStyle::Solid, kBlack);
            m_s.Ellipse(x, cy - h, x + 2 * h, cy + h);
            break;
        case Key::Ovary:
            // A cross-hatched circle on white tells ovarian cancer from the filled breast symbol.
            m_s.SelectFill(FillStyle::CrossHatch, kWhite);
            m_s.Ellipse(x, cy - h, x + 2 * h, cy + h);
            break;
        case Key::Arrow: {
            // The tree's arrow, its tip at the lower left.
            const int tipX = x, tipY = cy + h;
            // The shaft runs from the upper right down to the tip; the next two strokes from the
            // tip form the head.
            m_s.MoveTo(x + 2 * h, cy - h);
            m_s.LineTo(tipX, tipY);
            m_s.MoveTo(tipX, tipY);
            m_s.LineTo(x + h / 5, cy);
            m_s.MoveTo(tipX, tipY);
            m_s.LineTo(x + h, cy + 4 * h / 5);
            break;
        }
        case Key::Sample: break;
        }
        // The label text takes the symbol's place, centred on cy by the label font's cell.
        if (e.key == Key::Sample) {
            m_s.SelectFont("Times New Roman", m_g.labelFontHeight, kFontWeightNormal);
            m_s.Text(x, cy - m_labelCell / 2, e.sample, TextAlign::Left);
        }
        m_s.SelectFont(m_g.face, m_g.fontHeight, kFontWeightNormal);
        // The explanation starts after the key and a third of a text cell, the same offsets Run
        // adds to an entry's width.
        m_s.Text(x + keyWidth + m_textCell / 3, cy - m_textCell / 2, e.text, TextAlign::Left);
    }

    DrawingSurface& m_s;
    const LegendGeometry& m_g;
    int m_textCell = 0, m_labelCell = 0, m_row = 0;
};

} // namespace

// A temporary Legend built from the same geometry as DrawTreeLegend, so both calls agree on rows
// and height.
int TreeLegendHeight(DrawingSurface& surface, const LegendGeometry& g)
{
    return Legend(surface, g).Run(false);
}

int DrawTreeLegend(DrawingSurface& surface, const LegendGeometry& g)
{
    return Legend(surface, g).Run(true);
}
