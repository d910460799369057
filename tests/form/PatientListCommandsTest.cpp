// SPDX-License-Identifier: Apache-2.0
#include "form/PatientListCommands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

PatientFile FileWithIds(const std::vector<std::string>& ids)
{
    std::vector<PatientRecord> records(ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i) {
        records[i].id = ids[i];
        records[i].age = static_cast<int>(i) + 20;
    }
    PatientFile file;
    file.Replace(records);
    return file;
}

std::vector<std::string> Ids(const PatientFile& file)
{
    std::vector<std::string> ids;
    for (int i = 0; i < file.Count(); ++i)
        ids.push_back(file.Record(i).id);
    return ids;
}

} // namespace

// The expected order compares bytes: "" comes first, "10" precedes "9" because '1' < '9', and
// every upper-case id precedes the lower-case ones. Sorting also moves the current position to the
// first patient, although index 4 was current before.
TEST(PatientListCommands, SortIsByteWise)
{
    PatientFile file = FileWithIds({"b", "9", "abc", "10", "ABC", "ab", ""});
    file.SetCurrentIndex(4);
    const ListCommandResult r = SortPatients(file);
    EXPECT_EQ(Ids(file), (std::vector<std::string>{"", "10", "9", "ABC", "ab", "abc", "b"}));
    EXPECT_TRUE(r.modified);
    EXPECT_EQ(r.patientNumber, 1);
    EXPECT_EQ(file.CurrentIndex(), 0);

    // A default-constructed file already holds one record, since Current is used without Replace.
    // Sorting it still reports a modification and leaves that edited record as it was.
    PatientFile single;
    single.Current().age = 33;
    const PatientRecord before = single.Current();
    EXPECT_TRUE(SortPatients(single).modified);
    EXPECT_EQ(single.Current(), before);
}

TEST(PatientListCommands, AddAndRemove)
{
    // FileWithIds gives the hundred "x" records the ages 20 to 119, so they are not equal records
    // even though their ids repeat.
    PatientFile file = FileWithIds(std::vector<std::string>(100, "x"));
    ListCommandResult r = AddPatient(file);
    EXPECT_EQ(r.patientNumber, 101);
    EXPECT_EQ(r.patientCount, 101);
    // The added record is a default PatientRecord and becomes current as number 101.
    EXPECT_EQ(file.Current(), PatientRecord{});
    EXPECT_TRUE(r.modified);
    EXPECT_GE(file.Capacity(), 200u); // grown by 100 at once

    PatientFile five = FileWithIds({"a", "b", "c", "d", "e"});
    // Index 2 is "c". After "c" is removed, the result reports patient number 1 out of 4, and
    // changed is true with no message.
    five.SetCurrentIndex(2);
    r = RemovePatient(five);
    EXPECT_EQ(Ids(five), (std::vector<std::string>{"a", "b", "d", "e"}));
    EXPECT_EQ(r.patientNumber, 1);
    EXPECT_EQ(r.patientCount, 4);
    EXPECT_TRUE(r.changed);
    EXPECT_TRUE(r.message.empty());

    // Removing the only patient is refused with a message. The result still sets modified, but
    // changed is false and the record stays.
    PatientFile one = FileWithIds({"only"});
    r = RemovePatient(one);
    EXPECT_EQ(r.message, "Only one patient!");
    EXPECT_TRUE(r.modified);
    EXPECT_FALSE(r.changed);
    EXPECT_EQ(Ids(one), std::vector<std::string>{"only"});
}

TEST(PatientListCommands, AddStopsAtFileCapacity)
{
    PatientFile file = FileWithIds({"a", "b", "c"});
    // The second argument caps the file at 3 records, so a file that already holds three gains
    // nothing and gets a message instead.
    const ListCommandResult r = AddPatient(file, 3);
    EXPECT_EQ(file.Count(), 3);
    EXPECT_FALSE(r.changed);
    EXPECT_FALSE(r.message.empty());
}

TEST(PatientListCommands, Find)
{
    // Each case starts from patient 3 (index 2). The match is exact and case-sensitive, so "B7 "
    // and "b7" do not match. A failed search, including the empty id, leaves patient 3 current.
    // For the duplicate "dup" at indices 3 and 4, the first one (number 4) is chosen. No search
    // marks the file modified.
    const struct {
        const char* id;
        int expectedNumber;
        const char* message;
    } cases[] = {
        {"B7", 2, ""},
        {"A1", 1, ""},
        {"B7 ", 3, "No matching ID"},
        {"b7", 3, "No matching ID"},
        {"", 3, "No matching ID"},
        {"dup", 4, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "'" << c.id << "'");
        PatientFile file = FileWithIds({"A1", "B7", "C3", "dup", "dup"});
        file.SetCurrentIndex(2);
        const ListCommandResult r = FindPatient(file, c.id);
        EXPECT_EQ(r.patientNumber, c.expectedNumber);
        EXPECT_EQ(file.CurrentIndex() + 1, c.expectedNumber);
        EXPECT_EQ(r.message, c.message);
        EXPECT_FALSE(r.modified);
    }
}

TEST(PatientListCommands, Navigation)
{
    // ScrollTarget works in 1-based patient numbers. A line step moves by 1 and stays within 1 to
    // count. A page step moves by 10: 3 becomes 13, 25 stops at 30 and 8 stops at 1. The thumb
    // jumps straight to its own position, here 17.
    const struct {
        ScrollAction action;
        int thumb, current, count, expected;
    } scrolls[] = {
        {kScrollLineLeft, 0, 1, 5, 1},    {kScrollLineLeft, 0, 3, 5, 2},     {kScrollLineRight, 0, 5, 5, 5},
        {kScrollPageRight, 0, 3, 30, 13}, {kScrollPageRight, 0, 25, 30, 30}, {kScrollPageLeft, 0, 8, 30, 1},
        {kScrollThumb, 17, 3, 30, 17},
    };
    for (const auto& c : scrolls) {
        SCOPED_TRACE(::testing::Message() << c.action << " from " << c.current);
        EXPECT_EQ(ScrollTarget(c.action, c.thumb, c.current, c.count), c.expected);
    }

    // A number outside 1 to 5 still moves the list, to the nearest end: 0 and -4 go to patient 1
    // and 12 goes to patient 5, each with "Number out of range".
    const struct {
        int typed, expected;
        const char* message;
    } numbers[] = {{0, 1, "Number out of range"},
                   {-4, 1, "Number out of range"},
                   {3, 3, ""},
                   {5, 5, ""},
                   {12, 5, "Number out of range"}};
    for (const auto& c : numbers) {
        SCOPED_TRACE(c.typed);
        PatientFile file = FileWithIds({"a", "b", "c", "d", "e"});
        file.SetCurrentIndex(1);
        const ListCommandResult r = GoToPatient(file, c.typed);
        EXPECT_EQ(r.patientNumber, c.expected);
        // The ids are "a" to "e", so the current id is the letter at position expected: for 3 that
        // is 'a' + 2, "c".
        EXPECT_EQ(file.Current().id, std::string(1, static_cast<char>('a' + c.expected - 1)));
        EXPECT_EQ(r.message, c.message);
        EXPECT_FALSE(r.modified);
    }
}
