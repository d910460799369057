#include "patients/PatientTables.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <tuple>

namespace {

constexpr double kBlank = std::numeric_limits<double>::quiet_NaN();

std::string Shown(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// Why value is not of kind, or "" when it is.
std::string KindProblem(double value, FieldKind kind)
{
    if (std::isnan(value))
        return "a value is needed here (found a blank)";
    if (!std::isfinite(value))
        return "expected a finite number, found " + Shown(value);
    if (kind == FieldKind::Number)
        return "";
    if (value != std::floor(value))
        return "expected a whole number, found " + Shown(value);
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return "expected a whole number from " + std::to_string(std::numeric_limits<int>::min()) + " to "
               + std::to_string(std::numeric_limits<int>::max()) + ", found " + Shown(value);
    return "";
}

// A 1..7 place (group or member); 0 for blank; -1 when it is neither.
int PlaceOf(double value)
{
    if (std::isnan(value))
        return 0;
    if (value != std::floor(value) || value < 1 || value > kGroupCapacity)
        return -1;
    return static_cast<int>(value);
}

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

} // namespace

std::optional<TableProblem> RecordsFromTables(const WomenColumns& women, const RelativesColumns& relatives,
                                              std::vector<PatientRecord>& records)
{
    const std::size_t count = women.id.size();
    std::vector<PatientRecord> built(count);
    for (std::size_t row = 0; row < count; ++row) {
        PatientRecord& r = built[row];
        r.id = women.id[row] == "*" ? std::string() : women.id[row];
        for (std::size_t c = 0; c < kPatientFieldInfo.size(); ++c) {
            const PatientFieldInfo& field = kPatientFieldInfo[c];
            const double value = women.personal[c][row];
            if (std::string problem = KindProblem(value, field.kind); !problem.empty())
                return TableProblem{false, row, field.column, problem, std::nullopt};
            field.set(r, value);
        }
    }

    std::map<GroupKey, MemberRows> groups;
    const std::size_t rows = relatives.woman.size();
    for (std::size_t row = 0; row < rows; ++row) {
        const auto fail = [row](const std::string& column, const std::string& message) {
            return TableProblem{true, row, column, message, std::nullopt};
        };
        const double womanValue = relatives.woman[row];
        if (!(womanValue >= 0 && womanValue < static_cast<double>(count)) || womanValue != std::floor(womanValue))
            return fail("woman", "no woman has this row");
        const auto woman = static_cast<std::size_t>(womanValue);
        const double relationValue = relatives.relation[row];
        if (!(relationValue >= 0 && relationValue < static_cast<double>(kFamilyFields.size())))
            return fail("relation", "not a relation");
        const auto relationIndex = static_cast<std::size_t>(relationValue);
        const FamilyField& relation = kFamilyFields[relationIndex];
        const std::string name = relation.column;

        const int group = PlaceOf(relatives.group[row]);
        const int member = PlaceOf(relatives.member[row]);
        if (group < 0)
            return fail("group", "expected a group from 1 to 7 or a blank, found " + Shown(relatives.group[row]));
        if (member < 0)
            return fail("member", "expected a member from 1 to 7 or a blank, found " + Shown(relatives.member[row]));
        switch (relation.kind) {
        case RelationKind::Single:
            if (group != 0)
                return fail("group", name + " is one person: leave group blank");
            if (member > 1)
                return fail("member", name + " is one person: leave member blank");
            break;
        case RelationKind::Group:
            if (group != 0)
                return fail("group", name + " is one group: leave group blank");
            if (member == 0)
                return fail("member", name + " needs a member from 1 to 7");
            break;
        case RelationKind::GroupSet:
            if (group == 0)
                return fail("group", name + " needs a group from 1 to 7");
            break;
        }

        const bool declaresGroup = relation.kind == RelationKind::GroupSet && member == 0;
        RelativeRecord relative;
        for (std::size_t item = 0; item < kRelativeFields.size(); ++item) {
            const double value = relatives.items[item][row];
            if (declaresGroup) {
                if (!std::isnan(value))
                    return fail(kRelativeFields[item].column, "a row without a member only says that " + name
                                                                  + " group " + std::to_string(group)
                                                                  + " exists: leave the relative's fields blank");
                continue;
            }
            if (std::string problem = KindProblem(value, FieldKind::Integer); !problem.empty())
                return fail(kRelativeFields[item].column, problem);
            relative.*kRelativeFields[item].item = static_cast<int>(value);
        }

        PatientRecord& r = built[woman];
        if (relation.kind == RelationKind::Single) {
            auto [place, added] = groups.try_emplace(GroupKey{woman, relationIndex, 0});
            MemberRows& seen = place->second;
            if (added)
                seen.fill(kNoRow);
            if (seen[0] != kNoRow)
                return TableProblem{true, row, "relation", name + " of this woman appears twice", seen[0]};
            seen[0] = row;
            r.*relation.single = relative;
            continue;
        }
        RelativeGroup* target = nullptr;
        if (relation.kind == RelationKind::Group) {
            target = &(r.*relation.group);
        } else {
            RelativeGroupSet& set = r.*relation.set;
            set.count = std::max(set.count, group);
            target = &set.groups[static_cast<std::size_t>(group - 1)];
        }
        auto [place, added] = groups.try_emplace(GroupKey{woman, relationIndex, group});
        if (added)
            place->second.fill(kNoRow);
        if (declaresGroup)
            continue;
        MemberRows& seen = place->second;
        const auto index = static_cast<std::size_t>(member - 1);
        if (seen[index] != kNoRow)
            return TableProblem{true, row, "member",
                                name + (group > 0 ? " group " + std::to_string(group) : std::string()) + " member "
                                    + std::to_string(member) + " of this woman appears twice",
                                seen[index]};
        seen[index] = row;
        target->members[index] = relative;
        target->count = std::max(target->count, member);
    }

    // Members are numbered without gaps.
    for (const auto& [key, seen] : groups) {
        const FamilyField& relation = kFamilyFields[key.relation];
        if (relation.kind == RelationKind::Single)
            continue;
        int last = 0;
        for (int k = kGroupCapacity; k >= 1 && last == 0; --k)
            if (seen[static_cast<std::size_t>(k - 1)] != kNoRow)
                last = k;
        for (int k = 1; k < last; ++k)
            if (seen[static_cast<std::size_t>(k - 1)] == kNoRow)
                return TableProblem{true, seen[static_cast<std::size_t>(last - 1)], "member",
                                    std::string(relation.column)
                                        + (key.group > 0 ? " group " + std::to_string(key.group) : std::string())
                                        + " of this woman has member " + std::to_string(last) + " but no member "
                                        + std::to_string(k) + ": number the members from 1 without gaps",
                                    std::nullopt};
    }

    records = std::move(built);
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
