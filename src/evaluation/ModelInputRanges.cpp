// SPDX-License-Identifier: Apache-2.0
#include "evaluation/ModelInputRanges.h"

#include "patients/PatientFields.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace {

// Checks every value the risk model reads against its range. Each value out of range becomes a
// ModelInputProblem holding the field's name, the value as text, the allowed range as text and the
// women's-table column. CheckModelInputs visits her own fields first, then her relatives group by
// group, in a fixed order. A Checker either stops at the first problem (ValidateModelInputs) or
// collects them all (ModelInputProblems), so the first entry of the full list is the single one
// reported. Unknown codes pass unchecked, and a field is checked only when other answers make the
// model read it.
constexpr double kCodeTolerance = 1e-7; // as the form shows a stored "?" or "u"
constexpr double kZeroTolerance = 1e-6; // "0 stone 0 lb" and the like
constexpr const char* kUnknownAnswers = ", or ? or u when not known";

std::string Number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string RangeText(const ModelInputRange& range)
{
    return Number(range.low) + " to " + Number(range.high) + " " + range.unit;
}

bool Within(double value, const ModelInputRange& range)
{
    return value >= range.low && value <= range.high; // false for NaN
}

// 0 also counts as not known, so an age of 0 is never refused.
bool IsUnknownInt(int value)
{
    return value == kUnknownInt || value == 0;
}

// Height and weight are doubles, so the unknown codes and zero are matched within a tolerance
// rather than exactly.
bool IsUnknownNumber(double value)
{
    return std::fabs(value - kUnknownNumber) <= kCodeTolerance || std::fabs(value - kUnknownNumberU) <= kCodeTolerance
           || std::fabs(value) <= kZeroTolerance;
}

// The column of the women's table that holds one of her own fields, by its member's name.
const char* ColumnOf(std::string_view member)
{
    for (const PatientFieldInfo& field : kPatientFieldInfo)
        if (member == field.member)
            return field.column;
    return "";
}

// Collects the first problem, or every problem; once the first is found and only it is wanted,
// later checks do nothing. Field names are callables, built only for a problem that is reported.
class Checker {
public:
    explicit Checker(bool all) : m_all(all) {}

    std::vector<ModelInputProblem>& Problems() { return m_problems; }

    template <typename Name>
    void Required(const Name& field, const char* member, int value, const ModelInputRange& range)
    {
        if (!Done() && !Within(value, range))
            Add(field, member, std::to_string(value), RangeText(range));
    }

    template <typename Name>
    void Age(const Name& field, const char* member, int value, const ModelInputRange& range)
    {
        if (!Done() && !IsUnknownInt(value) && !Within(value, range))
            Add(field, member, std::to_string(value), RangeText(range) + kUnknownAnswers);
    }

    void Years(const char* field, const char* member, double value)
    {
        if (!Done() && !Within(value, kHrtYearsRange))
            Add(field, member, Number(value), RangeText(kHrtYearsRange));
    }

    void Height(double value)
    {
        if (Done() || IsUnknownNumber(value))
            return;
        // A value above the centimetre range's low bound is read as centimetres and checked only
        // against that range's high bound. Anything lower must fit the metre range. The problem
        // text offers both units.
        const bool centimetres = value > kHeightCentimetresRange.low;
        if (centimetres ? value <= kHeightCentimetresRange.high : Within(value, kHeightMetresRange))
            return;
        const std::string centimetreRange =
            "above " + Number(kHeightCentimetresRange.low) + " up to " + Number(kHeightCentimetresRange.high) + " cm";
        Add("Height", "heightM", Number(value),
            RangeText(kHeightMetresRange) + ", or " + centimetreRange + kUnknownAnswers);
    }

    void Weight(double value)
    {
        if (!Done() && !IsUnknownNumber(value) && !Within(value, kWeightRange))
            Add("Weight", "weightKg", Number(value), RangeText(kWeightRange) + kUnknownAnswers);
    }

    // A relative's ages, as the family likelihood reads them: nothing more when her age is "u".
    template <typename Name>
    void Relative(const Name& who, const RelativeRecord& r)
    {
        Age([&] { return Text(who) + ": Age"; }, nullptr, r.age, kRelativeAgeRange);
        // Only an age of 0 skips the cancer ages; an age equal to kUnknownInt still lets them be
        // checked.
        if (r.age == 0)
            return;
        if (r.affectedOvary != 0)
            Age([&] { return Text(who) + ": Age at ovarian cancer"; }, nullptr, r.ageAtOvarianCancer,
                kRelativeAgeRange);
        if (r.bilateral != 0)
            Age([&] { return Text(who) + ": Age at which second breast affected"; }, nullptr, r.ageAtSecondBreast,
                kRelativeAgeRange);
    }

    // Members 1..count of a group; name(i) names member i, counted from 1.
    template <typename Name>
    void Group(const RelativeGroup& group, const Name& name)
    {
        // The count is clamped to 0..kGroupCapacity, so a stored count out of bounds never reads
        // past members. The loop also stops as soon as Done() is true.
        const int count = std::clamp(group.count, 0, kGroupCapacity);
        for (int i = 0; i < count && !Done(); ++i)
            Relative([&] { return name(i + 1); }, group.members[static_cast<std::size_t>(i)]);
    }

private:
    // In first-only mode, any recorded problem turns every later check into a no-op.
    bool Done() const { return !m_all && !m_problems.empty(); }

    template <typename Name>
    void Add(const Name& field, const char* member, std::string value, std::string allowed)
    {
        // Relatives pass a null member, which gives an empty column. The field's name is built
        // only here, for a problem that is actually reported.
        m_problems.push_back(
            ModelInputProblem{Text(field), std::move(value), std::move(allowed), member ? ColumnOf(member) : ""});
    }

    // A string literal is used as it is, while a callable name is invoked.
    static std::string Text(const char* name) { return name; }
    template <typename Name>
    static std::string Text(const Name& name)
    {
        return name();
    }

    bool m_all;
    std::vector<ModelInputProblem> m_problems;
};

std::string Numbered(const char* kind, int i)
{
    return std::string(kind) + " " + std::to_string(i);
}

// The daughters of each aunt (group a belongs to aunt a + 1, read only while she is counted)
// and of each uncle, on one side.
void CheckCousins(Checker& check, const char* side, const char* sideLower, const RelativeGroup& aunts,
                  const RelativeGroupSet& cousins, const RelativeGroupSet& uncleDaughters)
{
    // Only cousin groups whose aunt is counted are read. Example: 2 aunts and 3 cousin groups
    // checks groups 0 and 1 only.
    const int auntGroups =
        std::min(std::clamp(cousins.count, 0, kGroupCapacity), std::clamp(aunts.count, 0, kGroupCapacity));
    const auto cousin = [&](int i, const char* parent, int p) {
        return std::string(side) + " cousin " + std::to_string(i) + " (daughter of " + sideLower + " " + parent + " "
               + std::to_string(p) + ")";
    };
    for (int a = 0; a < auntGroups; ++a)
        check.Group(cousins.groups[static_cast<std::size_t>(a)], [&](int i) { return cousin(i, "aunt", a + 1); });
    const int uncles = std::clamp(uncleDaughters.count, 0, kGroupCapacity);
    for (int u = 0; u < uncles; ++u)
        check.Group(uncleDaughters.groups[static_cast<std::size_t>(u)],
                    [&](int i) { return cousin(i, "uncle", u + 1); });
}

} // namespace

namespace {

// The order of these checks is the order of the problems and decides which one ValidateModelInputs
// reports.
void CheckModelInputs(Checker& check, const PatientRecord& r)
{
    check.Required("Woman's age", "age", r.age, kWomanAgeRange);
    check.Age("Menarche", "ageAtMenarche", r.ageAtMenarche, kMenarcheRange);
    check.Height(r.heightM);
    check.Weight(r.weightKg);
    if (r.parity != 0)
        check.Age("Age First Child", "ageAtFirstChild", r.ageAtFirstChild, kFirstChildRange);
    const int status = r.menopause.status;
    // The age at menopause is checked only for a status other than premenopausal, perimenopausal
    // or no information.
    if (status != kPremenopausal && status != kPerimenopausal && status != kMenopauseNoInformation)
        check.Age("Age at menopause", "menopause.ageAtMenopause", r.menopause.ageAtMenopause, kMenopauseAgeRange);
    if (r.ovarianCancer != 0)
        check.Age("Age at ovarian cancer", "ageAtOvarianCancer", r.ageAtOvarianCancer, kOwnOvarianAgeRange);
    // Stopped under five years ago checks years used and years since use. Any other status except
    // never or stopped five or more years ago checks years used and intended years.
    if (r.hrtUse == kHrtStoppedLessThanFiveYearsAgo) {
        check.Years("Length of use (years)", "hrtYearsUsed", r.hrtYearsUsed);
        check.Years("How long ago HRT last used", "hrtYearsSinceUse", r.hrtYearsSinceUse);
    } else if (r.hrtUse != kHrtNever && r.hrtUse != kHrtStoppedFiveOrMoreYearsAgo) {
        check.Years("Length of use (years)", "hrtYearsUsed", r.hrtYearsUsed);
        check.Years("Intended length of use", "hrtYearsIntended", r.hrtYearsIntended);
    }

    check.Relative("Mother", r.mother);
    check.Group(r.sisters, [](int i) { return Numbered("Sister", i); });
    check.Relative("Maternal Gran", r.maternalGrandmother);
    check.Relative("Paternal Gran", r.paternalGrandmother);
    check.Group(r.maternalAunts, [](int i) { return Numbered("Maternal aunt", i); });
    check.Group(r.paternalAunts, [](int i) { return Numbered("Paternal aunt", i); });
    check.Group(r.daughters, [](int i) { return Numbered("Daughter", i); });

    // Niece group g belongs to sister g + 1 while she is counted, then to the brothers.
    const int sisters = std::clamp(r.sisters.count, 0, kGroupCapacity);
    const int nieceGroups = std::clamp(r.nieces.count, 0, kGroupCapacity);
    for (int g = 0; g < nieceGroups; ++g)
        check.Group(r.nieces.groups[static_cast<std::size_t>(g)], [&](int i) {
            // Example: with 2 sisters, group 3 (g = 3) is named as the daughters of brother 2.
            const std::string parent = g < sisters ? Numbered("sister", g + 1) : Numbered("brother", g - sisters + 1);
            return Numbered("Niece", i) + " (daughter of " + parent + ")";
        });
    CheckCousins(check, "Maternal", "maternal", r.maternalAunts, r.maternalCousins, r.maternalUncleDaughters);
    CheckCousins(check, "Paternal", "paternal", r.paternalAunts, r.paternalCousins, r.paternalUncleDaughters);
    check.Group(r.paternalHalfSisters, [](int i) { return Numbered("Paternal half-sister", i); });
    check.Group(r.maternalHalfSisters, [](int i) { return Numbered("Maternal half-sister", i); });
}

} // namespace

std::optional<ModelInputProblem> ValidateModelInputs(const PatientRecord& record)
{
    Checker check(false);
    CheckModelInputs(check, record);
    if (check.Problems().empty())
        return std::nullopt;
    return std::move(check.Problems().front());
}

std::vector<ModelInputProblem> ModelInputProblems(const PatientRecord& record)
{
    Checker check(true);
    CheckModelInputs(check, record);
    return std::move(check.Problems());
}

std::string ModelInputProblemText(const ModelInputProblem& problem)
{
    return problem.field + " is " + problem.value + ", outside its valid range: " + problem.allowed;
}

// Ages 20 through 84 inclusive give an empty note.
std::string ModelDataNote(int age)
{
    if (age < 20)
        return "The model has no data for women under 20.";
    if (age > 84)
        return "The model has no data for women over 84.";
    return "";
}
