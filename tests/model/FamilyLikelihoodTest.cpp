/*
 * Checks the genotype posterior that ComputeGenotypePosterior gives a woman from her family
 * record, over 6 major by 3 minor genotypes. PlainPosterior recomputes the same posterior by brute
 * force, summing over every ordered pair of parental genotypes, and the first test compares it
 * entry by entry with the fast result for each varied family. The other tests pin down fixed
 * behaviour. When nothing is known the result is the population frequencies, and ages past 90
 * count as 90. Genetic tests zero the genotypes they exclude. Inconsistent or oversized records
 * come back as a PosteriorStatus with a zero posterior. The remaining tests cover PersonLikelihood
 * for unknown ages and carrier probabilities as row sums.
 */
#include "model/FamilyLikelihood.h"

#include <cmath>

#include <gtest/gtest.h>

#include "FamilyTestData.h"

namespace {

// A deliberately plain posterior: every sum over ordered genotype pairs, every transmission
// entry used, no precomputed pair tables.
class PlainPosterior {
public:
    // Only references are kept, so the record, the params and the table must outlive this object;
    // m_mf and m_nf point into params.
    PlainPosterior(const PatientRecord& r, const GeneticParameters& params, const PenetranceTable& pen)
        : m_r(r), m_mf(params.majorFrequency), m_nf(params.minorFrequency), m_pen(pen)
    {
    }

    // Each parent's side becomes an unnormalised weight over that parent's genotype (a major, b
    // minor). Every parental pair is then weighted by all full sisters' data and spread to the
    // woman's genotype through the transmission tables. Finally her own and her daughters' factors
    // are applied and everything is divided by the total.
    GenotypeArray Compute() const
    {
        // mat[a][b] weighs the mother's genotype by the maternal grandmother, aunts with their
        // children and the uncles' daughters.
        GenotypeArray mat =
            Side(m_r.maternalGrandmother, m_r.maternalAunts, m_r.maternalCousins, m_r.maternalUncleDaughters);
        // Maternal half-sisters share only the mother; Children sums over their unknown other
        // parent at population frequencies.
        const GenotypeArray matHalf = Children(Members(m_r.maternalHalfSisters), kSiblingKind);
        GenotypeArray pat =
            Side(m_r.paternalGrandmother, m_r.paternalAunts, m_r.paternalCousins, m_r.paternalUncleDaughters);
        const GenotypeArray patHalf = Children(Members(m_r.paternalHalfSisters), kSiblingKind);
        // The mother's own data is scored with kParentKind against the woman's age. The father has
        // no data of his own here except his genetic test.
        for (int a = 0; a < 6; ++a)
            for (int b = 0; b < 3; ++b) {
                mat[a][b] *= PersonLikelihood(kParentKind, m_r.mother, m_r.age, m_pen, a, b) * matHalf[a][b];
                // A test excluding major genotype a zeroes the whole row; the multiplication that
                // follows keeps it zero.
                if (!GeneticTestAllows(GeneticTestOf(m_r.fatherGeneticTest), a))
                    pat[a][b] = 0.0;
                pat[a][b] *= patHalf[a][b];
            }

        std::vector<GenotypeArray> sibs;
        // Niece group i belongs to sister i, so a niece group beyond the sister count still adds
        // its children term, without any sister factor.
        const int n = std::max(m_r.sisters.count, m_r.nieces.count);
        for (int i = 0; i < n; ++i) {
            GenotypeArray v =
                Children(i < m_r.nieces.count ? Members(m_r.nieces.groups[i]) : RelativeList{}, kChildKind);
            if (i < m_r.sisters.count)
                Scale(v, kSiblingKind, m_r.sisters.members[i]);
            sibs.push_back(v);
        }

        // The braces zero the array, which the += below relies on.
        GenotypeArray p{};
        for (int a = 0; a < 6; ++a)
            for (int b = 0; b < 3; ++b)
                for (int r = 0; r < 6; ++r)
                    for (int s = 0; s < 3; ++s) {
                        // Each full sister multiplies in the chance of her data and her children's
                        // given the parents (a,b) and (r,s).
                        double w = mat[a][b] * pat[r][s];
                        for (const GenotypeArray& v : sibs)
                            w *= Transmitted(a, b, r, s, v);
                        // The major and minor genotypes are passed on independently, so the two
                        // table entries multiply.
                        for (int g = 0; g < 6; ++g)
                            for (int m = 0; m < 3; ++m)
                                p[g][m] += w * TransmissionMajor[a][r][g] * TransmissionMinor[b][s][m];
                    }
        const GenotypeArray daughters = Children(Members(m_r.daughters), kChildKind);
        double sum = 0.0;
        for (int g = 0; g < 6; ++g)
            for (int m = 0; m < 3; ++m) {
                // With no daughters Children returns all ones, leaving only the woman's own
                // factor.
                p[g][m] *= OwnLikelihood(m_r, m_pen, g, m) * daughters[g][m];
                sum += p[g][m];
            }
        // Dividing by the total makes the entries sum to 1, the same normalisation the test checks
        // on the fast result.
        for (auto& row : p)
            for (double& x : row)
                x /= sum;
        return p;
    }

private:
    using RelativeList = std::vector<RelativeRecord>;

    // Copies only the first count members, so count must not exceed the size of members.
    static RelativeList Members(const RelativeGroup& group)
    {
        return RelativeList(group.members.begin(), group.members.begin() + group.count);
    }

    // Every relative is scored against the woman's age m_r.age, which PersonLikelihood uses, for
    // example, to bound a daughter's age.
    GenotypeArray Vector(RelativeKind kind, const RelativeRecord& rel) const
    {
        GenotypeArray v;
        for (int g = 0; g < 6; ++g)
            for (int m = 0; m < 3; ++m)
                v[g][m] = PersonLikelihood(kind, rel, m_r.age, m_pen, g, m);
        return v;
    }

    void Scale(GenotypeArray& v, RelativeKind kind, const RelativeRecord& rel) const
    {
        const GenotypeArray l = Vector(kind, rel);
        for (int g = 0; g < 6; ++g)
            for (int m = 0; m < 3; ++m)
                v[g][m] *= l[g][m];
    }

    // Chance of a child's data given one parent with (p,q) and the other with (r,s): sums
    // P(c|p,r)·P(f|q,s)·v[c][f] over the child's genotypes. With v all ones this is 1, because
    // each transmission row sums to 1.
    static double Transmitted(int p, int q, int r, int s, const GenotypeArray& v)
    {
        double sum = 0.0;
        for (int c = 0; c < 6; ++c)
            for (int f = 0; f < 3; ++f)
                sum += TransmissionMajor[p][r][c] * TransmissionMinor[q][s][f] * v[c][f];
        return sum;
    }

    // For each genotype (g,m) of the known parent, sums over the unknown other parent (p,q) at
    // population frequencies. All kids share that other parent, so their Transmitted factors
    // multiply inside the sum. With no kids every entry is 1, so multiplying by the result changes
    // nothing.
    GenotypeArray Children(const RelativeList& kids, RelativeKind kind) const
    {
        GenotypeArray out;
        std::vector<GenotypeArray> vs;
        for (const RelativeRecord& k : kids)
            vs.push_back(Vector(kind, k));
        for (int g = 0; g < 6; ++g)
            for (int m = 0; m < 3; ++m) {
                if (kids.empty()) {
                    out[g][m] = 1.0;
                    continue;
                }
                double sum = 0.0;
                for (int p = 0; p < 6; ++p)
                    for (int q = 0; q < 3; ++q) {
                        double prod = m_mf[p] * m_nf[q];
                        for (const GenotypeArray& v : vs)
                            prod *= Transmitted(p, q, g, m, v);
                        sum += prod;
                    }
                out[g][m] = sum;
            }
        return out;
    }

    // Weight over one of the woman's parents (genotype a,b) given that side of the family. Both
    // grandparents are drawn from population frequencies, and only the grandmother has data of her
    // own. Each aunt together with her children, and each uncle's daughters, count as siblings of
    // that parent under the grandparents' pair.
    GenotypeArray Side(const RelativeRecord& grandmother, const RelativeGroup& aunts, const RelativeGroupSet& cousins,
                       const RelativeGroupSet& uncles) const
    {
        const GenotypeArray vgm = Vector(kGrandmotherKind, grandmother);
        std::vector<GenotypeArray> sibs;
        // Aunt i owns cousin group i; aunts past cousins.count have no children, and each aunt's
        // own data is scored with kParentKind.
        for (int i = 0; i < aunts.count; ++i) {
            GenotypeArray v = Children(i < cousins.count ? Members(cousins.groups[i]) : RelativeList{}, kSiblingKind);
            Scale(v, kParentKind, aunts.members[i]);
            sibs.push_back(v);
        }
        // An uncle adds no data of his own, only the term for his daughters with their unknown
        // mother.
        for (int k = 0; k < uncles.count; ++k)
            sibs.push_back(Children(Members(uncles.groups[k]), kSiblingKind));
        GenotypeArray side{};
        for (int p = 0; p < 6; ++p)
            for (int q = 0; q < 3; ++q)
                for (int r = 0; r < 6; ++r)
                    for (int s = 0; s < 3; ++s) {
                        double w = m_mf[p] * m_nf[q] * m_mf[r] * m_nf[s] * vgm[p][q];
                        for (const GenotypeArray& v : sibs)
                            w *= Transmitted(p, q, r, s, v);
                        for (int a = 0; a < 6; ++a)
                            for (int b = 0; b < 3; ++b)
                                side[a][b] += w * TransmissionMajor[p][r][a] * TransmissionMinor[q][s][b];
                    }
        return side;
    }

    const PatientRecord& m_r;
    const std::array<double, 6>& m_mf;
    const std::array<double, 3>& m_nf;
    const PenetranceTable& m_pen;
};

// Adds all 18 entries; used both for the check that the posterior sums to 1 and for the check that
// it is all zero.
double Sum(const GenotypePosterior& post)
{
    double sum = 0.0;
    for (const auto& row : post.p)
        for (double x : row)
            sum += x;
    return sum;
}

} // namespace

TEST(FamilyLikelihood, FastPosteriorEqualsPlainOrderedSums)
{
    const RiskModel& model = Model();
    for (const Family& family : VariedFamilies()) {
        SCOPED_TRACE(family.name);
        const PatientRecord record = family.build();
        // The copy of model.params takes the record's ancestry, and the same copy feeds both the
        // fast and the plain computation.
        GeneticParameters params = model.params;
        params.SetAncestry(record.ashkenazi);
        GenotypePosterior fast;
        ASSERT_EQ(ComputeGenotypePosterior(record, params, model.pen, fast), PosteriorStatus::Ok);
        const GenotypeArray plain = PlainPosterior(record, params, model.pen).Compute();
        // The fast result must be normalised, match the ordered sums within 1e-12 and have no
        // negative entries.
        EXPECT_NEAR(Sum(fast), 1.0, 1e-12);
        for (int g = 0; g < 6; ++g)
            for (int m = 0; m < 3; ++m) {
                EXPECT_NEAR(fast.p[g][m], plain[g][m], 1e-12) << "g " << g << " m " << m;
                EXPECT_GE(fast.p[g][m], 0.0);
            }
    }
}

TEST(FamilyLikelihood, NothingKnownGivesThePopulationFrequencies)
{
    const RiskModel& model = Model();
    // Setting the mother's and grandmothers' ages to 0 makes their likelihood 1 (see the "age 0"
    // row below). The posterior is then exactly major times minor population frequency.
    PatientRecord r;
    r.mother.age = 0;
    r.maternalGrandmother.age = 0;
    r.paternalGrandmother.age = 0;
    GenotypePosterior post;
    ASSERT_EQ(ComputeGenotypePosterior(r, model.params, model.pen, post), PosteriorStatus::Ok);
    for (int g = 0; g < 6; ++g)
        for (int m = 0; m < 3; ++m)
            EXPECT_NEAR(post.p[g][m], model.params.majorFrequency[g] * model.params.minorFrequency[m], 1e-15);

    // With the default unknown ages the mother and grandmothers count as unaffected at 25 and 70,
    // which lowers the carrier probabilities below the population's.
    GenotypePosterior fresh;
    ASSERT_EQ(ComputeGenotypePosterior(PatientRecord{}, model.params, model.pen, fresh), PosteriorStatus::Ok);
    // The default record must lower the BRCA1 carrier probability at least 0.1% below the
    // population value.
    EXPECT_LT(CarrierProbabilitiesOf(fresh).brca1, PopulationCarrierProbabilities(model.params).brca1 * 0.999);
}

// Relatives may be older than the woman can be (pedigrees of other programs reach 125): the
// tables give every age from 90 on the values of their last band, so such an age is defined and
// counts as 90 does.
TEST(FamilyLikelihood, RelativesBeyondTheLastBandCountAsItsEnd)
{
    const RiskModel& model = Model();
    // Gives every age field of the mother and both grandmothers the tested age; only the maternal
    // grandmother's first breast onset stays at 60.
    const auto posterior = [&](int age) {
        PatientRecord r;
        r.age = 45;
        r.maternalGrandmother.affectedBreast = 1;
        r.maternalGrandmother.bilateral = 1;
        r.maternalGrandmother.age = 60;
        r.maternalGrandmother.ageAtSecondBreast = age;
        r.paternalGrandmother.age = age;
        r.paternalGrandmother.affectedOvary = 1;
        r.paternalGrandmother.ageAtOvarianCancer = age;
        r.mother.age = age;
        GenotypePosterior post;
        EXPECT_EQ(ComputeGenotypePosterior(r, model.params, model.pen, post), PosteriorStatus::Ok);
        return post;
    };
    const GenotypePosterior at90 = posterior(90);
    for (int age : {91, 110, 111, 125}) {
        SCOPED_TRACE(age);
        const GenotypePosterior older = posterior(age);
        for (int g = 0; g < 6; ++g)
            for (int m = 0; m < 3; ++m) {
                EXPECT_TRUE(std::isfinite(older.p[g][m]));
                // Exact equality: ages past 90 must reach the very same table values, not merely
                // values close to them.
                EXPECT_EQ(older.p[g][m], at90.p[g][m]);
            }
    }
}

TEST(FamilyLikelihood, GeneticTestsRestrictTheGenotypes)
{
    const RiskModel& model = Model();
    struct Row {
        const char* name;
        int test;
        int allowed;
    };
    // Test codes 1, 2 and 3 leave only major genotypes 0, 1 and 2 respectively; the minor genotype
    // stays free.
    const Row rows[] = {{"negative", 1, 0}, {"BRCA1", 2, 1}, {"BRCA2", 3, 2}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PatientRecord r = VariedFamilies()[2].build();
        r.geneticTest = row.test;
        GenotypePosterior post;
        ASSERT_EQ(ComputeGenotypePosterior(r, model.params, model.pen, post), PosteriorStatus::Ok);
        for (int g = 0; g < 6; ++g)
            for (int m = 0; m < 3; ++m)
                if (g != row.allowed) {
                    EXPECT_EQ(post.p[g][m], 0.0);
                }
        EXPECT_NEAR(Sum(post), 1.0, 1e-12);
    }
    // A woman alone with test code 2 puts all mass on genotype 1, so the BRCA1 carrier probability
    // is 1 and the others are exactly 0.
    PatientRecord r;
    r.age = 40;
    r.geneticTest = 2;
    GenotypePosterior post;
    ASSERT_EQ(ComputeGenotypePosterior(r, model.params, model.pen, post), PosteriorStatus::Ok);
    const CarrierProbabilities carrier = CarrierProbabilitiesOf(post);
    EXPECT_NEAR(carrier.brca1, 1.0, 1e-12);
    EXPECT_EQ(carrier.brca2, 0.0);
    EXPECT_EQ(carrier.none, 0.0);
}

TEST(FamilyLikelihood, ImpossibleTestResultsAreReportedNotNaN)
{
    const RiskModel& model = Model();
    PatientRecord r;
    r.age = 40;
    r.geneticTest = 2;        // BRCA1 found in the woman
    r.mother.geneticTest = 1; // both parents negative
    r.fatherGeneticTest = 1;
    GenotypePosterior post;
    // Seeding a nonzero entry shows the failure path overwrites the output with zeros instead of
    // leaving it as it was.
    post.p[0][0] = 0.5;
    EXPECT_EQ(ComputeGenotypePosterior(r, model.params, model.pen, post), PosteriorStatus::InconsistentGeneticTests);
    for (const auto& row : post.p)
        for (double x : row)
            EXPECT_EQ(x, 0.0);

    // Two sisters each tested positive for a different gene with a negative mother and father.
    PatientRecord s;
    s.age = 40;
    s.mother.geneticTest = 1;
    s.fatherGeneticTest = 1;
    // The sister Rel(1, 40, 3) set against parents who both carry code 1 must also be reported as
    // inconsistent.
    Add(s.sisters, Rel(1, 40, 3));
    EXPECT_EQ(ComputeGenotypePosterior(s, model.params, model.pen, post), PosteriorStatus::InconsistentGeneticTests);
}

TEST(FamilyLikelihood, RecordsBeyondTheModelLimitsAreRefused)
{
    const RiskModel& model = Model();
    struct Row {
        const char* name;
        std::function<void(PatientRecord&)> change;
    };
    const Row rows[] = {
        {"eight sisters", [](PatientRecord& r) { r.sisters.count = 8; }},
        {"negative daughters", [](PatientRecord& r) { r.daughters.count = -1; }},
        {"eight niece groups", [](PatientRecord& r) { r.nieces.count = 8; }},
        {"a cousin group of nine",
         [](PatientRecord& r) {
             // PlainPosterior reads a cousin group only for an existing aunt, so one aunt is set
             // to make group 0 count.
             r.maternalAunts.count = 1;
             r.maternalCousins.count = 1;
             r.maternalCousins.groups[0].count = 9;
         }},
        {"seven aunts and an uncle",
         [](PatientRecord& r) {
             r.paternalAunts.count = 7;
             r.paternalUncleDaughters.count = 1;
         }},
        {"huge half-sister count", [](PatientRecord& r) { r.maternalHalfSisters.count = 1 << 30; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PatientRecord r;
        r.age = 40;
        row.change(r);
        // The predicate and the computation must agree, and the refused posterior must sum to
        // exactly zero.
        EXPECT_FALSE(WithinModelLimits(r));
        GenotypePosterior post;
        EXPECT_EQ(ComputeGenotypePosterior(r, model.params, model.pen, post), PosteriorStatus::BeyondModelLimits);
        EXPECT_EQ(Sum(post), 0.0);
    }
    // The limits must still accept the last, largest varied family.
    EXPECT_TRUE(WithinModelLimits(VariedFamilies().back().build()));
}

TEST(FamilyLikelihood, PersonLikelihoodOfUnknownAges)
{
    const PenetranceTable& pen = Model().pen;
    RelativeRecord sisterBilateral = Bilateral(-99, 45);
    RelativeRecord ovaryAtUnknownAge = Ovarian(0, -99, -99);
    RelativeRecord ageZeroTested = Rel(1, 0, 1);
    struct Row {
        const char* name;
        RelativeKind kind;
        RelativeRecord rel;
        int womanAge;
        int g;
        double expected;
    };
    // The rows fix major genotype 1 and minor genotype 2; -99 marks an unknown age. An unknown age
    // resolves to 65 for an affected parent and 70 for an unaffected one. It resolves to 20 for a
    // daughter of a woman of 30 and for a sister of a girl of 15. Age 0 gives 1 unless a test
    // excludes the genotype, which gives 0.
    const int g = 1;
    const int m = 2;
    const Row rows[] = {
        {"mother affected, age unknown", kParentKind, Rel(1, -99), 40, g, 1.0 - pen.SurvivalAt(65, g, m)},
        {"mother unaffected, age capped at 70", kParentKind, Rel(0, -99), 60, g,
         pen.SurvivalAt(70, g, m) * pen.OvarianRatio(0, 70, g)},
        {"bilateral sister", kSiblingKind, sisterBilateral, 40, g,
         std::pow(1.0 - std::sqrt(pen.SurvivalAt(45, g, m)), 2)},
        {"daughter of a woman of 30", kChildKind, Rel(1, -99), 30, g, 1.0 - pen.SurvivalAt(20, g, m)},
        {"grandmother with ovarian cancer", kGrandmotherKind, ovaryAtUnknownAge, 40, g,
         pen.SurvivalAt(70, g, m) * pen.OvarianRatio(1, 70, g)},
        {"affected sister of a girl of 15", kSiblingKind, Rel(1, -99), 15, g, 1.0 - pen.SurvivalAt(20, g, m)},
        {"age 0 whatever her boxes say", kParentKind, Rel(1, 0), 40, g, 1.0},
        {"age 0 but tested negative", kParentKind, ageZeroTested, 40, g, 0.0},
        {"affected at 45", kParentKind, Rel(1, 45), 40, g, pen.BandDecrement(45, g, m)},
        {"bilateral at 41, second unknown", kParentKind, Bilateral(41, -99), 40, g,
         std::pow(pen.BreastDecrement(41, g, m), 2)},
        {"ovarian at 51, breast free at 52", kSiblingKind, Ovarian(0, 52, 51), 40, g,
         pen.SurvivalAt(52, g, m) * pen.OvarianRatioAtOnset(1, 51, g)},
    };
    for (const Row& row : rows)
        EXPECT_NEAR(PersonLikelihood(row.kind, row.rel, row.womanAge, pen, row.g, m), row.expected, 1e-15) << row.name;
}

TEST(FamilyLikelihood, CarrierProbabilitiesFromRowSums)
{
    GenotypePosterior post;
    // Genotype 3 counts toward BRCA1 and 5 toward BRCA2, and 4 is split evenly. So 0.2 in row 4
    // adds 0.1 to each, giving brca1 = 0.1 + 0.05 + 0.1.
    post.p[1][0] = 0.1;
    post.p[3][2] = 0.05;
    post.p[4][1] = 0.2;
    post.p[2][1] = 0.15;
    post.p[5][0] = 0.01;
    post.p[0][2] = 0.49;
    const CarrierProbabilities c = CarrierProbabilitiesOf(post);
    EXPECT_DOUBLE_EQ(c.brca1, 0.1 + 0.05 + 0.1);
    EXPECT_DOUBLE_EQ(c.brca2, 0.15 + 0.01 + 0.1);
    EXPECT_DOUBLE_EQ(c.none, 0.49);
}
