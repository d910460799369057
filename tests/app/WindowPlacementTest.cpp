// SPDX-License-Identifier: Apache-2.0
#include "app/WindowPlacement.h"

#include "app/AppSettings.h"

#include <gtest/gtest.h>

TEST(WindowPlacement, FormatsTheTenNumbers)
{
    WindowPlacement p;
    p.left = 10;
    p.top = 20;
    p.right = 810;
    p.bottom = 620;
    // A default-constructed placement formats as flags 0, show state 1 and -1 for each of the four
    // min/max coordinates, then the rectangle as left, top, right, bottom, all joined by commas
    // with no spaces.
    EXPECT_EQ(FormatWindowPlacement(p), "0,1,-1,-1,-1,-1,10,20,810,620");

    // kRestoreToMaximized is written as 2 and kShowMaximized as 3, and a negative left keeps its
    // minus sign.
    p.flags = WindowPlacement::kRestoreToMaximized;
    p.showCmd = WindowPlacement::kShowMaximized;
    p.left = -1920;
    EXPECT_EQ(FormatWindowPlacement(p), "2,3,-1,-1,-1,-1,-1920,20,810,620");
}

TEST(WindowPlacement, ParsesOnlyTenReadableNumbers)
{
    struct Row {
        const char* text;
        bool valid;
    };
    // A trailing eleventh number is accepted. Fewer than ten numbers, an unreadable number,
    // another separator or an empty string make the parse return no value.
    const Row rows[] = {
        {"0,1,-1,-1,-1,-1,10,20,810,620", true},
        {"2,3,-1,-1,-4,-4,0,0,1280,1024", true},
        {"0,1,-1,-1,-1,-1,10,20,810,620,99", true},
        {"0,1,-1,-1,-1,-1,10,20,810", false},
        {"", false},
        {"0,1,-1,-1,-1,-1,10,20,810,x", false},
        {"0;1;-1;-1;-1;-1;10;20;810;620", false},
        {"window", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        const auto parsed = ParseWindowPlacement(r.text);
        ASSERT_EQ(parsed.has_value(), r.valid);
        if (parsed) {
            // Round trip: formatting a parsed placement and parsing it again must give an equal
            // value, so Format and Parse agree on the field order.
            EXPECT_EQ(ParseWindowPlacement(FormatWindowPlacement(*parsed)), parsed);
        }
    }
    // Every position gets a different value, so a swap of any two fields in the parser would fail
    // one of the checks below.
    const auto p = ParseWindowPlacement("2,3,5,6,-4,-8,10,20,810,620");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->flags, 2u);
    EXPECT_EQ(p->showCmd, 3u);
    EXPECT_EQ(p->minX, 5);
    EXPECT_EQ(p->minY, 6);
    EXPECT_EQ(p->maxX, -4);
    EXPECT_EQ(p->maxY, -8);
    EXPECT_EQ(p->left, 10);
    EXPECT_EQ(p->top, 20);
    EXPECT_EQ(p->right, 810);
    EXPECT_EQ(p->bottom, 620);
}

TEST(WindowPlacement, ShowStateStoredOnClose)
{
    struct Row {
        unsigned flags, showCmd, stored;
    };
    // Flags always come back unchanged. A minimized window is stored with show state 5, unless
    // kRestoreToMaximized is set, in which case it is stored as 3, the maximized state.
    const Row rows[] = {
        {0, WindowPlacement::kShowNormal, 1},
        {0, WindowPlacement::kShowMaximized, 3},
        {0, WindowPlacement::kShowMinimized, 5},
        {WindowPlacement::kRestoreToMaximized, WindowPlacement::kShowMinimized, 3},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << "flags " << r.flags << " show " << r.showCmd);
        WindowPlacement p;
        p.flags = r.flags;
        p.showCmd = r.showCmd;
        EXPECT_EQ(PlacementForClose(p).showCmd, r.stored);
        EXPECT_EQ(PlacementForClose(p).flags, r.flags);
    }
}

// The added path goes first, an equal path already in the list is moved rather than repeated, and
// the list keeps at most four entries, dropping from the end.
TEST(RecentFiles, NewestFirstWithoutDuplicatesAtMostFour)
{
    struct Row {
        QStringList before;
        QString added;
        QStringList after;
    };
    // Paths are compared as text. "/p/x/../d.txt" does not match "/p/d.txt", so it is added in
    // front and "/p/d.txt" falls off as the fifth entry.
    const Row rows[] = {
        {{}, "/p/a.txt", {"/p/a.txt"}},
        {{"/p/a.txt", "/p/b.txt"}, "/p/c.txt", {"/p/c.txt", "/p/a.txt", "/p/b.txt"}},
        {{"/p/a.txt", "/p/b.txt", "/p/c.txt"}, "/p/b.txt", {"/p/b.txt", "/p/a.txt", "/p/c.txt"}},
        {{"/p/a.txt", "/p/b.txt", "/p/c.txt", "/p/d.txt"},
         "/p/e.txt",
         {"/p/e.txt", "/p/a.txt", "/p/b.txt", "/p/c.txt"}},
        {{"/p/a.txt", "/p/b.txt", "/p/c.txt", "/p/d.txt"},
         "/p/x/../d.txt",
         {"/p/x/../d.txt", "/p/a.txt", "/p/b.txt", "/p/c.txt"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.added.toStdString());
        EXPECT_EQ(AddRecentFile(r.before, r.added), r.after);
    }
}
