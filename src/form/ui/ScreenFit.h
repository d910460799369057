// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QSize>

class QBoxLayout;
class QLayout;
class QScrollArea;
class QWidget;

// Keeping windows and dialogs within the screen they are shown on (640 x 480 and up, any scale
// factor): what does not fit scrolls, and the buttons stay outside the scrolling part.

// The largest size of window's client area that fits, with its frame, in the available area
// (without panels and task bars) of its screen, or of the primary screen before it is shown. The
// frame is measured on a shown window and estimated from the style's title bar otherwise.
QSize AvailableClientSize(const QWidget& window);

// A frameless scroll area holding content, which grows with the area as far as it can, named for
// a screen reader after the title of parent's window (set the title first).
QScrollArea* ScrollingPane(QLayout* content, QWidget* parent);

// When the size wanted by root's items, all but the last, does not fit on the screen, moves them
// into a ScrollingPane placed first in root, ahead of the last item (the row of buttons), and
// returns true; otherwise leaves root alone. window is root's widget.
bool ScrollAllButLastItem(QWidget& window, QBoxLayout* root);

// Resizes window to wanted, no larger than AvailableClientSize.
void ResizeWithinScreen(QWidget& window, QSize wanted);
