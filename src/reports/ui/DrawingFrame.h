#pragma once

#include <QWidget>
#include <functional>

#include "reports/DrawingSurface.h"

// A frame that paints with a drawing routine in its own pixels: (0, 0) is its top-left corner
// and width by height its client size. It paints nothing else, so the routine decides the
// ground.
class DrawingFrame : public QWidget {
    Q_OBJECT
public:
    using Drawing = std::function<void(DrawingSurface& surface, int width, int height)>;

    explicit DrawingFrame(Drawing draw, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Drawing m_draw;
};
