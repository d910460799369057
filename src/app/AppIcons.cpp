// SPDX-License-Identifier: Apache-2.0
#include "app/AppIcons.h"

#include "CorvaneIconSvg.h"

#include <QByteArray>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

QIcon CorvaneIcon()
{
    // The same drawing as the installed icon (desktop/corvane.svg), compiled in.
    QSvgRenderer svg(QByteArray::fromRawData(kCorvaneIconSvg, sizeof kCorvaneIconSvg - 1));
    QIcon icon;
    // Each size gets its own pixmap rendered at that size, so QIcon can pick a sharp image for
    // each use instead of scaling one bitmap; render() with no target rectangle fills the whole
    // pixmap.
    for (int size : {16, 32, 48, 64}) {
        QPixmap pixmap(size, size);
        // A new QPixmap's content is undefined, so it is cleared to transparent before drawing.
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        svg.render(&p);
        // Painting is ended before the pixmap is handed to the icon.
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

QIcon ToolGlyphIcon(const QString& glyph)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(90, 90, 110), 2));
    p.setBrush(QColor(245, 245, 250));
    p.drawRoundedRect(QRectF(2, 2, 28, 28), 5, 5);
    QFont font = p.font();
    font.setBold(true);
    // Two-character glyphs get 13 pixels so they fit the 28-pixel frame; a single character gets
    // 20.
    font.setPixelSize(glyph.size() > 1 ? 13 : 20);
    p.setFont(font);
    p.setPen(QColor(120, 30, 70));
    p.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, glyph);
    p.end();
    return QIcon(pixmap);
}
