// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QIcon>
#include <QString>

// The application's icon: a small family tree (father, mother, daughter), drawn from the same
// picture as the icon installed for the desktop.
QIcon CorvaneIcon();

// A 16 x 16 toolbar glyph: short text (one or two characters) in a rounded frame.
QIcon ToolGlyphIcon(const QString& glyph);
