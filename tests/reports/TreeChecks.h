// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "RecordingSurface.h"
#include "patients/PatientRecord.h"
#include "reports/FamilyTreeLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

// Checks of a drawn family tree made from what reached the surface, apart from the layout's own
// bookkeeping: a symbol is the box of an ellipse or rectangle, a label the box of a text (the
// recording surface's width by its font height, placed by its alignment), a line what was drawn.

struct DrawnBox {
    double left = 0, top = 0, right = 0, bottom = 0;
    std::string what;
};

struct DrawnTree {
    std::vector<DrawnBox> symbols, labels;
    std::vector<RecordingSurface::Item> lines;
};

inline DrawnTree TreeFromRecording(const RecordingSurface& s)
{
    using Kind = RecordingSurface::Kind;
    DrawnTree t;
    for (const auto& i : s.Items()) {
        const std::string at = " at (" + std::to_string(i.x1) + ", " + std::to_string(i.y1) + ")";
        if (i.kind == Kind::Ellipse || i.kind == Kind::Rectangle) {
            t.symbols.push_back({double(i.x1), double(i.y1), double(i.x2), double(i.y2),
                                 (i.kind == Kind::Ellipse ? "circle" : "square") + at});
        } else if (i.kind == Kind::Text) {
            const int height = std::abs(i.state.font.height);
            const double width = double(i.text.size()) * RecordingSurface::CharWidth(height);
            const double left = i.align == TextAlign::Left    ? i.x1
                                : i.align == TextAlign::Right ? i.x1 - width
                                                              : i.x1 - width / 2;
            t.labels.push_back({left, double(i.y1), left + width, double(i.y1 + height), "'" + i.text + "'" + at});
        } else if (i.kind == Kind::Line) {
            t.lines.push_back(i);
        }
    }
    return t;
}

inline bool Overlap(const DrawnBox& a, const DrawnBox& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Some point of the line strictly inside the box: exact for level and upright lines, sampled
// finely for the slanted strokes of the arrow.
inline bool Crosses(const RecordingSurface::Item& l, const DrawnBox& b)
{
    const int steps = (l.x1 == l.x2 || l.y1 == l.y2) ? 0 : 400;
    if (steps == 0) {
        const double lo = std::min(l.x1, l.x2), hi = std::max(l.x1, l.x2);
        const double top = std::min(l.y1, l.y2), bottom = std::max(l.y1, l.y2);
        if (l.y1 == l.y2 && l.x1 != l.x2)
            return l.y1 > b.top && l.y1 < b.bottom && lo < b.right && hi > b.left;
        return l.x1 > b.left && l.x1 < b.right && top < b.bottom && bottom > b.top;
    }
    for (int k = 0; k <= steps; ++k) {
        const double x = l.x1 + (l.x2 - l.x1) * double(k) / steps;
        const double y = l.y1 + (l.y2 - l.y1) * double(k) / steps;
        if (x > b.left && x < b.right && y > b.top && y < b.bottom)
            return true;
    }
    return false;
}

// Every fault of the drawn tree: symbols over symbols or labels, labels over labels, lines
// through labels, anything outside area.
inline std::vector<std::string> TreeFaults(const DrawnTree& t, const TreeRect& area)
{
    std::vector<std::string> faults;
    const auto inside = [&](double l, double tp, double r, double b) {
        return l >= area.left && tp >= area.top && r <= area.right && b <= area.bottom;
    };
    for (std::size_t i = 0; i < t.symbols.size(); ++i) {
        for (std::size_t j = i + 1; j < t.symbols.size(); ++j)
            if (Overlap(t.symbols[i], t.symbols[j]))
                faults.push_back(t.symbols[i].what + " overlaps " + t.symbols[j].what);
        for (const DrawnBox& l : t.labels)
            if (Overlap(t.symbols[i], l))
                faults.push_back(t.symbols[i].what + " overlaps " + l.what);
    }
    for (std::size_t i = 0; i < t.labels.size(); ++i) {
        for (std::size_t j = i + 1; j < t.labels.size(); ++j)
            if (Overlap(t.labels[i], t.labels[j]))
                faults.push_back(t.labels[i].what + " overlaps " + t.labels[j].what);
        for (const auto& line : t.lines)
            if (Crosses(line, t.labels[i]))
                faults.push_back("line (" + std::to_string(line.x1) + ", " + std::to_string(line.y1) + ")-("
                                 + std::to_string(line.x2) + ", " + std::to_string(line.y2) + ") crosses "
                                 + t.labels[i].what);
    }
    for (const auto* group : {&t.symbols, &t.labels})
        for (const DrawnBox& b : *group)
            if (!inside(b.left, b.top, b.right, b.bottom))
                faults.push_back(b.what + " lies outside the area");
    for (const auto& l : t.lines)
        if (!inside(std::min(l.x1, l.x2), std::min(l.y1, l.y2), std::max(l.x1, l.x2), std::max(l.y1, l.y2)))
            faults.push_back("a line lies outside the area");
    return faults;
}

inline std::string FirstFaults(const std::vector<std::string>& faults, std::size_t n = 5)
{
    std::ostringstream out;
    for (std::size_t i = 0; i < std::min(n, faults.size()); ++i)
        out << "\n  " << faults[i];
    if (faults.size() > n)
        out << "\n  ... " << faults.size() - n << " more";
    return out.str();
}

// A relative with every label line: her age, "Ov " and another age, "Bil " and an age, and a
// test result; ages of three digits make the widest labels.
inline RelativeRecord EveryLabelLine(int age, int test = kTestBrca2)
{
    RelativeRecord r;
    r.affectedBreast = 1;
    r.bilateral = 1;
    r.affectedOvary = 1;
    r.age = age;
    r.ageAtOvarianCancer = age + 7;
    r.ageAtSecondBreast = age + 3;
    r.geneticTest = test;
    return r;
}

inline void Fill(RelativeGroup& group, int count, int age)
{
    group.count = count;
    for (int j = 0; j < count; ++j)
        group.members[static_cast<std::size_t>(j)] = EveryLabelLine(age + j, j % 2 ? kTestBrca1 : kTestBrca2);
}

inline void Fill(RelativeGroupSet& set, int groups, int members, int age)
{
    set.count = groups;
    for (int i = 0; i < groups; ++i)
        Fill(set.groups[static_cast<std::size_t>(i)], members, age + i);
}

// The largest family a record holds: every group at 7 and every set at 7 groups of 7, every
// label line present, with uncles a side (one, or as many as a set allows).
inline PatientRecord LargestFamily(int uncles)
{
    PatientRecord r;
    r.id = "largest";
    r.age = 104;
    r.ovarianCancer = 1;
    r.ageAtOvarianCancer = 101;
    r.geneticTest = kTestBrca2;
    r.mother = EveryLabelLine(110);
    r.maternalGrandmother = EveryLabelLine(120);
    r.paternalGrandmother = EveryLabelLine(115);
    Fill(r.sisters, 7, 100);
    Fill(r.maternalAunts, 7, 105);
    Fill(r.paternalAunts, 7, 106);
    Fill(r.daughters, 7, 170);
    Fill(r.paternalHalfSisters, 7, 108);
    Fill(r.maternalHalfSisters, 7, 109);
    Fill(r.nieces, 7, 7, 140);
    Fill(r.maternalCousins, 7, 7, 150);
    Fill(r.paternalCousins, 7, 7, 160);
    Fill(r.maternalUncleDaughters, uncles, 7, 130);
    Fill(r.paternalUncleDaughters, uncles, 7, 135);
    return r;
}

// A small deterministic generator for families of every shape within the record's limits.
class FamilyGenerator {
public:
    explicit FamilyGenerator(std::uint32_t seed) : m_state(seed * 2654435761u + 1u) {}

    int Below(int n)
    {
        m_state = m_state * 1664525u + 1013904223u;
        return static_cast<int>((m_state >> 8) % static_cast<std::uint32_t>(n));
    }

    RelativeRecord Relative()
    {
        RelativeRecord r;
        const int ages[] = {kUnknownInt, 0, 7, 45, 52, 99, 118};
        r.age = ages[Below(7)];
        r.affectedBreast = Below(2);
        r.bilateral = r.affectedBreast && Below(3) == 0;
        r.affectedOvary = Below(3) == 0;
        r.ageAtOvarianCancer = Below(2) ? r.age : ages[Below(7)];
        r.ageAtSecondBreast = ages[Below(7)];
        r.geneticTest = Below(4);
        return r;
    }

    void Group(RelativeGroup& g, int most = 7)
    {
        g.count = Below(most + 1);
        for (int j = 0; j < g.count; ++j)
            g.members[static_cast<std::size_t>(j)] = Relative();
    }

    void Set(RelativeGroupSet& s, int most = 7)
    {
        s.count = Below(most + 1);
        for (int i = 0; i < s.count; ++i)
            Group(s.groups[static_cast<std::size_t>(i)], Below(3) ? 2 : 7);
    }

    PatientRecord Family()
    {
        PatientRecord r;
        r.age = 20 + Below(80);
        r.ovarianCancer = Below(4) == 0;
        r.ageAtOvarianCancer = Below(2) ? kUnknownInt : r.age - 3;
        r.geneticTest = Below(4);
        r.mother = Relative();
        r.maternalGrandmother = Relative();
        r.paternalGrandmother = Relative();
        Group(r.sisters);
        Group(r.maternalAunts);
        Group(r.paternalAunts);
        Group(r.daughters);
        Group(r.paternalHalfSisters);
        Group(r.maternalHalfSisters);
        Set(r.nieces);
        Set(r.maternalCousins);
        Set(r.paternalCousins);
        Set(r.maternalUncleDaughters, Below(4) ? 1 : 7);
        Set(r.paternalUncleDaughters, Below(4) ? 1 : 7);
        return r;
    }

private:
    std::uint32_t m_state;
};
