#include "reports/FamilyTree.h"

#include <algorithm>
#include <cstdio>

namespace {

// Counts come from files as well as from the form; anything beyond the fixed capacity would
// index past the arrays.
int Clamped(int count) { return std::clamp(count, 0, kGroupCapacity); }

// Coordinates are whole numbers: a product with a fraction truncates toward zero.
int Trunc(double v) { return static_cast<int>(v); }

std::string AgeText(int age)
{
    if (age == kUnknownInt)
        return "?";
    if (age == 0)
        return "u";
    return std::to_string(age);
}

std::string TestText(int test)
{
    if (test == kTestNegative)
        return "Neg";
    if (test == kTestBrca1)
        return "BRCA1";
    return "BRCA2";
}

class TreePainter {
public:
    TreePainter(DrawingSurface& s, const FamilyTreeGeometry& g) : m_s(s), m_g(g) {}

    void Line(int x1, int y1, int x2, int y2)
    {
        m_s.MoveTo(x1, y1);
        m_s.LineTo(x2, y2);
    }

    void Man(int x, int y)
    {
        m_s.SelectFill(FillStyle::Solid, kWhite);
        m_s.Rectangle(x - m_g.r, y - m_g.r, x + m_g.r, y + m_g.r);
    }

    void Woman(int x, int y, int half, FillStyle style, Rgb colour)
    {
        m_s.SelectFill(style, colour);
        m_s.Ellipse(x - half, y - half, x + half, y + half);
    }

    // Black for breast cancer, else hatched for ovarian cancer, else white.
    void Relative(int x, int y, const RelativeRecord& rel)
    {
        if (rel.affectedBreast)
            Woman(x, y, m_g.r, FillStyle::Solid, kBlack);
        else if (rel.affectedOvary)
            Woman(x, y, m_g.r, FillStyle::CrossHatch, kWhite);
        else
            Woman(x, y, m_g.r, FillStyle::Solid, kWhite);
        Labels(x, y + m_g.r, RelativeLabelLines(rel));
    }

    void Labels(int x, int ytop, const std::vector<std::string>& lines)
    {
        for (std::size_t k = 0; k < lines.size(); ++k)
            m_s.Text(x, ytop + static_cast<int>(k) * m_g.th, lines[k], TextAlign::Centre);
    }

    // Half-sisters and the daughters of one aunt or uncle, hanging from a parent at (x, y). Only
    // groups of one or two are drawn.
    void Children(int x, int y, const RelativeGroup& group)
    {
        const int count = group.count;
        if (count != 1 && count != 2)
            return;
        const int xc = x + Trunc(1.2 * m_g.r);
        const int yc = y + Trunc(0.8 * m_g.dy);
        const int rc = Trunc(0.9 * m_g.r);
        m_s.MoveTo(x, y);
        m_s.LineTo(xc, y);
        m_s.LineTo(xc, yc);
        const int xFirst = xc - Trunc(0.5 * m_g.dx);
        if (count == 2)
            m_s.LineTo(xFirst, yc);

        SurfaceStateGuard guard(m_s);
        const int points = m_s.FontHeight() / 2;
        m_s.SelectFont("Times New Roman", -(points * m_g.screenDpi / 72), kFontWeightNormal);
        for (int j = 0; j < count; ++j) {
            const int x1 = (count == 2 && j == 0) ? xFirst : xc;
            const RelativeRecord& rel = group.members[static_cast<std::size_t>(j)];
            Woman(x1, yc, rc, FillStyle::Solid, rel.affectedBreast ? kBlack : kWhite);
            Labels(x1, yc + rc, RelativeLabelLines(rel));
        }
    }

    // A row of daughters (or nieces) hanging from a mother at (x, yK): across to x + 0.4 dx,
    // down to the children's line and along it, one position per child.
    void Daughters(int x, int yK, int yLine, int yChild, const RelativeGroup& group, bool allBlack)
    {
        const int count = Clamped(group.count);
        const int m = count - 1;
        const int xd = x + Trunc(0.4 * m_g.dx);
        Line(x, yK, xd, yK);
        m_s.LineTo(xd, yLine);
        const int half = m * m_g.dx / 2;
        Line(xd - half, yLine, xd + half, yLine);
        for (int j = 0; j < count; ++j) {
            const int xj = xd - half + j * m_g.dx;
            Line(xj, yLine, xj, yChild);
            const RelativeRecord& rel = group.members[static_cast<std::size_t>(j)];
            if (allBlack) {
                Woman(xj, yChild, m_g.r, FillStyle::Solid, kBlack);
                Labels(xj, yChild + m_g.r, RelativeLabelLines(rel));
            } else {
                Relative(xj, yChild, rel);
            }
        }
    }

private:
    DrawingSurface& m_s;
    const FamilyTreeGeometry& m_g;
};

const RelativeGroup* GroupOf(const RelativeGroupSet& set, int i)
{
    return i < Clamped(set.count) ? &set.groups[static_cast<std::size_t>(i)] : nullptr;
}

void DrawFathersSide(TreePainter& p, const PatientRecord& rec, const FamilyTreeGeometry& g)
{
    const int fx = g.cx - 2 * g.dx;
    const int up = g.cy - g.dy;
    const int gy = g.cy - 2 * g.dy;
    p.Line(g.cx, g.cy, fx, g.cy);
    p.Line(fx, g.cy, fx, up);
    p.Children(fx, g.cy, rec.paternalHalfSisters);
    p.Man(fx, g.cy);

    const int aunts = Clamped(rec.paternalAunts.count);
    const int uncles = Clamped(rec.paternalUncleDaughters.count);
    const int xL = g.cx - (aunts + uncles + 2) * g.dx;
    p.Line(fx, up, xL, up);
    if (uncles > 0) {
        p.Line(xL, up, xL, g.cy);
        p.Children(xL, g.cy, rec.paternalUncleDaughters.groups[0]);
        p.Man(xL, g.cy);
    }
    for (int i = 0; i < aunts; ++i) {
        const int ax = xL + (uncles > 0 ? g.dx : 0) + i * g.dx;
        p.Line(ax, up, ax, g.cy);
        if (const RelativeGroup* cousins = GroupOf(rec.paternalCousins, i))
            p.Children(ax, g.cy, *cousins);
        p.Relative(ax, g.cy, rec.paternalAunts.members[static_cast<std::size_t>(i)]);
    }

    const int gx = aunts > 0 ? Trunc((1.2 * xL + fx) / 2.2) : fx;
    p.Line(gx, up, gx, gy);
    p.Line(gx - g.dx, gy, gx + g.dx, gy);
    p.Man(gx - g.dx, gy);
    p.Relative(gx + g.dx, gy, rec.paternalGrandmother);
}

void DrawMothersSide(TreePainter& p, const PatientRecord& rec, const FamilyTreeGeometry& g)
{
    const int mx = g.cx + 2 * g.dx;
    const int up = g.cy - g.dy;
    const int gy = g.cy - 2 * g.dy;
    p.Line(g.cx, g.cy, mx, g.cy);
    p.Line(mx, g.cy, mx, up);
    p.Children(mx, g.cy, rec.maternalHalfSisters);
    p.Relative(mx, g.cy, rec.mother);

    const int aunts = Clamped(rec.maternalAunts.count);
    const int xE = g.cx + (aunts + 2) * g.dx;
    p.Line(mx, up, xE, up);
    for (int i = 0; i < aunts; ++i) {
        const int ax = g.cx + (3 + i) * g.dx;
        p.Line(ax, up, ax, g.cy);
        if (const RelativeGroup* cousins = GroupOf(rec.maternalCousins, i))
            p.Children(ax, g.cy, *cousins);
        p.Relative(ax, g.cy, rec.maternalAunts.members[static_cast<std::size_t>(i)]);
    }
    if (Clamped(rec.maternalUncleDaughters.count) > 0) {
        const int ux = xE + g.dx;
        p.Line(xE, up, ux, up);
        p.Line(ux, up, ux, g.cy);
        p.Children(ux, g.cy, rec.maternalUncleDaughters.groups[0]);
        p.Man(ux, g.cy);
    }

    const int gx = aunts > 0 ? Trunc((1.2 * xE + mx) / 2.2) : mx;
    p.Line(gx, up, gx, gy);
    p.Line(gx - g.dx, gy, gx + g.dx, gy);
    p.Man(gx - g.dx, gy);
    p.Relative(gx + g.dx, gy, rec.maternalGrandmother);
}

int ExtraChildren(const RelativeGroup& group) { return std::max(Clamped(group.count) - 1, 0); }

void DrawWomansGeneration(TreePainter& p, const PatientRecord& rec, const FamilyTreeGeometry& g)
{
    const int families = Clamped(rec.nieces.count);
    const int sisters = Clamped(rec.sisters.count);
    const int daughters = Clamped(rec.daughters.count);
    const auto extra = [&](int i) { return ExtraChildren(rec.nieces.groups[static_cast<std::size_t>(i)]); };

    const int y0 = g.cy + Trunc(0.3 * g.dy);
    const int ySib = y0 + g.dy;
    const int yK = y0 + 2 * g.dy;
    const int yLine = y0 + 3 * g.dy;
    const int yChild = y0 + 4 * g.dy;

    p.Line(g.cx, g.cy, g.cx, ySib);

    int e = 0;
    for (int i = 0; i < families; ++i)
        e += extra(i);
    const int gd = families > 0 ? std::max(daughters - 1, 0) - extra(0) : 0;
    const int h = Trunc(0.5 * g.dx * (0.5 * gd + e) + 0.75 * families * g.dx);
    const int xR = g.cx + h;
    p.Line(g.cx - h, ySib, xR, ySib);

    int xi = g.cx - h;
    for (int i = 0; i < families; ++i) {
        const RelativeGroup& nieces = rec.nieces.groups[static_cast<std::size_t>(i)];
        p.Line(xi, ySib, xi, yK);
        if (Clamped(nieces.count) > 0)
            p.Daughters(xi, yK, yLine, yChild, nieces, true);
        if (i == families - 1 && families > sisters)
            p.Man(xi, yK);
        else
            p.Relative(xi, yK, rec.sisters.members[static_cast<std::size_t>(i)]);
        if (i + 1 < families)
            xi += Trunc((0.5 * extra(i) + 1.5) * g.dx) + extra(i + 1) * g.dx / 2;
    }

    p.Line(xR, ySib, xR, yK);
    if (daughters > 0)
        p.Daughters(xR, yK, yLine, yChild, rec.daughters, false);

    if (rec.ovarianCancer)
        p.Woman(xR, yK, g.r, FillStyle::CrossHatch, kWhite);
    else
        p.Woman(xR, yK, g.r, FillStyle::Solid, kWhite);
    p.Labels(xR, yK + g.r, WomanLabelLines(rec));

    const int r = g.r;
    const int tipX = xR + r, tipY = yK - r;
    p.Line(xR + 2 * r, yK - 2 * r, tipX, tipY);
    p.Line(tipX, tipY, xR + Trunc(1.1 * r), yK - Trunc(1.5 * r));
    p.Line(tipX, tipY, xR + Trunc(1.5 * r), yK - Trunc(1.1 * r));
}

FamilyTreeGeometry FrameGeometry(const PatientRecord& record, int W, int H, int cy)
{
    const bool wide = IsWideFamilyTree(record);
    FamilyTreeGeometry g;
    g.cx = W / 2;
    g.cy = cy;
    g.dx = wide ? W / 20 : W / 13;
    g.dy = H / 8;
    g.r = wide ? H / 40 : H / 30;
    return g;
}

void ApplyScreenClassText(FamilyTreeGeometry& g, ScreenClass screenClass)
{
    g.th = screenClass.IsFullWidth() ? 12 : (screenClass == ScreenClass::kSmall ? 8 : 10);
    g.fontSize = screenClass.IsStandard() ? 90 : (screenClass.IsSmall() ? 60 : 80);
}

FamilyTreeGeometry PrintGeometry(int pageWidth, int X, int Y, int cy, int dy)
{
    FamilyTreeGeometry g;
    g.cx = pageWidth / 2;
    g.cy = cy;
    g.dx = X / 2;
    g.dy = dy;
    g.r = X / 8;
    g.th = Y / 8;
    g.fontSize = Y;
    return g;
}

} // namespace

std::vector<std::string> RelativeLabelLines(const RelativeRecord& rel)
{
    std::vector<std::string> lines;
    const bool ovarianOnlyAtAge =
        rel.affectedOvary == 1 && rel.ageAtOvarianCancer == rel.age && rel.affectedBreast == 0;
    lines.push_back(ovarianOnlyAtAge ? "Ov " + AgeText(rel.age) : AgeText(rel.age));
    if (rel.affectedOvary == 1 && !ovarianOnlyAtAge)
        lines.push_back("Ov " + AgeText(rel.ageAtOvarianCancer));
    if (rel.bilateral == 1)
        lines.push_back("Bil " + AgeText(rel.ageAtSecondBreast));
    if (rel.geneticTest != kTestNone)
        lines.push_back(TestText(rel.geneticTest));
    return lines;
}

std::vector<std::string> WomanLabelLines(const PatientRecord& record)
{
    std::vector<std::string> lines{std::to_string(record.age)};
    if (record.ovarianCancer == 1)
        lines.push_back("Ov " + (record.ageAtOvarianCancer == kUnknownInt
                                     ? std::string("?")
                                     : std::to_string(record.ageAtOvarianCancer)));
    if (record.geneticTest != kTestNone)
        lines.push_back(TestText(record.geneticTest));
    return lines;
}

void DrawFamilyTree(DrawingSurface& surface, const PatientRecord& record, const FamilyTreeGeometry& g)
{
    SurfaceStateGuard guard(surface);
    surface.SelectFont("Times New Roman", -(g.fontSize * g.screenDpi / 720), kFontWeightNormal);
    surface.SelectPen(PenStyle::Solid, 1, kBlack);
    TreePainter painter(surface, g);
    DrawFathersSide(painter, record, g);
    DrawMothersSide(painter, record, g);
    DrawWomansGeneration(painter, record, g);
}

double FamilyTreeWidthMeasure(const PatientRecord& record)
{
    const int families = Clamped(record.nieces.count);
    const int daughters = Clamped(record.daughters.count);
    const double maternal =
        2.0 * (Clamped(record.maternalAunts.count) + Clamped(record.maternalUncleDaughters.count)) + 4;
    const double paternal =
        2.0 * (Clamped(record.paternalAunts.count) + Clamped(record.paternalUncleDaughters.count)) + 4;
    const int w = std::max(daughters - 1, 0) + families;
    int e = 0;
    for (int i = 0; i < families; ++i)
        e += ExtraChildren(record.nieces.groups[static_cast<std::size_t>(i)]);
    double own = 1.5 * w + e + 0.8;
    if (families > 0 && record.nieces.groups[0].count > 0)
        own -= (Clamped(record.nieces.groups[0].count) - 1) * 0.5;
    return std::max({maternal, paternal, own});
}

bool IsWideFamilyTree(const PatientRecord& record) { return FamilyTreeWidthMeasure(record) >= kWideTreeMeasure; }

FamilyTreeGeometry FormTreeGeometry(const PatientRecord& record, int W, int H, ScreenClass screenClass)
{
    FamilyTreeGeometry g = FrameGeometry(record, W, H, Trunc(0.32 * H));
    ApplyScreenClassText(g, screenClass);
    return g;
}

FamilyTreeGeometry FamilyViewTreeGeometry(const PatientRecord& record, int W, int H)
{
    FamilyTreeGeometry g = FrameGeometry(record, W, H, H / 3);
    g.th = 12;
    g.fontSize = 90;
    return g;
}

FamilyTreeGeometry PreviewTreeGeometry(const PatientRecord& record, int W, int H, ScreenClass screenClass)
{
    FamilyTreeGeometry g = FrameGeometry(record, W, H, H / 3);
    ApplyScreenClassText(g, screenClass);
    return g;
}

FamilyTreeGeometry FamilyViewPrintTreeGeometry(int pageWidth, int X, int Y)
{
    return PrintGeometry(pageWidth, X, Y, 2 * Y, Y / 2);
}

FamilyTreeGeometry PreviewPrintTreeGeometry(int pageWidth, int X, int Y)
{
    return PrintGeometry(pageWidth, X, Y, 4 * Y, 2 * Y / 5);
}

FamilyTreeGeometry PreviewClipboardTreeGeometry()
{
    FamilyTreeGeometry g;
    g.cx = 300;
    g.cy = 400;
    g.dx = 40;
    g.dy = 40;
    g.r = 10;
    g.th = 14;
    g.fontSize = 120;
    return g;
}
