// SPDX-License-Identifier: Apache-2.0
#include "AppTestSupport.h"
#include "app/CBigFontStatic.h"
#include "app/CBitmapStatic.h"
#include "app/CHyperLink.h"

#include <QtTest/QTest>
#include <gtest/gtest.h>

// Each code maps to its own reason text after the fixed "Unable to open hyperlink:" prefix and
// blank line. Codes with no reason of their own (33, -4) get "Unknown Error (n) occurred.". The
// reason for 26 ends in a space, so the comparison is exact to the last character.
TEST(HyperLink, ErrorTexts)
{
    struct Row {
        int code;
        const char* reason;
    };
    const Row rows[] = {
        {26, "A sharing violation occurred. "},
        {0, "The operating system is out\nof memory or resources."},
        {31, "There is no application associated\nwith the given filename extension."},
        {33, "Unknown Error (33) occurred."},
        {-4, "Unknown Error (-4) occurred."},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.code);
        EXPECT_EQ(HyperlinkErrorText(r.code), QString("Unable to open hyperlink:\n\n") + r.reason);
    }
}

// The scripted shell's answer decides whether opening succeeds. A refusal shows one warning built
// from kDesktopRefusedCode and keeps the unvisited blue (0,0,238).
TEST(HyperLink, OpeningMarksVisitedOnlyOnSuccess)
{
    ScriptedPrompts prompts;
    ScriptedShell shell;
    CHyperLink link(shell, prompts);
    link.setText("someone@example.org");
    link.SetTarget("mailto:someone@example.org");
    EXPECT_EQ(link.CurrentColour(), QColor(0, 0, 238));
    EXPECT_EQ(link.toolTip(), "mailto:someone@example.org");
    EXPECT_TRUE(link.font().underline());

    shell.answer = false;
    QTest::mouseClick(&link, Qt::LeftButton);
    ASSERT_EQ(shell.opened.size(), 1);
    EXPECT_EQ(shell.opened[0], QUrl("mailto:someone@example.org"));
    EXPECT_EQ(prompts.messages, QStringList{HyperlinkErrorText(CHyperLink::kDesktopRefusedCode)});
    EXPECT_TRUE(prompts.lastWasWarning);
    EXPECT_FALSE(link.Visited());
    EXPECT_EQ(link.CurrentColour(), QColor(0, 0, 238));

    // A successful open marks the link visited and turns it purple (85,26,139), and it adds no
    // message to the one already shown.
    shell.answer = true;
    QTest::mouseClick(&link, Qt::LeftButton);
    EXPECT_TRUE(link.Visited());
    EXPECT_EQ(link.CurrentColour(), QColor(85, 26, 139));
    EXPECT_EQ(prompts.messages.size(), 1);
}

// An empty text is filled from the target, and an empty target makes Open use the text as the URL.
TEST(HyperLink, EmptyTextShowsTheTargetAndEmptyTargetOpensTheText)
{
    ScriptedPrompts prompts;
    ScriptedShell shell;
    CHyperLink shown(shell, prompts);
    shown.SetTarget("https://example.org/");
    EXPECT_EQ(shown.text(), "https://example.org/");
    CHyperLink plain(shell, prompts);
    plain.setText("https://example.org/a");
    plain.Open();
    ASSERT_EQ(shell.opened.size(), 1);
    EXPECT_EQ(shell.opened[0], QUrl("https://example.org/a"));
}

TEST(Controls, BigFontHeightAndPicture)
{
    CBigFontStatic label("Version 6.0.0");
    // A height of 0 is ignored, so the second call leaves the earlier height of 20 in place.
    label.SetFontHeight(20);
    EXPECT_EQ(label.FontHeight(), 20);
    label.SetFontHeight(0);
    EXPECT_EQ(label.FontHeight(), 20);

    int made = 0;
    // The picture factory runs once when the control is built and again on each palette change, so
    // made goes from 1 to 2.
    CBitmapStatic picture([&made](const QPalette& p) {
        ++made;
        return DrawStartupPicture(p, QSize(60, 40));
    });
    EXPECT_EQ(made, 1);
    EXPECT_EQ(picture.Picture().size(), QSize(60, 40));
    QPalette changed = picture.palette();
    changed.setColor(QPalette::Button, Qt::darkCyan);
    picture.setPalette(changed);
    EXPECT_EQ(made, 2);
}
