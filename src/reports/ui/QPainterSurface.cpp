// SPDX-License-Identifier: Apache-2.0
#include "reports/ui/QPainterSurface.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

QColor ToColor(Rgb c)
{
    return QColor(c.red, c.green, c.blue);
}

void InstallSubstitutionsOnce()
{
    // The initializer of a function-local static runs once, so the substitutions are installed on
    // the first call only; Qt uses a substitute when the family it is asked for cannot be found.
    static const bool installed = [] {
        QFont::insertSubstitution("Arial", "Liberation Sans");
        QFont::insertSubstitution("Times New Roman", "Liberation Serif");
        QFont::insertSubstitution("Courier New", "Liberation Mono");
        return true;
    }();
    (void)installed;
}

QRect Box(int left, int top, int right, int bottom)
{
    // QRect built from two points includes both corners, so right and bottom are taken as
    // exclusive; for example, (10, 10, 20, 20) gives a 10 by 10 box.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

} // namespace

QPainterSurface::QPainterSurface(QPainter& painter, double patternScale)
    : m_painter(painter), m_patternScale(patternScale)
{
    InstallSubstitutionsOnce();
}

void QPainterSurface::Save()
{
    m_painter.save();
    // The hatch flag is not part of the QPainter state, so it is saved on its own stack beside
    // each painter save.
    m_savedHatch.push_back(m_hatched);
}

void QPainterSurface::Restore()
{
    m_painter.restore();
    // With nothing saved, the painter is still restored but the hatch flag stays as it is.
    if (!m_savedHatch.empty()) {
        m_hatched = m_savedHatch.back();
        m_savedHatch.pop_back();
    }
}

QFont QPainterSurface::MakeFont(const std::string& face, int height, int weight, QPaintDevice* device)
{
    InstallSubstitutionsOnce();
    QFont font(QString::fromStdString(face));
    // The weight is clamped to 100 to 900, the range of QFont::Weight.
    font.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 100, 900)));
    // A negative height is used directly as the em size; zero becomes 1.
    const int em = std::max(std::abs(height), 1);
    font.setPixelSize(em);
    if (height > 0) {
        // A positive height is the whole cell: shrink the em so that ascent plus descent fit it.
        const QFontMetricsF metrics(font, device);
        if (metrics.height() > 0)
            font.setPixelSize(std::max(1, static_cast<int>(std::lround(em * em / metrics.height()))));
    }
    return font;
}

void QPainterSurface::SelectFont(const std::string& face, int height, int weight)
{
    m_painter.setFont(MakeFont(face, height, weight, m_painter.device()));
}

void QPainterSurface::SelectPen(PenStyle style, int width, Rgb colour)
{
    QPen pen(ToColor(colour));
    // A negative width becomes 0, which is Qt's one-pixel cosmetic pen.
    pen.setWidth(std::max(width, 0));
    if (style == PenStyle::Solid) {
        pen.setStyle(Qt::SolidLine);
    } else {
        // Dash patterns count in pen widths; on a fine device a thin pen's pattern is scaled up
        // so that a dashed or dotted line still reads as one.
        const double unit = width <= 1 ? m_patternScale : 1.0;
        // Dash is 6 on and 3 off in pen widths, and any other non-solid style is dots, 1 on and 2
        // off; a thin pen at a pattern scale of 3 gives dashes of 18 on and 9 off.
        pen.setDashPattern(style == PenStyle::Dash ? QList<qreal>{6 * unit, 3 * unit}
                                                   : QList<qreal>{1 * unit, 2 * unit});
    }
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    m_painter.setPen(pen);
}

void QPainterSurface::SelectFill(FillStyle style, Rgb colour)
{
    // Any fill other than cross-hatch is solid in the colour given; hatching is always black and
    // ignores the colour.
    m_hatched = style == FillStyle::CrossHatch;
    if (m_hatched) {
        QBrush hatch(Qt::black, Qt::DiagCrossPattern);
        hatch.setTransform(QTransform::fromScale(m_patternScale, m_patternScale));
        m_painter.setBrush(hatch);
    } else {
        m_painter.setBrush(ToColor(colour));
    }
}

void QPainterSurface::MoveTo(int x, int y)
{
    m_current = QPoint(x, y);
}

void QPainterSurface::LineTo(int x, int y)
{
    const QPoint end(x, y);
    // A line to the current point draws nothing (QPainter would leave a dot).
    if (end != m_current)
        m_painter.drawLine(m_current, end);
    m_current = end;
}

template <typename Shape>
void QPainterSurface::DrawShape(Shape draw)
{
    // Hatched shapes are drawn twice: first a white fill with no pen, then the pattern with the
    // pen.
    if (m_hatched) {
        // Hatching on white: the pattern brush leaves its gaps transparent.
        m_painter.save();
        m_painter.setPen(Qt::NoPen);
        m_painter.setBrush(Qt::white);
        draw();
        m_painter.restore();
    }
    draw();
}

void QPainterSurface::Rectangle(int left, int top, int right, int bottom)
{
    DrawShape([&] { m_painter.drawRect(Box(left, top, right, bottom)); });
}

void QPainterSurface::Ellipse(int left, int top, int right, int bottom)
{
    DrawShape([&] { m_painter.drawEllipse(Box(left, top, right, bottom)); });
}

void QPainterSurface::FillRect(int left, int top, int right, int bottom, Rgb colour)
{
    // Right and bottom are exclusive here too, so the area from (0, 0) to (W, H) fills exactly W
    // by H.
    m_painter.fillRect(QRect(left, top, right - left, bottom - top), ToColor(colour));
}

void QPainterSurface::Text(int x, int y, const std::string& text, TextAlign align)
{
    const QString s = QString::fromStdString(text);
    const QFontMetricsF metrics(m_painter.font(), m_painter.device());
    // y is the top of the text, and the baseline is placed one ascent below it; Centre and Right
    // shift left by half or all of the advance.
    double left = x;
    if (align == TextAlign::Centre)
        left -= metrics.horizontalAdvance(s) / 2.0;
    else if (align == TextAlign::Right)
        left -= metrics.horizontalAdvance(s);
    // Transparent ground: in a tight tree an opaque label box would hide the symbols and lines
    // next to it.
    m_painter.drawText(QPointF(left, y + metrics.ascent()), s);
}

int QPainterSurface::FontHeight() const
{
    return QFontMetrics(m_painter.font(), m_painter.device()).height();
}

int QPainterSurface::TextWidth(const std::string& text) const
{
    const QFontMetricsF metrics(m_painter.font(), m_painter.device());
    // The width is rounded up, so text laid out to this width is never clipped.
    return static_cast<int>(std::ceil(metrics.horizontalAdvance(QString::fromStdString(text))));
}
