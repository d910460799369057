// SPDX-License-Identifier: Apache-2.0
#include "app/CBitmapStatic.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <utility>

CBitmapStatic::CBitmapStatic(PictureSource source, QWidget* parent) : QWidget(parent), m_source(std::move(source))
{
    // The picture is made once here from the current palette; changeEvent remakes it when the
    // palette changes.
    if (m_source)
        m_picture = m_source(palette());
}

void CBitmapStatic::SetText(const QString& text, Qt::Alignment alignment)
{
    m_text = text;
    m_alignment = alignment;
    update();
}

QSize CBitmapStatic::sizeHint() const
{
    // With no picture the hint is a fixed 100 x 100; otherwise it is the picture's own size.
    return m_picture.isNull() ? QSize(100, 100) : m_picture.size();
}

void CBitmapStatic::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_picture.isNull())
        painter.fillRect(rect(), palette().color(QPalette::Button));
    else
        painter.drawPixmap(rect(), m_picture);
    if (!m_text.isEmpty()) {
        painter.setPen(palette().color(QPalette::WindowText));
        // TextSingleLine keeps any line breaks from splitting the text; the flags are cast because
        // drawText takes them as an int.
        painter.drawText(rect(), static_cast<int>(m_alignment | Qt::TextSingleLine), m_text);
    }
}

void CBitmapStatic::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange && m_source) {
        m_picture = m_source(palette());
        update();
    }
    // The base class still receives every change event, including palette changes.
    QWidget::changeEvent(event);
}

QPixmap DrawStartupPicture(const QPalette& palette, QSize size)
{
    QPixmap pixmap(size);
    const QColor face = palette.color(QPalette::Button);
    const QColor ink = palette.color(QPalette::ButtonText);
    const QColor accent(200, 60, 110);
    pixmap.fill(face);

    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = size.width();
    const double h = size.height();

    // Soft band behind the curves.
    QLinearGradient band(0, 0, 0, h);
    band.setColorAt(0.0, face.lighter(112));
    band.setColorAt(1.0, face.darker(106));
    p.fillRect(QRectF(0, 0, w, h), band);

    // Two cumulative risk curves: the population's and a higher personal one.
    auto curve = [&](double steepness) {
        // Each curve starts at 6 % of the width and 92 % of the height and runs to 94 % of the
        // width in 40 straight segments.
        QPainterPath path(QPointF(0.06 * w, 0.92 * h));
        for (int i = 1; i <= 40; ++i) {
            const double t = i / 40.0;
            // rise climbs from 0 at t = 0 to k/(1+k) at t = 1. With k = 1.5 it ends at 0.6,
            // putting the curve's end at 0.92 - 0.3 = 0.62 of the height. With k = 6 it ends at
            // about 0.857, putting the end at about 0.49 of the height, so the accent curve
            // finishes higher.
            const double rise = 1.0 - 1.0 / (1.0 + steepness * t * t * t);
            path.lineTo(QPointF((0.06 + 0.88 * t) * w, (0.92 - 0.5 * rise) * h));
        }
        return path;
    };
    p.setPen(QPen(ink.lighter(160), 2.0, Qt::DashLine));
    p.drawPath(curve(1.5));
    p.setPen(QPen(accent, 3.0));
    p.drawPath(curve(6.0));

    // A three-generation family: squares for men, circles for women, filled when affected.
    const double unit = std::min(w, h) * 0.09;
    auto person = [&](double cx, double cy, bool female, bool affected) {
        const QRectF box(cx * w - unit / 2, cy * h - unit / 2, unit, unit);
        p.setPen(QPen(ink, 1.6));
        p.setBrush(affected ? QBrush(accent) : QBrush(face.lighter(120)));
        if (female)
            p.drawEllipse(box);
        else
            p.drawRect(box);
    };
    auto line = [&](double x1, double y1, double x2, double y2) {
        p.setPen(QPen(ink, 1.4));
        p.drawLine(QPointF(x1 * w, y1 * h), QPointF(x2 * w, y2 * h));
    };
    // The lines are drawn before the people, so the filled shapes cover the line ends. The couple
    // line joins the parents at 14 % of the height and drops to a sibling bar at 26 %. Three
    // children hang from the bar at 40 %, and the middle child has a line down to her daughter at
    // 56 %.
    line(0.38, 0.14, 0.62, 0.14);
    line(0.50, 0.14, 0.50, 0.26);
    line(0.30, 0.26, 0.70, 0.26);
    line(0.30, 0.26, 0.30, 0.34);
    line(0.50, 0.26, 0.50, 0.34);
    line(0.70, 0.26, 0.70, 0.34);
    line(0.50, 0.40, 0.50, 0.50);
    person(0.38, 0.14, false, false);
    person(0.62, 0.14, true, true);
    person(0.30, 0.40, true, false);
    person(0.50, 0.40, true, true);
    person(0.70, 0.40, false, false);
    person(0.50, 0.56, true, false);
    p.end();
    return pixmap;
}
