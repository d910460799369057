/*
 * Turns one pedigree into a single patient record plus notes on everything the record cannot hold.
 * The constructor builds an id-to-index map and per-parent child lists. Run then finds the one
 * female target, refuses anyone positive for both genes, and places each relative by their
 * relation to her. It then checks group sizes and stops if any refusal note exists; otherwise it
 * fills the record, notes leftover people and data, sets Ashkenazi origin and imports the header
 * factors. The per-person vectors m_place, m_blood, m_inRecord and m_handled are written while
 * placing and read by every later step, so placement must come first.
 */
#include "pedigree/PedigreeImport.h"

#include "pedigree/PedigreeNumbers.h"

#include <algorithm>
#include <map>

// The final return is reached only for a value outside the three enumerators.
const char* ImportNoteKindName(ImportNoteKind kind)
{
    switch (kind) {
    case ImportNoteKind::Refused: return "refused";
    case ImportNoteKind::Dropped: return "dropped";
    case ImportNoteKind::Approximated: return "approximated";
    }
    return "";
}

std::string FormatImportNote(const ImportNote& note)
{
    // The place is printed only with a person, e.g. "approximated: family F1, person P3 (sister
    // 2): text"; a note for the family or the header lines has no person part.
    std::string s = std::string(ImportNoteKindName(note.kind)) + ": family " + note.familyId;
    if (!note.personId.empty()) {
        s += ", person " + note.personId;
        if (!note.place.empty())
            s += " (" + note.place + ")";
    }
    return s + ": " + note.text;
}

bool PedigreeImportResult::Refused() const
{
    // Several checks can each add a refusal without stopping, so Run asks this once after all of
    // them and every reason ends up in the notes.
    return std::any_of(notes.begin(), notes.end(),
                       [](const ImportNote& n) { return n.kind == ImportNoteKind::Refused; });
}

namespace {

// A height at which the height part of the body-size factor is neutral ((h - 1.6) x 2 + 1.05 =
// 1.1, which the factor's normaliser 1 / 1.1 turns into 1): the height a BMI without one gets.
constexpr double kNeutralHeightM = 1.625;

std::string AgeText(int age)
{
    // The unknown-age marker prints as "AU"; any other value prints as its number.
    return age == kAffectedAtUnknownAge ? std::string("AU") : std::to_string(age);
}

bool BreastAffected(const PedigreePerson& p)
{
    // Any nonzero value in either field counts as affected, not only a positive age.
    return p.breast1 != 0 || p.breast2 != 0;
}

bool HasTestResult(const PedigreePerson& p)
{
    return std::any_of(p.tests.begin(), p.tests.end(),
                       [](const GeneTest& t) { return t.result != GeneTestResult::None; });
}

// Whether a woman outside the record tells anything: an age, a cancer or a test.
bool CarriesInformation(const PedigreePerson& p)
{
    // Age and year of birth count only when positive. Drop also calls this for men placed as
    // relatives.
    return p.age > 0 || p.yearOfBirth > 0 || BreastAffected(p) || p.ovarian != 0 || p.prostate != 0 || p.pancreatic != 0
           || HasTestResult(p);
}

std::string TestText(const GeneTest& t)
{
    // The strings are picked by each enum's underlying value, so the tables must follow the
    // enumerators' order and cover every value.
    static constexpr const char* kTypes[] = {"0", "S", "T"};
    static constexpr const char* kResults[] = {"0", "N", "P", "HET", "HOM"};
    return std::string(kTypes[static_cast<int>(t.type)]) + ":" + kResults[static_cast<int>(t.result)];
}

bool Positive(GeneTestResult r)
{
    // Het and Hom count as positive, as Positive does; Negative and None do not.
    return r == GeneTestResult::Positive || r == GeneTestResult::Het || r == GeneTestResult::Hom;
}

// Used once per pedigree: Run moves m_result out, so a second Run would start from a moved-from
// result.
class Importer {
public:
    // Every per-person vector is sized to the number of people, so any index from m_index or
    // m_children is valid in all of them.
    Importer(const Pedigree& pedigree, const PedigreeImportOptions& options)
        : m_p(pedigree), m_options(options), m_place(pedigree.people.size()), m_blood(pedigree.people.size(), false),
          m_inRecord(pedigree.people.size(), false), m_handled(pedigree.people.size(), false),
          m_children(pedigree.people.size())
    {
        // emplace keeps the first entry for an id, so with duplicate ids the earliest person in
        // file order is the one found.
        for (std::size_t i = 0; i < m_p.people.size(); ++i)
            m_index.emplace(m_p.people[i].id, static_cast<int>(i));
        // Each child is listed under both known parents, in file order; a parent id not in the
        // pedigree gives -1 and is skipped.
        for (std::size_t i = 0; i < m_p.people.size(); ++i)
            for (int parent : {Father(static_cast<int>(i)), Mother(static_cast<int>(i))})
                if (parent >= 0)
                    m_children[static_cast<std::size_t>(parent)].push_back(static_cast<int>(i));
        // The id is set before any check, so even a refused result carries the family id.
        m_result.record.id = m_p.familyId;
    }

    PedigreeImportResult Run()
    {
        // Every later step indexes by m_target, so a missing, duplicated or male target ends the
        // import here.
        if (!FindTarget())
            return std::move(m_result);
        CheckBothGenes();
        PlaceFamily();
        CheckLimits();
        if (m_result.Refused())
            return std::move(m_result);
        FillRecord();
        NotePeople();
        SetAshkenazi();
        ImportFactors();
        return std::move(m_result);
    }

private:
    // One side of the family, for the mother or the father. cousins has one entry per aunt, even
    // an empty one, so its positions match the aunts. uncleDaughters holds only uncles with
    // daughters, so its positions need not match the uncle numbers in the place names.
    struct Side {
        int grandmother = -1;
        int grandfather = -1;
        std::vector<int> aunts;
        std::vector<std::vector<int>> cousins;        // per aunt
        std::vector<std::vector<int>> uncleDaughters; // per uncle with daughters
    };

    const PedigreePerson& P(int i) const { return m_p.people[static_cast<std::size_t>(i)]; }
    // Returns -1 for an id that is not in the pedigree, which every caller treats as an unknown
    // person.
    int Index(const std::string& id) const
    {
        const auto it = m_index.find(id);
        return it == m_index.end() ? -1 : it->second;
    }
    int Father(int i) const { return Index(P(i).fatherId); }
    int Mother(int i) const { return Index(P(i).motherId); }
    bool Female(int i) const { return P(i).sex == PedigreeSex::Female; }

    // With person -1 the note has no person id or place. Otherwise it copies the place held at
    // that moment, so a note made before placement has an empty place.
    void Note(ImportNoteKind kind, int person, std::string text)
    {
        ImportNote note;
        note.kind = kind;
        note.familyId = m_p.familyId;
        if (person >= 0) {
            note.personId = P(person).id;
            note.place = m_place[static_cast<std::size_t>(person)];
        }
        note.text = std::move(text);
        m_result.notes.push_back(std::move(note));
    }

    // Gives person a place in the family; a second, different place refuses the family.
    bool Place(int person, const std::string& place, bool blood)
    {
        if (person < 0)
            return false;
        std::string& current = m_place[static_cast<std::size_t>(person)];
        // Giving the same place twice is accepted, so reaching someone twice by the same relation
        // is harmless. A clash leaves the first place in force.
        if (!current.empty() && current != place) {
            Note(ImportNoteKind::Refused, person,
                 "is both " + current + " and " + place + "; the record holds each person once");
            return false;
        }
        current = place;
        // The blood flag is only ever set, never cleared, so someone placed once as a partner and
        // once as blood counts as blood.
        if (blood)
            m_blood[static_cast<std::size_t>(person)] = true;
        return true;
    }

    // A woman whose data go into the record.
    void Keep(int person, const std::string& place)
    {
        // Only a successful placement marks her as in the record, so a person refused for a clash
        // is not also filled in.
        if (person >= 0 && Place(person, place, true))
            m_inRecord[static_cast<std::size_t>(person)] = true;
    }

    // A placed relative the record leaves out, with the reason.
    void Drop(int person, const std::string& place, const std::string& reason)
    {
        // The placement result is ignored, and m_handled makes NotePeople skip her, so the reason
        // given here is her only note, and only when she carries information.
        Place(person, place, true);
        m_handled[static_cast<std::size_t>(person)] = true;
        if (CarriesInformation(P(person)))
            Note(ImportNoteKind::Dropped, person, reason);
    }

    // Requires exactly one person flagged as target.
    bool FindTarget()
    {
        std::vector<int> targets;
        for (std::size_t i = 0; i < m_p.people.size(); ++i)
            if (m_p.people[i].target)
                targets.push_back(static_cast<int>(i));
        if (targets.empty()) {
            Note(ImportNoteKind::Refused, -1, "no person is the target (Target 1)");
            return false;
        }
        if (targets.size() > 1) {
            std::string ids;
            for (int t : targets)
                ids += (ids.empty() ? "" : ", ") + P(t).id;
            Note(ImportNoteKind::Refused, -1, "several people are the target (Target 1): " + ids);
            return false;
        }
        m_target = targets.front();
        // Place and blood are set before the sex check, so the refusal for a male target names him
        // as "the woman".
        m_place[static_cast<std::size_t>(m_target)] = "the woman";
        m_blood[static_cast<std::size_t>(m_target)] = true;
        if (!Female(m_target)) {
            Note(ImportNoteKind::Refused, m_target, "the target is a man; the record describes a woman");
            return false;
        }
        return true;
    }

    void CheckBothGenes()
    {
        // Every person in the pedigree is checked, placed or not.
        for (std::size_t i = 0; i < m_p.people.size(); ++i) {
            const PedigreePerson& p = m_p.people[i];
            if (Positive(p.Test(Gene::Brca1).result) && Positive(p.Test(Gene::Brca2).result))
                Note(ImportNoteKind::Refused, static_cast<int>(i),
                     "is positive for both BRCA1 and BRCA2; the record holds one result per person");
        }
    }

    // The children of person, in file order, with their other parent placed as a partner.
    std::vector<int> Children(int person, const std::string& partnerPlace)
    {
        // The list is copied, and each partner is placed as non-blood. For a woman the other
        // parent is the child's father; for a man it is the mother. The check against person skips
        // a child who lists the same person as both parents.
        std::vector<int> children = m_children[static_cast<std::size_t>(person)];
        for (int c : children) {
            const int other = Female(person) ? Father(c) : Mother(c);
            if (other >= 0 && other != person)
                Place(other, partnerPlace, false);
        }
        return children;
    }

    // Places relatives in a fixed order: daughters, parents, siblings and half-siblings, nieces,
    // then both sides. Without a known mother it stops after the daughters, so the father,
    // siblings and both sides stay unplaced and m_maternal and m_paternal keep their defaults.
    void PlaceFamily()
    {
        // Her daughters.
        for (int c : Children(m_target, "partner")) {
            if (Female(c)) {
                m_daughters.push_back(c);
                Keep(c, "daughter " + std::to_string(m_daughters.size()));
            } else {
                Place(c, "son", true);
            }
        }

        m_mother = Mother(m_target);
        m_father = Father(m_target);
        if (m_mother < 0)
            return;
        Keep(m_mother, "mother");
        Place(m_father, "father", true);

        // Her sisters and brothers, and the half-sisters by the parent they share.
        std::vector<int> brothers;
        // Siblings come from the mother's children: the same father means full, another father
        // means maternal half. With no known father, a child of her mother who also has none
        // counts as full.
        for (int c : m_children[static_cast<std::size_t>(m_mother)]) {
            if (c == m_target)
                continue;
            if (Father(c) == m_father) {
                if (Female(c)) {
                    m_sisters.push_back(c);
                    Keep(c, "sister " + std::to_string(m_sisters.size()));
                } else {
                    brothers.push_back(c);
                    Place(c, "brother " + std::to_string(brothers.size()), true);
                }
            } else {
                Place(Father(c), "father of her maternal half-siblings", false);
                if (Female(c)) {
                    m_maternalHalfSisters.push_back(c);
                    Keep(c, "maternal half-sister " + std::to_string(m_maternalHalfSisters.size()));
                } else {
                    Place(c, "maternal half-brother", true);
                }
            }
        }
        // Children of both parents, the target included, were handled above, so this loop sees
        // only paternal half-siblings.
        for (int c : m_children[static_cast<std::size_t>(m_father)]) {
            if (Mother(c) == m_mother)
                continue;
            Place(Mother(c), "mother of her paternal half-siblings", false);
            if (Female(c)) {
                m_paternalHalfSisters.push_back(c);
                Keep(c, "paternal half-sister " + std::to_string(m_paternalHalfSisters.size()));
            } else {
                Place(c, "paternal half-brother", true);
            }
        }

        // Runs after all siblings are listed, because niece groups are indexed by sister number.
        PlaceNieces(brothers);
        m_maternal = PlaceSide(m_mother, "maternal");
        m_paternal = PlaceSide(m_father, "paternal");
    }

    void PlaceNieces(const std::vector<int>& brothers)
    {
        // Niece groups come only from sisters 1 to 3; the daughters of later sisters are dropped.
        constexpr std::size_t kSistersWithNieces = 3;
        m_nieces.resize(m_sisters.size());
        for (std::size_t k = 0; k < m_sisters.size(); ++k) {
            const std::string sister = "sister " + std::to_string(k + 1);
            for (int c : Children(m_sisters[k], "partner of " + sister)) {
                const std::string place = "daughter of " + sister;
                // The sister's number is checked before breast status, so an unaffected daughter
                // of sister 4 gets the limit reason, not the unaffected one.
                if (!Female(c))
                    Place(c, "son of " + sister, true);
                else if (k >= kSistersWithNieces)
                    Drop(c, place, "the record keeps the nieces of the first three sisters only");
                else if (!BreastAffected(P(c)))
                    Drop(c, place, "niece without breast cancer; the record keeps only nieces with breast cancer");
                else {
                    m_nieces[k].push_back(c);
                    Keep(c, place);
                }
            }
        }
        for (std::size_t b = 0; b < brothers.size(); ++b) {
            const std::string brother = "brother " + std::to_string(b + 1);
            // first is read before this brother's daughters are seen. If brother 1 has only
            // unaffected daughters, m_brotherNieces stays empty and brother 2's affected daughters
            // are kept.
            const bool first = m_brotherNieces.empty();
            std::vector<int> kept;
            for (int c : Children(brothers[b], "partner of " + brother)) {
                const std::string place = "daughter of " + brother;
                if (!Female(c))
                    Place(c, "son of " + brother, true);
                else if (!BreastAffected(P(c)))
                    Drop(c, place, "niece without breast cancer; the record keeps only nieces with breast cancer");
                else if (!first)
                    Drop(c, place, "the record keeps the nieces of one brother only");
                else {
                    kept.push_back(c);
                    Keep(c, place);
                }
            }
            if (first && !kept.empty())
                m_brotherNieces = kept;
        }
    }

    // Without a known grandmother nothing on this side is placed, not even the grandfather. Aunts
    // and uncles must share both grandparents, so half-aunts and half-uncles stay unplaced and are
    // noted later as outside the record.
    Side PlaceSide(int parent, const std::string& side)
    {
        Side s;
        s.grandmother = Mother(parent);
        s.grandfather = Father(parent);
        if (s.grandmother < 0)
            return s;
        Keep(s.grandmother, side + " grandmother");
        Place(s.grandfather, side + " grandfather", true);
        int uncles = 0;
        for (int c : m_children[static_cast<std::size_t>(s.grandmother)]) {
            if (c == parent || Father(c) != s.grandfather)
                continue;
            if (Female(c)) {
                s.aunts.push_back(c);
                const std::string aunt = side + " aunt " + std::to_string(s.aunts.size());
                Keep(c, aunt);
                std::vector<int> cousins;
                for (int d : Children(c, "partner of " + aunt)) {
                    if (Female(d)) {
                        cousins.push_back(d);
                        Keep(d, "daughter " + std::to_string(cousins.size()) + " of " + aunt);
                    } else {
                        Place(d, "son of " + aunt, true);
                    }
                }
                s.cousins.push_back(cousins);
            } else {
                // The counter counts every uncle, with daughters or not. "uncle 2" may therefore
                // be the first entry in uncleDaughters.
                const std::string uncle = side + " uncle " + std::to_string(++uncles);
                Place(c, uncle, true);
                std::vector<int> daughters;
                for (int d : Children(c, "partner of " + uncle)) {
                    if (Female(d)) {
                        daughters.push_back(d);
                        Keep(d, "daughter " + std::to_string(daughters.size()) + " of " + uncle);
                    } else {
                        Place(d, "son of " + uncle, true);
                    }
                }
                if (!daughters.empty())
                    s.uncleDaughters.push_back(daughters);
            }
        }
        return s;
    }

    void Limit(std::size_t count, const std::string& what)
    {
        // A group larger than kGroupCapacity refuses the family, which also protects the
        // fixed-size groups filled later.
        if (count > static_cast<std::size_t>(kGroupCapacity))
            Note(ImportNoteKind::Refused, -1,
                 std::to_string(count) + " " + what + "; the record holds at most " + std::to_string(kGroupCapacity));
    }

    void CheckLimits()
    {
        // The brother's niece group goes after the sisters' groups in the same nieces set (see
        // FillRecord), so sisters plus that one group must fit together.
        Limit(m_sisters.size() + (m_brotherNieces.empty() ? 0 : 1), "sisters and brothers with daughters");
        Limit(m_daughters.size(), "daughters");
        Limit(m_maternalHalfSisters.size(), "maternal half-sisters");
        Limit(m_paternalHalfSisters.size(), "paternal half-sisters");
        for (std::size_t k = 0; k < m_nieces.size(); ++k)
            Limit(m_nieces[k].size(), "nieces through sister " + std::to_string(k + 1));
        Limit(m_brotherNieces.size(), "nieces through a brother");
        for (const auto& [side, name] : {std::pair{&m_maternal, "maternal"}, std::pair{&m_paternal, "paternal"}}) {
            // Aunts and uncles with daughters are limited as one sum.
            Limit(side->aunts.size() + side->uncleDaughters.size(),
                  std::string(name) + " aunts and uncles with daughters");
            for (std::size_t i = 0; i < side->cousins.size(); ++i)
                Limit(side->cousins[i].size(), "daughters of " + std::string(name) + " aunt " + std::to_string(i + 1));
            for (std::size_t k = 0; k < side->uncleDaughters.size(); ++k)
                Limit(side->uncleDaughters[k].size(),
                      "daughters of " + std::string(name) + " uncle " + std::to_string(k + 1));
        }
    }

    // ---- Filling the record ---------------------------------------------------------------

    // The record's code for the BRCA1 and BRCA2 results of person; notes an approximation.
    int TestCode(int person)
    {
        const PedigreePerson& p = P(person);
        const GeneTestResult b1 = p.Test(Gene::Brca1).result;
        const GeneTestResult b2 = p.Test(Gene::Brca2).result;
        // A person positive for both genes was already refused, so the BRCA1-first order decides
        // nothing in a record that gets filled.
        if (Positive(b1))
            return kTestBrca1;
        if (Positive(b2))
            return kTestBrca2;
        const bool n1 = b1 == GeneTestResult::Negative;
        const bool n2 = b2 == GeneTestResult::Negative;
        if (n1 && n2)
            return kTestNegative;
        // For example, BRCA1 Negative with BRCA2 None gives the approximated note and
        // kTestNegative.
        if (n1 || n2) {
            Note(ImportNoteKind::Approximated, person,
                 std::string("negative for ") + (n1 ? "BRCA1" : "BRCA2") + " only, " + (n1 ? "BRCA2" : "BRCA1")
                     + " untested: kept as negative (for both genes)");
            return kTestNegative;
        }
        return kTestNone;
    }

    // The age a person has reached: Age, or the import year minus Yob when only that is given
    // for someone alive; -99 when unknown.
    int ReachedAge(int person)
    {
        const PedigreePerson& p = P(person);
        if (p.age > 0)
            return p.age;
        // A dead person with only a year of birth gets no age. A computed age outside
        // 1..kMaxPedigreeAge is dropped without a note.
        if (p.yearOfBirth > 0 && !p.dead) {
            // For example, a year of birth 45 years before options.year gives 45.
            const int age = m_options.year - p.yearOfBirth;
            if (age > 0 && age <= kMaxPedigreeAge) {
                Note(ImportNoteKind::Approximated, person,
                     "age " + std::to_string(age) + " from the year of birth " + std::to_string(p.yearOfBirth));
                return age;
            }
        }
        return kUnknownInt;
    }

    RelativeRecord Relative(int person)
    {
        RelativeRecord r;
        // An unknown person (-1) gives a default record, e.g. a missing grandmother.
        if (person < 0)
            return r;
        const PedigreePerson& p = P(person);
        const bool breast = BreastAffected(p);
        r.affectedBreast = breast ? 1 : 0;
        r.bilateral = p.breast2 != 0 ? 1 : 0;
        // An affected woman's age is her first breast cancer age when it is positive. With only
        // BC2 set, or BC1 set to the unknown marker, she is affected with an unknown age.
        r.age = breast ? (p.breast1 > 0 ? p.breast1 : kUnknownInt) : ReachedAge(person);
        r.ageAtSecondBreast = p.breast2 > 0 ? p.breast2 : kUnknownInt;
        r.affectedOvary = p.ovarian != 0 ? 1 : 0;
        r.ageAtOvarianCancer = p.ovarian > 0 ? p.ovarian : kUnknownInt;
        r.geneticTest = TestCode(person);
        return r;
    }

    RelativeGroup Group(const std::vector<int>& people)
    {
        RelativeGroup g;
        g.count = static_cast<int>(people.size());
        // Members are written by position without a bound check; this relies on CheckLimits having
        // refused any group over kGroupCapacity.
        for (std::size_t i = 0; i < people.size(); ++i)
            g.members[i] = Relative(people[i]);
        return g;
    }

    void FillSide(const Side& side, RelativeRecord& grandmother, RelativeGroup& aunts, RelativeGroupSet& cousins,
                  RelativeGroupSet& uncleDaughters)
    {
        grandmother = Relative(side.grandmother);
        aunts = Group(side.aunts);
        // The cousin set gets one group per aunt, which matches side.cousins because PlaceSide
        // pushes an entry for every aunt.
        cousins.count = aunts.count;
        for (std::size_t i = 0; i < side.cousins.size(); ++i)
            cousins.groups[i] = Group(side.cousins[i]);
        uncleDaughters.count = static_cast<int>(side.uncleDaughters.size());
        for (std::size_t k = 0; k < side.uncleDaughters.size(); ++k)
            uncleDaughters.groups[k] = Group(side.uncleDaughters[k]);
    }

    void FillRecord()
    {
        PatientRecord& r = m_result.record;
        const PedigreePerson& self = P(m_target);
        r.age = ReachedAge(m_target);
        // ReachedAge's unknown value is negative; the record stores 0 instead, with a note.
        if (r.age < 0) {
            r.age = 0;
            Note(ImportNoteKind::Approximated, m_target, "her age is not given; recorded as 0, to be entered");
        }
        r.ovarianCancer = self.ovarian != 0 ? 1 : 0;
        r.ageAtOvarianCancer = self.ovarian > 0 ? self.ovarian : kUnknownInt;
        r.geneticTest = TestCode(m_target);
        // Left unset when no father is known.
        if (m_father >= 0)
            r.fatherGeneticTest = TestCode(m_father);

        r.mother = Relative(m_mother);
        r.sisters = Group(m_sisters);
        r.daughters = Group(m_daughters);
        r.maternalHalfSisters = Group(m_maternalHalfSisters);
        r.paternalHalfSisters = Group(m_paternalHalfSisters);
        FillSide(m_maternal, r.maternalGrandmother, r.maternalAunts, r.maternalCousins, r.maternalUncleDaughters);
        FillSide(m_paternal, r.paternalGrandmother, r.paternalAunts, r.paternalCousins, r.paternalUncleDaughters);

        // Niece groups run parallel to the sisters, so sister 4 and later get empty groups. The
        // brother's group goes next: with 2 sisters it is group 2, and count becomes 3.
        r.nieces.count = r.sisters.count;
        for (std::size_t k = 0; k < m_nieces.size(); ++k)
            r.nieces.groups[k] = Group(m_nieces[k]);
        if (!m_brotherNieces.empty())
            r.nieces.groups[static_cast<std::size_t>(r.nieces.count++)] = Group(m_brotherNieces);
    }

    // ---- What the record does not hold ----------------------------------------------------

    void NotePeople()
    {
        for (std::size_t n = 0; n < m_p.people.size(); ++n) {
            const int i = static_cast<int>(n);
            const PedigreePerson& p = P(i);
            if (m_handled[n])
                continue;
            if (!Female(i)) {
                NoteMan(i);
                continue;
            }
            if (!m_inRecord[n] && i != m_target) {
                if (CarriesInformation(p))
                    Note(ImportNoteKind::Dropped, i, "not one of the relatives the record holds");
                continue;
            }
            if (i == m_target && BreastAffected(p))
                Note(ImportNoteKind::Dropped, i,
                     "her own breast cancer (BC1 " + AgeText(p.breast1) + ", BC2 " + AgeText(p.breast2)
                         + "): the record is of a woman without breast cancer");
            // "0" means not a twin; any other value is noted. The target's own twin status is not
            // noted.
            if (i != m_target && p.mzTwin != "0")
                Note(ImportNoteKind::Approximated, i,
                     "identical twin (MZtwin " + p.mzTwin + "): the record has no twins; entered as an ordinary "
                         + m_place[n]);
            std::string other;
            if (p.pancreatic != 0)
                other += "pancreatic cancer " + AgeText(p.pancreatic);
            if (p.prostate != 0)
                other += (other.empty() ? "" : ", ") + std::string("prostate cancer ") + AgeText(p.prostate);
            if (!other.empty())
                Note(ImportNoteKind::Dropped, i, other + ": the record has no place for it");
            NoteOtherData(i);
        }
    }

    // Lists every cancer of a man. The father keeps only his BRCA results (fatherGeneticTest), so
    // his other data go through NoteOtherData. For any other man, every gene test is listed, but
    // not his pathology or extra columns.
    void NoteMan(int i)
    {
        const PedigreePerson& p = P(i);
        std::string cancers;
        for (const auto& [age, name] :
             {std::pair{p.breast1, "breast"}, std::pair{p.breast2, "second breast"}, std::pair{p.ovarian, "ovarian"},
              std::pair{p.prostate, "prostate"}, std::pair{p.pancreatic, "pancreatic"}})
            if (age != 0)
                cancers += (cancers.empty() ? "" : ", ") + std::string(name) + " " + AgeText(age);
        if (!cancers.empty())
            Note(ImportNoteKind::Dropped, i,
                 "a man's cancers (" + cancers + "): the record holds women's cancers only");
        if (i == m_father) {
            NoteOtherData(i);
            return;
        }
        std::string tests;
        for (int g = 0; g < kGeneCount; ++g) {
            const GeneTest& t = p.tests[static_cast<std::size_t>(g)];
            if (t.result != GeneTestResult::None)
                tests += (tests.empty() ? "" : ", ") + std::string(GeneName(static_cast<Gene>(g))) + " " + TestText(t);
        }
        if (!tests.empty())
            Note(ImportNoteKind::Dropped, i,
                 "a man's genetic tests (" + tests + "): the record holds the father's test only");
    }

    // Tests of other genes, pathology and columns without a place, of someone whose BRCA results
    // the record holds.
    void NoteOtherData(int i)
    {
        const PedigreePerson& p = P(i);
        std::string tests;
        // Starting at Palb2 skips the genes before it in the enum order, which this relies on
        // being BRCA1 and BRCA2.
        for (int g = static_cast<int>(Gene::Palb2); g < kGeneCount; ++g) {
            const GeneTest& t = p.tests[static_cast<std::size_t>(g)];
            if (t.result != GeneTestResult::None)
                tests += (tests.empty() ? "" : ", ") + std::string(GeneName(static_cast<Gene>(g))) + " " + TestText(t);
        }
        if (!tests.empty())
            Note(ImportNoteKind::Dropped, i, "tests of other genes (" + tests + "): the record holds BRCA1 and BRCA2");
        std::string pathology;
        // Each character not '0' is named by kPathologyNames at the same index, so the string must
        // be no longer than that table.
        for (std::size_t m = 0; m < p.pathology.size(); ++m)
            if (p.pathology[m] != '0')
                pathology += (pathology.empty() ? "" : ", ") + std::string(kPathologyNames[m]) + " " + p.pathology[m];
        if (!pathology.empty())
            Note(ImportNoteKind::Dropped, i, "tumour pathology (" + pathology + "): the record has no place for it");
        std::string columns;
        for (const std::string& c : p.otherColumns)
            columns += (columns.empty() ? "" : ", ") + c;
        if (!columns.empty())
            Note(ImportNoteKind::Dropped, i, "columns the record has no place for (" + columns + ")");
    }

    // Her own flag sets the record without a note. Otherwise any blood-placed person flagged
    // Ashkenazi sets it with a note. That includes men, dropped nieces and sons, but not partners
    // or unplaced people.
    void SetAshkenazi()
    {
        PatientRecord& r = m_result.record;
        if (P(m_target).ashkenazi) {
            r.ashkenazi = 1;
            return;
        }
        std::string ids;
        for (std::size_t i = 0; i < m_p.people.size(); ++i)
            if (m_blood[i] && m_p.people[i].ashkenazi)
                ids += (ids.empty() ? "" : ", ") + m_p.people[i].id;
        if (ids.empty())
            return;
        r.ashkenazi = 1;
        Note(ImportNoteKind::Approximated, -1,
             "Ashkenazi origin of relatives (" + ids + ") taken as the family's; the woman is not marked");
    }

    void ImportFactors()
    {
        PatientRecord& r = m_result.record;
        const PedigreeFactors& f = m_p.factors;
        // Menarche is taken only when given and positive.
        if (f.menarche && *f.menarche > 0)
            r.ageAtMenarche = *f.menarche;

        // An explicit parity 0 wins: she is recorded as nulliparous and any first-birth age is
        // only noted.
        if (f.parity && *f.parity == 0) {
            r.parity = 0;
            r.ageAtFirstChild = 0;
            if (f.firstLiveBirth)
                Note(ImportNoteKind::Dropped, -1,
                     "first live birth at " + std::to_string(*f.firstLiveBirth)
                         + " with parity 0: kept as nulliparous");
        } else if (f.parity || (f.firstLiveBirth && *f.firstLiveBirth > 0)) {
            r.parity = 1;
            r.ageAtFirstChild = f.firstLiveBirth && *f.firstLiveBirth > 0 ? *f.firstLiveBirth : kUnknownInt;
            if (f.parity && *f.parity > 1)
                Note(ImportNoteKind::Dropped, -1,
                     "the number of live births (" + std::to_string(*f.parity)
                         + "): the record keeps only whether she has children");
        }

        // Not-menopausal takes precedence; a menopause age given alongside it is ignored without a
        // note.
        if (f.notMenopausal)
            r.SetMenopause(kPremenopausal, kUnknownInt);
        else if (f.menopause && *f.menopause > 0)
            r.SetMenopause(kPostmenopausal, *f.menopause);

        double height = 0;
        if (f.heightCm) {
            // Values under 3 are taken as already in metres, e.g. 1.65; otherwise 165 cm becomes
            // 1.65 m through RoundToSignificant.
            if (*f.heightCm < 3) {
                height = *f.heightCm;
                Note(ImportNoteKind::Approximated, -1,
                     "height " + FormatSignificant(*f.heightCm, 6) + " is too small for centimetres: read as metres");
            } else {
                height = RoundToSignificant(*f.heightCm / 100, 6);
            }
            r.heightM = height;
        }
        if (f.bmi) {
            // A BMI without a usable height uses kNeutralHeightM and stores it as the height.
            if (height <= 0) {
                height = kNeutralHeightM;
                r.heightM = height;
                Note(
                    ImportNoteKind::Approximated, -1,
                    "BMI " + FormatSignificant(*f.bmi, 6)
                        + " without a height: height taken as 1.625 m (neither raises nor lowers the risk), the weight from the BMI");
            }
            // Weight is BMI times height squared, e.g. 25 × 1.6 × 1.6 = 64 kg.
            r.weightKg = RoundToSignificant(*f.bmi * height * height, 6);
        }

        if (f.mhtUse) {
            // An MhtUse value not listed leaves hrtUse at its default.
            switch (*f.mhtUse) {
            case MhtUse::Never: r.hrtUse = kHrtNever; break;
            case MhtUse::Former:
                r.hrtUse = kHrtStoppedFiveOrMoreYearsAgo;
                Note(
                    ImportNoteKind::Approximated, -1,
                    "former HRT use (F) does not say how long ago, its type or its length: recorded as stopped 5 or more years ago");
                break;
            case MhtUse::CurrentOestrogen:
            case MhtUse::CurrentCombined:
                r.hrtUse = kHrtCurrent;
                // The type is 0 for oestrogen only and 1 for combined.
                r.hrtType = *f.mhtUse == MhtUse::CurrentOestrogen ? 0 : 1;
                Note(ImportNoteKind::Approximated, -1,
                     "current HRT use does not say for how long: recorded with 0 years used and intended");
                break;
            }
        }
        // Each header line the parser kept as unrecognised gets its own dropped note.
        for (const std::string& other : f.other)
            Note(ImportNoteKind::Dropped, -1, "header '" + other + "': the record has no place for it");
    }

    // Held by reference, so the Importer must not outlive the pedigree or the options.
    const Pedigree& m_p;
    const PedigreeImportOptions& m_options;
    PedigreeImportResult m_result;
    std::map<std::string, int> m_index;
    // An empty string means the person has no place yet.
    std::vector<std::string> m_place;
    std::vector<bool> m_blood;    // placed as a blood relative of the woman
    std::vector<bool> m_inRecord; // her data go into the record
    std::vector<bool> m_handled;  // dropped with a reason of its own
    // Per person, the indices of their children in file order, built once in the constructor.
    std::vector<std::vector<int>> m_children;

    // -1 means unknown; m_mother and m_father are set even when PlaceFamily stops early.
    int m_target = -1;
    int m_mother = -1;
    int m_father = -1;
    std::vector<int> m_sisters;
    std::vector<int> m_daughters;
    std::vector<int> m_maternalHalfSisters;
    std::vector<int> m_paternalHalfSisters;
    std::vector<std::vector<int>> m_nieces; // per sister
    std::vector<int> m_brotherNieces;
    // Left at the defaults (no grandparents, empty groups) when that side is not placed.
    Side m_maternal;
    Side m_paternal;
};

} // namespace

PedigreeImportResult ImportPedigree(const Pedigree& pedigree, const PedigreeImportOptions& options)
{
    // Each call builds a fresh Importer, so no state carries between pedigrees.
    return Importer(pedigree, options).Run();
}
