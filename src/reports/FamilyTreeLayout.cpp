// SPDX-License-Identifier: Apache-2.0
#include "reports/FamilyTreeLayout.h"

#include "reports/FamilyTree.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <map>
#include <tuple>
#include <utility>

namespace {

// Counts come from files as well as from the form; anything beyond the fixed capacity would
// index past the arrays.
int Clamped(int count)
{
    return std::clamp(count, 0, kGroupCapacity);
}

// Coordinates are whole numbers: a product with a fraction truncates toward zero.
int Trunc(double v)
{
    return static_cast<int>(v);
}

// Half a width, rounded up, so that a centred box never understates the text.
int HalfUp(int width)
{
    return (width + 1) / 2;
}

// ---------------------------------------------------------------------------------------------
// The family before placement.

struct Person {
    TreeShape shape = TreeShape::Circle;
    FillStyle fill = FillStyle::Solid;
    Rgb colour = kWhite;
    std::vector<std::string> lines;
    bool small = false;  // hangs from a parent of the parents' generation: smaller circle and font
    int labelWidth = 0;  // the widest line, at the current scale
    int labelHeight = 0; // all lines
};

// A member of the parents' generation and the daughters hanging from her or him.
struct ParentUnit {
    Person person;
    std::vector<Person> children;
};

// Father or mother, then the aunts and uncles of that side from the parent outward.
struct Side {
    ParentUnit parent;
    std::vector<ParentUnit> outward;
    int gxIndex = -1; // the outward member the grandparents lean towards; -1: above the parent
    Person grandfather, grandmother;
};

// A sister or brother with her or his daughters; the woman with hers is the last family.
struct SiblingUnit {
    Person person;
    std::vector<Person> children;
};

struct Family {
    Side sides[2]; // paternal, maternal
    std::vector<SiblingUnit> siblings;
};

Person Man()
{
    Person p;
    p.shape = TreeShape::Square;
    return p;
}

// Black for breast cancer, else hatched for ovarian cancer, else white.
Person Relative(const RelativeRecord& rel)
{
    Person p;
    if (rel.affectedBreast) {
        p.colour = kBlack;
    } else if (rel.affectedOvary) {
        p.fill = FillStyle::CrossHatch;
    }
    p.lines = RelativeLabelLines(rel);
    return p;
}

std::vector<Person> Members(const RelativeGroup& group, Person (*make)(const RelativeRecord&))
{
    std::vector<Person> people;
    for (int j = 0; j < Clamped(group.count); ++j)
        people.push_back(make(group.members[static_cast<std::size_t>(j)]));
    return people;
}

// Half-sisters and the daughters of aunts and uncles: black for breast cancer, else white.
Person HangingChild(const RelativeRecord& rel)
{
    Person p;
    p.small = true;
    p.colour = rel.affectedBreast ? kBlack : kWhite;
    p.lines = RelativeLabelLines(rel);
    return p;
}

const RelativeGroup& GroupAt(const RelativeGroupSet& set, int i)
{
    static const RelativeGroup none;
    return i < Clamped(set.count) ? set.groups[static_cast<std::size_t>(i)] : none;
}

Family BuildFamily(const PatientRecord& rec)
{
    Family f;
    {
        Side& s = f.sides[0];
        s.parent = {Man(), Members(rec.paternalHalfSisters, HangingChild)};
        const int aunts = Clamped(rec.paternalAunts.count);
        const int uncles = Clamped(rec.paternalUncleDaughters.count);
        for (int i = aunts - 1; i >= 0; --i)
            s.outward.push_back({Relative(rec.paternalAunts.members[static_cast<std::size_t>(i)]),
                                 Members(GroupAt(rec.paternalCousins, i), HangingChild)});
        for (int k = 0; k < uncles; ++k)
            s.outward.push_back({Man(), Members(GroupAt(rec.paternalUncleDaughters, k), HangingChild)});
        s.gxIndex = aunts > 0 ? aunts + uncles - 1 : -1;
        s.grandfather = Man();
        s.grandmother = Relative(rec.paternalGrandmother);
    }
    {
        Side& s = f.sides[1];
        s.parent = {Relative(rec.mother), Members(rec.maternalHalfSisters, HangingChild)};
        const int aunts = Clamped(rec.maternalAunts.count);
        const int uncles = Clamped(rec.maternalUncleDaughters.count);
        for (int i = 0; i < aunts; ++i)
            s.outward.push_back({Relative(rec.maternalAunts.members[static_cast<std::size_t>(i)]),
                                 Members(GroupAt(rec.maternalCousins, i), HangingChild)});
        for (int k = 0; k < uncles; ++k)
            s.outward.push_back({Man(), Members(GroupAt(rec.maternalUncleDaughters, k), HangingChild)});
        s.gxIndex = aunts > 0 ? aunts - 1 : -1;
        s.grandfather = Man();
        s.grandmother = Relative(rec.maternalGrandmother);
    }

    // As the model reads them: a family for each sister and each nieces' group; the families past
    // the sisters belong to brothers.
    const int sisters = Clamped(rec.sisters.count);
    const int families = std::max(sisters, Clamped(rec.nieces.count));
    for (int i = 0; i < families; ++i)
        f.siblings.push_back({i < sisters ? Relative(rec.sisters.members[static_cast<std::size_t>(i)]) : Man(),
                              Members(GroupAt(rec.nieces, i), Relative)});
    Person woman;
    if (rec.ovarianCancer)
        woman.fill = FillStyle::CrossHatch;
    woman.lines = WomanLabelLines(rec);
    f.siblings.push_back({woman, Members(rec.daughters, Relative)});
    return f;
}

// ---------------------------------------------------------------------------------------------
// Sizes at one scale.

class FontMeasure {
public:
    FontMeasure(DrawingSurface& surface, std::string face) : m_surface(surface), m_face(std::move(face)) {}

    int Cell(int em)
    {
        auto [it, added] = m_cells.try_emplace(em, 0);
        if (added) {
            SurfaceStateGuard guard(m_surface);
            m_surface.SelectFont(m_face, -em, kFontWeightNormal);
            it->second = std::max(m_surface.FontHeight(), 1);
        }
        return it->second;
    }

    int Width(int em, const std::string& text)
    {
        auto [it, added] = m_widths.try_emplace({em, text}, 0);
        if (added) {
            SurfaceStateGuard guard(m_surface);
            m_surface.SelectFont(m_face, -em, kFontWeightNormal);
            it->second = std::max(m_surface.TextWidth(text), 0);
        }
        return it->second;
    }

private:
    DrawingSurface& m_surface;
    std::string m_face;
    std::map<int, int> m_cells;
    std::map<std::pair<int, std::string>, int> m_widths;
};

struct Metrics {
    int dx = 0, dy = 0, r = 0, rc = 0, th = 0;
    int em = 0, smallEm = 0;     // label fonts' em heights
    int cell = 0, smallCell = 0; // their cell heights
    int step = 0, smallStep = 0; // from one label line to the next
    int gap = 0;                 // clearance between things that must not touch
    int space = 0;               // between neighbouring relatives and groups: at least half a symbol
};

int NominalEm(const FamilyTreeGeometry& g)
{
    return std::max(g.fontSize * g.screenDpi / 720, 1);
}

int MinLabelHeight(const FamilyTreeGeometry& g)
{
    return std::max(g.minLabelHeight > 0 ? g.minLabelHeight : 6 * g.screenDpi / 72, 1);
}

Metrics MetricsAt(const FamilyTreeGeometry& g, double s, FontMeasure& fonts)
{
    Metrics m;
    m.dx = std::max(Trunc(g.dx * s), 1);
    m.dy = std::max(Trunc(g.dy * s), 1);
    m.r = std::max(Trunc(g.r * s), 1);
    m.rc = std::max(Trunc(0.9 * m.r), 1);
    m.th = Trunc(g.th * s);
    const int floor = MinLabelHeight(g);
    m.em = std::max(Trunc(NominalEm(g) * s), floor);
    m.cell = fonts.Cell(m.em);
    // The daughters hanging from a parent are labelled at half the label font's cell height,
    // taken as points.
    m.smallEm = std::max(m.cell / 2 * g.screenDpi / 72, floor);
    m.smallCell = fonts.Cell(m.smallEm);
    m.step = std::max(m.th, m.cell);
    m.smallStep = std::max(m.th, m.smallCell);
    m.gap = std::max(m.em / 4, 2);
    m.space = std::max(m.gap, m.r / 2);
    return m;
}

void MeasurePerson(Person& p, const Metrics& m, FontMeasure& fonts)
{
    const int em = p.small ? m.smallEm : m.em;
    p.labelWidth = 0;
    for (const std::string& line : p.lines)
        p.labelWidth = std::max(p.labelWidth, fonts.Width(em, line));
    const int n = static_cast<int>(p.lines.size());
    p.labelHeight = n == 0 ? 0 : (n - 1) * (p.small ? m.smallStep : m.step) + (p.small ? m.smallCell : m.cell);
}

void MeasureFamily(Family& f, const Metrics& m, FontMeasure& fonts)
{
    const auto unit = [&](auto& u) {
        MeasurePerson(u.person, m, fonts);
        for (Person& c : u.children)
            MeasurePerson(c, m, fonts);
    };
    for (Side& s : f.sides) {
        unit(s.parent);
        for (ParentUnit& u : s.outward)
            unit(u);
        MeasurePerson(s.grandfather, m, fonts);
        MeasurePerson(s.grandmother, m, fonts);
    }
    for (SiblingUnit& u : f.siblings)
        unit(u);
}

template <typename Unit>
int WidestChild(const Unit& u)
{
    int w = 0;
    for (const Person& c : u.children)
        w = std::max(w, c.labelWidth);
    return w;
}

// ---------------------------------------------------------------------------------------------
// Positions.

// The x of a group's children and where their line comes down (xc or xd).
struct Drop {
    int x = 0;
    std::vector<int> xs;
};

struct SidePlace {
    int parentX = 0;
    Drop parentDrop;
    std::vector<int> outwardX;
    std::vector<Drop> outwardDrops;
    int gx = 0, gdx = 0;
};

struct Placement {
    int cx = 0;
    int yG = 0, yUp = 0, yP = 0, yC1 = 0, ySib = 0, yK = 0, yLine = 0, yCh = 0;
    SidePlace sides[2];
    std::vector<int> siblingX; // the woman last
    std::vector<Drop> siblingDrops;
};

int Sign(int side)
{
    return side == 0 ? -1 : 1;
}

// The positions the nominal geometry gives.
Placement NominalPlacement(const Family& f, const Metrics& m, const FamilyTreeGeometry& g)
{
    Placement p;
    p.cx = g.cx;
    p.yP = g.cy;
    p.yUp = g.cy - m.dy;
    p.yG = g.cy - 2 * m.dy;
    p.yC1 = g.cy + Trunc(0.8 * m.dy);
    const int y0 = g.cy + Trunc(0.3 * m.dy);
    p.ySib = y0 + m.dy;
    p.yK = y0 + 2 * m.dy;
    p.yLine = y0 + 3 * m.dy;
    p.yCh = y0 + 4 * m.dy;

    // Half-sisters and cousins hang from (x, y) at xc = x + 1.2 r, the first of several half a
    // position left of xc and any further ones on to the right.
    const auto hang = [&](int x, const std::vector<Person>& children) {
        Drop d;
        d.x = x + Trunc(1.2 * m.r);
        const int step = Trunc(0.5 * m.dx);
        const int k = static_cast<int>(children.size());
        for (int j = 0; j < k; ++j)
            d.xs.push_back(k == 1 ? d.x : d.x + (j - 1) * step);
        return d;
    };
    for (int s = 0; s < 2; ++s) {
        const Side& side = f.sides[s];
        SidePlace& sp = p.sides[s];
        sp.parentX = g.cx + Sign(s) * 2 * m.dx;
        sp.parentDrop = hang(sp.parentX, side.parent.children);
        for (std::size_t j = 0; j < side.outward.size(); ++j) {
            const int x = g.cx + Sign(s) * (3 + static_cast<int>(j)) * m.dx;
            sp.outwardX.push_back(x);
            sp.outwardDrops.push_back(hang(x, side.outward[j].children));
        }
        sp.gdx = m.dx;
        sp.gx = side.gxIndex >= 0
                    ? Trunc((1.2 * sp.outwardX[static_cast<std::size_t>(side.gxIndex)] + sp.parentX) / 2.2)
                    : sp.parentX;
    }

    // The woman's generation: the sibship line is centred on cx, the woman at its right end.
    const int families = static_cast<int>(f.siblings.size()) - 1;
    const auto extra = [&](int i) {
        return std::max(static_cast<int>(f.siblings[static_cast<std::size_t>(i)].children.size()) - 1, 0);
    };
    int e = 0;
    for (int i = 0; i < families; ++i)
        e += extra(i);
    const int daughters = static_cast<int>(f.siblings.back().children.size());
    const int gd = families > 0 ? std::max(daughters - 1, 0) - extra(0) : 0;
    const int h = Trunc(0.5 * m.dx * (0.5 * gd + e) + 0.75 * families * m.dx);
    const auto descend = [&](int x, const std::vector<Person>& children) {
        Drop d;
        d.x = x + Trunc(0.4 * m.dx);
        const int k = static_cast<int>(children.size());
        const int half = std::max(k - 1, 0) * m.dx / 2;
        for (int j = 0; j < k; ++j)
            d.xs.push_back(d.x - half + j * m.dx);
        return d;
    };
    int x = g.cx - h;
    for (int i = 0; i < families; ++i) {
        p.siblingX.push_back(x);
        p.siblingDrops.push_back(descend(x, f.siblings[static_cast<std::size_t>(i)].children));
        if (i + 1 < families)
            x += Trunc((0.5 * extra(i) + 1.5) * m.dx) + extra(i + 1) * m.dx / 2;
    }
    p.siblingX.push_back(g.cx + h);
    p.siblingDrops.push_back(descend(g.cx + h, f.siblings.back().children));
    return p;
}

// The horizontal reach of a unit in one band of rows, relative to its x.
struct Reach {
    bool used = false;
    int left = 0, right = 0;
};

// Places units one after another outward from a start (direction -1: leftwards) so that in each
// band every unit stands clear of all placed before it by gap, and at least minStep from the
// previous one.
class RowPacker {
public:
    RowPacker(int direction, int gap) : m_dir(direction), m_gap(gap) {}

    // Something already standing in a band at x (a line passing through, for example).
    void Block(int band, int x) { Extend(band, x); }

    int Place(int previousX, int minStep, const Reach reach[2])
    {
        int x = previousX + m_dir * minStep;
        for (int b = 0; b < 2; ++b) {
            if (!reach[b].used || !m_used[b])
                continue;
            // The unit's near edge must clear the frontier.
            const int near = m_dir < 0 ? reach[b].right : reach[b].left;
            const int limit = m_edge[b] + m_dir * m_gap - near;
            x = m_dir < 0 ? std::min(x, limit) : std::max(x, limit);
        }
        for (int b = 0; b < 2; ++b)
            if (reach[b].used)
                Extend(b, x + (m_dir < 0 ? reach[b].left : reach[b].right));
        return x;
    }

private:
    void Extend(int band, int x)
    {
        if (!m_used[band])
            m_edge[band] = x;
        else
            m_edge[band] = m_dir < 0 ? std::min(m_edge[band], x) : std::max(m_edge[band], x);
        m_used[band] = true;
    }

    int m_dir;
    int m_gap;
    int m_edge[2] = {0, 0};
    bool m_used[2] = {false, false};
};

// Widened positions: every label keeps clear of symbols, labels and lines.
Placement PackedPlacement(const Family& f, const Metrics& m, int cx, int yP)
{
    Placement p;
    p.cx = cx;

    // Rows from the top, each as low as the labels above it need.
    int labelsG = 0, labelsP = 0, labelsC1 = 0, labelsK = 0;
    bool hanging = false;
    for (const Side& s : f.sides) {
        labelsG = std::max(labelsG, s.grandmother.labelHeight);
        const auto parentRow = [&](const ParentUnit& u) {
            labelsP = std::max(labelsP, u.person.labelHeight);
            for (const Person& c : u.children) {
                hanging = true;
                labelsC1 = std::max(labelsC1, c.labelHeight);
            }
        };
        parentRow(s.parent);
        for (const ParentUnit& u : s.outward)
            parentRow(u);
    }
    for (const SiblingUnit& u : f.siblings)
        labelsK = std::max(labelsK, u.person.labelHeight);

    p.yG = 0;
    p.yUp = p.yG + std::max(m.dy, m.r + labelsG + m.gap);
    p.yP = p.yUp + m.dy;
    p.yC1 = p.yP + std::max(Trunc(0.8 * m.dy), m.r + labelsP + m.gap + m.rc);
    p.ySib = std::max(p.yP + Trunc(0.3 * m.dy) + m.dy, p.yP + m.r + labelsP + m.gap);
    if (hanging)
        p.ySib = std::max(p.ySib, p.yC1 + m.rc + labelsC1 + m.gap);
    p.yK = p.ySib + m.dy;
    p.yLine = p.yK + std::max(m.dy, m.r + labelsK + m.gap);
    p.yCh = p.yLine + m.dy;
    const int shift = yP - p.yP;
    for (int* y : {&p.yG, &p.yUp, &p.yP, &p.yC1, &p.ySib, &p.yK, &p.yLine, &p.yCh})
        *y += shift;

    // The parents' generation: band 0 holds symbols, labels and the lines that come down from
    // them to their daughters; band 1 the daughters. The line from the middle down to the
    // woman's generation passes through both.
    const auto parentReach = [&](const ParentUnit& u, Drop& drop, Reach reach[2]) {
        const int half = std::max(m.r, HalfUp(u.person.labelWidth));
        reach[0] = {true, -half, half};
        reach[1] = {};
        drop = {};
        const int k = static_cast<int>(u.children.size());
        if (k == 0)
            return;
        drop.x = std::max(Trunc(1.2 * m.r), (u.person.lines.empty() ? m.r : half) + m.gap);
        const int widest = WidestChild(u);
        const int step = std::max({Trunc(0.5 * m.dx), widest + m.gap, 2 * m.rc + m.space});
        for (int j = 0; j < k; ++j)
            drop.xs.push_back(k == 1 ? drop.x : drop.x + (j - 1) * step);
        const int childHalf = std::max(m.rc, HalfUp(widest));
        reach[0].right = std::max(reach[0].right, drop.x);
        reach[1] = {true, drop.xs.front() - childHalf, drop.xs.back() + childHalf};
    };
    const auto shiftDrop = [](Drop& d, int x) {
        d.x += x;
        for (int& v : d.xs)
            v += x;
    };
    for (int s = 0; s < 2; ++s) {
        const Side& side = f.sides[s];
        SidePlace& sp = p.sides[s];
        RowPacker row(Sign(s), m.space);
        row.Block(0, cx);
        row.Block(1, cx);
        Reach reach[2];
        parentReach(side.parent, sp.parentDrop, reach);
        sp.parentX = row.Place(cx, 2 * m.dx, reach);
        shiftDrop(sp.parentDrop, sp.parentX);
        int previous = sp.parentX;
        for (const ParentUnit& u : side.outward) {
            Drop drop;
            parentReach(u, drop, reach);
            previous = row.Place(previous, m.dx, reach);
            shiftDrop(drop, previous);
            sp.outwardX.push_back(previous);
            sp.outwardDrops.push_back(drop);
        }
        // The grandparents lean towards the outermost aunt as in the nominal tree, far enough
        // apart for the grandmother's labels to clear the line that comes down between them.
        sp.gdx = std::max({m.dx, HalfUp(side.grandmother.labelWidth) + m.gap, m.r + HalfUp(m.gap)});
        sp.gx = side.gxIndex >= 0
                    ? Trunc((1.2 * sp.outwardX[static_cast<std::size_t>(side.gxIndex)] + sp.parentX) / 2.2)
                    : sp.parentX;
    }
    {
        SidePlace& pat = p.sides[0];
        SidePlace& mat = p.sides[1];
        const int patRight = pat.gx + pat.gdx + std::max(m.r, HalfUp(f.sides[0].grandmother.labelWidth));
        const int matLeft = mat.gx - mat.gdx - m.r;
        const int overlap = patRight + m.gap - matLeft;
        if (overlap > 0) {
            pat.gx -= (overlap + 1) / 2;
            mat.gx += overlap / 2;
        }
    }

    // The woman's generation, left to right: band 0 symbols, labels, the arrow and the lines down
    // to the children; band 1 the children.
    const int families = static_cast<int>(f.siblings.size());
    RowPacker row(1, m.space);
    int previous = 0;
    for (int i = 0; i < families; ++i) {
        const SiblingUnit& u = f.siblings[static_cast<std::size_t>(i)];
        const bool woman = i == families - 1;
        const int half = std::max(m.r, HalfUp(u.person.labelWidth));
        Reach reach[2];
        reach[0] = {true, -half, woman ? std::max(half, 2 * m.r) : half};
        Drop drop;
        const int k = static_cast<int>(u.children.size());
        if (k > 0) {
            drop.x = std::max(Trunc(0.4 * m.dx), half + m.gap);
            const int widest = WidestChild(u);
            const int step = std::max({m.dx, widest + m.gap, 2 * m.r + m.space});
            const int first = drop.x - (k - 1) * step / 2;
            for (int j = 0; j < k; ++j)
                drop.xs.push_back(first + j * step);
            const int childHalf = std::max(m.r, HalfUp(widest));
            reach[0].right = std::max(reach[0].right, drop.x);
            reach[1] = {true, drop.xs.front() - childHalf, drop.xs.back() + childHalf};
        }
        const int x = i == 0 ? row.Place(0, 0, reach) : row.Place(previous, Trunc(1.5 * m.dx), reach);
        shiftDrop(drop, x);
        p.siblingX.push_back(x);
        p.siblingDrops.push_back(drop);
        previous = x;
    }
    const int centre = cx - (p.siblingX.back() - p.siblingX.front()) / 2 - p.siblingX.front();
    for (std::size_t i = 0; i < p.siblingX.size(); ++i) {
        p.siblingX[i] += centre;
        shiftDrop(p.siblingDrops[i], centre);
    }
    return p;
}

// ---------------------------------------------------------------------------------------------
// Items.

class Emitter {
public:
    Emitter(FamilyTreeLayout& layout, const Metrics& m, FontMeasure& fonts) : m_layout(layout), m_m(m), m_fonts(fonts)
    {
    }

    void Line(int x1, int y1, int x2, int y2)
    {
        if (x1 != x2 || y1 != y2)
            m_layout.lines.push_back({x1, y1, x2, y2});
    }

    void Symbol(const Person& p, int x, int y)
    {
        const int half = p.small ? m_m.rc : m_m.r;
        m_layout.symbols.push_back({p.shape, x, y, half, p.fill, p.colour});
        const int em = p.small ? m_m.smallEm : m_m.em;
        const int step = p.small ? m_m.smallStep : m_m.step;
        const int cell = p.small ? m_m.smallCell : m_m.cell;
        for (std::size_t k = 0; k < p.lines.size(); ++k) {
            TreeLabel label;
            label.text = p.lines[k];
            label.x = x;
            label.y = y + half + static_cast<int>(k) * step;
            label.small = p.small;
            const int halfWidth = HalfUp(m_fonts.Width(em, label.text));
            label.box = {x - halfWidth, label.y, x + halfWidth, label.y + cell};
            m_layout.labels.push_back(std::move(label));
        }
    }

    // Daughters hanging from a parent at (x, y): across to the drop, down to yc, along the row.
    void Hanging(int x, int y, int yc, const Drop& d, const std::vector<Person>& children)
    {
        if (children.empty())
            return;
        Line(x, y, d.x, y);
        Line(d.x, y, d.x, yc);
        if (d.xs.front() < d.x)
            Line(d.x, yc, d.xs.front(), yc);
        if (d.xs.back() > d.x)
            Line(d.x, yc, d.xs.back(), yc);
        for (std::size_t j = 0; j < children.size(); ++j)
            Symbol(children[j], d.xs[j], yc);
    }

    // Daughters or nieces below a woman at (x, yK): across to the drop, down to the children's
    // line, along it, and down to each child.
    void Descent(int x, int yK, int yLine, int yChild, const Drop& d, const std::vector<Person>& children)
    {
        if (children.empty())
            return;
        Line(x, yK, d.x, yK);
        Line(d.x, yK, d.x, yLine);
        Line(d.xs.front(), yLine, d.xs.back(), yLine);
        for (std::size_t j = 0; j < children.size(); ++j) {
            Line(d.xs[j], yLine, d.xs[j], yChild);
            Symbol(children[j], d.xs[j], yChild);
        }
    }

private:
    FamilyTreeLayout& m_layout;
    const Metrics& m_m;
    FontMeasure& m_fonts;
};

FamilyTreeLayout Emit(const Family& f, const Placement& p, const Metrics& m, FontMeasure& fonts)
{
    FamilyTreeLayout layout;
    layout.labelFontHeight = -m.em;
    layout.smallFontHeight = -m.smallEm;
    Emitter out(layout, m, fonts);

    for (int s = 0; s < 2; ++s) {
        const Side& side = f.sides[s];
        const SidePlace& sp = p.sides[s];
        out.Line(p.cx, p.yP, sp.parentX, p.yP);
        out.Line(sp.parentX, p.yP, sp.parentX, p.yUp);
        out.Hanging(sp.parentX, p.yP, p.yC1, sp.parentDrop, side.parent.children);
        out.Symbol(side.parent.person, sp.parentX, p.yP);
        int lo = std::min(sp.parentX, sp.gx), hi = std::max(sp.parentX, sp.gx);
        for (int x : sp.outwardX) {
            lo = std::min(lo, x);
            hi = std::max(hi, x);
        }
        out.Line(s == 0 ? hi : lo, p.yUp, s == 0 ? lo : hi, p.yUp);
        for (std::size_t j = 0; j < side.outward.size(); ++j) {
            const int x = sp.outwardX[j];
            out.Line(x, p.yUp, x, p.yP);
            out.Hanging(x, p.yP, p.yC1, sp.outwardDrops[j], side.outward[j].children);
            out.Symbol(side.outward[j].person, x, p.yP);
        }
        out.Line(sp.gx, p.yUp, sp.gx, p.yG);
        out.Line(sp.gx - sp.gdx, p.yG, sp.gx + sp.gdx, p.yG);
        out.Symbol(side.grandfather, sp.gx - sp.gdx, p.yG);
        out.Symbol(side.grandmother, sp.gx + sp.gdx, p.yG);
    }

    out.Line(p.cx, p.yP, p.cx, p.ySib);
    const int xR = p.siblingX.back();
    out.Line(p.siblingX.front(), p.ySib, xR, p.ySib);
    for (std::size_t i = 0; i < f.siblings.size(); ++i) {
        const int x = p.siblingX[i];
        out.Line(x, p.ySib, x, p.yK);
        out.Descent(x, p.yK, p.yLine, p.yCh, p.siblingDrops[i], f.siblings[i].children);
        out.Symbol(f.siblings[i].person, x, p.yK);
    }
    const int r = m.r;
    const int tipX = xR + r, tipY = p.yK - r;
    out.Line(xR + 2 * r, p.yK - 2 * r, tipX, tipY);
    out.Line(tipX, tipY, xR + Trunc(1.1 * r), p.yK - Trunc(1.5 * r));
    out.Line(tipX, tipY, xR + Trunc(1.5 * r), p.yK - Trunc(1.1 * r));
    return layout;
}

void Translate(FamilyTreeLayout& layout, int tx, int ty)
{
    if (tx == 0 && ty == 0)
        return;
    for (TreeSymbol& s : layout.symbols) {
        s.x += tx;
        s.y += ty;
    }
    for (TreeLabel& l : layout.labels) {
        l.x += tx;
        l.y += ty;
        l.box = {l.box.left + tx, l.box.top + ty, l.box.right + tx, l.box.bottom + ty};
    }
    for (TreeLine& l : layout.lines)
        l = {l.x1 + tx, l.y1 + ty, l.x2 + tx, l.y2 + ty};
}

// The shift that centres [lo, hi] in [from, to], or puts lo at from + margin when it is too long.
int Shift(int lo, int hi, int from, int to, int margin)
{
    if (hi - lo > (to - from) - 2 * margin)
        return from + margin - lo;
    return from + ((to - from) - (hi - lo)) / 2 - lo;
}

bool Fits(const TreeRect& bounds, const TreeRect& area, int margin)
{
    return bounds.Width() + 2 * margin <= area.Width() && bounds.Height() + 2 * margin <= area.Height();
}

std::string Where(int x, int y)
{
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

std::string Describe(const TreeSymbol& s)
{
    return std::string(s.shape == TreeShape::Circle ? "circle" : "square") + " at " + Where(s.x, s.y);
}

std::string Describe(const TreeLabel& l)
{
    return "label '" + l.text + "' at " + Where(l.x, l.y);
}

std::string Describe(const TreeLine& l)
{
    return "line " + Where(l.x1, l.y1) + "-" + Where(l.x2, l.y2);
}

bool Inside(const TreeRect& r, const TreeRect& area)
{
    return r.left >= area.left && r.top >= area.top && r.right <= area.right && r.bottom <= area.bottom;
}

} // namespace

int ReadableLabelHeight(int dpi)
{
    return std::max(6 * dpi / 72, 1);
}

TreeRect FamilyTreeLayout::Bounds() const
{
    TreeRect b{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    const auto add = [&](const TreeRect& r) {
        b.left = std::min(b.left, r.left);
        b.top = std::min(b.top, r.top);
        b.right = std::max(b.right, r.right);
        b.bottom = std::max(b.bottom, r.bottom);
    };
    for (const TreeSymbol& s : symbols)
        add(s.Box());
    for (const TreeLabel& l : labels)
        add(l.box);
    for (const TreeLine& l : lines)
        add({std::min(l.x1, l.x2), std::min(l.y1, l.y2), std::max(l.x1, l.x2), std::max(l.y1, l.y2)});
    return b.left > b.right ? TreeRect{} : b;
}

bool RectsOverlap(const TreeRect& a, const TreeRect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool SegmentCrossesRect(const TreeLine& line, const TreeRect& rect)
{
    // Liang-Barsky clipping against the open rectangle.
    const double x1 = line.x1, y1 = line.y1;
    const double ddx = line.x2 - line.x1, ddy = line.y2 - line.y1;
    double t0 = 0.0, t1 = 1.0;
    const auto clip = [&](double p, double q) {
        if (p == 0.0)
            return q > 0.0;
        const double t = q / p;
        if (p < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        return t0 < t1 || (ddx == 0.0 && ddy == 0.0);
    };
    return clip(-ddx, x1 - rect.left) && clip(ddx, rect.right - x1) && clip(-ddy, y1 - rect.top)
           && clip(ddy, rect.bottom - y1);
}

namespace {

// The conflicts of a layout, at most `most` of them.
std::vector<std::string> Conflicts(const FamilyTreeLayout& layout, std::size_t most)
{
    std::vector<std::string> out;
    const auto add = [&](std::string what) {
        out.push_back(std::move(what));
        return out.size() >= most;
    };
    const auto& symbols = layout.symbols;
    const auto& labels = layout.labels;
    for (std::size_t i = 0; i < symbols.size(); ++i) {
        for (std::size_t j = i + 1; j < symbols.size(); ++j)
            if (RectsOverlap(symbols[i].Box(), symbols[j].Box()))
                if (add(Describe(symbols[i]) + " overlaps " + Describe(symbols[j])))
                    return out;
        for (const TreeLabel& l : labels)
            if (RectsOverlap(symbols[i].Box(), l.box))
                if (add(Describe(symbols[i]) + " overlaps " + Describe(l)))
                    return out;
        if (!Inside(symbols[i].Box(), layout.area))
            if (add(Describe(symbols[i]) + " lies outside the area"))
                return out;
    }
    for (std::size_t i = 0; i < labels.size(); ++i) {
        for (std::size_t j = i + 1; j < labels.size(); ++j)
            if (RectsOverlap(labels[i].box, labels[j].box))
                if (add(Describe(labels[i]) + " overlaps " + Describe(labels[j])))
                    return out;
        for (const TreeLine& l : layout.lines)
            if (SegmentCrossesRect(l, labels[i].box))
                if (add(Describe(l) + " crosses " + Describe(labels[i])))
                    return out;
        if (!Inside(labels[i].box, layout.area))
            if (add(Describe(labels[i]) + " lies outside the area"))
                return out;
    }
    for (const TreeLine& l : layout.lines)
        if (!Inside({std::min(l.x1, l.x2), std::min(l.y1, l.y2), std::max(l.x1, l.x2), std::max(l.y1, l.y2)},
                    layout.area))
            if (add(Describe(l) + " lies outside the area"))
                return out;
    return out;
}

} // namespace

std::vector<std::string> FamilyTreeConflicts(const FamilyTreeLayout& layout)
{
    return Conflicts(layout, SIZE_MAX);
}

FamilyTreeLayout LayoutFamilyTree(DrawingSurface& surface, const PatientRecord& record, const FamilyTreeGeometry& g,
                                  const TreeRect& area)
{
    FontMeasure fonts(surface, "Times New Roman");
    Family family = BuildFamily(record);

    const auto layoutAt = [&](double s, bool nominal) {
        const Metrics m = MetricsAt(g, s, fonts);
        MeasureFamily(family, m, fonts);
        FamilyTreeLayout layout =
            Emit(family, nominal ? NominalPlacement(family, m, g) : PackedPlacement(family, m, g.cx, g.cy), m, fonts);
        layout.area = area;
        layout.nominal = nominal;
        layout.scale = s;
        return std::pair{layout, m.gap};
    };

    // The nominal positions when they already give a clean tree inside the area.
    {
        auto [layout, gap] = layoutAt(1.0, true);
        if (Conflicts(layout, 1).empty())
            return layout;
    }

    // Widened spacing, scaled down until the tree fits; the label font stops at the readable size.
    const int em = NominalEm(g);
    const double smallest = em > MinLabelHeight(g) ? static_cast<double>(MinLabelHeight(g)) / em : 1.0;
    const auto fitted = [&](double s) {
        auto [layout, gap] = layoutAt(s, false);
        const TreeRect b = layout.Bounds();
        const bool fits = Fits(b, area, gap);
        return std::tuple{layout, gap, fits};
    };
    double s = 1.0, failed = 0.0;
    for (int attempt = 0; attempt < 12; ++attempt) {
        auto [layout, gap, fits] = fitted(s);
        const TreeRect b = layout.Bounds();
        if (fits) {
            // Between the last scale that failed and this one, a larger scale may still fit.
            double good = s;
            FamilyTreeLayout best = layout;
            int bestGap = gap;
            for (int k = 0; failed > 0.0 && k < 4; ++k) {
                const double mid = (good + failed) / 2.0;
                auto [trial, trialGap, trialFits] = fitted(mid);
                if (trialFits) {
                    good = mid;
                    best = trial;
                    bestGap = trialGap;
                } else {
                    failed = mid;
                }
            }
            const TreeRect bb = best.Bounds();
            Translate(best, Shift(bb.left, bb.right, area.left, area.right, bestGap),
                      Shift(bb.top, bb.bottom, area.top, area.bottom, bestGap));
            return best;
        }
        if (s <= smallest)
            break;
        failed = s;
        const double ratio = std::min(static_cast<double>(area.Width()) / std::max(b.Width() + 2 * gap, 1),
                                      static_cast<double>(area.Height()) / std::max(b.Height() + 2 * gap, 1));
        s = std::max(smallest, s * std::clamp(ratio, 0.0, 0.97));
    }

    // Too large for the area even at the readable size: the area grows to the right or down.
    auto [layout, gap, fits] = fitted(smallest);
    const TreeRect b = layout.Bounds();
    Translate(layout, Shift(b.left, b.right, area.left, area.right, gap),
              Shift(b.top, b.bottom, area.top, area.bottom, gap));
    const TreeRect moved = layout.Bounds();
    layout.area.right = std::max(area.right, moved.right + gap);
    layout.area.bottom = std::max(area.bottom, moved.bottom + gap);
    layout.grown = !fits;
    return layout;
}

void DrawFamilyTreeLayout(DrawingSurface& surface, const FamilyTreeLayout& layout)
{
    SurfaceStateGuard guard(surface);
    surface.SelectPen(PenStyle::Solid, 1, kBlack);
    for (const TreeLine& l : layout.lines) {
        surface.MoveTo(l.x1, l.y1);
        surface.LineTo(l.x2, l.y2);
    }
    for (const TreeSymbol& s : layout.symbols) {
        surface.SelectFill(s.fill, s.colour);
        const TreeRect b = s.Box();
        if (s.shape == TreeShape::Circle)
            surface.Ellipse(b.left, b.top, b.right, b.bottom);
        else
            surface.Rectangle(b.left, b.top, b.right, b.bottom);
    }
    for (const bool small : {false, true}) {
        bool selected = false;
        for (const TreeLabel& l : layout.labels) {
            if (l.small != small)
                continue;
            if (!selected) {
                surface.SelectFont(layout.fontFace, small ? layout.smallFontHeight : layout.labelFontHeight,
                                   kFontWeightNormal);
                selected = true;
            }
            surface.Text(l.x, l.y, l.text, TextAlign::Centre);
        }
    }
}
