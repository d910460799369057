// SPDX-License-Identifier: Apache-2.0
#include "evaluation/ModelInputRanges.h"

#include "RecordBuilders.h"
#include "evaluation/BatchRiskFile.h"
#include "evaluation/EvaluatePatient.h"
#include "evaluation/RiskModel.h"
#include "form/UnitConversions.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>

namespace {

// A woman of 40 with a small family, valid everywhere.
PatientRecord Valid()
{
    // Every field of this record is in range. The id R-1 is what the risk-file line and warning in
    // the refusal test must name.
    PatientRecord r;
    r.id = "R-1";
    r.age = 40;
    r.mother.affectedBreast = 1;
    r.mother.age = 52;
    return r;
}

using Change = std::function<void(PatientRecord&)>;

// One refused case: the change to apply to a valid record, plus the field label and value text the
// problem must report. The value is printed as a double or an integer would be, for example 1e+300
// or -2147483648.
struct Impossible {
    const char* name;
    Change change;
    const char* field; // as the message names it
    const char* value;
};

// One impossible value per field the model reads, and the extremes of the integers.
const Impossible kImpossible[] = {
    {"her age 0 (a new record)", [](PatientRecord& r) { r.age = 0; }, "Woman's age", "0"},
    {"her age unknown", [](PatientRecord& r) { r.age = kUnknownInt; }, "Woman's age", "-99"},
    {"her age -20", [](PatientRecord& r) { r.age = -20; }, "Woman's age", "-20"},
    {"her age 340", [](PatientRecord& r) { r.age = 340; }, "Woman's age", "340"},
    {"her age 111", [](PatientRecord& r) { r.age = 111; }, "Woman's age", "111"},
    {"her age INT_MAX", [](PatientRecord& r) { r.age = INT_MAX; }, "Woman's age", "2147483647"},
    {"her age INT_MIN", [](PatientRecord& r) { r.age = INT_MIN; }, "Woman's age", "-2147483648"},
    {"menarche 31", [](PatientRecord& r) { r.ageAtMenarche = 31; }, "Menarche", "31"},
    {"menarche -1", [](PatientRecord& r) { r.ageAtMenarche = -1; }, "Menarche", "-1"},
    {"first child 4", [](PatientRecord& r) { r.SetParity(kParous, 4); }, "Age First Child", "4"},
    {"first child INT_MIN", [](PatientRecord& r) { r.SetParity(kParous, INT_MIN); }, "Age First Child", "-2147483648"},
    {"menopause 442", [](PatientRecord& r) { r.SetMenopause(kPostmenopausal, 442); }, "Age at menopause", "442"},
    {"menopause INT_MAX, unknown status code", [](PatientRecord& r) { r.SetMenopause(7, INT_MAX); }, "Age at menopause",
     "2147483647"},
    {"her ovarian cancer at INT_MIN",
     [](PatientRecord& r) {
         // The ovarian cancer flag is set so that her age at it is a value the model reads.
         // INT_MIN + 1 must be printed in full.
         r.ovarianCancer = 1;
         r.ageAtOvarianCancer = INT_MIN + 1;
     },
     "Age at ovarian cancer", "-2147483647"},
    {"height 2.6 m", [](PatientRecord& r) { r.heightM = 2.6; }, "Height", "2.6"},
    {"height 100 (metres, not centimetres)", [](PatientRecord& r) { r.heightM = 100.0; }, "Height", "100"},
    {"height 251 cm", [](PatientRecord& r) { r.heightM = 251.0; }, "Height", "251"},
    {"height -5", [](PatientRecord& r) { r.heightM = -5.0; }, "Height", "-5"},
    {"height NaN", [](PatientRecord& r) { r.heightM = std::numeric_limits<double>::quiet_NaN(); }, "Height", "nan"},
    {"weight 1e300", [](PatientRecord& r) { r.weightKg = 1e300; }, "Weight", "1e+300"},
    {"weight 1 kg", [](PatientRecord& r) { r.weightKg = 1.0; }, "Weight", "1"},
    {"HRT used 1e12 years",
     [](PatientRecord& r) {
         // Current HRT use makes the years used a value that is checked; 1e12 prints as 1e+12.
         r.hrtUse = kHrtCurrent;
         r.hrtYearsUsed = 1e12;
     },
     "Length of use (years)", "1e+12"},
    {"HRT used -1e308 years",
     [](PatientRecord& r) {
         // A length of use far below zero is refused as well.
         r.hrtUse = kHrtStoppedLessThanFiveYearsAgo;
         r.hrtYearsUsed = -1e308;
     },
     "Length of use (years)", "-1e+308"},
    {"HRT intended 1e12 years",
     [](PatientRecord& r) {
         r.hrtUse = kHrtCurrent;
         r.hrtYearsIntended = 1e12;
     },
     "Intended length of use", "1e+12"},
    {"HRT stopped 1e12 years ago",
     [](PatientRecord& r) {
         // Years since use are refused at 1e12 here, while 7 years passes among the valid rows.
         r.hrtUse = kHrtStoppedLessThanFiveYearsAgo;
         r.hrtYearsSinceUse = 1e12;
     },
     "How long ago HRT last used", "1e+12"},
    {"HRT stopped -1e308 years ago",
     [](PatientRecord& r) {
         r.hrtUse = kHrtStoppedLessThanFiveYearsAgo;
         r.hrtYearsSinceUse = -1e308;
     },
     "How long ago HRT last used", "-1e+308"},
    {"mother's age INT_MAX", [](PatientRecord& r) { r.mother.age = INT_MAX; }, "Mother: Age", "2147483647"},
    {"mother's second breast at 340",
     [](PatientRecord& r) {
         // The bilateral flag makes the age at which the second breast was affected a value that
         // is read.
         r.mother.bilateral = 1;
         r.mother.ageAtSecondBreast = 340;
     },
     "Mother: Age at which second breast affected", "340"},
    {"sister 2's age -20",
     [](PatientRecord& r) {
         // A count of two makes the second member count. Labels number from 1, while members index
         // from 0.
         r.sisters.count = 2;
         r.sisters.members[1].age = -20;
     },
     "Sister 2: Age", "-20"},
    {"paternal grandmother's ovarian cancer at INT_MIN",
     [](PatientRecord& r) {
         r.paternalGrandmother.affectedOvary = 1;
         r.paternalGrandmother.ageAtOvarianCancer = INT_MIN;
     },
     "Paternal Gran: Age at ovarian cancer", "-2147483648"},
    {"a brother's daughter at 126",
     [](PatientRecord& r) {
         // With one sister, niece group 1 is labelled as brother 1's daughters, so a niece aged
         // 126 there is refused.
         r.sisters.count = 1;
         r.nieces.count = 2;
         r.nieces.groups[1].count = 1;
         r.nieces.groups[1].members[0].age = 126;
     },
     "Niece 1 (daughter of brother 1): Age", "126"},
    {"her ovarian cancer at 111 (a relative's may be)",
     [](PatientRecord& r) {
         // Her own ovarian cancer at 111 is refused, although relatives' ages up to 125 pass among
         // the valid rows.
         r.ovarianCancer = 1;
         r.ageAtOvarianCancer = 111;
     },
     "Age at ovarian cancer", "111"},
    {"mother's ovarian cancer at 126",
     [](PatientRecord& r) {
         // The mother's age of 125 passes; her ovarian cancer at 126 is the value refused.
         r.mother.age = 125;
         r.mother.affectedOvary = 1;
         r.mother.ageAtOvarianCancer = 126;
     },
     "Mother: Age at ovarian cancer", "126"},
    {"a maternal cousin at 340",
     [](PatientRecord& r) {
         // Cousins are grouped by aunt. Two aunts bring group 1 into reading, and its third member
         // is the one aged 340.
         r.maternalAunts.count = 2;
         r.maternalCousins.count = 2;
         r.maternalCousins.groups[1].count = 3;
         r.maternalCousins.groups[1].members[2].age = 340;
     },
     "Maternal cousin 3 (daughter of maternal aunt 2): Age", "340"},
    {"a paternal uncle's daughter at -1",
     [](PatientRecord& r) {
         // One paternal uncle's group holding one daughter, aged -1.
         r.paternalUncleDaughters.count = 1;
         r.paternalUncleDaughters.groups[0].count = 1;
         r.paternalUncleDaughters.groups[0].members[0].age = -1;
     },
     "Paternal cousin 1 (daughter of paternal uncle 1): Age", "-1"},
    {"maternal half-sister 7 at INT_MAX",
     [](PatientRecord& r) {
         // members[6] is read because the count is 7.
         r.maternalHalfSisters.count = 7;
         r.maternalHalfSisters.members[6].age = INT_MAX;
     },
     "Maternal half-sister 7: Age", "2147483647"},
};

// True only when every figure is NaN, population figures included. A refused posterior, by
// contrast, keeps its population figures.
bool AllNan(const RiskResults& r)
{
    for (double v :
         {r.risk10Value, r.risk10PopulationValue, r.lifetimeRiskValue, r.lifetimeRiskPopulationValue, r.noBrcaValue,
          r.brca1Value, r.brca2Value, r.noBrcaPopulationValue, r.brca1PopulationValue, r.brca2PopulationValue})
        if (!std::isnan(v))
            return false;
    return true;
}

} // namespace

TEST(ModelInputRanges, ImpossibleValueIsRefusedBeforeAnyComputation)
{
    // Each row starts from the valid record and breaks one value.
    for (const Impossible& row : kImpossible) {
        SCOPED_TRACE(row.name);
        PatientRecord record = Valid();
        row.change(record);

        // Each row breaks only one value, so the problem returned is that one.
        const std::optional<ModelInputProblem> problem = ValidateModelInputs(record);
        ASSERT_TRUE(problem);
        EXPECT_EQ(problem->field, row.field);
        EXPECT_EQ(problem->value, row.value);
        const std::string text = ModelInputProblemText(*problem);
        // rfind from position 0 can only match at the start, so this checks that the message opens
        // with the field, the value and the range phrase.
        EXPECT_EQ(text.rfind(std::string(row.field) + " is " + row.value + ", outside its valid range: ", 0), 0u)
            << text;

        // The evaluation: nothing computed, nothing changed, every figure NaN and every text empty.
        const PatientRecord before = record;
        // Ancestry is set and the parameters are copied, so any write a refused evaluation made to
        // them would show as a change in q1.
        GeneticParameters params = Model().params;
        params.SetAncestry(1);
        const GeneticParameters paramsBefore = params;
        RiskResults results;
        ASSERT_EQ(EvaluatePatient(record, Model().incidence, params, Model().pen, results),
                  PosteriorStatus::ValueOutOfRange);
        EXPECT_TRUE(record == before || std::isnan(record.heightM)); // NaN is unequal to itself
        EXPECT_EQ(params.q1, paramsBefore.q1);
        EXPECT_TRUE(AllNan(results));
        EXPECT_EQ(results.risk10Population, "");
        // No chart at all, not even population points: the refusal also covers the population
        // side.
        EXPECT_EQ(results.intervals, 0);
        // The evaluation's problem text is word for word the sentence built from the validator's
        // problem.
        EXPECT_EQ(EvaluationProblemText(PosteriorStatus::ValueOutOfRange, record), text);

        // The risk file: her line with nan, a warning naming her, the field and the value.
        std::string line;
        // The risk file still gets her line: the id followed by four nan fields, tab-separated.
        EXPECT_EQ(AppendRiskFileLine(line, record, Model().incidence, params, Model().pen),
                  PosteriorStatus::ValueOutOfRange);
        EXPECT_EQ(line, "R-1\tnan\tnan\tnan\tnan\n");
        // 3 is the patient number the warning must show beside her id.
        const std::string warning =
            RiskFileProblemText(MakeRiskFileProblem(3, record, PosteriorStatus::ValueOutOfRange));
        EXPECT_EQ(warning, "warning: patient 3 (id R-1): " + text + "; her risks are written as nan");
    }
}

// Every value the form can store from valid entries, the unknown answers and the edges of each
// range evaluates, with risks within 0 and 1.
TEST(ModelInputRanges, ValuesTheFormStoresAreValid)
{
    const struct {
        const char* name;
        Change change;
    } rows[] = {
        {"ages at the edges",
         [](PatientRecord& r) {
             // Several edges at once: age 110, menarche 5, first child at 75, menopause at 10 and
             // a mother aged 1.
             r.age = 110;
             r.ageAtMenarche = 5;
             r.SetParity(kParous, 75);
             r.SetMenopause(kPostmenopausal, 10);
             r.mother.age = 1;
         }},
        {"youngest woman",
         [](PatientRecord& r) {
             // The opposite ends: a woman of 1 with menarche 30, first child at 5, menopause at 75
             // and a mother of 110.
             r.age = 1;
             r.ageAtMenarche = 30;
             r.SetParity(kParous, 5);
             r.SetMenopause(kPostmenopausal, 75);
             r.mother.age = 110;
         }},
        {"relatives at 111 to 125, as other programs' pedigrees give them",
         [](PatientRecord& r) {
             // Relatives' ages and ages at cancer up to 125 pass, whereas her own age stops at
             // 110.
             r.maternalGrandmother.age = 125;
             r.paternalGrandmother.age = 111;
             r.paternalGrandmother.affectedOvary = 1;
             r.paternalGrandmother.ageAtOvarianCancer = 125;
             r.mother.affectedBreast = 1;
             r.mother.bilateral = 1;
             r.mother.age = 70;
             r.mother.ageAtSecondBreast = 125;
         }},
        {"every unknown answer ?",
         [](PatientRecord& r) {
             // The ? answers: kUnknownInt for integer fields and kUnknownNumber for measures.
             r.ageAtMenarche = kUnknownInt;
             r.SetParity(kParous, kUnknownInt);
             r.SetMenopause(kPostmenopausal, kUnknownInt);
             r.heightM = kUnknownNumber;
             r.weightKg = kUnknownNumber;
             r.ovarianCancer = 1;
             r.ageAtOvarianCancer = kUnknownInt;
             r.mother.age = kUnknownInt;
             r.mother.bilateral = 1;
             r.mother.ageAtSecondBreast = kUnknownInt;
             r.mother.affectedOvary = 1;
             r.mother.ageAtOvarianCancer = kUnknownInt;
         }},
        {"every unknown answer u",
         [](PatientRecord& r) {
             // The u answers: 0 for integer ages and kUnknownNumberU for measures, with parity
             // itself marked unknown.
             r.ageAtMenarche = 0;
             r.SetParity(kParityUnknown, 0);
             r.SetMenopause(kPostmenopausal, 0);
             r.heightM = kUnknownNumberU;
             r.weightKg = kUnknownNumberU;
             r.ovarianCancer = 1;
             r.ageAtOvarianCancer = 0;
             r.mother.bilateral = 1;
             r.mother.ageAtSecondBreast = 0;
         }},
        {"imperial units left unknown or zero",
         [](PatientRecord& r) {
             // Imperial conversions of unknown or zero inputs must produce values the validator
             // accepts.
             r.heightM = HeightFromImperial(kUnknownNumber, kUnknownNumber);
             r.weightKg = WeightFromImperial(0.0, 0.0);
         }},
        {"imperial height and weight",
         [](PatientRecord& r) {
             // Ordinary imperial entries, converted to metres and kilograms, must also pass.
             r.heightM = HeightFromImperial(5.0, 4.0);
             r.weightKg = WeightFromImperial(10.0, 3.5);
         }},
        {"height in centimetres, weight at its edges",
         [](PatientRecord& r) {
             // A height of 250 passes, while 251, 100 and 2.6 are refused. A weight of 600 passes,
             // while 1e300 does not.
             r.heightM = 250.0;
             r.weightKg = 600.0;
         }},
        {"smallest height and weight",
         [](PatientRecord& r) {
             // 0.3 m and 2 kg pass, while 1 kg is refused.
             r.heightM = 0.3;
             r.weightKg = 2.0;
         }},
        {"current HRT user at the edges",
         [](PatientRecord& r) {
             // 80 years of use and 80 years of intended use both pass.
             r.hrtUse = kHrtCurrent;
             r.hrtYearsUsed = 80.0;
             r.hrtYearsIntended = 80.0;
         }},
        {"stopped HRT, years since use as the form keeps them and beyond 5 from a file",
         [](PatientRecord& r) {
             // Seven years since use passes, though the status names fewer than five.
             r.hrtUse = kHrtStoppedLessThanFiveYearsAgo;
             r.hrtYearsUsed = 0.0;
             r.hrtYearsSinceUse = 7.0;
         }},
        {"values the model does not read: menopause age of a premenopausal woman, HRT years of a woman who never used it, relatives beyond the counts, a relative of age u",
         [](PatientRecord& r) {
             // Values behind a status the model skips are not checked. An age at menopause of 442
             // passes for a premenopausal woman, yet it is refused for a postmenopausal one.
             // Likewise, the HRT years of a woman who never used it are not checked.
             r.SetMenopause(kPremenopausal, 442);
             r.hrtUse = kHrtNever;
             r.hrtYearsUsed = 1e12;
             r.hrtYearsSinceUse = -1e308;
             r.SetParity(kNulliparous, INT_MIN);
             r.ageAtOvarianCancer = INT_MAX;
             // A sister and a niece that lie outside the counts are not read, so their extreme
             // ages pass.
             r.sisters.members[0].age = INT_MAX;
             r.nieces.groups[3].members[0].age = INT_MIN;
             r.maternalCousins.count = 1; // no aunt to belong to
             r.maternalCousins.groups[0].count = 1;
             r.maternalCousins.groups[0].members[0].age = 340;
             // The u answer 0 for the mother's age goes with an ovarian cancer age of 340 that
             // passes, whereas 126 was refused when her age was 125.
             r.mother.age = 0;
             r.mother.affectedOvary = 1;
             r.mother.ageAtOvarianCancer = 340;
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        PatientRecord record = Valid();
        row.change(record);
        const std::optional<ModelInputProblem> problem = ValidateModelInputs(record);
        // The problem text is streamed only if the expectation fails, so *problem is read only
        // when a problem exists.
        EXPECT_FALSE(problem) << ModelInputProblemText(*problem);
        GeneticParameters params = Model().params;
        RiskResults results;
        ASSERT_EQ(EvaluatePatient(record, Model().incidence, params, Model().pen, results), PosteriorStatus::Ok);
        // Every personal and population risk must lie within 0 and 1.
        for (double v : {results.risk10Value, results.lifetimeRiskValue, results.risk10PopulationValue,
                         results.lifetimeRiskPopulationValue})
            EXPECT_TRUE(v >= 0.0 && v <= 1.0) << v;
    }
}

// The strongest valid factors with a certain carrier's genotype: every risk stays a probability
// and the curve never falls, even where the survival power underflows to a risk of 1.
TEST(ModelInputRanges, StrongestValidFactorsGiveProbabilities)
{
    // 8 ages, 2 HRT states, 2 genes, 3 intended lengths and 2 menopause ages give 192
    // combinations. The ages cover both sides of 20 and of 84.
    for (int age : {1, 19, 20, 22, 45, 84, 85, 110})
        for (int hrtUse : {kHrtStoppedLessThanFiveYearsAgo, kHrtCurrent})
            for (int test : {kTestBrca1, kTestBrca2})
                for (double intended : {0.0, 40.0, 80.0})
                    for (int menopause : {10, 75}) {
                        SCOPED_TRACE(testing::Message() << "age " << age << ", HRT " << hrtUse << ", test " << test
                                                        << ", intended " << intended << ", menopause " << menopause);
                        // Each factor takes its strongest accepted value: a carrier by her own
                        // test, LCIS, no children, menarche at 5, postmenopausal, 2.5 m tall and
                        // 600 kg.
                        PatientRecord r;
                        r.age = age;
                        r.geneticTest = test;
                        r.lcis = 1;
                        r.SetParity(kNulliparous, 0);
                        r.ageAtMenarche = 5;
                        r.SetMenopause(kPostmenopausal, menopause);
                        r.heightM = 2.5;
                        r.weightKg = 600.0;
                        r.hrtUse = hrtUse;
                        r.hrtYearsIntended = intended;
                        // The validator must accept the combination before it is evaluated.
                        ASSERT_FALSE(ValidateModelInputs(r));
                        GeneticParameters params = Model().params;
                        RiskResults results;
                        ASSERT_EQ(EvaluatePatient(r, Model().incidence, params, Model().pen, results),
                                  PosteriorStatus::Ok);
                        EXPECT_TRUE(results.risk10Value >= 0.0 && results.risk10Value <= 1.0) << results.risk10Value;
                        EXPECT_TRUE(results.lifetimeRiskValue >= 0.0 && results.lifetimeRiskValue <= 1.0)
                            << results.lifetimeRiskValue;
                        // Each drawn point must be at least as high as the one before it (point 1
                        // is compared with point 0) and no higher than 1.
                        for (int i = 1; i <= results.intervals; ++i) {
                            const auto k = static_cast<std::size_t>(i);
                            EXPECT_TRUE(results.curve.personal[k] >= results.curve.personal[k - 1]
                                        && results.curve.personal[k] <= 1.0)
                                << "point " << i << ": " << results.curve.personal[k];
                        }
                    }
}

TEST(ModelInputRanges, NoteWhereTheModelHasNoDataOfItsOwn)
{
    const struct {
        int age;
        bool note;
    } rows[] = {{1, true}, {19, true}, {20, false}, {84, false}, {85, true}, {110, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.age);
        EXPECT_EQ(!ModelDataNote(row.age).empty(), row.note) << ModelDataNote(row.age);
    }
    EXPECT_NE(ModelDataNote(19).find("under 20"), std::string::npos);
    EXPECT_NE(ModelDataNote(85).find("over 84"), std::string::npos);
}

TEST(ModelInputRanges, EveryRefusalIsListedInTheEvaluationsWords)
{
    // Four values out of range: her age, her menarche, her weight and her mother's age.
    PatientRecord r = Valid();
    r.age = 150;
    r.ageAtMenarche = 40;
    r.weightKg = 900;
    r.mother.age = 130;
    const std::vector<ModelInputProblem> problems = ModelInputProblems(r);
    // Problems come in this order, each with its file column; the mother's age has an empty
    // column.
    ASSERT_EQ(problems.size(), 4u);
    const char* const columns[] = {"age", "age_at_menarche", "weight_kg", ""};
    for (std::size_t i = 0; i < problems.size(); ++i)
        EXPECT_EQ(problems[i].column, columns[i]) << i;
    EXPECT_EQ(problems[3].field, "Mother: Age");

    // The first is the evaluation's reason, word for word; the others follow it.
    const RiskModel model;
    // A freshly built model supplies the parameters here instead of Model().
    const std::vector<EvaluationRefusal> refusals = EvaluationRefusals(r, model.params, model.pen);
    ASSERT_EQ(refusals.size(), problems.size());
    // A copy is evaluated because EvaluatePatient takes the record by reference, while the
    // refusals are built from the record as given.
    PatientRecord evaluated = r;
    GeneticParameters params = model.params;
    RiskResults results;
    const PosteriorStatus status = EvaluatePatient(evaluated, model.incidence, params, model.pen, results);
    // The first refusal repeats the evaluation's status and reason.
    EXPECT_EQ(refusals[0].status, status);
    EXPECT_EQ(refusals[0].reason, EvaluationProblemText(status, r));
    // Later refusals give each field's own text together with its valid range.
    EXPECT_EQ(refusals[1].reason, "Menarche is 40, outside its valid range: 5 to 30 years, or ? or u when not known");

    // Within every range: the family's contradictory tests, and nothing for a valid woman.
    PatientRecord tests = Valid();
    // Contradictory tests with every value in range give exactly one refusal, worded as the
    // posterior's own status text.
    tests.geneticTest = kTestBrca1;
    tests.fatherGeneticTest = kTestNegative;
    tests.mother.geneticTest = kTestNegative;
    const std::vector<EvaluationRefusal> contradiction = EvaluationRefusals(tests, model.params, model.pen);
    ASSERT_EQ(contradiction.size(), 1u);
    EXPECT_EQ(contradiction[0].status, PosteriorStatus::InconsistentGeneticTests);
    EXPECT_EQ(contradiction[0].reason, PosteriorStatusText(PosteriorStatus::InconsistentGeneticTests));
    // A valid record gets no refusal.
    EXPECT_TRUE(EvaluationRefusals(Valid(), model.params, model.pen).empty());
}
