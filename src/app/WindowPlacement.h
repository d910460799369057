// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QSize>

#include <optional>
#include <string>

class QWidget;

// A top-level window's placement as kept in "Settings"/"WindowPos": ten numbers written as
// "%u,%u,%d,%d,%d,%d,%d,%d,%d,%d" in the order of the fields below.
struct WindowPlacement {
    static constexpr unsigned kRestoreToMaximized = 2; // flag bit

    static constexpr unsigned kShowNormal = 1;
    static constexpr unsigned kShowMinimized = 2;
    static constexpr unsigned kShowMaximized = 3;
    static constexpr unsigned kShow = 5;

    unsigned flags = 0;
    unsigned showCmd = kShowNormal;
    int minX = -1, minY = -1; // minimized position; -1 when the platform has none
    int maxX = -1, maxY = -1; // maximized position; -1 when the platform has none
    // Normal (restored) rectangle in screen pixels; right and bottom lie one past the last pixel.
    int left = 0, top = 0, right = 0, bottom = 0;

    bool operator==(const WindowPlacement&) const = default;
};

// The ten numbers joined by commas, without spaces.
std::string FormatWindowPlacement(const WindowPlacement& p);

// nullopt unless all ten numbers can be read; text after the tenth is ignored.
std::optional<WindowPlacement> ParseWindowPlacement(const std::string& text);

// The placement to store on closing: a minimized window is stored as shown (5), or as maximized
// (3) when it is to be restored maximized.
WindowPlacement PlacementForClose(WindowPlacement p);

// The current placement of a top-level window: its normal geometry, and the show state and
// restore-to-maximized flag from its window state.
WindowPlacement CaptureWindowPlacement(const QWidget& window);

// Gives the window the stored normal rectangle and shows it in the stored state (maximized for
// 3, normal otherwise). A rectangle that is empty or lies off every screen keeps only its size.
void ShowWithPlacement(QWidget& window, const WindowPlacement& p);

// A shown window that is neither maximized nor full screen is made to fit, frame included, in
// the available area of its screen and moved into it where it stands out.
void KeepOnScreen(QWidget& window);
