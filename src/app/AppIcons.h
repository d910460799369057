#pragma once

#include <QIcon>
#include <QString>

// The application's icon: a small family-tree emblem drawn at start.
QIcon CorvaneIcon();

// A 16 x 16 toolbar glyph: short text (one or two characters) in a rounded frame.
QIcon ToolGlyphIcon(const QString& glyph);
