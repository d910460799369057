// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <string>
#include <vector>

// Small CanRisk version 2 families for tests, one person per row:
//   CanRiskFamily({{.id = "Self", .fa = "Fa", .mo = "Mo", .target = 1, .age = "45"}, ...})
struct TestPerson {
    std::string id;
    std::string fa = "0";
    std::string mo = "0";
    std::string sex = "F";
    int target = 0;
    std::string twin = "0";
    std::string age = "0";
    std::string yob = "0";
    std::string bc1 = "0";
    std::string bc2 = "0";
    std::string oc = "0";
    std::string pro = "0";
    std::string brca1 = "0:0";
    std::string brca2 = "0:0";
    std::string palb2 = "0:0";
    std::string pathology = "0:0:0:0:0";
    std::string ashkn = "0";
};

inline const std::string kCanRiskColumns =
    "##"
    "FamID\tName\tTarget\tIndivID\tFathID\tMothID\tSex\tMZtwin\tDead\tAge\tYob\tBC1\tBC2\tOC\tPRO\tPAN\tAshkn"
    "\t"
    "BRCA1\tBRCA2\tPALB2\tATM\tCHEK2\tBARD1\tRAD51D\tRAD51C\tBRIP1\tER:PR:HER2:CK14:CK56\n";

inline std::string CanRiskLine(const TestPerson& p, const std::string& family = "fam")
{
    const std::string t = "\t";
    return family + t + p.id + t + std::to_string(p.target) + t + p.id + t + p.fa + t + p.mo + t + p.sex + t + p.twin
           + t + "0" + t + p.age + t + p.yob + t + p.bc1 + t + p.bc2 + t + p.oc + t + p.pro + t + "0" + t + p.ashkn + t
           + p.brca1 + t + p.brca2 + t + p.palb2 + "\t0:0\t0:0\t0:0\t0:0\t0:0\t0:0\t" + p.pathology + "\n";
}

// "##CanRisk 2.0", the header lines, the column line and the people of family "fam".
inline std::string CanRiskFamily(const std::vector<TestPerson>& people, const std::string& headerLines = "")
{
    std::string text = "##CanRisk 2.0\n" + headerLines + kCanRiskColumns;
    for (const TestPerson& p : people)
        text += CanRiskLine(p);
    return text;
}
