// SPDX-License-Identifier: Apache-2.0
#include "patients/PatientFileMessage.h"

#include "patients/PatientFileFormat.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace {

// The tokens of a written record, so that a test can spoil one of them by its place.
std::vector<std::string> Tokens(const PatientRecord& record)
{
    // The record is formatted as the writer would write it and split on whitespace, so tokens[0]
    // is place 1.
    std::string line;
    AppendPatientRecord(line, record);
    std::istringstream in(line);
    std::vector<std::string> tokens;
    for (std::string token; in >> token;)
        tokens.push_back(token);
    return tokens;
}

std::string Joined(const std::vector<std::string>& tokens)
{
    // Tab-separated with no leading tab, as the writer separates tokens.
    std::string line;
    for (const std::string& token : tokens)
        line += (line.empty() ? "" : "\t") + token;
    return line;
}

std::string ReaderMessage(const std::string& text)
{
    // The reader's error text, empty when the text reads.
    return ReadPatientFile(text).error;
}

} // namespace

// The reader's own messages, taken apart: each place must name what the reader meant.
TEST(PatientFileMessage, PlacesOfTheReadersMessages)
{
    PatientRecord record;
    // The id holds characters that also occur in the message's own punctuation, and every place
    // must still give it back whole.
    record.id = "Odd):(id-7";
    record.sisters.count = 2;
    record.nieces.count = 2;
    // Two sisters and two groups of nieces, the second with one member, which puts the tokens at
    // the places listed below.
    record.nieces.groups[1].count = 1;
    const std::vector<std::string> good = Tokens(record);
    // Token places in this record: 1 id, 2 age, 7 age_at_menopause, 9 weight_kg,
    // 30 sisters' count, 31-37 sister 1, 38-44 sister 2, 62 nieces' count, 63 group 1's count,
    // 64 group 2's count, 65-71 its member 1.
    const auto spoilt = [&good](std::size_t place, const std::string& token) {
        // Places are counted from 1, so place 2 replaces tokens[1]; the result is a one-record v6
        // file.
        std::vector<std::string> tokens = good;
        tokens[place - 1] = token;
        return "v6\n1\n" + Joined(tokens) + "\n";
    };
    // Index 61 is place 62, the nieces' count, which confirms that the places listed match the
    // writer's output.
    ASSERT_EQ(good[61], "2");

    const struct {
        const char* name;
        std::string text;
        PatientFilePlace place;
    } cases[] = {
        {"own field", spoilt(2, "x"), {1, "Odd):(id-7", "age", 0, 0, "", false, "expected an integer, found 'x'"}},
        {"field of two words",
         spoilt(7, "4.5"),
         {1, "Odd):(id-7", "age_at_menopause", 0, 0, "", false, "expected an integer, found '4.5'"}},
        {"number",
         spoilt(9, "heavy"),
         {1, "Odd):(id-7", "weight_kg", 0, 0, "", false, "expected a number, found 'heavy'"}},
        {"group count",
         spoilt(30, "9"),
         {1, "Odd):(id-7", "sisters", 0, 0, "", true, "expected a count from 0 to 7, found 9"}},
        {"group member",
         spoilt(41, "?"),
         {1, "Odd):(id-7", "sisters", 0, 2, "age", false, "expected an integer, found '?'"}},
        {"group of a set",
         spoilt(71, "BRCA1"),
         {1, "Odd):(id-7", "nieces", 2, 1, "genetic_test", false, "expected an integer, found 'BRCA1'"}},
        {"count of a set's group",
         spoilt(64, "-3"),
         {1, "Odd):(id-7", "nieces", 2, 0, "", true, "expected a count from 0 to 7, found -3"}},
        {"record missing",
         "v6\n2\n" + Joined(good) + "\n",
         {2, std::nullopt, "id", 0, 0, "", false, "the file ends before this record begins"}},
        {"bad count", "v6\nmany\n", {0, std::nullopt, "", 0, 0, "", false, kBadPatientCountMessage}},
        {"data after the last record",
         "v6\n1\n" + Joined(good) + "\nextra\n",
         {0, std::nullopt, "", 0, 0, "", false,
          "The file announces 1 patient but holds more data after the last of them (found 'extra'); check the number of patients at the start of the file"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string message = ReaderMessage(c.text);
        ASSERT_FALSE(message.empty());
        // The message is parsed back into its parts; record 0 and no id mark messages about the
        // whole file rather than one record.
        const PatientFilePlace place = PlaceOfPatientFileMessage(message);
        EXPECT_EQ(place.record, c.place.record) << message;
        EXPECT_EQ(place.id, c.place.id);
        EXPECT_EQ(place.field, c.place.field);
        EXPECT_EQ(place.group, c.place.group);
        EXPECT_EQ(place.member, c.place.member);
        EXPECT_EQ(place.item, c.place.item);
        EXPECT_EQ(place.count, c.place.count);
        EXPECT_EQ(place.problem, c.place.problem);
    }
}

// Texts not of the full "Record N (id ...): field '...'" shape, including truncated ones, give
// record 0, no id, no field and the whole text as the problem.
TEST(PatientFileMessage, AnythingElseIsAllProblem)
{
    for (const std::string message : {"", "Record", "Record x: field 'a': b", "Record 3 (id P: nothing",
                                      "Record 3: field 'open", "Could not open 'a.txt': No such file"}) {
        SCOPED_TRACE(message);
        const PatientFilePlace place = PlaceOfPatientFileMessage(message);
        EXPECT_EQ(place.record, 0);
        EXPECT_FALSE(place.id);
        EXPECT_EQ(place.field, "");
        EXPECT_EQ(place.problem, message);
    }
}

// The file name is put in front only of messages about the whole file; control characters in it
// are escaped as \x and two hex digits, so the escape and the newline become \x1B and \x0A, and
// messages about the count or a record come back unchanged.
TEST(PatientFileMessageNaming, NamesTheFileInMessagesAboutTheWholeFile)
{
    const struct {
        const char* fileName;
        std::string message;
        std::string named;
    } cases[] = {
        {"families.pdf", kNotPatientFileMessage,
         "families.pdf is not a Corvane patient file: its first line is not a patient count"},
        {"families.txt", kEmptyPatientFileMessage, "families.txt is empty"},
        {"fam\x1B[2Jily\n.txt", kEmptyPatientFileMessage, "fam\\x1B[2Jily\\x0A.txt is empty"},
        {"families.txt", kBadPatientCountMessage, kBadPatientCountMessage},
        {"families.txt", "Record 3 (id P3): field 'age': expected an integer, found 'x'",
         "Record 3 (id P3): field 'age': expected an integer, found 'x'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fileName);
        EXPECT_EQ(PatientFileMessageNaming(c.fileName, c.message), c.named);
    }
}
