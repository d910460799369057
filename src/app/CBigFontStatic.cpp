// SPDX-License-Identifier: Apache-2.0
#include "app/CBigFontStatic.h"

CBigFontStatic::CBigFontStatic(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    // Plain text, so characters that look like markup are shown as typed.
    setTextFormat(Qt::PlainText);
    setForegroundRole(QPalette::WindowText);
    setBackgroundRole(QPalette::Button);
}

void CBigFontStatic::SetFontHeight(int pixels)
{
    // Values below 1 leave the font at its last height.
    if (pixels < 1)
        return;
    QFont f = font();
    f.setPixelSize(pixels);
    setFont(f);
    update();
}
