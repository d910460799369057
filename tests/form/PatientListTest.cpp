// SPDX-License-Identifier: Apache-2.0
#include "form/PatientList.h"

#include "RecordBuilders.h"
#include "form/RiskFileEnd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// MatchingPatients returns, in file order, the index of each record whose id contains the text.
// Only A to Z are folded to match a to z. The empty text matches every record, including the one
// with an empty id. "*" and " " are matched as literal characters. "0" matches only "Smith-001".
TEST(PatientListTest, SearchMatchesIdsAsSubstringsIgnoringCase)
{
    // "\xc9" is a Latin-1 capital E acute; "\xc3\x89" the same in UTF-8.
    const PatientFile patients = PatientsWithIdsAndAges({{"Smith-001", 40},
                                                         {"smithson", 52},
                                                         {"JONES", 61},
                                                         {"", 30},
                                                         {"Ren\xc9", 44},
                                                         {"Ren\xc3\x89", 45},
                                                         {"*", 20},
                                                         {"A 12", 33}});
    struct Row {
        const char* text;
        std::vector<int> expected;
    };
    // Non-letter bytes must match exactly. Because of this, the Latin-1 and UTF-8 forms each find
    // only their own record, and "smithsonian", longer than any id, finds none.
    const Row rows[] = {
        {"", {0, 1, 2, 3, 4, 5, 6, 7}},
        {"smith", {0, 1}},
        {"SMITH", {0, 1}},
        {"mIThS", {1}},
        {"-0", {0}},
        {"jones", {2}},
        {"ones", {2}},
        {"smithsonian", {}},
        {"ren\xc9", {4}},
        {"REN\xc3\x89", {5}},
        {"ren\xe9", {}}, // no folding beyond A to Z
        {"*", {6}},
        {" ", {7}},
        {"a 12", {7}},
        {"0", {0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string("search \"") + row.text + "\"");
        EXPECT_EQ(MatchingPatients(patients, row.text), row.expected);
    }
}

// Both search and the list row read the current record as it is being edited: after the rename to
// "gamma", "beta" no longer matches. The row number is 1-based, so index 1 shows as 2.
TEST(PatientListTest, SearchSeesTheCurrentRecordAsEdited)
{
    PatientFile patients = PatientsWithIdsAndAges({{"alpha", 40}, {"beta", 50}});
    patients.SetCurrentIndex(1);
    patients.Current().id = "gamma";
    patients.Current().age = 51;
    EXPECT_EQ(MatchingPatients(patients, "gam"), std::vector<int>{1});
    EXPECT_TRUE(MatchingPatients(patients, "beta").empty());
    const PatientListRow row = ListRow(patients, SessionRisks(), 1);
    EXPECT_EQ(row.number, 2);
    EXPECT_EQ(row.id, "gamma");
    EXPECT_EQ(row.age, 51);
}

// Each age comes back in the row and the record exactly as stored, from -128 to 100000.
TEST(PatientListTest, RowsShowAgesAsStoredWithoutExpanding)
{
    // One-byte and four-byte encodings of the age, the unknown code and 0.
    const PatientFile patients =
        PatientsWithIdsAndAges({{"a", 0}, {"b", 127}, {"c", 128}, {"d", -99}, {"e", -128}, {"f", 100000}});
    const int ages[] = {0, 127, 128, -99, -128, 100000};
    for (int i = 0; i < patients.Count(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ListRow(patients, SessionRisks(), i).age, ages[i]);
        EXPECT_EQ(patients.Record(i).age, ages[i]);
    }
}

// MatchRow gives the position of a record index within the match list, or -1 when the index is not
// in it. With {1, 4, 9}, index 9 is at position 2, while 0, 5, 10 and the empty list all give -1.
TEST(PatientListTest, MatchRowFollowsThePatientThroughTheSearch)
{
    const std::vector<int> matches = {1, 4, 9};
    EXPECT_EQ(MatchRow(matches, 1), 0);
    EXPECT_EQ(MatchRow(matches, 9), 2);
    EXPECT_EQ(MatchRow(matches, 0), -1);
    EXPECT_EQ(MatchRow(matches, 5), -1);
    EXPECT_EQ(MatchRow(matches, 10), -1);
    EXPECT_EQ(MatchRow({}, 0), -1);
}

// A remembered risk is tied to the record's contents, not to its position. It shows on whichever
// row holds an equal record, it disappears while the record differs, and it disappears for good
// after Clear.
TEST(PatientListTest, ARiskStaysWithItsRecordUntilTheRecordChanges)
{
    PatientFile patients = PatientsWithIdsAndAges({{"zed", 40}, {"amy", 50}, {"bob", 60}});
    SessionRisks risks;
    EXPECT_FALSE(ListRow(patients, risks, 0).risk10);

    // The current record here is index 0, "zed", so the risk belongs to her.
    risks.Remember(patients.Current(), 0.0123);
    EXPECT_EQ(ListRow(patients, risks, 0).risk10, 0.0123);
    EXPECT_FALSE(ListRow(patients, risks, 1).risk10);

    // Sorting moves "zed" last; her risk goes with her, as stored and as current.
    patients.SortById();
    EXPECT_FALSE(ListRow(patients, risks, 0).risk10);
    EXPECT_EQ(ListRow(patients, risks, 2).risk10, 0.0123);
    patients.SetCurrentIndex(2);
    EXPECT_EQ(ListRow(patients, risks, 2).risk10, 0.0123);

    // An edit hides it; undoing the edit by hand brings it back, since the record is the same.
    patients.Current().age = 41;
    EXPECT_FALSE(ListRow(patients, risks, 2).risk10);
    patients.Current().age = 40;
    EXPECT_EQ(ListRow(patients, risks, 2).risk10, 0.0123);

    risks.Clear();
    EXPECT_FALSE(ListRow(patients, risks, 2).risk10);
}

} // namespace

namespace {

// Each row gives outcome, file name, patient count and the count that could not be evaluated. The
// word is "patient" for a count of 1. The unevaluated part appears only when that count is not
// zero. Cancelled and Failed do not mention the counts.
TEST(RiskFileEndTest, StatusLineSaysHowTheRunEnded)
{
    using Outcome = RiskFileEnd::Outcome;
    struct Row {
        RiskFileEnd end;
        const char* text;
    };
    const Row rows[] = {
        {{Outcome::Written, "risks.txt", 120, 0}, "Risk file risks.txt written: 120 patients."},
        {{Outcome::Written, "risks.txt", 1, 0}, "Risk file risks.txt written: 1 patient."},
        {{Outcome::Written, "r.txt", 100000, 2}, "Risk file r.txt written: 100000 patients, 2 could not be evaluated."},
        {{Outcome::Written, "r.txt", 1, 1}, "Risk file r.txt written: 1 patient, 1 could not be evaluated."},
        {{Outcome::Cancelled, "risks.txt", 40, 0}, "Risk file cancelled; risks.txt was left as it was."},
        {{Outcome::Failed, "risks.txt", 0, 0}, "Risk file risks.txt could not be written."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(RiskFileStatusText(row.end), row.text);
    }
}

} // namespace
