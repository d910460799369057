// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "reports/DrawingSurface.h"

#include <QAbstractScrollArea>
#include <QSize>

#include <functional>

// A frame that paints with a drawing routine in its own pixels: (0, 0) is the top-left corner of
// its drawing area and width by height that area's size. It paints nothing else, so the routine
// decides the ground. A drawing that needs more room than the area (a large family tree at its
// smallest readable size) says so through its extent, and the frame scrolls over it.
class DrawingFrame : public QAbstractScrollArea {
    Q_OBJECT
public:
    using Drawing = std::function<void(DrawingSurface& surface, int width, int height)>;
    // The size the drawing takes in an area of width by height; the area's own size when empty.
    using Extent = std::function<QSize(int width, int height)>;

    explicit DrawingFrame(Drawing draw, QWidget* parent = nullptr, Extent extent = {});

    // The size of the drawing area (the frame less its border and scroll bars).
    QSize DrawingSize() const;
    // The size the drawing takes now; larger than DrawingSize when the frame scrolls.
    QSize ContentSize() const;
    // Redraws, and works out the scrolling again (after the drawing's content changed).
    void Refresh();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void UpdateScrollBars();

    Drawing m_draw;
    Extent m_extent;
};
