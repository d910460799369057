/*
 * Checks, before Qt starts, whether a requested platform plugin can find a display: the platform
 * list is split at ';', each name is stripped of its options and tested against DISPLAY and
 * WAYLAND_DISPLAY. PlatformArgument finds the last -platform value on the command line.
 */
#include "app/DisplayCheck.h"

#include <cstring>

namespace {

bool PlatformCanStart(std::string_view name, std::string_view display, std::string_view waylandDisplay)
{
    if (name == "xcb")
        return !display.empty();
    if (name.starts_with("wayland"))
        return !waylandDisplay.empty();
    return true;
}

} // namespace

bool DisplayAvailable(std::string_view platform, std::string_view display, std::string_view waylandDisplay)
{
    bool named = false;
    while (!platform.empty()) {
        const size_t end = platform.find(';');
        std::string_view entry = platform.substr(0, end);
        // After the last entry, platform becomes empty and the loop ends.
        platform = end == std::string_view::npos ? std::string_view() : platform.substr(end + 1);
        // Options after ':' are dropped, so "offscreen:fontengine=freetype" is tested as
        // "offscreen".
        entry = entry.substr(0, entry.find(':'));
        // Empty entries, as in "xcb;;", are skipped and do not count as named.
        if (entry.empty())
            continue;
        named = true;
        if (PlatformCanStart(entry, display, waylandDisplay))
            return true;
    }
    // This is reached when no named platform can start. "wayland;xcb" with only DISPLAY set
    // succeeds at xcb, while an empty list needs either variable set.
    return !named && (!display.empty() || !waylandDisplay.empty());
}

const char* PlatformArgument(int argc, char** argv)
{
    const char* platform = nullptr;
    // i + 1 < argc guarantees a value follows, so a trailing "-platform" is ignored; ++i skips the
    // value so it is not read as an option.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            platform = argv[++i];
    }
    return platform;
}
