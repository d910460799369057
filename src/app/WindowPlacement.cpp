// SPDX-License-Identifier: Apache-2.0
#include "app/WindowPlacement.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cstdio>

// The buffer of 160 bytes holds the longest possible text: ten numbers of at most 11 characters
// each plus 9 commas is 119. The default placement formats as "0,1,-1,-1,-1,-1,0,0,0,0".
std::string FormatWindowPlacement(const WindowPlacement& p)
{
    char text[160];
    std::snprintf(text, sizeof text, "%u,%u,%d,%d,%d,%d,%d,%d,%d,%d", p.flags, p.showCmd, p.minX, p.minY, p.maxX,
                  p.maxY, p.left, p.top, p.right, p.bottom);
    return text;
}

std::optional<WindowPlacement> ParseWindowPlacement(const std::string& text)
{
    WindowPlacement p;
    // sscanf returns how many fields it assigned, so a short, non-numeric or empty text gives
    // fewer than 10 and is refused. Spaces before a number are skipped by the numeric conversions.
    const int read = std::sscanf(text.c_str(), "%u,%u,%d,%d,%d,%d,%d,%d,%d,%d", &p.flags, &p.showCmd, &p.minX, &p.minY,
                                 &p.maxX, &p.maxY, &p.left, &p.top, &p.right, &p.bottom);
    if (read != 10)
        return std::nullopt;
    return p;
}

// The flag test runs whatever showCmd is, so a placement with the flag set is stored as 3. A
// minimized placement without the flag becomes 5, and with the flag it becomes 3.
WindowPlacement PlacementForClose(WindowPlacement p)
{
    if (p.showCmd == WindowPlacement::kShowMinimized)
        p.showCmd = WindowPlacement::kShow;
    if (p.flags & WindowPlacement::kRestoreToMaximized)
        p.showCmd = WindowPlacement::kShowMaximized;
    return p;
}

WindowPlacement CaptureWindowPlacement(const QWidget& window)
{
    WindowPlacement p;
    const Qt::WindowStates state = window.windowState();
    // Minimized is tested first, so a window that is both minimized and maximized is stored as 2
    // with the restore-to-maximized flag, not as 3.
    if (state & Qt::WindowMinimized) {
        p.showCmd = WindowPlacement::kShowMinimized;
        if (state & Qt::WindowMaximized)
            p.flags |= WindowPlacement::kRestoreToMaximized;
    } else if (state & Qt::WindowMaximized) {
        p.showCmd = WindowPlacement::kShowMaximized;
    }
    QRect normal = window.normalGeometry();
    // When Qt reports no valid normal geometry, the current geometry is stored instead.
    if (!normal.isValid())
        normal = window.geometry();
    p.left = normal.x();
    p.top = normal.y();
    // right and bottom are one past the last pixel, unlike QRect::right(). For example, x 100 and
    // width 800 give right 900, where QRect::right() would give 899.
    p.right = normal.x() + normal.width();
    p.bottom = normal.y() + normal.height();
    return p;
}

void ShowWithPlacement(QWidget& window, const WindowPlacement& p)
{
    // This reverses CaptureWindowPlacement: left 100 and right 900 give a width of 800.
    const QRect rect(p.left, p.top, p.right - p.left, p.bottom - p.top);
    if (rect.width() > 0 && rect.height() > 0) {
        bool onScreen = false;
        // Overlapping the available area of any screen is enough. A rectangle that touches no
        // screen keeps only its size, and the window stays where it is.
        for (const QScreen* screen : QGuiApplication::screens())
            onScreen = onScreen || screen->availableGeometry().intersects(rect);
        if (onScreen)
            window.setGeometry(rect);
        else
            window.resize(rect.size());
    }
    // Every show state other than 3 shows the window normally, including 2, so a stored placement
    // never brings a window back minimized.
    if (p.showCmd == WindowPlacement::kShowMaximized)
        window.showMaximized();
    else
        window.showNormal();
    window.raise();
    window.activateWindow();
}

void KeepOnScreen(QWidget& window)
{
    const QScreen* screen = window.screen();
    if (screen == nullptr || (window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    const QRect available = screen->availableGeometry();
    // The frame's extra size is the decoration. A frame of 810x630 around a client area of 800x600
    // gives 10x30.
    const QSize decoration = window.frameGeometry().size() - window.geometry().size();
    // boundedTo shrinks each dimension on its own. An available area of 1920x1040 with a 10x30
    // decoration limits the client area to 1910x1010.
    const QSize fitted = window.size().boundedTo(available.size() - decoration);
    if (fitted != window.size())
        window.resize(fitted);
    // The frame is read again because the resize above may have changed it.
    const QRect frame = window.frameGeometry();
    const int x =
        std::clamp(frame.left(), available.left(), std::max(available.left(), available.right() + 1 - frame.width()));
    const int y =
        std::clamp(frame.top(), available.top(), std::max(available.top(), available.bottom() + 1 - frame.height()));
    if (x != frame.left() || y != frame.top())
        window.move(x, y);
}
