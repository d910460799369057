#include "reports/ui/DrawingFrame.h"

#include <QPainter>

#include "reports/ui/QPainterSurface.h"

DrawingFrame::DrawingFrame(Drawing draw, QWidget* parent) : QWidget(parent), m_draw(std::move(draw)) {}

void DrawingFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QPainterSurface surface(painter);
    m_draw(surface, width(), height());
}
