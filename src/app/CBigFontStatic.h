// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QLabel>

// A label in the interface font at a height the owner chooses, drawn in the window-text colour
// over the dialog face colour.
class CBigFontStatic : public QLabel {
    Q_OBJECT
public:
    explicit CBigFontStatic(const QString& text = QString(), QWidget* parent = nullptr);

    // Character height in pixels; values below 1 are ignored.
    void SetFontHeight(int pixels);
    int FontHeight() const { return font().pixelSize(); }
};
