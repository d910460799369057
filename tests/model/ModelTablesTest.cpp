// SPDX-License-Identifier: Apache-2.0
#include "model/ModelTables.h"

#include <gtest/gtest.h>

// TransmissionMajor[p][q][c] is the chance of child genotype c from parents p and q. Both parent
// orders are checked, so the table must be symmetric; for example, parents 1 and 1 give 0.25, 0.5,
// 0, 0.25.
TEST(ModelTables, TransmissionRows)
{
    struct Row {
        int p, q;
        std::array<double, 6> child;
    };
    const Row rows[] = {
        {0, 0, {1, 0, 0, 0, 0, 0}}, {1, 1, {0.25, 0.5, 0, 0.25, 0, 0}}, {1, 2, {0.25, 0.25, 0.25, 0, 0.25, 0}},
        {3, 5, {0, 0, 0, 0, 1, 0}}, {4, 0, {0, 0.5, 0.5, 0, 0, 0}},     {4, 4, {0, 0, 0, 0.25, 0.5, 0.25}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "parents " << row.p << ", " << row.q);
        for (int c = 0; c < 6; ++c) {
            EXPECT_DOUBLE_EQ(TransmissionMajor[row.p][row.q][c], row.child[c]) << "child " << c;
            EXPECT_DOUBLE_EQ(TransmissionMajor[row.q][row.p][c], row.child[c]) << "child " << c;
        }
    }
    // Two minor heterozygotes give 1/4, 1/2, 1/4; two parents of genotype 2 always give 2.
    const double minor11[] = {0.25, 0.5, 0.25};
    const double minor22[] = {0, 0, 1};
    for (int c = 0; c < 3; ++c) {
        EXPECT_DOUBLE_EQ(TransmissionMinor[1][1][c], minor11[c]);
        EXPECT_DOUBLE_EQ(TransmissionMinor[2][2][c], minor22[c]);
    }
}

TEST(ModelTables, TransmissionRowsSumToOneAndChildListsMatch)
{
    for (int p = 0; p < 6; ++p)
        for (int q = 0; q < 6; ++q) {
            double sum = 0.0;
            double listed = 0.0;
            for (int c = 0; c < 6; ++c)
                sum += TransmissionMajor[p][q][c];
            // The sparse child list must copy the table's probabilities exactly and reach a total
            // of 1, so no child with nonzero chance is left out.
            const MajorChildren& children = TransmissionMajorChildren[p][q];
            EXPECT_LE(children.count, 4);
            for (int i = 0; i < children.count; ++i) {
                EXPECT_EQ(children.probability[i], TransmissionMajor[p][q][children.genotype[i]]);
                listed += children.probability[i];
            }
            EXPECT_DOUBLE_EQ(sum, 1.0) << p << " " << q;
            EXPECT_DOUBLE_EQ(listed, 1.0) << p << " " << q;
        }
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_DOUBLE_EQ(TransmissionMinor[i][j][0] + TransmissionMinor[i][j][1] + TransmissionMinor[i][j][2], 1.0);
}

TEST(ModelTables, DerivedMeans)
{
    // Derived constants are checked to five decimals, including the reciprocal of kParityMean.
    EXPECT_NEAR(kParityMean, 0.80894, 5e-6);
    EXPECT_NEAR(kParousUnknownFactor, 0.96078, 5e-6);
    EXPECT_NEAR(1.0 / kParityMean, 1.23619, 5e-6);
    EXPECT_NEAR(kMenarcheMean, 0.99873, 5e-6);
}

TEST(ModelTables, GenotypeClassesAndTests)
{
    // OvarianClass puts genotype 0 in class 0, genotypes 1, 3 and 4 in class 1, and genotypes 2
    // and 5 in class 2.
    const int ovarianClass[] = {0, 1, 2, 1, 1, 2};
    for (int g = 0; g < 6; ++g) {
        EXPECT_EQ(OvarianClass(g), ovarianClass[g]);
        // No test allows every genotype; each result test allows exactly one major genotype.
        EXPECT_TRUE(GeneticTestAllows(kTestNone, g));
        EXPECT_EQ(GeneticTestAllows(kTestNegative, g), g == kNoMutation);
        EXPECT_EQ(GeneticTestAllows(kTestBrca1, g), g == kBrca1);
        EXPECT_EQ(GeneticTestAllows(kTestBrca2, g), g == kBrca2);
    }
    // Stored codes: 0..3 name their result, anything else counts as no test.
    for (int code : {-99, -1, 4, 7})
        EXPECT_EQ(GeneticTestOf(code), kTestNone) << code;
    for (int code = 0; code < 4; ++code)
        EXPECT_EQ(GeneticTestOf(code), static_cast<GeneticTestResult>(code));
}
