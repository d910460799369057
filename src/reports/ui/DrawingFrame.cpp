// SPDX-License-Identifier: Apache-2.0
#include "reports/ui/DrawingFrame.h"

#include "reports/ui/QPainterSurface.h"

#include <QPainter>
#include <QScrollBar>

#include <algorithm>

DrawingFrame::DrawingFrame(Drawing draw, QWidget* parent, Extent extent)
    : QAbstractScrollArea(parent), m_draw(std::move(draw)), m_extent(std::move(extent))
{
    // With no frame, the drawing area is the whole widget less its scroll bars; the frame never
    // takes focus.
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    // The ground is the drawing's, or the parent's where the drawing leaves it.
    viewport()->setAutoFillBackground(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

QSize DrawingFrame::DrawingSize() const
{
    return viewport()->size();
}

QSize DrawingFrame::ContentSize() const
{
    const QSize area = DrawingSize();
    // The extent is widened to the area, so the content is never smaller than the frame; with no
    // extent, it is the area itself.
    return m_extent ? m_extent(area.width(), area.height()).expandedTo(area) : area;
}

void DrawingFrame::Refresh()
{
    UpdateScrollBars();
    viewport()->update();
}

void DrawingFrame::UpdateScrollBars()
{
    const QSize area = DrawingSize();
    const QSize content = ContentSize();
    // The range is the overflow and never negative. For example, content of 560 by 900 in an area
    // of 560 by 600 gives a vertical range of 0 to 300 and no horizontal scrolling. A single step
    // is a twentieth of the area, at least 1.
    horizontalScrollBar()->setRange(0, std::max(content.width() - area.width(), 0));
    horizontalScrollBar()->setPageStep(area.width());
    horizontalScrollBar()->setSingleStep(std::max(area.width() / 20, 1));
    verticalScrollBar()->setRange(0, std::max(content.height() - area.height(), 0));
    verticalScrollBar()->setPageStep(area.height());
    verticalScrollBar()->setSingleStep(std::max(area.height() / 20, 1));
}

void DrawingFrame::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The extent depends on the area's size, so every resize has to redo the ranges.
    UpdateScrollBars();
}

void DrawingFrame::scrollContentsBy(int, int)
{
    // The offsets are not used: paintEvent translates by the scroll values, so repainting the
    // whole viewport is enough.
    viewport()->update();
}

void DrawingFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The drawing works in content coordinates, shifted by the scroll position, but it is still
    // handed the visible area's size.
    painter.translate(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    QPainterSurface surface(painter);
    const QSize area = DrawingSize();
    m_draw(surface, area.width(), area.height());
}
