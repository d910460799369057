// SPDX-License-Identifier: Apache-2.0
#include "patients/PatientTables.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <tuple>

namespace {

CellType CellTypeOf(FieldKind kind)
{
    switch (kind) {
    case FieldKind::Integer: return CellType::Integer;
    case FieldKind::Number: return CellType::Number;
    case FieldKind::Flag: return CellType::Flag;
    }
    return CellType::Integer;
}

void SetUnknownCodes(CellRule& rule, UnknownCodes codes)
{
    switch (codes) {
    case UnknownCodes::None: break;
    case UnknownCodes::Integer:
        rule.unknown = kUnknownInt;
        rule.unknownU = 0.0;
        break;
    case UnknownCodes::Number:
        rule.unknown = kUnknownNumber;
        rule.unknownU = kUnknownNumberU;
        break;
    case UnknownCodes::NoInformation: rule.unknown = kMenopauseNoInformation; break;
    }
}

} // namespace

CellRule PatientFieldCellRule(std::size_t field)
{
    static const PatientRecord fresh;
    const PatientFieldInfo& info = kPatientFieldInfo[field];
    CellRule rule;
    rule.column = info.column;
    rule.type = CellTypeOf(info.kind);
    rule.absent = info.get(fresh);
    SetUnknownCodes(rule, info.unknown);
    return rule;
}

CellRule RelativeFieldCellRule(std::size_t item)
{
    static const RelativeRecord fresh;
    const RelativeField& info = kRelativeFields[item];
    CellRule rule;
    rule.column = info.column;
    rule.type = CellTypeOf(info.kind);
    rule.absent = fresh.*info.item;
    SetUnknownCodes(rule, info.unknown);
    return rule;
}

std::string TableProblem::Message() const
{
    std::string text = "column '" + cell.column + "': ";
    return cell.rule.empty() ? text + cell.value : text + cell.Message();
}

namespace {

constexpr double kBlank = std::numeric_limits<double>::quiet_NaN();

struct GroupKey {
    std::size_t woman;
    std::size_t relation;
    int group; // 0 for a group that is not in a set
    bool operator<(const GroupKey& other) const
    {
        return std::tie(woman, relation, group) < std::tie(other.woman, other.relation, other.group);
    }
};

// The rows that gave a group's members, member k at index k - 1.
using MemberRows = std::array<std::size_t, kGroupCapacity>;
constexpr std::size_t kNoRow = std::numeric_limits<std::size_t>::max();

bool IsBlank(const CellColumn* cells, std::size_t row)
{
    if (!cells)
        return true;
    if (!cells->kinds.empty() && cells->kinds[row] != CellKind::Number)
        return cells->kinds[row] == CellKind::Missing;
    return std::isnan(cells->numbers[row]);
}

std::optional<std::size_t> RelationIndex(const std::string& name)
{
    for (std::size_t i = 0; i < kFamilyFields.size(); ++i)
        if (name == kFamilyFields[i].column || name == kFamilyFields[i].member)
            return i;
    return std::nullopt;
}

} // namespace

TablesConversion RecordsFromCells(const WomenCells& women, const RelativesCells& relatives)
{
    TablesConversion out;
    const std::size_t count = women.rows;
    out.records.resize(count);
    std::vector<TableProblem> relativeProblems;
    std::vector<std::optional<std::size_t>> womanOf; // per relatives' problem: the woman it concerns
    const auto blame = [&](std::optional<std::size_t> woman, bool isRelative, CellProblem cell) {
        if (isRelative) {
            relativeProblems.push_back(TableProblem{true, std::move(cell)});
            womanOf.push_back(woman);
        } else {
            out.problems.push_back(TableProblem{false, std::move(cell)});
        }
    };

    for (std::size_t row = 0; row < count; ++row) {
        const std::string& id = women.id.empty() ? std::string() : women.id[row];
        out.records[row].id = id == "*" ? std::string() : id;
    }
    std::vector<double> values;
    std::vector<CellProblem> cellProblems;
    for (std::size_t c = 0; c < kPatientFieldInfo.size(); ++c) {
        cellProblems.clear();
        TakeCells(women.personal[c], count, PatientFieldCellRule(c), values, cellProblems);
        for (std::size_t row = 0; row < count; ++row)
            if (!std::isnan(values[row]))
                kPatientFieldInfo[c].set(out.records[row], values[row]);
        for (CellProblem& problem : cellProblems)
            blame(problem.row, false, std::move(problem));
    }
    // Row order within the women's problems.
    std::stable_sort(out.problems.begin(), out.problems.end(),
                     [](const TableProblem& a, const TableProblem& b) { return a.cell.row < b.cell.row; });

    const std::size_t rows = relatives.rows;
    const CellRule groupRule{"group", CellType::Place, kBlank, std::nullopt, std::nullopt};
    const CellRule memberRule{"member", CellType::Place, kBlank, std::nullopt, std::nullopt};
    std::vector<double> groups, members;
    std::vector<CellProblem> placeProblems;
    TakeCells(relatives.group, rows, groupRule, groups, placeProblems);
    TakeCells(relatives.member, rows, memberRule, members, placeProblems);
    std::vector<std::vector<CellProblem>> placeProblemsOf(rows);
    for (CellProblem& problem : placeProblems)
        placeProblemsOf[problem.row].push_back(std::move(problem));
    std::array<CellRule, kRelativeFields.size()> itemRules;
    for (std::size_t item = 0; item < itemRules.size(); ++item)
        itemRules[item] = RelativeFieldCellRule(item);
    static const std::string kNoText;

    std::map<GroupKey, MemberRows> seenMembers;
    for (std::size_t row = 0; row < rows; ++row) {
        std::optional<std::size_t> woman;
        const std::int64_t womanRow = relatives.woman[row];
        if (womanRow >= 0 && static_cast<std::size_t>(womanRow) < count) {
            woman = static_cast<std::size_t>(womanRow);
        } else {
            const std::string shown =
                relatives.womanShown.empty() ? std::to_string(womanRow) : relatives.womanShown[row];
            blame(std::nullopt, true, CellProblem{row, "woman", "no row of women has the label " + shown, "", {}});
            continue;
        }
        const auto fail = [&](const std::string& column, const std::string& message,
                              std::optional<std::size_t> otherRow = std::nullopt) {
            blame(woman, true, CellProblem{row, column, message, "", otherRow});
        };
        const std::optional<std::size_t> relationIndex = RelationIndex(relatives.relation[row]);
        if (!relationIndex) {
            std::string names;
            for (const FamilyField& relation : kFamilyFields)
                names += std::string(names.empty() ? "" : ", ") + relation.column;
            fail("relation", "not a relation: '" + relatives.relation[row] + "' (relations: " + names + ")");
            continue;
        }
        if (!placeProblemsOf[row].empty()) {
            for (CellProblem& problem : placeProblemsOf[row])
                blame(woman, true, std::move(problem));
            continue;
        }
        const FamilyField& relation = kFamilyFields[*relationIndex];
        const std::string name = relation.column;
        const int group = std::isnan(groups[row]) ? 0 : static_cast<int>(groups[row]);
        const int member = std::isnan(members[row]) ? 0 : static_cast<int>(members[row]);
        bool placed = true;
        switch (relation.kind) {
        case RelationKind::Single:
            if (group != 0)
                fail("group", name + " is one person: leave group blank"), placed = false;
            else if (member > 1)
                fail("member", name + " is one person: leave member blank"), placed = false;
            break;
        case RelationKind::Group:
            if (group != 0)
                fail("group", name + " is one group: leave group blank"), placed = false;
            else if (member == 0)
                fail("member", name + " needs a member from 1 to 7"), placed = false;
            break;
        case RelationKind::GroupSet:
            if (group == 0)
                fail("group", name + " needs a group from 1 to 7"), placed = false;
            break;
        }
        if (!placed)
            continue;

        const bool declaresGroup = relation.kind == RelationKind::GroupSet && member == 0;
        RelativeRecord relative;
        bool taken = true;
        for (std::size_t item = 0; item < kRelativeFields.size() && taken; ++item) {
            const CellColumn* cells = relatives.items[item];
            if (declaresGroup) {
                if (!IsBlank(cells, row))
                    fail(kRelativeFields[item].column, "a row without a member only says that " + name + " group "
                                                           + std::to_string(group)
                                                           + " exists: leave the relative's fields blank"),
                        taken = false;
                continue;
            }
            if (!cells)
                continue;
            const CellKind kind = cells->kinds.empty() ? CellKind::Number : cells->kinds[row];
            const double number = kind == CellKind::Number ? cells->numbers[row] : 0.0;
            const std::string& text = cells->kinds.empty() ? kNoText : cells->texts[row];
            if (const std::optional<double> value = TakeCell(kind, number, text, itemRules[item])) {
                relative.*kRelativeFields[item].item = static_cast<int>(*value);
            } else {
                blame(woman, true,
                      CellProblem{row,
                                  kRelativeFields[item].column,
                                  ShownCell(kind, number, text),
                                  CellRuleText(itemRules[item]),
                                  {}});
                taken = false;
            }
        }
        if (!taken)
            continue;

        PatientRecord& r = out.records[*woman];
        if (relation.kind == RelationKind::Single) {
            auto [place, added] = seenMembers.try_emplace(GroupKey{*woman, *relationIndex, 0});
            MemberRows& seen = place->second;
            if (added)
                seen.fill(kNoRow);
            if (seen[0] != kNoRow) {
                fail("relation", name + " of this woman appears twice", seen[0]);
                continue;
            }
            seen[0] = row;
            r.*relation.single = relative;
            continue;
        }
        auto [place, added] = seenMembers.try_emplace(GroupKey{*woman, *relationIndex, group});
        if (added)
            place->second.fill(kNoRow);
        MemberRows& seen = place->second;
        if (!declaresGroup) {
            const auto index = static_cast<std::size_t>(member - 1);
            if (seen[index] != kNoRow) {
                fail("member",
                     name + (group > 0 ? " group " + std::to_string(group) : std::string()) + " member "
                         + std::to_string(member) + " of this woman appears twice",
                     seen[index]);
                continue;
            }
            seen[index] = row;
        }
        RelativeGroup* target = nullptr;
        if (relation.kind == RelationKind::Group) {
            target = &(r.*relation.group);
        } else {
            RelativeGroupSet& set = r.*relation.set;
            set.count = std::max(set.count, group);
            target = &set.groups[static_cast<std::size_t>(group - 1)];
        }
        if (declaresGroup)
            continue;
        target->members[static_cast<std::size_t>(member - 1)] = relative;
        target->count = std::max(target->count, member);
    }

    // Members are numbered without gaps.
    for (const auto& [key, seen] : seenMembers) {
        const FamilyField& relation = kFamilyFields[key.relation];
        if (relation.kind == RelationKind::Single)
            continue;
        int last = 0;
        for (int k = kGroupCapacity; k >= 1 && last == 0; --k)
            if (seen[static_cast<std::size_t>(k - 1)] != kNoRow)
                last = k;
        for (int k = 1; k < last; ++k)
            if (seen[static_cast<std::size_t>(k - 1)] == kNoRow) {
                const std::size_t row = seen[static_cast<std::size_t>(last - 1)];
                blame(key.woman, true,
                      CellProblem{row,
                                  "member",
                                  std::string(relation.column)
                                      + (key.group > 0 ? " group " + std::to_string(key.group) : std::string())
                                      + " of this woman has member " + std::to_string(last) + " but no member "
                                      + std::to_string(k) + ": number the members from 1 without gaps",
                                  "",
                                  {}});
                break;
            }
    }

    // The relatives' problems in row order, after the women's.
    std::vector<std::size_t> order(relativeProblems.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return relativeProblems[a].cell.row < relativeProblems[b].cell.row;
    });
    out.firstProblem.assign(count, -1);
    out.problemCount.assign(count, 0);
    const auto note = [&out](std::size_t woman, std::size_t index) {
        if (out.firstProblem[woman] < 0)
            out.firstProblem[woman] = static_cast<std::int64_t>(index);
        ++out.problemCount[woman];
    };
    for (std::size_t i = 0; i < out.problems.size(); ++i)
        note(out.problems[i].cell.row, i);
    for (const std::size_t i : order) {
        if (womanOf[i])
            note(*womanOf[i], out.problems.size());
        out.problems.push_back(std::move(relativeProblems[i]));
    }
    return out;
}

std::optional<TableProblem> RecordsFromTables(const WomenColumns& women, const RelativesColumns& relatives,
                                              std::vector<PatientRecord>& records)
{
    WomenCells womenCells;
    womenCells.rows = women.id.size();
    womenCells.id = women.id;
    std::array<CellColumn, kPatientFieldCount> personal;
    for (std::size_t c = 0; c < personal.size(); ++c) {
        personal[c] = CellColumn::OfNumbers(women.personal[c]);
        womenCells.personal[c] = &personal[c];
    }

    RelativesCells relativesCells;
    relativesCells.rows = relatives.woman.size();
    for (std::size_t row = 0; row < relativesCells.rows; ++row) {
        const double woman = relatives.woman[row];
        const bool isRow = woman >= 0 && woman == std::floor(woman) && woman < static_cast<double>(women.id.size());
        relativesCells.woman.push_back(isRow ? static_cast<std::int64_t>(woman) : -1);
        relativesCells.womanShown.push_back(ShownCell(CellKind::Number, woman, {}));
        const double relation = relatives.relation[row];
        const bool isRelation =
            relation >= 0 && relation == std::floor(relation) && relation < static_cast<double>(kFamilyFields.size());
        relativesCells.relation.push_back(isRelation ? kFamilyFields[static_cast<std::size_t>(relation)].column
                                                     : ShownCell(CellKind::Number, relation, {}));
    }
    const CellColumn group = CellColumn::OfNumbers(relatives.group);
    const CellColumn member = CellColumn::OfNumbers(relatives.member);
    relativesCells.group = &group;
    relativesCells.member = &member;
    std::array<CellColumn, kRelativeFields.size()> items;
    for (std::size_t item = 0; item < items.size(); ++item) {
        items[item] = CellColumn::OfNumbers(relatives.items[item]);
        relativesCells.items[item] = &items[item];
    }

    TablesConversion conversion = RecordsFromCells(womenCells, relativesCells);
    if (!conversion.Ok())
        return std::move(conversion.problems.front());
    records = std::move(conversion.records);
    return std::nullopt;
}

void TablesFromRecords(const std::vector<const PatientRecord*>& records, WomenColumns& women,
                       RelativesColumns& relatives)
{
    women = {};
    relatives = {};
    for (std::size_t row = 0; row < records.size(); ++row) {
        const PatientRecord& r = *records[row];
        women.id.push_back(r.id.empty() ? "*" : r.id);
        for (std::size_t c = 0; c < kPatientFieldInfo.size(); ++c)
            women.personal[c].push_back(kPatientFieldInfo[c].get(r));

        const auto add = [&](std::size_t relation, int group, int member, const RelativeRecord* relative) {
            relatives.woman.push_back(static_cast<double>(row));
            relatives.relation.push_back(static_cast<double>(relation));
            relatives.group.push_back(group > 0 ? group : kBlank);
            relatives.member.push_back(member > 0 ? member : kBlank);
            for (std::size_t item = 0; item < kRelativeFields.size(); ++item)
                relatives.items[item].push_back(relative ? relative->*kRelativeFields[item].item : kBlank);
        };
        const auto addGroup = [&](std::size_t relation, int groupNumber, const RelativeGroup& group) {
            const int members = std::clamp(group.count, 0, kGroupCapacity);
            for (int k = 0; k < members; ++k)
                add(relation, groupNumber, k + 1, &group.members[static_cast<std::size_t>(k)]);
            if (members == 0 && groupNumber > 0)
                add(relation, groupNumber, 0, nullptr);
        };
        for (std::size_t relation = 0; relation < kFamilyFields.size(); ++relation) {
            const FamilyField& kind = kFamilyFields[relation];
            switch (kind.kind) {
            case RelationKind::Single: add(relation, 0, 0, &(r.*kind.single)); break;
            case RelationKind::Group: addGroup(relation, 0, r.*kind.group); break;
            case RelationKind::GroupSet: {
                const RelativeGroupSet& set = r.*kind.set;
                const int groups = std::clamp(set.count, 0, kGroupCapacity);
                for (int g = 0; g < groups; ++g)
                    addGroup(relation, g + 1, set.groups[static_cast<std::size_t>(g)]);
                break;
            }
            }
        }
    }
}
