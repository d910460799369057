// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "evaluation/RiskResults.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

// The results told as people instead of percentages, for the woman: icon arrays of 100 (or
// 1,000) women and plain sentences. Every figure comes from the texts the results show, so a
// count always agrees with the printed percentage: a count is that percentage times outOf / 100,
// rounded half up.
//
// outOf is 1000 when her figure or the population's is below 0.5 in 100 (printed below
// "0.500%"), else 100; the same for both counts of one array.

// Who a sentence speaks to: the clinician ("her age", "she carries") in the results, the woman
// herself ("your age", "you carry") in the summary she takes home.
enum class Voice { Clinician, Woman };

struct ExplainedFigure {
    int count = 0;           // her women of outOf
    int outOf = 100;         // 100 or 1000
    int populationCount = 0; // women of her age in the general population, of outOf
    std::string sentence;    // her sentence and the population's, one after the other
};

struct ExplainedRisk {
    // Set when the personal figures are missing (the evaluation refused the record): then there
    // is no array and no sentence, and this says why.
    std::optional<std::string> message;
    ExplainedFigure risk10;
    ExplainedFigure lifetime;
    int lifetimeAge = 0; // the age the lifetime figure runs to (80, or her age + 10 from 70 on)
    std::string carrierSentence;
};

// The plain words, in one table, so that they can be translated. Every sentence the explained
// results and the woman's summary print is put together from these.
enum class PlainText {
    RiskOfWomen, // "Of {out} women with the same family history and risk factors, {about} will develop breast cancer {when}."
    PopulationOfHer,      // "Of {out} women of her age in the general population, {about} will."
    PopulationOfYour,     // "Of {out} women of your age in the general population, {about} will."
    Next10Years,          // "in the next 10 years"
    ByAge,                // "by the age of {age}"
    About,                // "about {n}"
    FewerThanOne,         // "fewer than 1"
    MoreThan,             // "more than {n}"
    BelowOneIn100,        // " (fewer than 1 in 100)"
    CarrierHer,           // "The chance that she carries a change in the BRCA1 or BRCA2 gene is {chance}."
    CarrierYour,          // "The chance that you carry a change in the BRCA1 or BRCA2 gene is {chance}."
    ChanceOneIn,          // "about 1 in {n} ({p} %)"
    ChanceInHundred,      // "about {n} in 100 ({p} %)"
    ChanceBelowOne,       // "less than 1 in 100 ({p} %)"
    ChanceAlmostAll,      // "more than 99 in 100 ({p} %)"
    ArrayWithHistory,     // "With her family history"
    ArrayPopulation,      // "Women of her age"
    ArrayWithYourHistory, // "With your family history"
    ArrayPopulationYour,  // "Women of your age"
    ArrayCount,           // "{n} in {out}"
    NoFigures,            // "No risk could be computed for this woman."
    ExplainedTitle,       // "Her results as women of 100"
    ExplainedNext10Years, // "Breast cancer in the next 10 years"
    ExplainedToAge,       // "Breast cancer by the age of {age}"

    // The woman's summary (WomanSummary.h).
    SummaryTitle,               // "Your risk of breast cancer"
    SummaryFor,                 // "For: {id}"
    SummaryIntro,               // "This page sums up ..."
    SummaryNext10Years,         // "The next 10 years"
    SummaryToAge,               // "Up to the age of {age}"
    SummaryGenes,               // "A change in a gene"
    SummaryGenesMeaning,        // "Such a change ..."
    SummaryTakenIn,             // "What we took into account"
    SummaryAge,                 // "You are {age}."
    SummaryMenarche,            // "Your periods started at {age}."
    SummaryFirstChild,          // "You had your first child at {age}."
    SummaryNoChildren,          // "You have no children."
    SummaryPremenopausal,       // "You have not been through the menopause."
    SummaryPerimenopausal,      // "You are going through the menopause."
    SummaryPostmenopausal,      // "Your periods stopped at {age}."
    SummaryPostmenopausalNoAge, // "Your periods have stopped."
    SummaryHeightWeight,        // "We used your height and weight."
    SummaryHrtNever,            // "You have never used HRT."
    SummaryHrtPast,             // "You used HRT in the past."
    SummaryHrtNow,              // "You use HRT now."
    SummaryBiopsy,              // "A breast biopsy showed {finding}."
    SummaryHyperplasia,         // "hyperplasia"
    SummaryAtypical,            // "atypical hyperplasia"
    SummaryLcis,                // "LCIS"
    SummaryOvarian,             // "You had ovarian cancer{at}."
    SummaryAshkenazi,           // "Your family has Ashkenazi Jewish roots."
    SummaryOwnTest,             // "A gene test of yours {found}."
    SummaryFatherTest,          // "A gene test of your father {found}."
    SummaryRelative,            // "{who} {what}."
    SummaryBreast,              // "had breast cancer{at}"
    SummaryBothBreasts,         // "had breast cancer in both breasts{at}"
    SummaryOvary,               // "had ovarian cancer{at}"
    SummaryAnd,                 // " and "
    SummaryAt,                  // " at {age}"
    SummaryAtBoth,              // " at {age} and {second}"
    SummaryTested,              // "had a gene test that {found}"
    SummaryFoundBrca1,          // "found a change in BRCA1"
    SummaryFoundBrca2,          // "found a change in BRCA2"
    SummaryFoundNone,           // "found no change"
    SummaryOthers,              // "We also counted {n} relatives who did not have breast or ovarian cancer."
    SummaryOther,               // "We also counted 1 relative who did not have breast or ovarian cancer."
    SummaryNoneAffected,        // "None of the relatives we asked about had breast or ovarian cancer."
    SummaryNotCovered,          // "What the figures do not cover"
    SummaryNotCovered1,         // "They do not look at other genes, ..."
    SummaryNotCovered2,         // "They are estimates ..."
    SummaryAsk,                 // "Your clinician can tell you what they mean for you."
    SummaryClinician,           // "Clinician:"
    SummaryDate,                // "Date:"
    // Who a relative is.
    WhoMother,
    WhoSister,
    WhoMothersMother,
    WhoFathersMother,
    WhoMothersSister,
    WhoFathersSister,
    WhoDaughter,
    WhoSistersDaughter,
    WhoBrothersDaughter,
    WhoMothersSistersDaughter,
    WhoFathersSistersDaughter,
    WhoMothersBrothersDaughter,
    WhoFathersBrothersDaughter,
    WhoHalfSisterFather,
    WhoHalfSisterMother,
    Count,
};

std::string_view PlainWords(PlainText text);
// The words with each "{name}" replaced by its value.
std::string Fill(PlainText text, std::initializer_list<std::pair<std::string_view, std::string>> values);

// The explained results of one evaluation. unavailable is the sentence to give when the
// personal figures are missing (EvaluationProblemText of the evaluation's status).
ExplainedRisk ExplainRisk(const RiskResults& results, Voice voice, const std::string& unavailable = {});

// The carrier chance in words, from the printed BRCA1 and BRCA2 texts added together:
//   below 0.5 %                      "less than 1 in 100 (0.3 %)"
//   p per cent, 1 to 50, where 100 / N (N = 100 / p rounded half up, 2 to 20) lies within a
//   tenth of p                       "about 1 in 3 (32 %)"
//   otherwise                        "about 45 in 100 (45 %)"
//   99.5 % and over, below 100 %     "more than 99 in 100 (99.6 %)"
// p is the sum rounded half up to a whole per cent.
std::string CarrierChanceWords(int thousandthsOfPercent);

// Thousandths of a per cent of a "%5.3f%%" text (" 5.123%" -> 5123); nullopt for anything else.
std::optional<int> PercentThousandths(std::string_view text);

// 1000 -> "1,000".
std::string GroupedNumber(int n);
