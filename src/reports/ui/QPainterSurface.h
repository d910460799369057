// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "reports/DrawingSurface.h"

#include <QFont>
#include <QPainter>

#include <vector>

// The drawing surface on a QPainter: a widget, a printer, a PDF or SVG file, an image. Units are
// the painter's logical units, which the caller leaves equal to the device's units (pixels or
// printer dots). The painter stays owned by the caller and keeps its state across Save/Restore
// pairs.
//
// Font faces resolve through fontconfig; "Arial", "Times New Roman" and "Courier New" are
// mapped to their metric twins Liberation Sans, Serif and Mono when installed.
class QPainterSurface : public DrawingSurface {
public:
    // patternScale scales the cross-hatching's spacing and the dashes and dots of thin pens,
    // which are otherwise a few device pixels (pass the device's dots per inch / 96 on a printer
    // or a high-resolution file).
    explicit QPainterSurface(QPainter& painter, double patternScale = 1.0);

    void Save() override;
    void Restore() override;
    void SelectFont(const std::string& face, int height, int weight) override;
    void SelectPen(PenStyle style, int width, Rgb colour) override;
    void SelectFill(FillStyle style, Rgb colour) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void Rectangle(int left, int top, int right, int bottom) override;
    void Ellipse(int left, int top, int right, int bottom) override;
    void FillRect(int left, int top, int right, int bottom, Rgb colour) override;
    void Text(int x, int y, const std::string& text, TextAlign align) override;
    int FontHeight() const override;
    int TextWidth(const std::string& text) const override;

    // The font a classic height gives: negative is the em height, positive the cell height.
    static QFont MakeFont(const std::string& face, int height, int weight, QPaintDevice* device);

private:
    template <typename Shape>
    void DrawShape(Shape draw);

    QPainter& m_painter;
    double m_patternScale;
    bool m_hatched = false;
    std::vector<bool> m_savedHatch;
    QPoint m_current;
};
