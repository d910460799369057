// SPDX-License-Identifier: Apache-2.0
#include "patients/PatientTables.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <tuple>

namespace {

// Every FieldKind has a case. The return after the switch is reached only for a value outside the
// enumerators.
CellType CellTypeOf(FieldKind kind)
{
    switch (kind) {
    case FieldKind::Integer: return CellType::Integer;
    case FieldKind::Number: return CellType::Number;
    case FieldKind::Flag: return CellType::Flag;
    }
    return CellType::Integer;
}

// With NoInformation only the "?" code is set, to kMenopauseNoInformation, and unknownU keeps its
// default. With None the rule keeps both defaults.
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

// The absent value is read through the field's getter from a default-built record, so a blank cell
// gives the same value a new record has. The static record is built once.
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

// The same for a relative's item, read through its pointer-to-member from a default
// RelativeRecord.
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

// A problem without a rule carries its whole message in value, as the orphan and relation problems
// do. Only cells checked against a rule are described by the cell's own Message.
std::string TableProblem::Message() const
{
    std::string text = "column '" + cell.column + "': ";
    return cell.rule.empty() ? text + cell.value : text + cell.Message();
}

namespace {

// NaN marks a blank cell, both in the converted columns read here and in the tables AppendToTables
// writes.
constexpr double kBlank = std::numeric_limits<double>::quiet_NaN();

// This is the key of the members already seen per woman. The ordering is lexicographic on woman,
// relation and group, as std::map needs.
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
// Marks a member slot no row has filled yet.
constexpr std::size_t kNoRow = std::numeric_limits<std::size_t>::max();

// A missing column counts as blank. With cell kinds, a cell that is not a number is blank only
// when it is Missing, so text is not blank. A number cell is blank when it is NaN.
bool IsBlank(const CellColumn* cells, std::size_t row)
{
    if (!cells)
        return true;
    if (!cells->kinds.empty() && cells->kinds[row] != CellKind::Number)
        return cells->kinds[row] == CellKind::Missing;
    return std::isnan(cells->numbers[row]);
}

// A relation is found by either its column name or its member name. The first match in
// kFamilyFields wins.
std::optional<std::size_t> RelationIndex(const std::string& name)
{
    for (std::size_t i = 0; i < kFamilyFields.size(); ++i)
        if (name == kFamilyFields[i].column || name == kFamilyFields[i].member)
            return i;
    return std::nullopt;
}

} // namespace

CellTablesReader::CellTablesReader(const WomenCells& women, const RelativesCells& relatives, StopToken stop)
    : m_women(women), m_relatives(relatives)
{
    // m_stopped latches, so once a stop is requested every later check reports it. Each return
    // then leaves the reader only partly built.
    const auto stopped = [this, &stop] { return m_stopped = m_stopped || stop.stop_requested(); };
    const std::size_t count = women.rows;
    std::vector<CellProblem> cellProblems;
    for (std::size_t c = 0; c < kPatientFieldInfo.size(); ++c) {
        if (stopped())
            return;
        cellProblems.clear();
        // Each personal column is converted with its rule into m_personal[c]. Its problems are
        // marked false, as problems of the women's table.
        TakeCells(women.personal[c], count, PatientFieldCellRule(c), m_personal[c], cellProblems);
        for (CellProblem& problem : cellProblems)
            m_womenProblems.push_back(TableProblem{false, std::move(problem)});
    }
    // Row order within the women's problems.
    std::stable_sort(m_womenProblems.begin(), m_womenProblems.end(),
                     [](const TableProblem& a, const TableProblem& b) { return a.cell.row < b.cell.row; });

    const std::size_t rows = relatives.rows;
    // group and member are checked as places, with NaN for a blank cell, so Read can tell an
    // omitted group or member (0) from a given one.
    const CellRule groupRule{"group", CellType::Place, kBlank, std::nullopt, std::nullopt};
    const CellRule memberRule{"member", CellType::Place, kBlank, std::nullopt, std::nullopt};
    TakeCells(relatives.group, rows, groupRule, m_groups, m_placeProblems);
    if (stopped())
        return;
    TakeCells(relatives.member, rows, memberRule, m_members, m_placeProblems);
    if (stopped())
        return;
    // By row, a row's group before its member.
    std::stable_sort(m_placeProblems.begin(), m_placeProblems.end(),
                     [](const CellProblem& a, const CellProblem& b) { return a.row < b.row; });
    // The item rules are built once here, so Read does not rebuild them for every cell.
    for (std::size_t item = 0; item < m_itemRules.size(); ++item)
        m_itemRules[item] = RelativeFieldCellRule(item);

    // The relatives' rows of each woman, in row order (a counting sort); a row without a woman
    // is refused here.
    m_rowsStart.assign(count + 1, 0);
    constexpr std::size_t kRowsBetweenChecks = 65536;
    // Counting pass: m_rowsStart[w + 1] counts the rows of woman w. Example: rows whose women are
    // 1, 0, 1 give counts [0, 1, 2, 0].
    for (std::size_t row = 0; row < rows; ++row) {
        // A stop is checked every 65536 rows, not on every row.
        if (row % kRowsBetweenChecks == kRowsBetweenChecks - 1 && stopped())
            return;
        const std::int64_t womanRow = relatives.woman[row];
        if (womanRow >= 0 && static_cast<std::size_t>(womanRow) < count) {
            ++m_rowsStart[static_cast<std::size_t>(womanRow) + 1];
        } else {
            // The problem shows the label as given when there is one, else the raw woman number.
            const std::string shown =
                relatives.womanShown.empty() ? std::to_string(womanRow) : relatives.womanShown[row];
            m_orphanProblems.push_back(
                TableProblem{true, CellProblem{row, "woman", "no row of women has the label " + shown, "", {}}});
        }
    }
    // Prefix sums turn the counts into start offsets: [0, 1, 2, 0] becomes [0, 1, 3, 3], so woman
    // w's rows are m_rows[m_rowsStart[w]] up to m_rowsStart[w + 1].
    for (std::size_t w = 0; w < count; ++w)
        m_rowsStart[w + 1] += m_rowsStart[w];
    m_rows.resize(m_rowsStart[count]);
    // next holds each woman's next free slot. In the example, rows 0, 1, 2 become m_rows [1, 0,
    // 2], keeping row order within each woman.
    std::vector<std::size_t> next(m_rowsStart.begin(), m_rowsStart.end() - 1);
    for (std::size_t row = 0; row < rows; ++row) {
        const std::int64_t womanRow = relatives.woman[row];
        if (womanRow >= 0 && static_cast<std::size_t>(womanRow) < count)
            m_rows[next[static_cast<std::size_t>(womanRow)]++] = row;
    }
}

std::size_t CellTablesReader::Rows() const
{
    return m_women.rows;
}

// records[0] receives woman first. Problems are appended with the woman's index, and nothing in
// the reader is changed.
void CellTablesReader::Read(std::size_t first, std::size_t count, PatientRecord* records,
                            std::vector<WomanProblem>& problems) const
{
    static const std::string kNoText;
    const RelativesCells& relatives = m_relatives;
    std::map<GroupKey, MemberRows> seenMembers;
    for (std::size_t w = first; w < first + count; ++w) {
        PatientRecord& r = records[w - first];
        // The record is reset so that nothing from an earlier use of the slot remains.
        r = PatientRecord();
        const std::string& id = m_women.id.empty() ? kNoText : m_women.id[w];
        // "*" is read as an empty id, matching what AppendToTables writes for one.
        r.id = id == "*" ? std::string() : id;
        for (std::size_t c = 0; c < kPatientFieldInfo.size(); ++c)
            if (!std::isnan(m_personal[c][w]))
                kPatientFieldInfo[c].set(r, m_personal[c][w]);

        const std::size_t woman = w;
        // The duplicate and gap checks are per woman, so the map is emptied for each.
        seenMembers.clear();
        const auto blame = [&](CellProblem cell) { problems.push_back({woman, TableProblem{true, std::move(cell)}}); };
        for (std::size_t k = m_rowsStart[w]; k < m_rowsStart[w + 1]; ++k) {
            const std::size_t row = m_rows[k];
            const auto fail = [&](const std::string& column, const std::string& message,
                                  std::optional<std::size_t> otherRow = std::nullopt) {
                blame(CellProblem{row, column, message, "", otherRow});
            };
            const std::optional<std::size_t> relationIndex = RelationIndex(relatives.relation[row]);
            if (!relationIndex) {
                // The message lists every relation's column name, separated by commas.
                std::string names;
                for (const FamilyField& relation : kFamilyFields)
                    names += std::string(names.empty() ? "" : ", ") + relation.column;
                fail("relation", "not a relation: '" + relatives.relation[row] + "' (relations: " + names + ")");
                continue;
            }
            // m_placeProblems is sorted by row, so a binary search finds this row's group and
            // member problems. All of them are reported and the row is skipped.
            if (!m_placeProblems.empty()) {
                const auto byRow = [](const CellProblem& problem, std::size_t at) { return problem.row < at; };
                auto place = std::lower_bound(m_placeProblems.begin(), m_placeProblems.end(), row, byRow);
                if (place != m_placeProblems.end() && place->row == row) {
                    for (; place != m_placeProblems.end() && place->row == row; ++place)
                        blame(*place);
                    continue;
                }
            }
            const FamilyField& relation = kFamilyFields[*relationIndex];
            const std::string name = relation.column;
            // A blank group or member becomes 0, which the checks below read as "not given".
            const int group = std::isnan(m_groups[row]) ? 0 : static_cast<int>(m_groups[row]);
            const int member = std::isnan(m_members[row]) ? 0 : static_cast<int>(m_members[row]);
            bool placed = true;
            // Single takes no group and member blank or 1. Group takes no group and needs a
            // member. GroupSet needs a group, and a blank member declares that the group exists.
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
            // The loop stops at the first refused item, so a row reports at most one item problem.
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
                // A missing item column leaves that item at its default.
                if (!cells)
                    continue;
                const CellKind kind = cells->kinds.empty() ? CellKind::Number : cells->kinds[row];
                const double number = kind == CellKind::Number ? cells->numbers[row] : 0.0;
                const std::string& text = cells->kinds.empty() ? kNoText : cells->texts[row];
                if (const std::optional<double> value = TakeCell(kind, number, text, m_itemRules[item])) {
                    // The value TakeCell accepts is stored as an int.
                    relative.*kRelativeFields[item].item = static_cast<int>(*value);
                } else {
                    blame(CellProblem{row,
                                      kRelativeFields[item].column,
                                      ShownCell(kind, number, text),
                                      CellRuleText(m_itemRules[item]),
                                      {}});
                    taken = false;
                }
            }
            if (!taken)
                continue;

            if (relation.kind == RelationKind::Single) {
                auto [place, added] = seenMembers.try_emplace(GroupKey{woman, *relationIndex, 0});
                MemberRows& seen = place->second;
                if (added)
                    seen.fill(kNoRow);
                // A second row for the same single relative is refused, and otherRow points to the
                // first row.
                if (seen[0] != kNoRow) {
                    fail("relation", name + " of this woman appears twice", seen[0]);
                    continue;
                }
                seen[0] = row;
                r.*relation.single = relative;
                continue;
            }
            auto [place, added] = seenMembers.try_emplace(GroupKey{woman, *relationIndex, group});
            if (added)
                place->second.fill(kNoRow);
            MemberRows& seen = place->second;
            if (!declaresGroup) {
                // member is at least 1 here, because Group refuses member 0 and a GroupSet row
                // without a member declares its group instead.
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
                // The set's count rises to the highest group seen. A lone row for group 3 makes
                // the count 3, with groups 1 and 2 empty.
                set.count = std::max(set.count, group);
                target = &set.groups[static_cast<std::size_t>(group - 1)];
            }
            // A declaring row only raises the set's count. It adds no member.
            if (declaresGroup)
                continue;
            target->members[static_cast<std::size_t>(member - 1)] = relative;
            // The count is the highest member given. Gaps are checked after all of the woman's
            // rows.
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
                    blame(CellProblem{row,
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
    }
}

TablesConversion CellTablesReader::Finish(std::vector<WomanProblem> relativeProblems) const
{
    TablesConversion out;
    const std::size_t count = m_women.rows;
    // The women's problems come first, already in row order from the constructor.
    out.problems = m_womenProblems;
    std::vector<std::optional<std::size_t>> womanOf; // per relatives' problem: the woman it concerns
    std::vector<TableProblem> all;
    all.reserve(m_orphanProblems.size() + relativeProblems.size());
    // Orphan rows concern no woman, so they count toward no woman's problems.
    for (const TableProblem& problem : m_orphanProblems) {
        all.push_back(problem);
        womanOf.push_back(std::nullopt);
    }
    for (WomanProblem& problem : relativeProblems) {
        all.push_back(std::move(problem.problem));
        womanOf.push_back(problem.woman);
    }

    // The relatives' problems in row order, after the women's. A row's problems concern one
    // woman and come in the order they were found.
    std::vector<std::size_t> order(all.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // A stable sort keeps the problems of one row in the order they were found while ordering the
    // rows.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return all[a].cell.row < all[b].cell.row; });
    // firstProblem is -1 for a woman with no problem. Otherwise it is the index in out.problems of
    // her first one, with problemCount giving how many.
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
        out.problems.push_back(std::move(all[i]));
    }
    return out;
}

TablesConversion RecordsFromCells(const WomenCells& women, const RelativesCells& relatives)
{
    // The reader is built without a stop request, and every woman is read in one call.
    const CellTablesReader reader(women, relatives);
    std::vector<PatientRecord> records(reader.Rows());
    std::vector<CellTablesReader::WomanProblem> problems;
    reader.Read(0, records.size(), records.data(), problems);
    TablesConversion out = reader.Finish(std::move(problems));
    out.records = std::move(records);
    return out;
}

std::optional<TableProblem> RecordsFromTables(const WomenColumns& women, const RelativesColumns& relatives,
                                              std::vector<PatientRecord>& records)
{
    // The plain numeric columns are wrapped as cell columns. These locals must outlive the call to
    // RecordsFromCells, which holds only pointers to them.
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
        // Only a whole number that is a valid women's row names a woman. Anything else becomes -1
        // and is refused in the constructor, shown as the number given.
        const bool isRow = woman >= 0 && woman == std::floor(woman) && woman < static_cast<double>(women.id.size());
        relativesCells.woman.push_back(isRow ? static_cast<std::int64_t>(woman) : -1);
        relativesCells.womanShown.push_back(ShownCell(CellKind::Number, woman, {}));
        const double relation = relatives.relation[row];
        // A valid relation code is turned into its column name. Any other value is passed on as
        // its shown number, and Read refuses it as not a relation.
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
    // Only the first problem is returned, and records is left as it was when there is any problem.
    if (!conversion.Ok())
        return std::move(conversion.problems.front());
    records = std::move(conversion.records);
    return std::nullopt;
}

void TablesFromRecords(const std::vector<const PatientRecord*>& records, WomenColumns& women,
                       RelativesColumns& relatives)
{
    // Both tables are emptied first, so the result holds exactly the given records.
    women = {};
    relatives = {};
    for (const PatientRecord* record : records)
        AppendToTables(*record, women, relatives);
}

void AppendToTables(const PatientRecord& r, WomenColumns& women, RelativesColumns& relatives)
{
    {
        // The woman's row is her index in the women's table, and each of her relatives' rows
        // refers to it.
        const std::size_t row = women.id.size();
        // An empty id is written as "*", which Read turns back into an empty id.
        women.id.push_back(r.id.empty() ? "*" : r.id);
        for (std::size_t c = 0; c < kPatientFieldInfo.size(); ++c)
            women.personal[c].push_back(kPatientFieldInfo[c].get(r));

        const auto add = [&](std::size_t relation, int group, int member, const RelativeRecord* relative) {
            relatives.woman.push_back(static_cast<double>(row));
            relatives.relation.push_back(static_cast<double>(relation));
            // A group or member of 0 is written as a blank NaN cell.
            relatives.group.push_back(group > 0 ? group : kBlank);
            relatives.member.push_back(member > 0 ? member : kBlank);
            for (std::size_t item = 0; item < kRelativeFields.size(); ++item)
                relatives.items[item].push_back(relative ? relative->*kRelativeFields[item].item : kBlank);
        };
        const auto addGroup = [&](std::size_t relation, int groupNumber, const RelativeGroup& group) {
            // The count is clamped to 0..7, so a count out of range cannot index past the members
            // array.
            const int members = std::clamp(group.count, 0, kGroupCapacity);
            for (int k = 0; k < members; ++k)
                add(relation, groupNumber, k + 1, &group.members[static_cast<std::size_t>(k)]);
            // An empty group inside a set gets one row without a member or items, so the set's
            // count survives a round trip. An empty plain group (groupNumber 0) writes no row.
            if (members == 0 && groupNumber > 0)
                add(relation, groupNumber, 0, nullptr);
        };
        for (std::size_t relation = 0; relation < kFamilyFields.size(); ++relation) {
            const FamilyField& kind = kFamilyFields[relation];
            switch (kind.kind) {
            // A single relative always gets a row, even when all her items are at their defaults.
            case RelationKind::Single: add(relation, 0, 0, &(r.*kind.single)); break;
            case RelationKind::Group: addGroup(relation, 0, r.*kind.group); break;
            case RelationKind::GroupSet: {
                const RelativeGroupSet& set = r.*kind.set;
                // Every group up to the set's count is written. Example: a set with count 3 and an
                // empty group 2 writes a declaring row for group 2, so reading it back gives count
                // 3 again.
                const int groups = std::clamp(set.count, 0, kGroupCapacity);
                for (int g = 0; g < groups; ++g)
                    addGroup(relation, g + 1, set.groups[static_cast<std::size_t>(g)]);
                break;
            }
            }
        }
    }
}
