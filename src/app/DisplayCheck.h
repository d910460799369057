#pragma once

#include <string_view>

// Whether the window can be shown. Qt ends the program with an abort when its platform plugin
// finds no display, so the window's program asks before it starts Qt.
//
// platform: the platform Qt is asked for, from `-platform NAME` or else QT_QPA_PLATFORM; empty
// for Qt's default (xcb, or wayland in a Wayland session). It may be a list of fallbacks
// separated by ';', each name followed by ':' and its options ("wayland;xcb",
// "offscreen:fontengine=freetype"). display and waylandDisplay: the variables DISPLAY and
// WAYLAND_DISPLAY, empty when unset.
//
// True when a platform of the list can start: xcb needs DISPLAY, the wayland platforms
// ("wayland", "wayland-egl", ...) need WAYLAND_DISPLAY, Qt's default needs either, and every
// other platform (offscreen, minimal, vnc, eglfs, linuxfb, ...) needs neither.
bool DisplayAvailable(std::string_view platform, std::string_view display, std::string_view waylandDisplay);

// The platform named by `-platform NAME` or `--platform NAME` among the arguments (the last one
// given, as Qt takes it), or nullptr when there is none.
const char* PlatformArgument(int argc, char** argv);

// What the window's program prints, on standard error, before it exits with status 1 when
// DisplayAvailable is false.
inline constexpr char kNoDisplayMessage[] =
    "corvane: no display found; use corvane --report or corvane-cli for work without a window";
