// SPDX-License-Identifier: Apache-2.0
#include "patients/PrintableText.h"

#include <gtest/gtest.h>

// An id shown on a UTF-8 screen and read back: kept byte for byte unless its text was edited, and
// an edited id that was not UTF-8 stays in its single-byte encoding.
TEST(ShownId, ShowsBytesReadablyAndGivesThemBackUnlessEdited)
{
    const struct {
        const char* name;
        std::string id;    // as stored
        std::string shown; // as the screen shows it (UTF-8)
        std::string typed; // the field's text afterwards
        std::string stored;
    } cases[] = {
        {"ASCII", "Ashk-03", "Ashk-03", "Ashk-03", "Ashk-03"},
        {"UTF-8 kept", "M\xC3\xBCller-01", "M\xC3\xBCller-01", "M\xC3\xBCller-01", "M\xC3\xBCller-01"},
        {"Latin-1 not edited", "M\xFCller-01", "M\xC3\xBCller-01", "M\xC3\xBCller-01", "M\xFCller-01"},
        {"Latin-1 edited", "M\xFCller-01", "M\xC3\xBCller-01", "M\xC3\xBCller-02", "M\xFCller-02"},
        {"Latin-1 with a euro sign typed", "Z\xF6", "Z\xC3\xB6", "Z\xC3\xB6\xE2\x82\xAC", "Z\xF6\x80"},
        {"Windows-1252 quote", "O\x92Neil", "O\xE2\x80\x99Neil", "O\xE2\x80\x99Neil", "O\x92Neil"},
        {"a character with no byte", "\xE9", "\xC3\xA9", "\xC3\xA9\xE4\xB8\xAD", "\xE9\xE4\xB8\xAD"},
        {"UTF-8 edited", "Zo\xC3\xAB", "Zo\xC3\xAB",
         "Zo\xC3\xAB"
         "2",
         "Zo\xC3\xAB"
         "2"},
        {"empty", "", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ShownId(c.id), c.shown);
        EXPECT_EQ(StoredId(c.typed, c.id), c.stored);
    }
}
