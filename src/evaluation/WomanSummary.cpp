// SPDX-License-Identifier: Apache-2.0
#include "evaluation/WomanSummary.h"

#include <string>

namespace {

std::string Words(PlainText text)
{
    return std::string(PlainWords(text));
}

// Ages of 0 or below count as unknown, so any phrase that would name them is left out or reworded.
bool KnownAge(int age)
{
    return age >= 1;
}

std::string At(int age)
{
    // An unknown age gives "", which leaves the "at" slot of the phrase it fills empty.
    return KnownAge(age) ? Fill(PlainText::SummaryAt, {{"age", std::to_string(age)}}) : std::string();
}

std::string Found(int test)
{
    // Any test value that is not BRCA1 or BRCA2 takes the no-change wording.
    switch (GeneticTestOf(test)) {
    case kTestBrca1: return Words(PlainText::SummaryFoundBrca1);
    case kTestBrca2: return Words(PlainText::SummaryFoundBrca2);
    default: return Words(PlainText::SummaryFoundNone);
    }
}

// "had breast cancer at 45 and had a gene test that found a change in BRCA1"; "" for a relative
// with neither cancer nor a test.
std::string WhatHappened(const RelativeRecord& r)
{
    std::vector<std::string> parts;
    if (r.affectedBreast == 1) {
        if (r.bilateral == 1) {
            // The both-ages wording needs both ages known. Otherwise only the first age is given,
            // or nothing when it is unknown too.
            const std::string at =
                KnownAge(r.age) && KnownAge(r.ageAtSecondBreast)
                    ? Fill(PlainText::SummaryAtBoth,
                           {{"age", std::to_string(r.age)}, {"second", std::to_string(r.ageAtSecondBreast)}})
                    : At(r.age);
            parts.push_back(Fill(PlainText::SummaryBothBreasts, {{"at", at}}));
        } else {
            parts.push_back(Fill(PlainText::SummaryBreast, {{"at", At(r.age)}}));
        }
    }
    if (r.affectedOvary == 1)
        parts.push_back(Fill(PlainText::SummaryOvary, {{"at", At(r.ageAtOvarianCancer)}}));
    // A test is mentioned only when there was one and its value counts as a result.
    if (r.geneticTest != kTestNone && IsGeneticTestResult(r.geneticTest))
        parts.push_back(Fill(PlainText::SummaryTested, {{"found", Found(r.geneticTest)}}));
    std::string what;
    // Example: three parts give part1 + and + part2 + and + part3; one part is returned alone.
    for (std::size_t i = 0; i < parts.size(); ++i)
        what += (i == 0 ? "" : Words(PlainText::SummaryAnd)) + parts[i];
    return what;
}

// Gathers one sentence per relative with something to tell and only counts the rest, so they can
// be summed up in a single closing line.
struct FamilyWords {
    std::vector<std::string> lines;
    int others = 0;

    void Add(PlainText who, const RelativeRecord& r)
    {
        const std::string what = WhatHappened(r);
        if (what.empty())
            ++others;
        else
            lines.push_back(Fill(PlainText::SummaryRelative, {{"who", Words(who)}, {"what", what}}));
    }
    void Add(PlainText who, const RelativeGroup& group)
    {
        // The count is capped at kGroupCapacity so that a larger count never indexes past the
        // fixed array. The set overload below does the same.
        for (int i = 0; i < group.count && i < kGroupCapacity; ++i)
            Add(who, group.members[static_cast<std::size_t>(i)]);
    }
    void Add(PlainText who, const RelativeGroupSet& set)
    {
        for (int i = 0; i < set.count && i < kGroupCapacity; ++i)
            Add(who, set.groups[static_cast<std::size_t>(i)]);
    }
};

std::vector<std::string> FamilyLines(const PatientRecord& rec)
{
    FamilyWords f;
    f.Add(PlainText::WhoMother, rec.mother);
    f.Add(PlainText::WhoSister, rec.sisters);
    f.Add(PlainText::WhoDaughter, rec.daughters);
    f.Add(PlainText::WhoMothersMother, rec.maternalGrandmother);
    f.Add(PlainText::WhoFathersMother, rec.paternalGrandmother);
    f.Add(PlainText::WhoMothersSister, rec.maternalAunts);
    f.Add(PlainText::WhoFathersSister, rec.paternalAunts);
    f.Add(PlainText::WhoHalfSisterMother, rec.maternalHalfSisters);
    f.Add(PlainText::WhoHalfSisterFather, rec.paternalHalfSisters);
    // Niece group i belongs to sister i; the one group after the sisters' to a brother.
    for (int i = 0; i < rec.nieces.count && i < kGroupCapacity; ++i)
        f.Add(i < rec.sisters.count ? PlainText::WhoSistersDaughter : PlainText::WhoBrothersDaughter,
              rec.nieces.groups[static_cast<std::size_t>(i)]);
    f.Add(PlainText::WhoMothersSistersDaughter, rec.maternalCousins);
    f.Add(PlainText::WhoFathersSistersDaughter, rec.paternalCousins);
    f.Add(PlainText::WhoMothersBrothersDaughter, rec.maternalUncleDaughters);
    f.Add(PlainText::WhoFathersBrothersDaughter, rec.paternalUncleDaughters);

    std::vector<std::string> lines = std::move(f.lines);
    // With no sentence at all, only the none-affected line is given, even when relatives were
    // counted. Otherwise the uneventful relatives get one closing line: singular for one, with the
    // number for several (for example n = 3).
    if (lines.empty())
        lines.push_back(Words(PlainText::SummaryNoneAffected));
    else if (f.others == 1)
        lines.push_back(Words(PlainText::SummaryOther));
    else if (f.others > 1)
        lines.push_back(Fill(PlainText::SummaryOthers, {{"n", std::to_string(f.others)}}));
    return lines;
}

std::vector<std::string> HerFactors(const PatientRecord& rec)
{
    std::vector<std::string> lines;
    const auto age = [](PlainText text, int years) { return Fill(text, {{"age", std::to_string(years)}}); };
    // Her age always comes first; each later line appears only when its answer is known.
    lines.push_back(age(PlainText::SummaryAge, rec.age));
    if (KnownAge(rec.ageAtMenarche))
        lines.push_back(age(PlainText::SummaryMenarche, rec.ageAtMenarche));
    const ParityAnswer parity = rec.GetParity();
    // A first-child line needs a parous answer and a known age; any other parity answer adds
    // nothing.
    if (parity == kNulliparous)
        lines.push_back(Words(PlainText::SummaryNoChildren));
    else if (parity == kParous && KnownAge(rec.ageAtFirstChild))
        lines.push_back(age(PlainText::SummaryFirstChild, rec.ageAtFirstChild));
    switch (rec.GetMenopauseStatus()) {
    case kPremenopausal: lines.push_back(Words(PlainText::SummaryPremenopausal)); break;
    case kPerimenopausal: lines.push_back(Words(PlainText::SummaryPerimenopausal)); break;
    case kPostmenopausal:
        // A postmenopausal woman with no known age at menopause gets the wording without an age.
        // Statuses other than the three named add no line.
        lines.push_back(KnownAge(rec.GetAgeAtMenopause())
                            ? age(PlainText::SummaryPostmenopausal, rec.GetAgeAtMenopause())
                            : Words(PlainText::SummaryPostmenopausalNoAge));
        break;
    default: break;
    }
    // Only the fact that both were given is stated, not the numbers, and only when both are
    // positive.
    if (rec.heightM > 0.0 && rec.weightKg > 0.0)
        lines.push_back(Words(PlainText::SummaryHeightWeight));
    switch (rec.hrtUse) {
    case kHrtNever: lines.push_back(Words(PlainText::SummaryHrtNever)); break;
    case kHrtStoppedFiveOrMoreYearsAgo:
    // Both stopped categories share the past-use wording.
    case kHrtStoppedLessThanFiveYearsAgo: lines.push_back(Words(PlainText::SummaryHrtPast)); break;
    case kHrtCurrent: lines.push_back(Words(PlainText::SummaryHrtNow)); break;
    default: break;
    }
    const auto biopsy = [&](std::uint8_t flag, PlainText finding) {
        // Each finding is named only when its flag is exactly 1.
        if (flag == 1)
            lines.push_back(Fill(PlainText::SummaryBiopsy, {{"finding", Words(finding)}}));
    };
    biopsy(rec.atypicalHyperplasia, PlainText::SummaryAtypical);
    biopsy(rec.hyperplasia, PlainText::SummaryHyperplasia);
    biopsy(rec.lcis, PlainText::SummaryLcis);
    if (rec.ovarianCancer == 1)
        lines.push_back(Fill(PlainText::SummaryOvarian, {{"at", At(rec.ageAtOvarianCancer)}}));
    if (rec.geneticTest != kTestNone && IsGeneticTestResult(rec.geneticTest))
        lines.push_back(Fill(PlainText::SummaryOwnTest, {{"found", Found(rec.geneticTest)}}));
    if (rec.fatherGeneticTest != kTestNone && IsGeneticTestResult(rec.fatherGeneticTest))
        lines.push_back(Fill(PlainText::SummaryFatherTest, {{"found", Found(rec.fatherGeneticTest)}}));
    if (rec.ashkenazi == 1)
        lines.push_back(Words(PlainText::SummaryAshkenazi));
    return lines;
}

} // namespace

WomanSummary MakeWomanSummary(const PatientRecord& record, const RiskResults& results, const std::string& unavailable)
{
    WomanSummary s;
    s.title = Words(PlainText::SummaryTitle);
    // With no id, forWhom stays empty.
    if (!record.id.empty())
        s.forWhom = Fill(PlainText::SummaryFor, {{"id", record.id}});
    s.intro = Words(PlainText::SummaryIntro);
    // ExplainRisk must run before the lifetime heading, which takes its age from the explanation.
    s.explained = ExplainRisk(results, Voice::Woman, unavailable);
    s.next10Heading = Words(PlainText::SummaryNext10Years);
    s.lifetimeHeading = Fill(PlainText::SummaryToAge, {{"age", std::to_string(s.explained.lifetimeAge)}});
    s.genesHeading = Words(PlainText::SummaryGenes);
    s.genesMeaning = Words(PlainText::SummaryGenesMeaning);
    s.takenInHeading = Words(PlainText::SummaryTakenIn);
    s.herFactors = HerFactors(record);
    s.family = FamilyLines(record);
    s.notCoveredHeading = Words(PlainText::SummaryNotCovered);
    s.notCovered = {Words(PlainText::SummaryNotCovered1), Words(PlainText::SummaryNotCovered2),
                    Words(PlainText::SummaryAsk)};
    s.clinician = Words(PlainText::SummaryClinician);
    s.date = Words(PlainText::SummaryDate);
    return s;
}

std::string WomanSummaryText(const WomanSummary& s)
{
    std::string text;
    // Empty strings write nothing, so sections with no words leave no blank lines.
    const auto line = [&](const std::string& words) {
        if (!words.empty())
            text += words + "\n";
    };
    // A heading stands on its own: it ends like a sentence, so a reading check does not run it
    // into the sentence under it.
    const auto heading = [&](const std::string& words) { line(words + "."); };
    heading(s.title);
    line(s.intro);
    // When the explanation carries a message, it replaces the ten-year, lifetime and gene sections
    // together.
    if (s.explained.message) {
        line(*s.explained.message);
    } else {
        heading(s.next10Heading);
        line(s.explained.risk10.sentence);
        heading(s.lifetimeHeading);
        line(s.explained.lifetime.sentence);
        heading(s.genesHeading);
        line(s.explained.carrierSentence);
        line(s.genesMeaning);
    }
    heading(s.takenInHeading);
    for (const auto& words : s.herFactors)
        line(words);
    for (const auto& words : s.family)
        line(words);
    heading(s.notCoveredHeading);
    for (const auto& words : s.notCovered)
        line(words);
    return text;
}
