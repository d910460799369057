/*
 * Checks whether the program can start a GUI, given the requested Qt platform and the DISPLAY and
 * WAYLAND_DISPLAY values. A table test feeds platform strings to DisplayAvailable. A platform
 * string may be a fallback list split by ';', and a name may carry options after ':'. A second
 * test takes PlatformArgument through prefixes of an argv array.
 */
#include "app/DisplayCheck.h"

#include <gtest/gtest.h>

#include <array>

// Options after ':' do not count toward finding a display, so "xcb:nograb" needs DISPLAY just as
// "xcb" does. ";" names no platform at all and is unavailable. In a list, a single startable entry
// is enough: "xcb;offscreen" starts with no display.
TEST(DisplayCheck, PlatformsThatNeedADisplayFindOne)
{
    struct Row {
        const char* platform;
        const char* display;
        const char* wayland;
        bool available;
    };
    // clang-format off
    const Row rows[] = {
        // Qt's default: either display will do.
        {"",                             "",     "",          false},
        {"",                             ":0",   "",          true},
        {"",                             "",     "wayland-0", true},
        // Named platforms need their own display.
        {"xcb",                          "",     "wayland-0", false},
        {"xcb",                          ":0",   "",          true},
        {"wayland",                      ":0",   "",          false},
        {"wayland-egl",                  "",     "wayland-0", true},
        // Fallback lists and options: one platform that can start is enough.
        {"wayland;xcb",                  ":0",   "",          true},
        {"wayland;xcb",                  "",     "",          false},
        {"xcb:nograb",                   "",     "",          false},
        {";",                            "",     "",          false},
        // Platforms that need no display.
        {"offscreen",                    "",     "",          true},
        {"offscreen:fontengine=freetype","",     "",          true},
        {"minimal",                      "",     "",          true},
        {"xcb;offscreen",                "",     "",          true},
        {"vnc",                          "",     "",          true},
    };
    // clang-format on
    for (const Row& row : rows) {
        // The trace shows the whole row, so a failing row can be told apart from the others.
        SCOPED_TRACE(std::string("platform '") + row.platform + "', DISPLAY '" + row.display + "', WAYLAND_DISPLAY '"
                     + row.wayland + "'");
        EXPECT_EQ(DisplayAvailable(row.platform, row.display, row.wayland), row.available);
    }
}

// PlatformArgument scans only the first argc entries and returns the name after the last
// "-platform" or "--platform". With argc 1 there is none, so it returns nullptr. With 3 it returns
// "xcb". With 6, the last flag has nothing after it, so "offscreen" is returned.
TEST(DisplayCheck, PlatformArgumentIsTheLastOneGiven)
{
    std::array<char*, 6> argv{const_cast<char*>("corvane"),   const_cast<char*>("-platform"),
                              const_cast<char*>("xcb"),       const_cast<char*>("--platform"),
                              const_cast<char*>("offscreen"), const_cast<char*>("-platform")};
    EXPECT_EQ(PlatformArgument(1, argv.data()), nullptr);
    EXPECT_STREQ(PlatformArgument(3, argv.data()), "xcb");
    // A trailing -platform without its name names nothing.
    EXPECT_STREQ(PlatformArgument(6, argv.data()), "offscreen");
}
