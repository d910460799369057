// SPDX-License-Identifier: Apache-2.0
#include "patients/PatientFields.h"

#include "patients/CompactPatientRecord.h"
#include "patients/PatientFileFormat.h"
#include "patients/PatientTables.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

// Every row of the field tables, walked through the patient file's writer and reader, the compact
// record and the women and relatives tables. Each row's value lands in the place the patient file
// format states for it, and comes back unchanged from every layout.

namespace {

// Places in a record line (1-based tokens, the id at 1) as the patient file format states them.
const std::map<std::string, int> kOwnPlaces{
    {"age", 2},
    {"ageAtMenarche", 3},
    {"parity", 4},
    {"ageAtFirstChild", 5},
    {"menopause.status", 6},
    {"menopause.ageAtMenopause", 7},
    {"heightM", 8},
    {"weightKg", 9},
    {"hyperplasia", 10},
    {"atypicalHyperplasia", 11},
    {"lcis", 12},
    {"ovarianCancer", 13},
    {"ageAtOvarianCancer", 14},
    {"ashkenazi", 15},
    {"hrtUse", 16},
    {"hrtType", 17},
    {"hrtYearsUsed", 18},
    {"hrtYearsIntended", 19},
    {"hrtYearsSinceUse", 20},
    {"geneticTest", 21},
    {"fatherGeneticTest", 22},
};

// Where each part of the family starts in the line of a new record (single relatives take seven
// tokens, empty groups and sets one).
const std::map<std::string, int> kFamilyPlaces{
    {"mother", 23},
    {"sisters", 30},
    {"paternalGrandmother", 31},
    {"maternalGrandmother", 38},
    {"paternalAunts", 45},
    {"maternalAunts", 46},
    {"daughters", 47},
    {"nieces", 48},
    {"paternalHalfSisters", 49},
    {"maternalHalfSisters", 50},
    {"paternalCousins", 51},
    {"maternalCousins", 52},
    {"paternalUncleDaughters", 53},
    {"maternalUncleDaughters", 54},
};

// A relative's items in file order: the two ages of places 5 and 6 swapped against memory.
const std::map<std::string, int> kRelativePlaces{
    {"affectedBreast", 1},    {"bilateral", 2},          {"affectedOvary", 3}, {"age", 4},
    {"ageAtSecondBreast", 5}, {"ageAtOvarianCancer", 6}, {"geneticTest", 7},
};

std::vector<std::string> Tokens(const std::string& line)
{
    std::vector<std::string> tokens;
    std::istringstream in(line);
    for (std::string token; std::getline(in, token, '\t');)
        tokens.push_back(token);
    return tokens;
}

std::vector<std::string> LineOf(const PatientRecord& record)
{
    std::string line;
    AppendPatientRecord(line, record);
    return Tokens(line);
}

// The record back from each layout, compared with the record itself.
void ExpectEveryLayoutKeeps(const PatientRecord& record)
{
    std::string line;
    AppendPatientRecord(line, record);
    const PatientFileReadResult read = ReadPatientFile("v6\n1\n" + line + "\n");
    ASSERT_TRUE(read.Ok()) << read.error;
    EXPECT_EQ(read.records[0], record) << "written and read";

    EXPECT_EQ(CompactPatientRecord(record).Expand(), record) << "compact record";
    EXPECT_EQ(CompactPatientRecord::FromFileRecord(record).Expand(), record) << "compact record of a file's record";

    WomenColumns women;
    RelativesColumns relatives;
    TablesFromRecords({&record}, women, relatives);
    std::vector<PatientRecord> fromTables;
    const auto problem = RecordsFromTables(women, relatives, fromTables);
    ASSERT_FALSE(problem.has_value()) << problem->Message();
    ASSERT_EQ(fromTables.size(), 1U);
    EXPECT_EQ(fromTables[0], record) << "women and relatives tables";
}

TEST(PatientFields, EveryOwnFieldHasItsPlaceAndComesBackFromEveryLayout)
{
    ASSERT_EQ(kPatientFieldInfo.size(), kOwnPlaces.size());
    PatientRecord blank;
    blank.id = "P1";
    const std::vector<std::string> defaults = LineOf(blank);
    std::set<std::string> columns;
    for (std::size_t c = 0; c < kPatientFieldInfo.size(); ++c) {
        const PatientFieldInfo& field = kPatientFieldInfo[c];
        SCOPED_TRACE(field.member);
        ASSERT_EQ(kOwnPlaces.count(field.member), 1U);
        EXPECT_TRUE(columns.insert(field.column).second) << "column named twice";

        // A value unlike any default and unlike the other rows'.
        const double value = field.kind == FieldKind::Flag     ? 1.0
                             : field.kind == FieldKind::Number ? 12.25 + static_cast<double>(c)
                                                               : 30.0 + static_cast<double>(c);
        PatientRecord record;
        record.id = "P1";
        field.set(record, value);
        EXPECT_EQ(field.get(record), value);

        std::vector<std::string> expected = defaults;
        std::ostringstream text;
        text << value;
        expected[static_cast<std::size_t>(kOwnPlaces.at(field.member) - 1)] = text.str();
        EXPECT_EQ(LineOf(record), expected);
        ExpectEveryLayoutKeeps(record);

        WomenColumns women;
        RelativesColumns relatives;
        TablesFromRecords({&record}, women, relatives);
        EXPECT_EQ(women.personal[c][0], value);
    }
}

TEST(PatientFields, EveryRelativeItemOfEveryPartHasItsPlaceAndComesBackFromEveryLayout)
{
    ASSERT_EQ(kFamilyFields.size(), kFamilyPlaces.size());
    ASSERT_EQ(kRelativeFields.size(), kRelativePlaces.size());
    PatientRecord blank;
    blank.id = "P1";
    const std::vector<std::string> defaults = LineOf(blank);
    for (std::size_t p = 0; p < kFamilyFields.size(); ++p) {
        const FamilyField& part = kFamilyFields[p];
        ASSERT_EQ(kFamilyPlaces.count(part.member), 1U) << part.member;
        for (std::size_t k = 0; k < kRelativeFields.size(); ++k) {
            const RelativeField& item = kRelativeFields[k];
            SCOPED_TRACE(std::string(part.member) + " " + item.member);
            ASSERT_EQ(kRelativePlaces.count(item.member), 1U);

            // The part holds one relative (in group 1 of a set) whose item is 70 (1 for a 0 or 1
            // answer, which the tables take only as 0 or 1).
            const int value = item.kind == FieldKind::Flag ? 1 : 70;
            PatientRecord record;
            record.id = "P1";
            RelativeRecord* relative = nullptr;
            std::vector<std::string> counts;
            switch (part.kind) {
            case RelationKind::Single: relative = &(record.*part.single); break;
            case RelationKind::Group:
                (record.*part.group).count = 1;
                relative = &(record.*part.group).members[0];
                counts = {"1"};
                break;
            case RelationKind::GroupSet:
                (record.*part.set).count = 1;
                (record.*part.set).groups[0].count = 1;
                relative = &(record.*part.set).groups[0].members[0];
                counts = {"1", "1"};
                break;
            }
            relative->*item.item = value;

            // The line of a new record with the part's tokens replaced by the counts and the
            // relative.
            std::vector<std::string> expected(defaults.begin(), defaults.begin() + (kFamilyPlaces.at(part.member) - 1));
            expected.insert(expected.end(), counts.begin(), counts.end());
            std::vector<std::string> relativeTokens = {"0", "0", "0", "-99", "-99", "-99", "0"};
            relativeTokens[static_cast<std::size_t>(kRelativePlaces.at(item.member) - 1)] = std::to_string(value);
            expected.insert(expected.end(), relativeTokens.begin(), relativeTokens.end());
            const std::size_t partTokens = part.kind == RelationKind::Single ? 7 : 1;
            expected.insert(expected.end(), defaults.begin() + (kFamilyPlaces.at(part.member) - 1 + partTokens),
                            defaults.end());
            EXPECT_EQ(LineOf(record), expected);
            ExpectEveryLayoutKeeps(record);

            WomenColumns women;
            RelativesColumns relatives;
            TablesFromRecords({&record}, women, relatives);
            bool found = false;
            for (std::size_t row = 0; row < relatives.relation.size(); ++row)
                if (relatives.relation[row] == static_cast<double>(p) && relatives.items[k][row] == value)
                    found = true;
            EXPECT_TRUE(found) << "no row of the relatives table holds the value";
        }
    }
}

} // namespace
