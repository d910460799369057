// SPDX-License-Identifier: Apache-2.0
#include "reports/PatientSummary.h"

#include "RecordingSurface.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A parous, postmenopausal woman in metric units with nothing optional.
SummaryInputs Base()
{
    SummaryInputs in;
    in.results.age = 52;
    in.form.ageAtMenarche = 13;
    in.form.parityChoice = kParous;
    in.form.ageAtFirstChild = 27;
    in.form.menopauseChoice = kPostmenopausal;
    in.form.ageAtMenopause = 50;
    in.record.heightM = 1.6;
    in.record.weightKg = 62.5;
    return in;
}

// These are the seven left-column lines Base() yields. Index 0 is age, 1 menarche, 2 childbirth, 3
// menopause, 4 height, 5 weight and 6 HRT; the tests below either overwrite one index or append
// lines after the seventh.
const std::vector<std::string> kBaseLines = {
    "Woman's age is 52 years.",
    "Age at menarche was 13 years.",
    "Age at first birth was 27 years.",
    "Age at menopause was 50 years.",
    "Height is 1.6 m.",
    "Weight is 62.5 kg.",
    "Woman has never used HRT.",
};

} // namespace

TEST(PatientSummary, OneLeftLineChanges)
{
    // Each row changes Base() and names the single index of kBaseLines whose text it expects to
    // change.
    struct Row {
        const char* name;
        std::function<void(SummaryInputs&)> change;
        std::size_t line;
        std::string text;
    };
    // Zero and -99 are not always alike. For menarche both read as unknown, but a first child at 0
    // gives "No information about childbirth." while -99 gives "Age at first child is unknown." A
    // height of 0.0 is printed as "0 m", while -99 is unknown. Menopause choice 3 and an age at
    // menopause of 0 give differently worded lines.
    const Row rows[] = {
        {"menarche 0", [](SummaryInputs& in) { in.form.ageAtMenarche = 0; }, 1, "Age at menarche is unknown."},
        {"menarche ?", [](SummaryInputs& in) { in.form.ageAtMenarche = -99; }, 1, "Age at menarche is unknown."},
        {"parity unknown", [](SummaryInputs& in) { in.form.parityChoice = kParityUnknown; }, 2,
         "No information about childbirth."},
        {"parous at 0", [](SummaryInputs& in) { in.form.ageAtFirstChild = 0; }, 2, "No information about childbirth."},
        {"parous at ?", [](SummaryInputs& in) { in.form.ageAtFirstChild = -99; }, 2, "Age at first child is unknown."},
        {"nulliparous", [](SummaryInputs& in) { in.form.parityChoice = kNulliparous; }, 2, "Person is nulliparous."},
        {"no menopause information", [](SummaryInputs& in) { in.form.menopauseChoice = 3; }, 3,
         "Menopause status is unknown."},
        {"postmenopausal at 0", [](SummaryInputs& in) { in.form.ageAtMenopause = 0; }, 3,
         "Menopausal status is unknown."},
        {"postmenopausal at ?", [](SummaryInputs& in) { in.form.ageAtMenopause = -99; }, 3,
         "Age at menopause is unknown."},
        {"premenopausal", [](SummaryInputs& in) { in.form.menopauseChoice = 0; }, 3, "Person is premenopausal."},
        {"perimenopausal", [](SummaryInputs& in) { in.form.menopauseChoice = 1; }, 3, "Person is perimenopausal."},
        {"height 0 m", [](SummaryInputs& in) { in.record.heightM = 0.0; }, 4, "Height is 0 m."},
        {"height ?", [](SummaryInputs& in) { in.record.heightM = -99.0; }, 4, "Height is unknown."},
        {"weight u", [](SummaryInputs& in) { in.record.weightKg = -90.0; }, 5, "Weight is unknown."},
        {"HRT long ago", [](SummaryInputs& in) { in.record.hrtUse = 1; }, 6, "Woman used HRT more than 5 years ago."},
        {"HRT recently",
         [](SummaryInputs& in) {
             in.record.hrtUse = 2;
             in.record.hrtYearsSinceUse = 2.5;
             in.record.hrtYearsUsed = 6;
         },
         6, "Woman used HRT 2.5 years ago, for a period of 6 years."},
        {"HRT current",
         [](SummaryInputs& in) {
             in.record.hrtUse = 3;
             in.record.hrtYearsUsed = 4.25;
         },
         6, "Woman has been using HRT for 4.25 years."},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Each row starts from a fresh Base(), so changes from earlier rows never carry over.
        SummaryInputs in = Base();
        r.change(in);
        std::vector<std::string> expected = kBaseLines;
        expected[r.line] = r.text;
        EXPECT_EQ(SummaryLeftLines(in), expected);
    }
}

// With imperial set, the height and weight lines print the form's feet, inches, stone and pounds.
// Whether either is unknown is still read from the record's heightM and weightKg.
TEST(PatientSummary, ImperialUnitsPrintTheFormsNumbersButTestTheRecord)
{
    SummaryInputs in = Base();
    in.form.imperial = true;
    in.form.feet = 5;
    in.form.inches = 3.5;
    in.form.stone = 9;
    in.form.pounds = 12.25;
    std::vector<std::string> lines = SummaryLeftLines(in);
    EXPECT_EQ(lines[4], "Height is 5 ft 3.5 ins.");
    EXPECT_EQ(lines[5], "Weight is 9 st 12.25 lb.");
    // The sentinels -99 and -90 in the record make both lines unknown, even though the form's
    // imperial numbers are unchanged.
    in.record.heightM = -99.0;
    in.record.weightKg = -90.0;
    lines = SummaryLeftLines(in);
    EXPECT_EQ(lines[4], "Height is unknown.");
    EXPECT_EQ(lines[5], "Weight is unknown.");
}

// Optional lines follow the seventh in a fixed order: one hyperplasia line, then ovarian cancer,
// then Ashkenazi. Only those that apply appear, so there is no empty line between them.
TEST(PatientSummary, OptionalLinesFollowWithoutGaps)
{
    struct Row {
        const char* name;
        std::function<void(SummaryInputs&)> change;
        std::vector<std::string> extra;
    };
    // For hyperplasia only one line appears, with LCIS ranked above atypical hyperplasia and
    // atypical above plain. An ovarian cancer age of -99 or 0 gives the line without an age or
    // full stop. An ashkenazi value of 2 adds nothing.
    const Row rows[] = {
        {"none", [](SummaryInputs&) {}, {}},
        {"LCIS wins over atypical hyperplasia",
         [](SummaryInputs& in) {
             in.record.lcis = 1;
             in.record.atypicalHyperplasia = 1;
             in.record.hyperplasia = 1;
         },
         {"Woman has had LCIS."}},
        {"atypical over plain hyperplasia",
         [](SummaryInputs& in) {
             in.record.atypicalHyperplasia = 1;
             in.record.hyperplasia = 1;
         },
         {"Woman has had atypical hyperplasia."}},
        {"hyperplasia",
         [](SummaryInputs& in) { in.record.hyperplasia = 1; },
         {"Woman has had hyperplasia without atypia."}},
        {"ovarian cancer alone is line 7",
         [](SummaryInputs& in) {
             in.record.ovarianCancer = 1;
             in.record.ageAtOvarianCancer = 48;
         },
         {"Woman had ovarian cancer at age 48."}},
        {"all three",
         [](SummaryInputs& in) {
             in.record.hyperplasia = 1;
             in.record.ovarianCancer = 1;
             in.record.ageAtOvarianCancer = -99;
             in.record.ashkenazi = 1;
         },
         {"Woman has had hyperplasia without atypia.", "Woman has had ovarian cancer",
          "Woman is from an Ashkenazi family."}},
        {"ovarian at 0, Ashkenazi",
         [](SummaryInputs& in) {
             in.record.ovarianCancer = 1;
             in.record.ageAtOvarianCancer = 0;
             in.record.ashkenazi = 1;
         },
         {"Woman has had ovarian cancer", "Woman is from an Ashkenazi family."}},
        {"Ashkenazi only for 1", [](SummaryInputs& in) { in.record.ashkenazi = 2; }, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        SummaryInputs in = Base();
        r.change(in);
        std::vector<std::string> expected = kBaseLines;
        // The extras are appended at the end, so a missing line or a blank line would shift the
        // vector and fail the comparison.
        expected.insert(expected.end(), r.extra.begin(), r.extra.end());
        EXPECT_EQ(SummaryLeftLines(in), expected);
    }
}

// The expected strings keep four significant figures and drop trailing zeros and the leading
// space, for example "12.346%" becomes 12.35% and " 0.500%" becomes 0.5%. An empty BRCA2 string
// reads as 0%.
TEST(PatientSummary, ResultsKeepTheDialogsRounding)
{
    RiskResults results;
    results.startAge = 47;
    results.risk10 = "12.346%";
    results.risk10Population = " 0.500%";
    results.lifetimeRisk = "100.000%";
    results.lifetimeRiskPopulation = "9.8765%";
    results.brca1 = "0.001%";
    results.brca2 = "";
    // The age of the results part is taken from startAge, 47 here.
    const SummaryInputs::ResultsPart p = SummaryResultsPart(results);
    EXPECT_EQ(p.age, 47);
    EXPECT_EQ(SummaryRightLines(p), (std::vector<std::string>{
                                        "Risk after 10 years is 12.35%.",
                                        "10 year population risk is 0.5%.",
                                        "Lifetime risk is 100%.",
                                        "Lifetime population risk is 9.877%.",
                                        "Probability of a BRCA1 gene is 0.001%.",
                                        "Probability of a BRCA2 gene is 0%.",
                                    }));
}

// The left column has Base's seven lines plus the Ashkenazi line, eight in all, and the right
// column has six result lines. The left column is drawn first, and the summary makes no font, pen
// or fill selection and no Save.
TEST(PatientSummary, DrawsBothColumnsAndSelectsNothing)
{
    SummaryInputs in = Base();
    in.record.ashkenazi = 1;
    RecordingSurface s;
    DrawPatientSummary(s, in, 30, 25, 300, 25);
    EXPECT_TRUE(s.Selections().empty());
    EXPECT_EQ(s.Saves(), 0);
    const auto texts = s.Of(RecordingSurface::Kind::Text);
    ASSERT_EQ(texts.size(), 8u + 6u);
    for (std::size_t k = 0; k < 8; ++k) {
        EXPECT_EQ(texts[k].x1, 30);
        // Lines step down by the line height passed in, 25, so line k is at 25 + 25k. Both columns
        // start at the same top.
        EXPECT_EQ(texts[k].y1, 25 + 25 * static_cast<int>(k));
        EXPECT_EQ(texts[k].align, TextAlign::Left);
    }
    EXPECT_EQ(texts[7].text, "Woman is from an Ashkenazi family.");
    for (std::size_t k = 0; k < 6; ++k) {
        EXPECT_EQ(texts[8 + k].x1, 300);
        EXPECT_EQ(texts[8 + k].y1, 25 + 25 * static_cast<int>(k));
    }
}

// Across all five screen classes the preview's right column sits at 315 for width 701, and only
// the line height varies: 17 for classes 0 and 2, 14 for 1 and 4, 12 for 3.
TEST(PatientSummary, Placements)
{
    struct Row {
        int screenClass, lineHeight;
    };
    for (const Row& r : {Row{0, 17}, Row{1, 14}, Row{2, 17}, Row{3, 12}, Row{4, 14}}) {
        SCOPED_TRACE(r.screenClass);
        // FromNumber returns an optional. It is dereferenced directly because every number from 0
        // to 4 yields a class.
        const SummaryPlacement p = PreviewSummaryPlacement(701, *ScreenClass::FromNumber(r.screenClass));
        EXPECT_EQ(p.xRight, 315);
        EXPECT_EQ(p.lineHeight, r.lineHeight);
    }
    // At 600 dots per inch both ways, a 5100-wide page gives a half-inch left margin (300) and a
    // quarter-inch top (150) and line height (150). The right column starts at half the width,
    // 2550.
    const SummaryPlacement printed = PrintedSummaryPlacement(5100, 600, 600);
    EXPECT_EQ(printed.x, 300);
    EXPECT_EQ(printed.y, 150);
    EXPECT_EQ(printed.xRight, 2550);
    EXPECT_EQ(printed.lineHeight, 150);
}
