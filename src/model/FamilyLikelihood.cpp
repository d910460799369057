// SPDX-License-Identifier: Apache-2.0
#include "model/FamilyLikelihood.h"

#include <algorithm>
#include <cmath>

namespace {

// The parents of a child are an unordered pair of genotypes: {p, r} with p <= r at the major
// locus (21 pairs) and {q, s} with q <= s at the minor locus (6 pairs). Both transmission tables
// are symmetric in the parents, so sums over parent pairs keep one entry per unordered pair.
constexpr int kMajorPairCount = 21;
constexpr int kMinorPairCount = 6;

struct MajorPair {
    int p = 0, r = 0;
};
// In the order p = 0..5, r = p..5, the order in which the sums over parents run.
constexpr std::array<MajorPair, kMajorPairCount> kMajorPairs = [] {
    std::array<MajorPair, kMajorPairCount> pairs{};
    int i = 0;
    for (int p = 0; p < 6; ++p)
        for (int r = p; r < 6; ++r)
            pairs[i++] = {p, r};
    return pairs;
}();
constexpr std::array<MajorPair, kMinorPairCount> kMinorPairs = [] {
    std::array<MajorPair, kMinorPairCount> pairs{};
    int i = 0;
    for (int q = 0; q < 3; ++q)
        for (int s = q; s < 3; ++s)
            pairs[i++] = {q, s};
    return pairs;
}();

// Index of the pair of any two genotypes, in either order.
constexpr std::array<std::array<int, 6>, 6> kMajorPairIndex = [] {
    std::array<std::array<int, 6>, 6> index{};
    for (int i = 0; i < kMajorPairCount; ++i) {
        const MajorPair pair = kMajorPairs[i];
        index[pair.p][pair.r] = i;
        index[pair.r][pair.p] = i;
    }
    return index;
}();
constexpr std::array<std::array<int, 3>, 3> kMinorPairIndex = [] {
    std::array<std::array<int, 3>, 3> index{};
    for (int i = 0; i < kMinorPairCount; ++i) {
        const MajorPair pair = kMinorPairs[i];
        index[pair.p][pair.r] = i;
        index[pair.r][pair.p] = i;
    }
    return index;
}();

// The possible children of each major parent pair, in pair order.
constexpr std::array<MajorChildren, kMajorPairCount> kMajorPairChildren = [] {
    std::array<MajorChildren, kMajorPairCount> children{};
    for (int i = 0; i < kMajorPairCount; ++i)
        children[i] = TransmissionMajorChildren[kMajorPairs[i].p][kMajorPairs[i].r];
    return children;
}();

// kMinorChild[f][{q, s}] = T3[q][s][f]: a child's minor genotype f by minor parent pair.
constexpr std::array<std::array<double, kMinorPairCount>, 3> kMinorChild = [] {
    std::array<std::array<double, kMinorPairCount>, 3> t{};
    for (int i = 0; i < kMinorPairCount; ++i)
        for (int f = 0; f < 3; ++f)
            t[f][i] = TransmissionMinor[kMinorPairs[i].p][kMinorPairs[i].r][f];
    return t;
}();

// kMinorChildRows[{q, s}] = T3[q][s][0..2] and a spare 0, so that a row is two vectors.
using PaddedRow = std::array<double, 4>;
constexpr std::array<PaddedRow, kMinorPairCount> kMinorChildRows = [] {
    std::array<PaddedRow, kMinorPairCount> t{};
    for (int i = 0; i < kMinorPairCount; ++i)
        for (int f = 0; f < 3; ++f)
            t[i][f] = TransmissionMinor[kMinorPairs[i].p][kMinorPairs[i].r][f];
    return t;
}();

// A value per child genotype, rows padded to four (the spare lane is never read).
using PaddedGenotypeArray = std::array<PaddedRow, kMajorGenotypeCount>;

// A value per parent pair: X[{p, r}][{q, s}]. The minor pairs are innermost, so that the same
// operation over them is a loop over six neighbouring numbers, which the compiler vectorises.
using PairRow = std::array<double, kMinorPairCount>;
using PairTable = std::array<PairRow, kMajorPairCount>;

void FillOnes(PairTable& t)
{
    for (PairRow& row : t)
        row.fill(1.0);
}

// product[{p, r}][{q, s}] *= sum over the child's genotype (c, f) of T6[p][r][c] T3[q][s][f]
// v[c][f], skipping the impossible children. For each c, y[c][{q, s}] is the inner sum over f;
// then each major pair sums over its possible children. Every number is formed as a plain
// loop over the pairs would form it.
void MultiplyTransmittedSums(const GenotypeArray& v, PairTable& product)
{
    std::array<PairRow, 6> y;
    for (int c = 0; c < 6; ++c) {
        const auto& vc = v[c];
        PairRow& yc = y[c];
#pragma GCC unroll 6
        for (int i = 0; i < kMinorPairCount; ++i)
            yc[i] = kMinorChild[0][i] * vc[0] + kMinorChild[1][i] * vc[1] + kMinorChild[2][i] * vc[2];
    }
    for (int pr = 0; pr < kMajorPairCount; ++pr) {
        const MajorChildren& children = kMajorPairChildren[pr];
        PairRow x{};
        for (int k = 0; k < children.count; ++k) {
            const double probability = children.probability[k];
            const PairRow& yc = y[children.genotype[k]];
#pragma GCC unroll 6
            for (int i = 0; i < kMinorPairCount; ++i)
                x[i] += probability * yc[i];
        }
        PairRow& row = product[pr];
#pragma GCC unroll 6
        for (int i = 0; i < kMinorPairCount; ++i)
            row[i] *= x[i];
    }
}

GenotypeArray Filled(double value)
{
    GenotypeArray a;
    for (auto& row : a)
        row.fill(value);
    return a;
}

// A major genotype of each ovarian class (0, 1, 2): the penetrance tables and the ovarian ratios
// depend on g only through its class, so that the 18 genotypes take 9 distinct values.
constexpr std::array<int, 3> kClassGenotype{kNoMutation, kBrca1, kBrca2};

// Spreads the 9 values by class over the 18 genotypes, 0 where the genetic test excludes g.
GenotypeArray ByGenotype(const std::array<std::array<double, 3>, 3>& byClass, GeneticTestResult geneticTest)
{
    GenotypeArray v;
    for (int g = 0; g < kMajorGenotypeCount; ++g)
        v[g] = GeneticTestAllows(geneticTest, g) ? byClass[OvarianClass(g)] : std::array<double, 3>{};
    return v;
}

} // namespace

int AssumedRelativeAge(RelativeKind kind, const RelativeRecord& rel, int womanAge)
{
    int e = 0;
    if (rel.bilateral == 1 && rel.ageAtSecondBreast > 0) {
        e = rel.ageAtSecondBreast;
    } else if (rel.affectedOvary == 1 && rel.ageAtOvarianCancer > 0) {
        e = rel.ageAtOvarianCancer;
    } else {
        switch (kind) {
        case kGrandmotherKind: e = 70; break;
        case kParentKind: e = std::min(womanAge + 25, 70); break;
        case kSiblingKind: e = womanAge; break;
        default: e = std::max(womanAge - 25, 20); break;
        }
    }
    if (e < 20 && (rel.affectedBreast != 0 || rel.bilateral != 0))
        e = 20;
    return e;
}

namespace {

// The likelihood of a relative's history by ovarian class and minor genotype, before her genetic
// test (see PersonLikelihood).
std::array<std::array<double, 3>, 3> HistoryLikelihoods(RelativeKind kind, const RelativeRecord& rel, int womanAge,
                                                        const PenetranceTable& pen)
{
    std::array<std::array<double, 3>, 3> l;
    for (auto& row : l)
        row.fill(1.0);
    const int a = rel.age;
    if (a > 0) {
        for (int c = 0; c < 3; ++c) {
            const int g = kClassGenotype[c];
            auto& lc = l[c];
            for (int m = 0; m < 3; ++m) {
                if (rel.bilateral == 1) {
                    const double first = pen.BreastDecrement(a, g, m);
                    lc[m] = rel.ageAtSecondBreast < 1 ? first * first
                                                      : first * pen.BreastDecrement(rel.ageAtSecondBreast, g, m);
                } else if (rel.affectedBreast == 0) {
                    lc[m] = pen.SurvivalAt(a, g, m);
                } else {
                    lc[m] = pen.BandDecrement(a, g, m);
                }
            }
            if (!(rel.affectedBreast == 1 && rel.affectedOvary == 0)) {
                const double ovarian = rel.ageAtOvarianCancer > 0 && rel.affectedOvary != 0
                                           ? pen.OvarianRatioAtOnset(rel.affectedOvary, rel.ageAtOvarianCancer, g)
                                           : pen.OvarianRatioAtOnset(rel.affectedOvary, a, g);
                for (double& x : lc)
                    x *= ovarian;
            }
        }
    } else if (a < 0) {
        const int e = AssumedRelativeAge(kind, rel, womanAge);
        for (int c = 0; c < 3; ++c) {
            const int g = kClassGenotype[c];
            auto& lc = l[c];
            for (int m = 0; m < 3; ++m) {
                const double s = pen.SurvivalAt(e, g, m);
                if (rel.bilateral == 1) {
                    const double oneBreast = 1.0 - std::sqrt(s);
                    lc[m] = oneBreast * oneBreast;
                } else if (rel.affectedBreast == 0) {
                    lc[m] = s;
                } else {
                    lc[m] = 1.0 - s;
                }
            }
            if (!(rel.affectedBreast == 1 && rel.affectedOvary == 0)) {
                const double ovarian = rel.ageAtOvarianCancer > 0 && rel.affectedOvary == 1
                                           ? pen.OvarianRatioAtOnset(1, rel.ageAtOvarianCancer, g)
                                           : pen.OvarianRatio(rel.affectedOvary, e, g);
                for (double& x : lc)
                    x *= ovarian;
            }
        }
    }
    return l;
}

GenotypeArray LikelihoodVector(RelativeKind kind, const RelativeRecord& rel, int womanAge, const PenetranceTable& pen)
{
    return ByGenotype(HistoryLikelihoods(kind, rel, womanAge, pen), GeneticTestOf(rel.geneticTest));
}

// OwnLikelihood for every genotype, each distinct value computed once.
GenotypeArray OwnLikelihoodVector(const PatientRecord& record, const PenetranceTable& pen)
{
    std::array<std::array<double, 3>, 3> byClass;
    for (int c = 0; c < 3; ++c)
        for (int m = 0; m < 3; ++m)
            byClass[c][m] = OwnLikelihood(record, pen, kClassGenotype[c], m);
    return ByGenotype(byClass, GeneticTestOf(record.geneticTest));
}

// Working state of one posterior; large enough for every family within the model's limits.
struct Peeling {
    const GeneticParameters& params;
    const PenetranceTable& pen;
    int womanAge;
    // majorFrequency[p] minorFrequency[q], and that times majorFrequency[r] minorFrequency[s]
    // for the pair ({p, r}, {q, s}), multiplied in this order.
    std::array<std::array<double, 3>, 6> frequency2{};
    PairTable frequency4{};
    PairTable children{}; // scratch for ChildrenLikelihood

    Peeling(const GeneticParameters& parameters, const PenetranceTable& penetrance, int age)
        : params(parameters), pen(penetrance), womanAge(age)
    {
        const auto& mf = params.majorFrequency;
        const auto& nf = params.minorFrequency;
        for (int p = 0; p < 6; ++p)
            for (int q = 0; q < 3; ++q)
                frequency2[p][q] = mf[p] * nf[q];
        for (int pr = 0; pr < kMajorPairCount; ++pr)
            for (int qs = 0; qs < kMinorPairCount; ++qs) {
                const MajorPair major = kMajorPairs[pr];
                const MajorPair minor = kMinorPairs[qs];
                frequency4[pr][qs] = frequency2[major.p][minor.p] * mf[major.r] * nf[minor.r];
            }
    }

    // Likelihood of the histories of a parent's children given the parent's genotype (g, m),
    // the other parent drawn from the population; 1 for no children.
    GenotypeArray ChildrenLikelihood(const RelativeGroup& group, RelativeKind kind)
    {
        if (group.count == 0)
            return Filled(1.0);
        FillOnes(children);
        for (int i = 0; i < group.count; ++i)
            MultiplyTransmittedSums(LikelihoodVector(kind, group.members[i], womanAge, pen), children);
        // out[g][m] = the sum over the mate's (p, q), p outer, of f[p][q] X[{g, p}][{m, q}].
        GenotypeArray out;
        for (int g = 0; g < 6; ++g) {
            std::array<double, 3> sum{};
            for (int p = 0; p < 6; ++p) {
                const PairRow& row = children[kMajorPairIndex[g][p]];
                const auto& f = frequency2[p];
#pragma GCC unroll 3
                for (int m = 0; m < 3; ++m)
#pragma GCC unroll 3
                    for (int q = 0; q < 3; ++q)
                        sum[m] += f[q] * row[kMinorPairIndex[m][q]];
            }
            out[g] = sum;
        }
        return out;
    }

    // A group of a set, or no one when the set does not reach that index.
    static const RelativeGroup& GroupAt(const RelativeGroupSet& set, int i)
    {
        static const RelativeGroup none;
        return i < set.count ? set.groups[i] : none;
    }

    // Joint probability that a parent has genotype (a, b) and the history of that side of the
    // family: the grandmother, the parent's sisters with their daughters, the parent's brothers
    // through their daughters. Sums over unordered grandparent pairs {p, r}, {q, s}, giving the
    // grandmother each distinct assignment of the pair.
    GenotypeArray ParentSide(const RelativeRecord& grandmother, const RelativeGroup& aunts,
                             const RelativeGroupSet& cousins, const RelativeGroupSet& uncleDaughters,
                             PairTable& siblings)
    {
        const GenotypeArray vgm = LikelihoodVector(kGrandmotherKind, grandmother, womanAge, pen);
        FillOnes(siblings);
        for (int i = 0; i < aunts.count; ++i) {
            GenotypeArray v = ChildrenLikelihood(GroupAt(cousins, i), kSiblingKind);
            const GenotypeArray aunt = LikelihoodVector(kParentKind, aunts.members[i], womanAge, pen);
            for (int c = 0; c < 6; ++c)
                for (int f = 0; f < 3; ++f)
                    v[c][f] *= aunt[c][f];
            MultiplyTransmittedSums(v, siblings);
        }
        for (int k = 0; k < uncleDaughters.count; ++k)
            MultiplyTransmittedSums(ChildrenLikelihood(uncleDaughters.groups[k], kSiblingKind), siblings);

        PaddedGenotypeArray side{};
        for (int pr = 0; pr < kMajorPairCount; ++pr) {
            const auto [p, r] = kMajorPairs[pr];
            const auto& vp = vgm[p];
            const auto& vr = vgm[r];
            PairRow w;
            for (int qs = 0; qs < kMinorPairCount; ++qs) {
                const auto [q, s] = kMinorPairs[qs];
                double gm = vp[q];
                if (s != q)
                    gm += vp[s];
                if (r != p) {
                    gm += vr[q];
                    if (s != q)
                        gm += vr[s];
                }
                w[qs] = frequency4[pr][qs] * gm * siblings[pr][qs];
            }
            AddChildren(w, pr, side);
        }
        return Unpadded(side);
    }

    // out[c][b] += the sum over {q, s} of w[{q, s}] T6[p][r][c] T3[q][s][b] for the pair {p, r}:
    // the children of that pair of parents, weighted. Each number takes its terms in the order
    // of the minor pairs, as a loop over pairs and then children would add them (the children of
    // one pair are distinct genotypes). A weight of 0 adds +0, which changes no sum of
    // non-negative terms.
    static void AddChildren(const PairRow& w, int pr, PaddedGenotypeArray& out)
    {
        const MajorChildren& children = kMajorPairChildren[pr];
        for (int i = 0; i < children.count; ++i) {
            const double probability = children.probability[i];
            PaddedRow& row = out[children.genotype[i]];
#pragma GCC unroll 6
            for (int qs = 0; qs < kMinorPairCount; ++qs) {
                const double wc = w[qs] * probability;
                const PaddedRow& t3 = kMinorChildRows[qs];
#pragma GCC unroll 4
                for (int b = 0; b < 4; ++b)
                    row[b] += wc * t3[b];
            }
        }
    }

    static GenotypeArray Unpadded(const PaddedGenotypeArray& padded)
    {
        GenotypeArray out;
        for (int g = 0; g < kMajorGenotypeCount; ++g)
            for (int m = 0; m < kMinorGenotypeCount; ++m)
                out[g][m] = padded[g][m];
        return out;
    }
};

bool CountWithin(int count)
{
    return count >= 0 && count <= kGroupCapacity;
}

bool SetWithin(const RelativeGroupSet& set)
{
    if (!CountWithin(set.count))
        return false;
    for (int i = 0; i < set.count; ++i)
        if (!CountWithin(set.groups[i].count))
            return false;
    return true;
}

} // namespace

double PersonLikelihood(RelativeKind kind, const RelativeRecord& rel, int womanAge, const PenetranceTable& pen, int g,
                        int m)
{
    if (!GeneticTestAllows(GeneticTestOf(rel.geneticTest), g))
        return 0.0;
    return HistoryLikelihoods(kind, rel, womanAge, pen)[static_cast<std::size_t>(OvarianClass(g))][m];
}

double OwnLikelihood(const PatientRecord& record, const PenetranceTable& pen, int g, int m)
{
    if (!GeneticTestAllows(GeneticTestOf(record.geneticTest), g))
        return 0.0;
    const int w = record.age;
    double ovarian = 1.0;
    if (record.ovarianCancer == 0)
        ovarian = pen.OvarianRatioAtOnset(0, w, g);
    else if (record.ageAtOvarianCancer != kUnknownInt)
        ovarian = pen.OvarianRatioAtOnset(record.ovarianCancer, record.ageAtOvarianCancer, g);
    else
        ovarian = pen.OvarianRatio(record.ovarianCancer, w, g);
    return pen.SurvivalPower(1.0, w, g, m) * ovarian;
}

bool WithinModelLimits(const PatientRecord& r)
{
    for (const RelativeGroup* group :
         {&r.sisters, &r.maternalAunts, &r.paternalAunts, &r.daughters, &r.paternalHalfSisters, &r.maternalHalfSisters})
        if (!CountWithin(group->count))
            return false;
    for (const RelativeGroupSet* set :
         {&r.nieces, &r.maternalCousins, &r.paternalCousins, &r.maternalUncleDaughters, &r.paternalUncleDaughters})
        if (!SetWithin(*set))
            return false;
    return r.maternalAunts.count + r.maternalUncleDaughters.count <= kGroupCapacity
           && r.paternalAunts.count + r.paternalUncleDaughters.count <= kGroupCapacity;
}

PosteriorStatus ComputeGenotypePosterior(const PatientRecord& record, const GeneticParameters& params,
                                         const PenetranceTable& pen, GenotypePosterior& posterior)
{
    GenotypeArray& out = posterior.p;
    out = Filled(0.0);
    if (!WithinModelLimits(record))
        return PosteriorStatus::BeyondModelLimits;

    Peeling peel(params, pen, record.age);
    PairTable siblings;

    GenotypeArray mat = peel.ParentSide(record.maternalGrandmother, record.maternalAunts, record.maternalCousins,
                                        record.maternalUncleDaughters, siblings);
    const GenotypeArray maternalHalf = peel.ChildrenLikelihood(record.maternalHalfSisters, kSiblingKind);
    const GenotypeArray mother = LikelihoodVector(kParentKind, record.mother, record.age, pen);
    for (int a = 0; a < 6; ++a)
        for (int b = 0; b < 3; ++b)
            mat[a][b] *= mother[a][b] * maternalHalf[a][b];

    GenotypeArray pat = peel.ParentSide(record.paternalGrandmother, record.paternalAunts, record.paternalCousins,
                                        record.paternalUncleDaughters, siblings);
    const GenotypeArray paternalHalf = peel.ChildrenLikelihood(record.paternalHalfSisters, kSiblingKind);
    for (int a = 0; a < 6; ++a)
        for (int b = 0; b < 3; ++b) {
            double& x = pat[a][b];
            x = GeneticTestAllows(GeneticTestOf(record.fatherGeneticTest), a) ? x * paternalHalf[a][b] : 0.0;
        }

    // The woman's siblings: each sister with her daughters, then each brother through his.
    FillOnes(siblings);
    const int siblingCount = std::max(record.sisters.count, record.nieces.count);
    for (int i = 0; i < siblingCount; ++i) {
        GenotypeArray v = peel.ChildrenLikelihood(Peeling::GroupAt(record.nieces, i), kChildKind);
        if (i < record.sisters.count) {
            const GenotypeArray sister = LikelihoodVector(kSiblingKind, record.sisters.members[i], record.age, pen);
            for (int c = 0; c < 6; ++c)
                for (int f = 0; f < 3; ++f)
                    v[c][f] *= sister[c][f];
        }
        MultiplyTransmittedSums(v, siblings);
    }

    // Parents as unordered pairs {a, r}, {b, s}: the mother takes each distinct assignment, the
    // father the rest of the pair.
    PaddedGenotypeArray children{};
    for (int ar = 0; ar < kMajorPairCount; ++ar) {
        const auto [a, r] = kMajorPairs[ar];
        const auto& matA = mat[a];
        const auto& matR = mat[r];
        const auto& patA = pat[a];
        const auto& patR = pat[r];
        PairRow w;
        for (int bs = 0; bs < kMinorPairCount; ++bs) {
            const auto [b, s] = kMinorPairs[bs];
            double parents = matA[b] * patR[s];
            if (s != b)
                parents += matA[s] * patR[b];
            if (r != a) {
                parents += matR[b] * patA[s];
                if (s != b)
                    parents += matR[s] * patA[b];
            }
            w[bs] = parents * siblings[ar][bs];
        }
        Peeling::AddChildren(w, ar, children);
    }
    out = Peeling::Unpadded(children);

    const GenotypeArray daughters = peel.ChildrenLikelihood(record.daughters, kChildKind);
    const GenotypeArray own = OwnLikelihoodVector(record, pen);
    double sum = 0.0;
    for (int g = 0; g < 6; ++g)
        for (int m = 0; m < 3; ++m) {
            double& x = out[g][m];
            x *= own[g][m] * daughters[g][m];
            sum += x;
        }
    if (!(sum > 0.0) || !std::isfinite(sum)) {
        out = Filled(0.0);
        return PosteriorStatus::InconsistentGeneticTests;
    }
    for (auto& row : out)
        for (double& x : row)
            x /= sum;
    return PosteriorStatus::Ok;
}
