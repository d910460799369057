#include "app/AppIcons.h"

#include <QPainter>
#include <QPixmap>

QIcon CorvaneIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        const double u = size / 16.0;
        p.setBrush(QColor(250, 235, 240));
        p.setPen(QPen(QColor(120, 30, 70), u));
        p.drawRoundedRect(QRectF(0.5 * u, 0.5 * u, 15 * u, 15 * u), 3 * u, 3 * u);
        p.setPen(QPen(QColor(60, 60, 60), u));
        p.drawLine(QPointF(5 * u, 5 * u), QPointF(11 * u, 5 * u));
        p.drawLine(QPointF(8 * u, 5 * u), QPointF(8 * u, 10 * u));
        p.setBrush(QColor(60, 60, 60));
        p.drawRect(QRectF(2.5 * u, 3.5 * u, 3 * u, 3 * u));
        p.setBrush(QColor(200, 60, 110));
        p.drawEllipse(QRectF(10.5 * u, 3.5 * u, 3 * u, 3 * u));
        p.drawEllipse(QRectF(6.5 * u, 10 * u, 3 * u, 3 * u));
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
    font.setPixelSize(glyph.size() > 1 ? 13 : 20);
    p.setFont(font);
    p.setPen(QColor(120, 30, 70));
    p.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, glyph);
    p.end();
    return QIcon(pixmap);
}
