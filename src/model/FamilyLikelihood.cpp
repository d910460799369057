#include "model/FamilyLikelihood.h"

#include <algorithm>
#include <cmath>

namespace {

// Transmitted sums of a parent pair: X[p][r][q][s] for major genotypes p <= r and minor
// genotypes q <= s of the two parents. Both transmission tables are symmetric in the parents,
// so only that triangle is kept; Pair() maps any ordered pair onto it.
using PairTable = std::array<std::array<std::array<std::array<double, 3>, 3>, 6>, 6>;

double& Pair(PairTable& t, int p, int r, int q, int s)
{
    return t[std::min(p, r)][std::max(p, r)][std::min(q, s)][std::max(q, s)];
}

void FillOnes(PairTable& t)
{
    for (auto& a : t)
        for (auto& b : a)
            for (auto& c : b)
                c.fill(1.0);
}

// product[p][r][q][s] *= sum over the child's genotype (c, f) of
// T6[p][r][c] T3[q][s][f] v[c][f], skipping the impossible children.
void MultiplyTransmittedSums(const GenotypeArray& v, PairTable& product)
{
    for (int q = 0; q < 3; ++q)
        for (int s = q; s < 3; ++s) {
            const auto& t3 = TransmissionMinor[q][s];
            double y[6];
            for (int c = 0; c < 6; ++c)
                y[c] = t3[0] * v[c][0] + t3[1] * v[c][1] + t3[2] * v[c][2];
            for (int p = 0; p < 6; ++p)
                for (int r = p; r < 6; ++r) {
                    const MajorChildren& children = TransmissionMajorChildren[p][r];
                    double x = 0.0;
                    for (int i = 0; i < children.count; ++i)
                        x += children.probability[i] * y[children.genotype[i]];
                    product[p][r][q][s] *= x;
                }
        }
}

GenotypeArray LikelihoodVector(int kind, const RelativeRecord& rel, int womanAge, const PenetranceTable& pen)
{
    GenotypeArray v;
    for (int g = 0; g < kMajorGenotypeCount; ++g)
        for (int m = 0; m < kMinorGenotypeCount; ++m)
            v[g][m] = PersonLikelihood(kind, rel, womanAge, pen, g, m);
    return v;
}

GenotypeArray Filled(double value)
{
    GenotypeArray a;
    for (auto& row : a)
        row.fill(value);
    return a;
}

// Working state of one posterior; large enough for every family within the model's limits.
struct Peeling {
    const GeneticParameters& params;
    const PenetranceTable& pen;
    int womanAge;
    PairTable children; // scratch for ChildrenLikelihood

    // Likelihood of the histories of a parent's children given the parent's genotype (g, m),
    // the other parent drawn from the population; 1 for no children.
    GenotypeArray ChildrenLikelihood(const RelativeGroup& group, int kind)
    {
        if (group.count == 0)
            return Filled(1.0);
        FillOnes(children);
        for (int i = 0; i < group.count; ++i)
            MultiplyTransmittedSums(LikelihoodVector(kind, group.members[i], womanAge, pen), children);
        GenotypeArray out;
        for (int g = 0; g < 6; ++g)
            for (int m = 0; m < 3; ++m) {
                double sum = 0.0;
                for (int p = 0; p < 6; ++p)
                    for (int q = 0; q < 3; ++q)
                        sum += params.majorFrequency[p] * params.minorFrequency[q] * Pair(children, g, p, m, q);
                out[g][m] = sum;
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
            for (int c = 0; c < 6; ++c)
                for (int f = 0; f < 3; ++f)
                    v[c][f] *= PersonLikelihood(kParentKind, aunts.members[i], womanAge, pen, c, f);
            MultiplyTransmittedSums(v, siblings);
        }
        for (int k = 0; k < uncleDaughters.count; ++k)
            MultiplyTransmittedSums(ChildrenLikelihood(uncleDaughters.groups[k], kSiblingKind), siblings);

        const auto& mf = params.majorFrequency;
        const auto& nf = params.minorFrequency;
        GenotypeArray side = Filled(0.0);
        for (int p = 0; p < 6; ++p)
            for (int r = p; r < 6; ++r)
                for (int q = 0; q < 3; ++q)
                    for (int s = q; s < 3; ++s) {
                        double gm = vgm[p][q];
                        if (s != q)
                            gm += vgm[p][s];
                        if (r != p) {
                            gm += vgm[r][q];
                            if (s != q)
                                gm += vgm[r][s];
                        }
                        const double w = mf[p] * nf[q] * mf[r] * nf[s] * gm * siblings[p][r][q][s];
                        if (w == 0.0)
                            continue;
                        AddChildren(w, p, r, q, s, side);
                    }
        return side;
    }

    static void AddChildren(double w, int p, int r, int q, int s, GenotypeArray& out)
    {
        const MajorChildren& children = TransmissionMajorChildren[p][r];
        const auto& t3 = TransmissionMinor[q][s];
        for (int i = 0; i < children.count; ++i) {
            const double wc = w * children.probability[i];
            auto& row = out[children.genotype[i]];
            row[0] += wc * t3[0];
            row[1] += wc * t3[1];
            row[2] += wc * t3[2];
        }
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

double PersonLikelihood(int kind, const RelativeRecord& rel, int womanAge, const PenetranceTable& pen, int g, int m)
{
    double l = 1.0;
    const int a = rel.age;
    if (a > 0) {
        if (rel.bilateral == 1) {
            const double first = pen.BreastDecrement(a, g, m);
            l = rel.ageAtSecondBreast < 1 ? first * first : first * pen.BreastDecrement(rel.ageAtSecondBreast, g, m);
        } else if (rel.affectedBreast == 0) {
            l = pen.SurvivalAt(a, g, m);
        } else {
            l = pen.BandDecrement(a, g, m);
        }
        if (!(rel.affectedBreast == 1 && rel.affectedOvary == 0)) {
            if (rel.ageAtOvarianCancer > 0 && rel.affectedOvary != 0)
                l *= pen.OvarianRatioAtOnset(rel.affectedOvary, rel.ageAtOvarianCancer, g);
            else
                l *= pen.OvarianRatioAtOnset(rel.affectedOvary, a, g);
        }
    } else if (a < 0) {
        int e = 0;
        if (rel.bilateral == 1 && rel.ageAtSecondBreast > 0) {
            e = rel.ageAtSecondBreast;
        } else if (rel.affectedOvary == 1 && rel.ageAtOvarianCancer > 0) {
            e = rel.ageAtOvarianCancer;
        } else {
            switch (kind) {
            case kGrandmotherKind:
                e = 70;
                break;
            case kParentKind:
                e = std::min(womanAge + 25, 70);
                break;
            case kSiblingKind:
                e = womanAge;
                break;
            default:
                e = std::max(womanAge - 25, 20);
                break;
            }
        }
        if (e < 20 && (rel.affectedBreast != 0 || rel.bilateral != 0))
            e = 20;
        const double s = pen.SurvivalAt(e, g, m);
        if (rel.bilateral == 1) {
            const double oneBreast = 1.0 - std::sqrt(s);
            l = oneBreast * oneBreast;
        } else if (rel.affectedBreast == 0) {
            l = s;
        } else {
            l = 1.0 - s;
        }
        if (!(rel.affectedBreast == 1 && rel.affectedOvary == 0)) {
            if (rel.ageAtOvarianCancer > 0 && rel.affectedOvary == 1)
                l *= pen.OvarianRatioAtOnset(1, rel.ageAtOvarianCancer, g);
            else
                l *= pen.OvarianRatio(rel.affectedOvary, e, g);
        }
    }
    if (!GeneticTestAllows(GeneticTestOf(rel.geneticTest), g))
        return 0.0;
    return l;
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
    for (const RelativeGroup* group : {&r.sisters, &r.maternalAunts, &r.paternalAunts, &r.daughters,
                                       &r.paternalHalfSisters, &r.maternalHalfSisters})
        if (!CountWithin(group->count))
            return false;
    for (const RelativeGroupSet* set : {&r.nieces, &r.maternalCousins, &r.paternalCousins,
                                        &r.maternalUncleDaughters, &r.paternalUncleDaughters})
        if (!SetWithin(*set))
            return false;
    return r.maternalAunts.count + r.maternalUncleDaughters.count <= kGroupCapacity &&
           r.paternalAunts.count + r.paternalUncleDaughters.count <= kGroupCapacity;
}

PosteriorStatus ComputeGenotypePosterior(const PatientRecord& record, const GeneticParameters& params,
                                         const PenetranceTable& pen, GenotypePosterior& posterior)
{
    GenotypeArray& out = posterior.p;
    out = Filled(0.0);
    if (!WithinModelLimits(record))
        return PosteriorStatus::BeyondModelLimits;

    Peeling peel{params, pen, record.age, {}};
    PairTable siblings;

    GenotypeArray mat = peel.ParentSide(record.maternalGrandmother, record.maternalAunts, record.maternalCousins,
                                        record.maternalUncleDaughters, siblings);
    const GenotypeArray maternalHalf = peel.ChildrenLikelihood(record.maternalHalfSisters, kSiblingKind);
    for (int a = 0; a < 6; ++a)
        for (int b = 0; b < 3; ++b)
            mat[a][b] *= PersonLikelihood(kParentKind, record.mother, record.age, pen, a, b) * maternalHalf[a][b];

    GenotypeArray pat = peel.ParentSide(record.paternalGrandmother, record.paternalAunts, record.paternalCousins,
                                        record.paternalUncleDaughters, siblings);
    const GenotypeArray paternalHalf = peel.ChildrenLikelihood(record.paternalHalfSisters, kSiblingKind);
    for (int a = 0; a < 6; ++a)
        for (int b = 0; b < 3; ++b)
            pat[a][b] = GeneticTestAllows(GeneticTestOf(record.fatherGeneticTest), a) ? pat[a][b] * paternalHalf[a][b] : 0.0;

    // The woman's siblings: each sister with her daughters, then each brother through his.
    FillOnes(siblings);
    const int siblingCount = std::max(record.sisters.count, record.nieces.count);
    for (int i = 0; i < siblingCount; ++i) {
        GenotypeArray v = peel.ChildrenLikelihood(Peeling::GroupAt(record.nieces, i), kChildKind);
        if (i < record.sisters.count)
            for (int c = 0; c < 6; ++c)
                for (int f = 0; f < 3; ++f)
                    v[c][f] *= PersonLikelihood(kSiblingKind, record.sisters.members[i], record.age, pen, c, f);
        MultiplyTransmittedSums(v, siblings);
    }

    // Parents as unordered pairs {a, r}, {b, s}: the mother takes each distinct assignment, the
    // father the rest of the pair.
    for (int a = 0; a < 6; ++a)
        for (int r = a; r < 6; ++r)
            for (int b = 0; b < 3; ++b)
                for (int s = b; s < 3; ++s) {
                    double parents = mat[a][b] * pat[r][s];
                    if (s != b)
                        parents += mat[a][s] * pat[r][b];
                    if (r != a) {
                        parents += mat[r][b] * pat[a][s];
                        if (s != b)
                            parents += mat[r][s] * pat[a][b];
                    }
                    const double w = parents * siblings[a][r][b][s];
                    if (w == 0.0)
                        continue;
                    Peeling::AddChildren(w, a, r, b, s, out);
                }

    const GenotypeArray daughters = peel.ChildrenLikelihood(record.daughters, kChildKind);
    double sum = 0.0;
    for (int g = 0; g < 6; ++g)
        for (int m = 0; m < 3; ++m) {
            out[g][m] *= OwnLikelihood(record, pen, g, m) * daughters[g][m];
            sum += out[g][m];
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
