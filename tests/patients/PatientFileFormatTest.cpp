// SPDX-License-Identifier: Apache-2.0
#include "patients/PatientFileFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <sstream>

namespace {

// The record of one default patient, as the writer lays it out.
const std::string kDefaultLine = "*\t0\t-99\t1\t0\t3\t-99\t-99\t-99\t0\t0\t0\t0\t-99\t0\t0\t1\t0\t0\t0\t0\t0"
                                 "\t0\t0\t0\t-99\t-99\t-99\t0" // mother
                                 "\t0"                         // sisters
                                 "\t0\t0\t0\t-99\t-99\t-99\t0" // paternal grandmother
                                 "\t0\t0\t0\t-99\t-99\t-99\t0" // maternal grandmother
                                 "\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0";

// The parameter names are only labels: the braces fill RelativeRecord's members in their
// declaration order.
RelativeRecord Relative(int breast, int bilateral, int ovary, int age, int ageOvary, int ageSecond, int test)
{
    return RelativeRecord{breast, bilateral, ovary, age, ageOvary, ageSecond, test};
}

// A patient that uses every kind of field, with values that are easy to misplace.
PatientRecord RichRecord()
{
    // Counts are often larger than the members filled in, as with maternalAunts (count 3, only the
    // third set). Default members inside a count must therefore also survive a round trip, and
    // counts of 7 reach the largest value the reader accepts.
    PatientRecord r;
    r.id = "F-017";
    r.age = 43;
    r.ageAtMenarche = 12;
    r.SetParity(kParous, 27);
    r.SetMenopause(kPerimenopausal, 44);
    r.SetHeightWeightMetric(1.65, 63.25);
    r.hyperplasia = 1;
    r.atypicalHyperplasia = 0;
    r.lcis = 1;
    r.ovarianCancer = 1;
    r.ageAtOvarianCancer = 41;
    r.ashkenazi = 1;
    r.hrtUse = kHrtCurrent;
    r.hrtType = 0;
    r.hrtYearsUsed = 2.5;
    r.hrtYearsIntended = 7;
    r.hrtYearsSinceUse = 0.75;
    r.geneticTest = kTestNegative;
    r.fatherGeneticTest = kTestBrca2;
    r.mother = Relative(1, 1, 1, 48, 61, 55, kTestBrca1);
    r.sisters.count = 2;
    r.sisters.members[0] = Relative(1, 0, 0, 39, -99, -99, 0);
    r.sisters.members[1] = Relative(0, 0, 0, 46, -99, -99, kTestNegative);
    r.paternalGrandmother = Relative(0, 0, 1, 80, 72, -99, 0);
    r.maternalGrandmother = Relative(1, 0, 0, 66, -99, -99, 0);
    r.paternalAunts.count = 1;
    r.paternalAunts.members[0] = Relative(0, 0, 0, -99, -99, -99, 0);
    r.maternalAunts.count = 3;
    r.maternalAunts.members[2] = Relative(1, 1, 0, 52, -99, 58, 0);
    r.daughters.count = 1;
    r.daughters.members[0] = Relative(0, 0, 0, 19, -99, -99, 0);
    // Nieces come as a set of groups: the set's count says how many groups are written, and each
    // group has its own count and members.
    r.nieces.count = 3;
    r.nieces.groups[0].count = 1;
    r.nieces.groups[0].members[0] = Relative(1, 0, 0, 33, -99, -99, 0);
    r.nieces.groups[2].count = 2;
    r.nieces.groups[2].members[1] = Relative(1, 0, 0, 29, -99, -99, kTestBrca1);
    r.paternalHalfSisters.count = 1;
    r.paternalHalfSisters.members[0] = Relative(1, 0, 0, 45, -99, -99, 0);
    r.maternalHalfSisters.count = 0;
    r.paternalCousins.count = 1;
    r.paternalCousins.groups[0].count = 1;
    r.paternalCousins.groups[0].members[0] = Relative(0, 0, 1, 50, 47, -99, 0);
    r.maternalCousins.count = 3;
    r.maternalCousins.groups[1].count = 1;
    r.maternalCousins.groups[1].members[0] = Relative(1, 0, 0, 38, -99, -99, 0);
    r.maternalUncleDaughters.count = 1;
    // A group of seven default members: the largest count, with nothing but defaults to write.
    r.maternalUncleDaughters.groups[0].count = 7;
    // Only the seventh and last group of this set has a member.
    r.paternalUncleDaughters.count = 7;
    r.paternalUncleDaughters.groups[6].count = 1;
    r.paternalUncleDaughters.groups[6].members[0] = Relative(1, 0, 0, 44, -99, -99, 0);
    return r;
}

// line with its field-th token (1-based) replaced by value.
std::string ReplaceField(std::string line, int field, const std::string& value)
{
    // Skips field - 1 tabs, so field 1 starts at 0. The token then runs to the next tab or, for
    // the last field, to the end. Example: field 2 of "a\tb\tc" gives start 2 and end 3, and the
    // result is "a\tx\tc". The value may itself hold tabs, which lets one call put a count and its
    // members in place of one field.
    std::size_t start = 0;
    for (int i = 1; i < field; ++i)
        start = line.find('\t', start) + 1;
    const std::size_t end = line.find('\t', start);
    return line.replace(start, end == std::string::npos ? std::string::npos : end - start, value);
}

// line cut just before its field-th token.
std::string CutBeforeField(const std::string& line, int field)
{
    // The result keeps the tab that ended the previous field, so a reader runs out of data exactly
    // when it asks for the field-th token; CutBeforeField("a\tb\tc", 3) is "a\tb\t".
    std::size_t start = 0;
    for (int i = 1; i < field; ++i)
        start = line.find('\t', start) + 1;
    return line.substr(0, start);
}

// Lets tests pass a braced list of records straight to the writer.
std::string FileOf(const std::vector<PatientRecord>& records)
{
    return FormatPatientFile(records);
}

} // namespace

// A default record has every group count at 0, so it writes no members. Its 22 patient fields, the
// mother's 7, the sisters' count, each grandmother's 7 and ten trailing zeros give 54 tokens. The
// empty id is written as '*'.
TEST(PatientFileFormat, NewRecordFileIsTheHeaderCountAndFiftyFourFields)
{
    EXPECT_EQ(FileOf({PatientRecord{}}), "v6\n1\n" + kDefaultLine + "\n");
}

TEST(PatientFileFormat, RelativeAndGroupFields)
{
    // A group writes its count and then seven fields for each member up to the count, so one
    // sister gives 1 + 7 = 8 tokens.
    RelativeGroup sisters;
    sisters.count = 1;
    sisters.members[0].affectedBreast = 1;
    sisters.members[0].age = 50;
    std::string text;
    AppendGroup(text, sisters);
    EXPECT_EQ(text, "1\t1\t0\t0\t50\t-99\t-99\t0");

    // A single relative has no count, only the seven fields. The age 70 comes fourth, the unset
    // fifth field is written as -99, the ovarian-cancer age 60 comes sixth, and kTestBrca1 is
    // written as 2.
    RelativeRecord mother;
    mother.affectedOvary = 1;
    mother.ageAtOvarianCancer = 60;
    mother.age = 70;
    mother.geneticTest = kTestBrca1;
    text.clear();
    AppendRelative(text, mother);
    EXPECT_EQ(text, "0\t0\t1\t70\t-99\t60\t2");
}

TEST(PatientFileFormat, NumbersAreWrittenAsPercentG)
{
    // Besides plain values the list holds negative zero, values at the six-digit rounding edge
    // such as 999999.5, huge and tiny exponents and the smallest subnormal, to cover the edges of
    // %g.
    std::vector<double> values{0.0,      -0.0,     -99.0,  -90.0,         1.65,  1.7,     65.25,  63.50259, 1e6,   1e-5,
                               123456.5, 999999.5, 0.0001, 0.00001234565, 1e300, -1e-300, 5e-324, 2.5,      100.0, 0.1};
    // A fixed seed makes the 20000 random values the same on every run, so a failure can be
    // repeated. Mantissas up to 10 times powers from 1e-12 to 1e12 span both the fixed and the
    // exponent forms of %g.
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    std::uniform_int_distribution<int> exponent(-12, 12);
    for (int i = 0; i < 20000; ++i)
        values.push_back(mantissa(rng) * std::pow(10.0, exponent(rng)));
    for (double v : values) {
        char expected[64];
        // snprintf with %g is the reference: six significant digits, with the exponent form when
        // the exponent is below -4 or at least 6.
        std::snprintf(expected, sizeof expected, "%g", v);
        std::string written;
        AppendGeneralNumber(written, v);
        // ASSERT stops at the first mismatch instead of reporting thousands.
        ASSERT_EQ(written, expected) << "value " << v;
    }
}

TEST(PatientFileFormat, MeasurementsKeepSixSignificantDigits)
{
    PatientRecord r;
    // 1.7 and 65.25 need at most six significant digits, so they are written exactly as given,
    // each framed by tabs.
    r.SetHeightWeightMetric(1.7, 65.25);
    std::string line;
    AppendPatientRecord(line, r);
    EXPECT_NE(line.find("\t1.7\t65.25\t"), std::string::npos) << line;

    // 63.50259 has seven significant digits. The writer rounds it to 63.5026, and reading gives
    // that rounded value, so a save and load changes such a weight.
    r.weightKg = 63.50259;
    const std::string text = FileOf({r});
    EXPECT_NE(text.find("\t63.5026\t"), std::string::npos);
    const PatientFileReadResult read = ReadPatientFile(text);
    ASSERT_TRUE(read.Ok()) << read.error;
    // Exact equality relies on the reader parsing the text 63.5026 to the same double that the
    // literal gives.
    EXPECT_EQ(read.records[0].weightKg, 63.5026);
}

TEST(PatientFileFormat, RoundTripIsByteIdenticalAndKeepsEveryStoredField)
{
    PatientRecord empty;
    // The default record between two rich ones checks that nothing from one record carries into
    // the next, in the writer or the reader.
    const std::vector<PatientRecord> records{RichRecord(), empty, RichRecord()};
    const std::string text = FileOf(records);
    const PatientFileReadResult read = ReadPatientFile(text);
    ASSERT_TRUE(read.Ok()) << read.error;
    EXPECT_EQ(read.version, PatientFileVersion::V6);
    ASSERT_EQ(read.records.size(), 3u);
    EXPECT_EQ(read.records[0], RichRecord());
    EXPECT_EQ(read.records[1].id, "*"); // an empty id comes back as the token written for it
    // Writing the records read back reproduces the text byte for byte, which also needs the '*' id
    // to write back as '*'.
    EXPECT_EQ(FileOf(read.records), text);
}

TEST(PatientFileFormat, MembersBeyondTheCountAreNotWrittenAndReadBackAsDefaults)
{
    PatientRecord r;
    r.sisters.count = 2;
    // All seven members are filled, but only the first two are within the count and written; the
    // rest must come back as defaults.
    for (auto& m : r.sisters.members)
        m = Relative(1, 1, 1, 40, 41, 42, 3);
    r.nieces.count = 1;
    r.nieces.groups[0].count = 1;
    r.nieces.groups[3].count = 4; // a group beyond the set's count
    const PatientFileReadResult read = ReadPatientFile(FileOf({r}));
    ASSERT_TRUE(read.Ok()) << read.error;
    const PatientRecord& back = read.records[0];
    EXPECT_EQ(back.sisters.count, 2);
    EXPECT_EQ(back.sisters.members[1], Relative(1, 1, 1, 40, 41, 42, 3));
    for (std::size_t i = 2; i < 7; ++i)
        EXPECT_EQ(back.sisters.members[i], RelativeRecord{}) << "member " << i;
    // The set's count is 1, so group 4 with its count of 4 is not written and comes back as an
    // empty group.
    EXPECT_EQ(back.nieces.groups[3], RelativeGroup{});
}

TEST(PatientFileFormat, VersionsReadIntoTheSameRecords)
{
    const std::vector<PatientRecord> records{RichRecord(), PatientRecord{}};
    const std::string v6 = FileOf(records);
    // Skips the three bytes of "v6\n", leaving the count line and the records.
    const std::string body = v6.substr(3); // the count onwards

    // v6Beta: two more numbers after the HRT years (field 20) of every record.
    std::string beta = "v6Beta\n";
    std::istringstream lines(body);
    std::string line;
    // The count line is copied unchanged; only record lines get the extra tokens.
    std::getline(lines, line);
    beta += line + "\n";
    while (std::getline(lines, line)) {
        std::size_t pos = 0;
        // After 20 tabs pos is the start of field 21, so the two extra tokens go right after field
        // 20. The records still compare equal to RichRecord, so 3.5 and -1e2 must be read and
        // dropped.
        for (int tab = 0; tab < 20; ++tab)
            pos = line.find('\t', pos) + 1;
        beta += line.substr(0, pos) + "3.5\t-1e2\t" + line.substr(pos) + "\n";
    }

    const struct {
        const char* name;
        std::string text;
        PatientFileVersion version;
    } cases[] = {
        {"v6", v6, PatientFileVersion::V6},
        {"v6Beta", beta, PatientFileVersion::V6Beta},
        {"no header", body, PatientFileVersion::NoHeader},
    };
    // A file without a header starts with its count and is reported as NoHeader. Every version is
    // written back as v6, so all three texts give the same output.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PatientFileReadResult read = ReadPatientFile(c.text);
        ASSERT_TRUE(read.Ok()) << read.error;
        EXPECT_EQ(read.version, c.version);
        EXPECT_STREQ(PatientFileVersionName(read.version), c.name);
        EXPECT_EQ(read.records[0], RichRecord());
        EXPECT_EQ(FileOf(read.records), v6); // saved again as "v6"
    }
}

TEST(PatientFileFormat, AnyRunOfWhiteSpaceSeparatesFields)
{
    const std::string tabs = FileOf({RichRecord(), RichRecord()});
    std::string spread;
    int n = 0;
    // Tabs and newlines are replaced in turn by a space, by blanks including vertical tab and form
    // feed, and by CR, LF, LF and two spaces. Since n runs across the whole file, record ends may
    // become spaces and field gaps may become line breaks.
    for (char c : tabs) {
        if (c == '\t' || c == '\n')
            spread += (++n % 3 == 0) ? "\r\n\n  " : (n % 3 == 1 ? " " : " \t\v\f ");
        else
            spread += c;
    }
    // Blank lines before and after the text are accepted too. The first separator is replaced by a
    // single space, so the header 'v6' shares a line with the count.
    const PatientFileReadResult read = ReadPatientFile("\n  " + spread + "\n\n");
    ASSERT_TRUE(read.Ok()) << read.error;
    // Writing again returns the tab layout, showing that the reader kept every field.
    EXPECT_EQ(FileOf(read.records), tabs);
}

TEST(PatientFileFormat, BenignFlagsAreStoredAsOneWhenNonZero)
{
    std::string text = "v6\n1\n" + kDefaultLine;
    // Fields 10 to 12: hyperplasia, atypicalHyperplasia, lcis.
    text.replace(text.find("-99\t-99\t0\t0\t0\t0\t-99"), 17, "-99\t-99\t7\t-2\t0\t0\t-99");
    const PatientFileReadResult read = ReadPatientFile(text);
    ASSERT_TRUE(read.Ok()) << read.error;
    // Any nonzero value, negative ones included, is stored as 1: 7 and -2 both read as 1.
    EXPECT_EQ(read.records[0].hyperplasia, 1);
    EXPECT_EQ(read.records[0].atypicalHyperplasia, 1);
    EXPECT_EQ(read.records[0].lcis, 0);
}

TEST(PatientFileFormat, CountOfPatientsIsChecked)
{
    const std::string empty = kEmptyPatientFileMessage;
    const std::string other = kNotPatientFileMessage;
    const std::string count = kBadPatientCountMessage;
    const struct {
        const char* text;
        std::string error; // empty: accepted
    } cases[] = {
        {"v6\n100000\n", ""},
        {"v6\n1\n", ""},
        {"7\n", ""},
        {"v6Beta 12", ""},
        {"v6\n100001\n", count},
        {"v6\n0\n", count},
        {"v6\n-3\n", count},
        {"", empty},
        {"  \n\t", empty},
        {"v6\n", count},
        {"v6\nthree\n", count},
        {"v6\n3x\n", count},
        {"v6\n2.0\n", count},
        {"v6\n99999999999\n", count},
        {"0\n", count},
        {"-2\n", count},
        {"V6\n1\n", other},
        {"%PDF-1.7\n%\xE2\xE3\xCF\xD3\n", other},
        {"2.0\n", other},
        {"ID\tage\n", other},
    };
    // The header rules: the count must be a plain decimal integer from 1 to 100000, and 'v6' or
    // 'v6Beta' is matched case-sensitively. A first token that is an integer is taken as a
    // headerless count, while one such as '2.0' or 'ID' marks the text as not a patient file.
    // Blank-only text is empty, but 'v6' with nothing after it is a bad count.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        std::istringstream in(c.text);
        PatientFileReader reader(in);
        // ReadHeader returns an error message, or nothing when the header is accepted. It reads no
        // records, so the accepted headers here need none.
        const auto error = reader.ReadHeader();
        EXPECT_EQ(error.value_or(""), c.error);
        // Accepted headers are not passed to ReadPatientFile because their records are missing;
        // refused ones must give the same message there and no records.
        if (!c.error.empty()) {
            const PatientFileReadResult read = ReadPatientFile(c.text);
            EXPECT_EQ(read.error, c.error);
            EXPECT_TRUE(read.records.empty());
        }
    }
}

TEST(PatientFileFormat, MalformedRecordsRefuseTheFileNamingRecordAndField)
{
    // Two good default records are followed by a third built from withId, so every message below
    // names record 3.
    const std::string good = "v6\n3\n" + kDefaultLine + "\n" + kDefaultLine + "\n";
    const auto third = [&good](const std::string& line) { return good + line + "\n"; };
    std::string withId = kDefaultLine;
    // The default line with id P003, so the messages show how a record that has an id is named.
    withId[0] = 'P';
    withId.insert(1, "003");
    // Field numbers below count every token of a default line: 23-29 mother, 30 sisters' count,
    // 45 paternal aunts' count, 48 nieces' count.
    const struct {
        const char* name;
        std::string text;
        std::string message;
    } cases[] = {
        {"letters in an integer", third(ReplaceField(withId, 2, "x")),
         "Record 3 (id P003): field 'age': expected an integer, found 'x'"},
        {"trailing letters", third(ReplaceField(withId, 3, "12abc")),
         "Record 3 (id P003): field 'age_at_menarche': expected an integer, found '12abc'"},
        {"fraction for an integer", third(ReplaceField(withId, 4, "1.5")),
         "Record 3 (id P003): field 'parity': expected an integer, found '1.5'"},
        {"integer out of range", third(ReplaceField(withId, 2, "2147483648")),
         "Record 3 (id P003): field 'age': expected an integer, found '2147483648'"},
        {"bad number", third(ReplaceField(withId, 8, "1,65")),
         "Record 3 (id P003): field 'height_m': expected a number, found '1,65'"},
        {"not a finite number", third(ReplaceField(withId, 9, "nan")),
         "Record 3 (id P003): field 'weight_kg': expected a number, found 'nan'"},
        {"relative member", third(ReplaceField(withId, 26, "?")),
         "Record 3 (id P003): field 'mother' 'age': expected an integer, found '?'"},
        {"group count too large", third(ReplaceField(withId, 30, "8")),
         "Record 3 (id P003): field 'sisters' count: expected a count from 0 to 7, found 8"},
        {"group set count negative", third(ReplaceField(withId, 48, "-1")),
         "Record 3 (id P003): field 'nieces' count: expected a count from 0 to 7, found -1"},
        {"member of a group", third(ReplaceField(withId, 30, "2\t1\t0\t0\t50\t-99\t-99\t0\t1\t0\tx")),
         "Record 3 (id P003): field 'sisters' member 2 'affected_ovary': expected an integer, found 'x'"},
        {"record ends early", good + CutBeforeField(withId, 54),
         "Record 3 (id P003): field 'maternal_uncle_daughters' count: expected an integer, but the file ends here"},
        {"group set member ends early", good + CutBeforeField(withId, 48) + "1\t2\t0\t0\t0\t50",
         "Record 3 (id P003): field 'nieces' group 1 member 1 'age_at_second_breast': expected an integer, but the file ends here"},
        {"record missing", good, "Record 3: field 'id': the file ends before this record begins"},
        {"more records than counted", third(withId) + "P004 1 2",
         "The file announces 3 patients but holds more data after the last of them (found 'P004'); check the number of patients at the start of the file"},
    };
    // A single bad field refuses the whole file, so not even the two good records are returned. In
    // 'member of a group' the sisters' count 2 is followed by member 1's seven fields and then 1,
    // 0, x, so x is member 2's third field, affected_ovary. 2147483648 is one more than the
    // largest 32-bit int.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PatientFileReadResult read = ReadPatientFile(c.text);
        // When no id was read, as in 'record missing', the message names only the record number.
        EXPECT_EQ(read.error, c.message);
        EXPECT_TRUE(read.records.empty());
    }
}

TEST(PatientFileFormat, GroupSetMemberErrorNamesTheGroup)
{
    // nieces: 2 groups, the second with one member whose genetic test is not a number.
    const std::string line = ReplaceField(kDefaultLine, 48, "2\t0\t1\t0\t0\t0\t30\t-99\t-99\tBRCA1");
    const PatientFileReadResult read = ReadPatientFile("v6\n1\n" + line);
    EXPECT_EQ(read.error,
              "Record 1 (id *): field 'nieces' group 2 member 1 'genetic_test': expected an integer, found 'BRCA1'");
}

TEST(PatientFileFormat, WriterStaysReadableWhateverTheRecordHolds)
{
    PatientRecord r;
    // None of these values fits the file as given, yet the writer must still produce a file the
    // reader accepts.
    r.id = "Anna Maria\tK";
    r.sisters.count = 12;
    r.daughters.count = -4;
    r.nieces.count = 9;
    r.heightM = std::numeric_limits<double>::quiet_NaN();
    const PatientFileReadResult read = ReadPatientFile(FileOf({r}));
    ASSERT_TRUE(read.Ok()) << read.error;
    // The tab and the space in the id are each written as an underscore, so the id stays one
    // token.
    EXPECT_EQ(read.records[0].id, "Anna_Maria_K");
    // Counts are clamped into 0..7 on writing, so 12 and 9 become 7 and -4 becomes 0; a NaN height
    // is written as -99.
    EXPECT_EQ(read.records[0].sisters.count, 7);
    EXPECT_EQ(read.records[0].daughters.count, 0);
    EXPECT_EQ(read.records[0].nieces.count, 7);
    EXPECT_EQ(read.records[0].heightM, -99.0);
}

TEST(PatientFileFormat, IncrementalReaderMatchesTheWholeFileReader)
{
    // Large enough to cross several of the stream reader's chunks.
    std::vector<PatientRecord> records;
    // 600 rich records, each with its own id and a few varied fields, make a text over 3 << 16 =
    // 196608 bytes.
    for (int i = 0; i < 600; ++i) {
        PatientRecord r = RichRecord();
        r.id = "P" + std::to_string(i);
        r.age = 20 + i % 60;
        r.weightKg = 50.0 + (i % 40) * 0.25;
        records.push_back(r);
    }
    const std::string text = FileOf(records);
    ASSERT_GT(text.size(), 3u << 16);
    std::istringstream in(text);
    PatientFileReader reader(in);
    ASSERT_FALSE(reader.ReadHeader());
    EXPECT_EQ(reader.AnnouncedCount(), 600);
    PatientRecord r;
    r.sisters.count = 5; // stale contents must not survive
    for (int i = 0; i < reader.AnnouncedCount(); ++i) {
        // ReadNext fills r and returns a message only on failure. Each record must equal the
        // written one even though r still held the previous record.
        ASSERT_FALSE(reader.ReadNext(r)) << "record " << i;
        ASSERT_EQ(r, records[static_cast<std::size_t>(i)]) << "record " << i;
    }
    // Reading past the announced count is an error, while Finish finds no extra data and succeeds.
    EXPECT_TRUE(reader.ReadNext(r).has_value());
    EXPECT_FALSE(reader.Finish());

    // Dropping the last 3000 bytes cuts into the final records, so the loop below must end on an
    // error before reaching the announced count.
    std::istringstream truncated(text.substr(0, text.size() - 3000));
    PatientFileReader reader2(truncated);
    ASSERT_FALSE(reader2.ReadHeader());
    std::optional<std::string> error;
    int read = 0;
    while (!error && read < reader2.AnnouncedCount()) {
        error = reader2.ReadNext(r);
        read += error ? 0 : 1;
    }
    ASSERT_TRUE(error.has_value());
    // rfind at position 0 tests that the message starts with the record number and id. Ids start
    // at P0 while record numbers start at 1, so record read + 1 has id P followed by read.
    EXPECT_EQ(error->rfind("Record " + std::to_string(read + 1) + " (id P" + std::to_string(read) + ")", 0), 0u)
        << *error;
}

namespace {

// Both readers on text: the whole-buffer reader's message, after checking that the record-at-a-
// time reader gives the same one in large and in tiny chunks ("" when the file is accepted).
std::string ReadWithBothReaders(const std::string& text)
{
    const PatientFileReadResult whole = ReadPatientFile(text);
    // A chunk of 7 bytes splits most tokens across reads, so joining partial tokens is checked
    // alongside the default size.
    for (const std::size_t chunk : {PatientFileReader::kDefaultChunkBytes, std::size_t{7}}) {
        SCOPED_TRACE(chunk);
        std::istringstream in(text);
        PatientFileReader reader(in, chunk);
        std::optional<std::string> error = reader.ReadHeader();
        // The vector always ends with a fresh default record for ReadNext to fill. A successful
        // read appends the next one, and the unused last slot is popped before comparing.
        std::vector<PatientRecord> records(1);
        for (int i = 0; !error && i < reader.AnnouncedCount(); ++i) {
            error = reader.ReadNext(records.back());
            if (!error)
                records.emplace_back();
        }
        // Finish runs only after all announced records, to refuse any data left after them.
        if (!error)
            error = reader.Finish();
        EXPECT_EQ(error.value_or(""), whole.error);
        if (!error) {
            records.pop_back();
            EXPECT_EQ(records, whole.records);
        }
    }
    return whole.error;
}

} // namespace

TEST(PatientFileFormat, BothReadersRefuseOverlongTokensAlikeNamingRecordAndField)
{
    const std::string first = "v6\n2\n" + kDefaultLine + "\n";
    const std::string second = ReplaceField(kDefaultLine, 1, "P2");
    // 5 << 20 zeros is five megabytes, a token vastly longer than the 64-character limit.
    const std::string zeros(5 << 20, '0');
    // 60 zeros and 1.65 make exactly 64 characters, the most a number may have. One more zero is
    // refused although the value is the same.
    const std::string number64 = std::string(60, '0') + "1.65";
    const struct {
        const char* name;
        std::string text;
        std::string message; // "" accepted
    } cases[] = {
        {"id of 255 bytes", first + ReplaceField(kDefaultLine, 1, std::string(255, 'I')) + "\n", ""},
        {"id of 256 bytes", first + ReplaceField(kDefaultLine, 1, std::string(256, 'I')) + "\n",
         "Record 2: field 'id': an id can hold at most 255 bytes, found '" + std::string(40, 'I') + "...'"},
        {"number of 64 characters", first + ReplaceField(second, 8, number64) + "\n", ""},
        {"number of 65 characters", first + ReplaceField(second, 8, "0" + number64) + "\n",
         "Record 2 (id P2): field 'height_m': expected a number of at most 64 characters, found '"
             + std::string(40, '0') + "...'"},
        {"5 MB of zeros for an integer", first + ReplaceField(second, 2, zeros) + "\n",
         "Record 2 (id P2): field 'age': expected an integer of at most 64 characters, found '" + zeros.substr(0, 40)
             + "...'"},
        // Once read as 34 by one reader and as 0 by the other.
        {"an age of 34 behind 131,070 zeros", first + ReplaceField(second, 2, std::string(131070, '0') + "34") + "\n",
         "Record 2 (id P2): field 'age': expected an integer of at most 64 characters, found '" + zeros.substr(0, 40)
             + "...'"},
        {"a count of 1 behind 70 zeros", "v6\n" + std::string(70, '0') + "1\n" + kDefaultLine + "\n",
         kBadPatientCountMessage},
        {"a member of a group", first + ReplaceField(second, 30, "1\t0\t0\t0\t" + zeros + "\t-99\t-99\t0") + "\n",
         "Record 2 (id P2): field 'sisters' member 1 'age': expected an integer of at most 64 characters, found '"
             + zeros.substr(0, 40) + "...'"},
    };
    // Messages quote at most 40 characters of the token followed by '...'. An id that breaks its
    // own limit leaves the message without an id, and a count longer than 64 characters is
    // reported as a bad count.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadWithBothReaders(c.text), c.message);
    }
}

TEST(PatientFileFormat, EncodingsAndEscapedTextInMessages)
{
    const std::string file = "v6\n1\n" + kDefaultLine + "\n";
    // UTF-16 of ASCII text pairs each byte with a zero byte, after it for little-endian and before
    // it for big-endian, optionally preceded by the matching byte-order mark.
    const auto utf16 = [&file](bool bigEndian, bool mark) {
        std::string out = mark ? (bigEndian ? "\xFE\xFF" : "\xFF\xFE") : "";
        for (const char c : file) {
            out += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
        }
        return out;
    };
    // The UTF-32 little-endian mark followed by the letter v in four bytes. Its first two bytes
    // equal the UTF-16 little-endian mark, yet the expected message names UTF-32.
    const std::string utf32 = std::string("\xFF\xFE\0\0", 4) + std::string("v\0\0\0", 4);
    const auto refusedAs = [](const std::string& encoding) {
        return "The file is written in " + encoding + "; save it as plain text (UTF-8 or ASCII) and open it again";
    };
    // An id mixing printable text with control bytes; messages must show those bytes as \xNN text,
    // not as raw bytes.
    const std::string escape = "P\x1B]0;owned\x07\x1B[2J";
    const struct {
        const char* name;
        std::string text;
        std::string message; // "" accepted
    } cases[] = {
        {"UTF-8 byte-order mark", "\xEF\xBB\xBF" + file, ""},
        {"UTF-8 byte-order mark on a line of its own", "\xEF\xBB\xBF\n" + file, ""},
        {"UTF-16 little-endian with its mark", utf16(false, true), refusedAs("UTF-16 (little-endian)")},
        {"UTF-16 big-endian with its mark", utf16(true, true), refusedAs("UTF-16 (big-endian)")},
        {"UTF-16 little-endian without a mark", utf16(false, false), refusedAs("UTF-16 (little-endian)")},
        {"UTF-16 big-endian without a mark", utf16(true, false), refusedAs("UTF-16 (big-endian)")},
        {"UTF-32 little-endian", utf32, refusedAs("UTF-32 (little-endian)")},
        {"a mark alone", "\xEF\xBB\xBF", kEmptyPatientFileMessage},
        {"escape sequences in an id", "v6\n1\n" + ReplaceField(ReplaceField(kDefaultLine, 1, escape), 2, "\x1B[5m"),
         "Record 1 (id P\\x1B]0;owned\\x07\\x1B[2J): field 'age': expected an integer, found '\\x1B[5m'"},
        {"a long id", "v6\n1\n" + ReplaceField(ReplaceField(kDefaultLine, 1, std::string(200, 'L')), 2, "x"),
         "Record 1 (id " + std::string(40, 'L') + "...): field 'age': expected an integer, found 'x'"},
        {"Latin-1 and C1 bytes",
         "v6\n1\n"
             + ReplaceField(ReplaceField(kDefaultLine, 1, "Zo\xEB"), 2,
                            "\xC2\x9B"
                            "1m"),
         "Record 1 (id Zo\\xEB): field 'age': expected an integer, found '\\xC2\\x9B1m'"},
    };
    // A UTF-8 byte-order mark is skipped even when a line break follows it, and a mark alone
    // counts as an empty file. Bytes above 0x7F, as in Zo\xEB, are escaped like control bytes, and
    // a long id is cut to 40 characters.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadWithBothReaders(c.text), c.message);
    }
    // Skipping the mark keeps the version too: the marked file reads as V6 with the same records
    // as the unmarked one.
    const PatientFileReadResult marked = ReadPatientFile("\xEF\xBB\xBF" + file);
    ASSERT_TRUE(marked.Ok());
    EXPECT_EQ(marked.version, PatientFileVersion::V6);
    EXPECT_EQ(marked.records, ReadPatientFile(file).records);
}
