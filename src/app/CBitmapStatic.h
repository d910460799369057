// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QPixmap>
#include <QWidget>

#include <functional>

// A picture stretched to the whole control, with an optional one-line text drawn over it.
// With no picture the control is filled with the dialog face colour. The picture comes from
// a source function and is made again when the palette changes, so that its shades follow
// the desktop's colours.
class CBitmapStatic : public QWidget {
    Q_OBJECT
public:
    using PictureSource = std::function<QPixmap(const QPalette&)>;

    // Without a source the control is filled with the dialog face colour.
    explicit CBitmapStatic(PictureSource source = {}, QWidget* parent = nullptr);

    const QPixmap& Picture() const { return m_picture; }

    void SetText(const QString& text, Qt::Alignment alignment = Qt::AlignCenter);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    PictureSource m_source;
    QPixmap m_picture;
    QString m_text;
    Qt::Alignment m_alignment = Qt::AlignCenter;
};

// The start-up screen's picture, drawn from the palette: a family tree of circles and squares
// over a rising risk curve. size is in pixels.
QPixmap DrawStartupPicture(const QPalette& palette, QSize size = QSize(360, 240));
