// SPDX-License-Identifier: Apache-2.0
#include "form/DialogDescription.h"

#include "form/AgeEntryController.h"
#include "form/CousinController.h"
#include "form/ExtraRelativesController.h"
#include "form/GeneticTestController.h"
#include "form/HalfSistersController.h"
#include "form/NieceController.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Each dialog describes every field of its controller once, and every field and button has a
// name of its own for a screen reader.
TEST(DialogDescriptionTest, EveryFieldOnceWithANameOfItsOwn)
{
    // Checks the field descriptions that dialogs give to a screen reader. Each dialog must list
    // every field id exactly once, with unique, non-empty names, and its count fields must span 0
    // to kGroupCapacity. Names must say whose field it is, and PlainLabel must turn a printed
    // label into plain words. Row pairs a description with its controller's field count and its
    // expected number of count fields.
    struct Row {
        DialogDescription description;
        int fieldCount;
        int counts; // fields that are counts, 0 to 7
    };
    const Row rows[] = {
        {NieceController::Description(), NieceController::kFieldCount, 4},
        {CousinController::Description(), CousinController::kFieldCount, 6},
        {HalfSistersController::Description(), HalfSistersController::kFieldCount, 2},
        {GeneticTestController::Description(), GeneticTestController::kPeople, 0},
        {ExtraRelativesController::Description("Sisters:"), ExtraRelativesController::kFieldCount, 1},
        {ExtraRelativesController::Description("Maternal\naunts:"), ExtraRelativesController::kFieldCount, 1},
        {AgeEntryController::Description(AgeEntryController::kOvarianAge), AgeEntryController::kFieldCount, 0},
        {AgeEntryController::Description(AgeEntryController::kSecondBreastAge), AgeEntryController::kFieldCount, 0},
    };
    for (const Row& row : rows) {
        const DialogDescription& d = row.description;
        // This uses fields.front(), so every description listed must have at least one field.
        SCOPED_TRACE(d.title + " " + d.fields.front().section);
        EXPECT_FALSE(d.title.empty());
        std::set<int> ids;
        std::set<std::string> names;
        int counts = 0;
        for (const DialogFieldInfo& f : d.fields) {
            SCOPED_TRACE(f.accessibleName);
            EXPECT_TRUE(ids.insert(f.id).second);
            EXPECT_GE(f.id, 0);
            EXPECT_LT(f.id, row.fieldCount);
            EXPECT_FALSE(f.row.empty() && f.label.empty());
            // Field names and choice names share one set, so a choice may not repeat any other
            // name in the same dialog.
            EXPECT_TRUE(names.insert(f.accessibleName).second);
            EXPECT_EQ(f.choiceNames.size(), f.choices.size());
            for (const std::string& choice : f.choiceNames)
                EXPECT_TRUE(names.insert(choice).second) << choice;
            if (f.ranged) {
                ++counts;
                EXPECT_EQ(f.rangeMin, 0);
                EXPECT_EQ(f.rangeMax, kGroupCapacity);
            }
        }
        // With the ids unique and each in [0, fieldCount), this size check means every id appears
        // exactly once.
        EXPECT_EQ(static_cast<int>(ids.size()), row.fieldCount);
        EXPECT_FALSE(names.contains(""));
        EXPECT_EQ(counts, row.counts);
    }
}

TEST(DialogDescriptionTest, NamesSayWhoseFieldItIs)
{
    using C = CousinController;
    // Indices are zero-based and names one-based: aunt index 1 and daughter index 0 read as aunt
    // 2, daughter 1.
    EXPECT_EQ(C::Description().Field(C::CousinAgeField(1, 1, 0)).accessibleName,
              "Maternal aunts, aunt 2, daughter 1, age");
    EXPECT_EQ(C::Description().Field(C::CountField(0, C::kUncle)).accessibleName,
              "Paternal uncle, number of daughters");
    const DialogDescription aunts = ExtraRelativesController::Description("Paternal\naunts:");
    EXPECT_EQ(aunts.Field(ExtraRelativesController::BreastField(6)).accessibleName,
              "Paternal aunts, aunt 7, breast cancer");
    // The label keeps its double space, while the accessible name above is plain.
    EXPECT_EQ(aunts.Field(ExtraRelativesController::BreastField(6)).label, "Breast  cancer:");
    const DialogDescription tests = GeneticTestController::Description();
    // Each choice name is prefixed by the person, so the same choices offered for different people
    // stay distinct.
    EXPECT_EQ(tests.Field(GeneticTestController::kWoman).choiceNames,
              (std::vector<std::string>{"Individual, no test", "Individual, negative", "Individual, BRCA1",
                                        "Individual, BRCA2"}));
    EXPECT_EQ(
        NieceController::Description().Field(NieceController::AgeField(NieceController::kBrother, 1)).accessibleName,
        "Nieces, brother, daughter 2, age");
}

TEST(DialogDescriptionTest, PlainLabelDropsLineBreaksDoubleSpacesAndTheColon)
{
    const std::pair<const char*, const char*> rows[] = {
        {"Paternal\naunts:", "Paternal aunts"},
        {"Breast  cancer:", "Breast cancer"},
        {"Age at \novarian \ncancer:", "Age at ovarian cancer"},
        {"No. of daughters", "No. of daughters"},
        {"", ""},
    };
    for (const auto& [text, plain] : rows)
        EXPECT_EQ(PlainLabel(text), plain) << text;
}

} // namespace
