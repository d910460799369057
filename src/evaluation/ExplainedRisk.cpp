// SPDX-License-Identifier: Apache-2.0
#include "evaluation/ExplainedRisk.h"

#include <array>
#include <cstdlib>

namespace {

// Retells the printed percentage texts of RiskResults as counts of women and plain sentences.
// PercentThousandths reads each text back into whole thousandths of a per cent. From those, Figure
// picks a scale of 100 or 1,000 and rounds both counts with CountOf. CarrierChanceWords words the
// summed BRCA1 and BRCA2 chance. Every sentence is built by Fill from this table, which PlainWords
// indexes by PlainText value, so entries must stay in the enum's order. ExplainRisk ties it
// together and gives only a message when any needed text cannot be read.
constexpr std::array<std::string_view, static_cast<std::size_t>(PlainText::Count)> kPlainWords{
    "Of {out} women with the same family history and risk factors, {about} will develop breast cancer {when}.",
    "Of {out} women of her age in the general population, {about} will.",
    "Of {out} women of your age in the general population, {about} will.",
    "in the next 10 years",
    "by the age of {age}",
    "about {n}",
    "fewer than 1",
    "more than {n}",
    " (fewer than 1 in 100)",
    "The chance that she carries a change in the BRCA1 or BRCA2 gene is {chance}.",
    "The chance that you carry a change in the BRCA1 or BRCA2 gene is {chance}.",
    "about 1 in {n} ({p} %)",
    "about {n} in 100 ({p} %)",
    "less than 1 in 100 ({p} %)",
    "more than 99 in 100 ({p} %)",
    "With her family history",
    "Women of her age",
    "With your family history",
    "Women of your age",
    "{n} in {out}",
    "No risk could be computed for this woman.",
    "Her results as women of 100",
    "Breast cancer in the next 10 years",
    "Breast cancer by the age of {age}",

    "Your risk of breast cancer",
    "For: {id}",
    "This page sums up your risk of breast cancer. The figures come from a risk model. They are a best guess, "
    "not a promise.",
    "The next 10 years",
    "Up to the age of {age}",
    "A change in a gene",
    "Such a change makes breast and ovarian cancer more likely. Most women do not carry one.",
    "What we took into account",
    "You are {age}.",
    "Your periods started at {age}.",
    "You had your first child at {age}.",
    "You have no children.",
    "You have not been through the menopause.",
    "You are going through the menopause.",
    "Your periods stopped at {age}.",
    "Your periods have stopped.",
    "We used your height and weight.",
    "You have never used HRT.",
    "You used HRT in the past.",
    "You use HRT now.",
    "A breast biopsy showed {finding}.",
    "hyperplasia",
    "atypical hyperplasia",
    "LCIS",
    "You had ovarian cancer{at}.",
    "Your family has Ashkenazi Jewish roots.",
    "Your gene test {found}.",
    "Your father's gene test {found}.",
    "{who} {what}.",
    "had breast cancer{at}",
    "had breast cancer in both breasts{at}",
    "had ovarian cancer{at}",
    " and ",
    " at {age}",
    " at {age} and {second}",
    "had a gene test that {found}",
    "found a change in BRCA1",
    "found a change in BRCA2",
    "found no change",
    "We also counted {n} relatives who did not have breast or ovarian cancer.",
    "We also counted 1 relative who did not have breast or ovarian cancer.",
    "None of the relatives we asked about had breast or ovarian cancer.",
    "What the figures do not cover",
    "They do not look at other genes, at how dense your breasts are, or at the way you live beyond what we asked.",
    "They are estimates from a risk model. No one can say for sure who will get breast cancer.",
    "Your clinician can tell you what they mean for you.",
    "Clinician:",
    "Date:",
    "Your mother",
    "Your sister",
    "Your mother's mother",
    "Your father's mother",
    "Your mother's sister",
    "Your father's sister",
    "Your daughter",
    "Your sister's daughter",
    "Your brother's daughter",
    "Your cousin, the daughter of your mother's sister,",
    "Your cousin, the daughter of your father's sister,",
    "Your cousin, the daughter of your mother's brother,",
    "Your cousin, the daughter of your father's brother,",
    "Your half-sister on your father's side",
    "Your half-sister on your mother's side",
};

} // namespace

// Each "{name}" is replaced at every place it occurs. The search restarts after the inserted
// value, so a value that contains its own key is not expanded again. Names are applied in list
// order, and keys not listed stay as literal text. Example: Fill(ByAge, {{"age", "80"}}) gives "by
// the age of 80".
std::string Fill(PlainText text, std::initializer_list<std::pair<std::string_view, std::string>> values)
{
    std::string out(PlainWords(text));
    for (const auto& [name, value] : values) {
        const std::string key = "{" + std::string(name) + "}";
        for (std::size_t at = out.find(key); at != std::string::npos; at = out.find(key, at + value.size()))
            out.replace(at, key.size(), value);
    }
    return out;
}

// A comma goes in every three digits, counting from the right: 1234567 becomes "1,234,567", and
// 1000 becomes "1,000".
std::string GroupedNumber(int n)
{
    std::string digits = std::to_string(n);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), ",");
    return digits;
}

namespace {

// thousandths of a per cent -> women of outOf, rounded half up.
int CountOf(int thousandths, int outOf)
{
    // thousandths / 1000 per cent is thousandths * outOf / 100000 women.
    return static_cast<int>((static_cast<long long>(thousandths) * outOf + 50000) / 100000);
}

// A count of 0 reads "fewer than 1". A count that rounds up to every woman while the figure is
// still under 100 % reads "more than outOf - 1". Example: 99.600 % of 100 gives (9960000 + 50000)
// / 100000 = 100 women, which reads "more than 99".
std::string AboutWords(int count, int outOf, int thousandths)
{
    if (count == 0)
        return std::string(PlainWords(PlainText::FewerThanOne));
    if (count == outOf && thousandths < 100000)
        return Fill(PlainText::MoreThan, {{"n", GroupedNumber(outOf - 1)}});
    return Fill(PlainText::About, {{"n", GroupedNumber(count)}});
}

constexpr int kHalfPercent = 500; // 0.5 % in thousandths of a per cent

// outOf is 1000 when either figure is under 0.5 %, so both counts share one scale. Example:
// personal 400 (0.400 %) and population 2000 give outOf 1000, with counts 4 and 20.
ExplainedFigure Figure(int personal, int population, const std::string& when, Voice voice)
{
    ExplainedFigure figure;
    figure.outOf = (personal < kHalfPercent || population < kHalfPercent) ? 1000 : 100;
    figure.count = CountOf(personal, figure.outOf);
    figure.populationCount = CountOf(population, figure.outOf);
    const std::string out = GroupedNumber(figure.outOf);
    std::string her = Fill(PlainText::RiskOfWomen,
                           {{"out", out}, {"about", AboutWords(figure.count, figure.outOf, personal)}, {"when", when}});
    std::string theirs = Fill(voice == Voice::Clinician ? PlainText::PopulationOfHer : PlainText::PopulationOfYour,
                              {{"out", out}, {"about", AboutWords(figure.populationCount, figure.outOf, population)}});
    // "fewer than 1 in 100" is said of each figure below half a woman in 100.
    const auto below = [](std::string& sentence, int thousandths) {
        // The note is inserted before the sentence's last character, its full stop, so "... will."
        // becomes "... will (fewer than 1 in 100).".
        if (thousandths < kHalfPercent)
            sentence.insert(sentence.size() - 1, PlainWords(PlainText::BelowOneIn100));
    };
    below(her, personal);
    below(theirs, population);
    figure.sentence = her + " " + theirs;
    return figure;
}

} // namespace

// The enum value is the index into the table, so text must lie below PlainText::Count.
std::string_view PlainWords(PlainText text)
{
    return kPlainWords[static_cast<std::size_t>(text)];
}

// After leading spaces are stripped, the text needs at least six characters, a final '%', a digit
// before the point and exactly three decimals; every other character must be a digit. "7.030%"
// gives 7030. An empty text, "nan%" or a minus sign gives nullopt.
std::optional<int> PercentThousandths(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    if (text.size() < 6 || text.back() != '%')
        return std::nullopt;
    text.remove_suffix(1);
    const std::size_t dot = text.find('.');
    if (dot == std::string_view::npos || dot == 0 || text.size() - dot - 1 != 3)
        return std::nullopt;
    long long value = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i == dot)
            continue;
        // Reading stops once the value passes 100000000, before the next multiply, so the result
        // still fits in an int.
        if (text[i] < '0' || text[i] > '9' || value > 100000000)
            return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return static_cast<int>(value);
}

// Below 0.5 % the figure is given in tenths rounded half up: 340 becomes 0.3, and anything under
// 50 becomes "below 0.1". From 0.5 % on, thousandths is at least 500, so the division further down
// never divides by zero.
std::string CarrierChanceWords(int thousandths)
{
    if (thousandths < kHalfPercent) {
        const int tenths = (thousandths + 50) / 100;
        const std::string p = tenths == 0 ? std::string("below 0.1") : "0." + std::to_string(tenths);
        return Fill(PlainText::ChanceBelowOne, {{"p", p}});
    }
    const int percent = (thousandths + 500) / 1000;
    // Example: 99960 gives percent 100 but tenths 999, so the text reads "more than 99 in 100
    // (99.9 %)".
    if (percent == 100 && thousandths < 100000) {
        // Cut, not rounded, to one decimal: 99.96 % must not read as 100.0 %.
        const int tenths = thousandths / 100;
        const std::string p = std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
        return Fill(PlainText::ChanceAlmostAll, {{"p", p}});
    }
    const std::string p = std::to_string(percent);
    // Example: 32000 gives n = (6 + 1) / 2 = 3 and near = 33333. Since |33333 - 32000| × 10 =
    // 13330 ≤ 32000, the text reads "about 1 in 3 (32 %)". By contrast, 45000 gives n = 2 and near
    // = 50000; 50000 > 45000, so it falls through to "about 45 in 100".
    if (percent <= 50) {
        // N = 100 / p rounded half up; p is thousandths / 1000 per cent.
        const long long n = (200000LL / thousandths + 1) / 2;
        // 100 / N within a tenth of p: |100000 / N - thousandths| <= thousandths / 10.
        const long long near = 100000LL / n;
        if (n >= 2 && n <= 20 && std::llabs(near - thousandths) * 10 <= thousandths)
            return Fill(PlainText::ChanceOneIn, {{"n", std::to_string(n)}, {"p", p}});
    }
    return Fill(PlainText::ChanceInHundred, {{"n", p}, {"p", p}});
}

// All six texts must parse; after a refused evaluation they are empty, so only the message is set.
// That message is the caller's sentence, or NoFigures when the caller gave none. The carrier
// chance adds the two printed BRCA texts, so it agrees with what is shown.
ExplainedRisk ExplainRisk(const RiskResults& results, Voice voice, const std::string& unavailable)
{
    ExplainedRisk explained;
    const auto risk10 = PercentThousandths(results.risk10);
    const auto risk10Population = PercentThousandths(results.risk10Population);
    const auto lifetime = PercentThousandths(results.lifetimeRisk);
    const auto lifetimePopulation = PercentThousandths(results.lifetimeRiskPopulation);
    const auto brca1 = PercentThousandths(results.brca1);
    const auto brca2 = PercentThousandths(results.brca2);
    if (!risk10 || !risk10Population || !lifetime || !lifetimePopulation || !brca1 || !brca2) {
        explained.message = unavailable.empty() ? std::string(PlainWords(PlainText::NoFigures)) : unavailable;
        return explained;
    }
    // The lifetime figure runs to the chart's start age plus the horizon.
    explained.lifetimeAge = results.startAge + results.horizon;
    explained.risk10 = Figure(*risk10, *risk10Population, std::string(PlainWords(PlainText::Next10Years)), voice);
    explained.lifetime = Figure(*lifetime, *lifetimePopulation,
                                Fill(PlainText::ByAge, {{"age", std::to_string(explained.lifetimeAge)}}), voice);
    explained.carrierSentence = Fill(voice == Voice::Clinician ? PlainText::CarrierHer : PlainText::CarrierYour,
                                     {{"chance", CarrierChanceWords(*brca1 + *brca2)}});
    return explained;
}
