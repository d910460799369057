// SPDX-License-Identifier: Apache-2.0
#include "pedigree/PedigreeExport.h"

#include "model/FamilyLikelihood.h"
#include "pedigree/PedigreeNumbers.h"

#include <algorithm>

// The person part appears only when personId is not empty, e.g. "family F1, person Sis2: text"
// against "family F1: text" for a warning about the family or her factors.
std::string FormatExportWarning(const ExportWarning& warning)
{
    std::string s = "family " + warning.familyId;
    if (!warning.personId.empty())
        s += ", person " + warning.personId;
    return s + ": " + warning.text;
}

// The family id comes from the result's pedigree, which Run fills even when the family is refused,
// so the message can name the family whose text is withheld.
std::string FormatExportRefusal(const PedigreeExportResult& result)
{
    return "refused: family " + result.pedigree.familyId + ": " + result.refused + "; not written";
}

namespace {

// Weights and HRT years in the warning texts go through here, at 6 significant digits.
std::string Years(double value)
{
    return FormatSignificant(value, 6);
}

// The format as the warnings name it.
const char* LossFormatName(PedigreeFormat format)
{
    switch (format) {
    case PedigreeFormat::CanRisk: return "CanRisk 2";
    case PedigreeFormat::Boadicea: return "BOADICEA";
    case PedigreeFormat::Ped: return "PED";
    }
    // Reached only for a value outside the three enumerators; the warnings that use it would then
    // name an empty format.
    return "";
}

// Joins the ids with ", " in the order given; an empty vector gives an empty string.
std::string IdList(const std::vector<std::string>& ids)
{
    std::string list;
    for (const std::string& id : ids)
        list += (list.empty() ? "" : ", ") + id;
    return list;
}

// Builds one family in a single Run call. It keeps references to the record and options, so both
// must outlive it. m_result collects the people, factors and warnings, and the two id lists
// collect ages that are written unknown.
class Exporter {
public:
    Exporter(const PatientRecord& record, const std::string& familyId, const PedigreeExportOptions& options)
        : m_record(record), m_options(options)
    {
        m_result.pedigree.familyId = familyId;
    }

    // People are added in a fixed order, so the file order is fixed too. Parents are linked by id
    // strings, so a person may name a parent who is added later, as Father names PatGF and PatGM.
    PedigreeExportResult Run()
    {
        const PatientRecord& r = m_record;
        AddWoman();
        // C++17 evaluates the right side of the assignment first, so TestsFor may add a warning
        // before AddMan runs. TestsFor touches only the warnings, never the people.
        AddMan("Father", "PatGF", "PatGM").tests = TestsFor("Father", r.fatherGeneticTest);
        AddRelative("Mother", r.mother, kParentKind, "MatGF", "MatGM");
        AddMan("PatGF", "", "");
        AddRelative("PatGM", r.paternalGrandmother, kGrandmotherKind, "", "");
        AddMan("MatGF", "", "");
        AddRelative("MatGM", r.maternalGrandmother, kGrandmotherKind, "", "");

        // A niece group whose index is below the sister count holds that sister's daughters. A
        // later group implies a brother, and brothers are numbered only for groups that have
        // daughters. Example: 2 sisters and niece counts {1,0,0,2} give Sis1D1 under Sis1 and
        // Sis1Pt; groups 2 and 3 are skipped as empty; group 4 becomes Bro1 with Bro1Pt and
        // Bro1D1, Bro1D2.
        const int sisters = GroupSize(r.sisters.count);
        for (int i = 0; i < sisters; ++i)
            AddRelative("Sis" + Number(i), Member(r.sisters, i), kSiblingKind, "Father", "Mother");
        const int nieceGroups = GroupSize(r.nieces.count);
        int brother = 0;
        for (int g = 0; g < nieceGroups; ++g) {
            const RelativeGroup& daughters = r.nieces.groups[static_cast<std::size_t>(g)];
            if (GroupSize(daughters.count) == 0)
                continue;
            if (g < sisters) {
                AddChildren("Sis" + Number(g), daughters, false, kChildKind);
            } else {
                const std::string id = "Bro" + Number(brother++);
                AddMan(id, "Father", "Mother");
                AddChildren(id, daughters, true, kChildKind);
            }
        }
        AddHalfSisters("PHSis", "PHSMo", r.paternalHalfSisters, true);
        AddHalfSisters("MHSis", "MHSFa", r.maternalHalfSisters, false);
        AddParentSide("Mat", "MatGF", "MatGM", r.maternalAunts, r.maternalCousins, r.maternalUncleDaughters,
                      "maternal");
        AddParentSide("Pat", "PatGF", "PatGM", r.paternalAunts, r.paternalCousins, r.paternalUncleDaughters,
                      "paternal");
        // Partner exists only to father her daughters, so he is left out when she has none.
        if (GroupSize(r.daughters.count) > 0) {
            AddMan("Partner", "", "");
            for (int i = 0; i < GroupSize(r.daughters.count); ++i)
                AddRelative("Dau" + Number(i), Member(r.daughters, i), kChildKind, "Partner", "Self");
        }

        // The factors go first, so their warnings come before the age lists. The format warnings
        // come last; for BOADICEA and PED they rely on the factors being set and then clear them.
        AddFactors();
        // A PED file writes no ages, so neither age list is reported for it.
        if (m_options.format != PedigreeFormat::Ped) {
            if (!m_unknownAges.empty())
                Warn("", "relatives of unknown age, written with age 0 (unknown): " + IdList(m_unknownAges));
            if (!m_uAges.empty())
                Warn(
                    "",
                    "ages given as u, written as unknown, which comes back as ? (u leaves a relative's history out of her risk, ? estimates the age): "
                        + IdList(m_uAges));
        }
        AddFormatWarnings();
        // Every person's name is set to her id. The woman's Ashkenazi flag is copied to everyone
        // in the family.
        for (PedigreePerson& p : m_result.pedigree.people) {
            p.name = p.id;
            p.ashkenazi = r.ashkenazi != 0;
        }
        // The refusal is checked on the finished pedigree. The result still carries the people and
        // warnings, and Writable() turns false.
        if (auto refusal = ReaderRefusal(m_result.pedigree, m_options.format))
            m_result.refused = *refusal;
        // Moving out the member means Run is meant to be called once per Exporter.
        return std::move(m_result);
    }

private:
    // A group's count as the record can hold it: within 0 .. kGroupCapacity.
    static int GroupSize(int count) { return std::clamp(count, 0, kGroupCapacity); }
    // Turns a 0-based index into the 1-based suffix of an id: 0 gives "1", as in Sis1.
    static std::string Number(int index) { return std::to_string(index + 1); }
    // There is no bounds check here; every caller keeps i below GroupSize of the group's count.
    static const RelativeRecord& Member(const RelativeGroup& group, int i)
    {
        return group.members[static_cast<std::size_t>(i)];
    }

    // The family id is stamped on each warning. An empty personId marks a warning about the family
    // or her factors.
    void Warn(const std::string& personId, const std::string& text)
    {
        m_result.warnings.push_back({m_result.pedigree.familyId, personId, text});
    }

    // The returned reference points into the people vector. It stays valid only until the next
    // Add, because push_back may reallocate, so callers finish with one person before adding the
    // next.
    PedigreePerson& Add(const std::string& id, PedigreeSex sex, const std::string& father, const std::string& mother)
    {
        PedigreePerson p;
        p.id = id;
        p.sex = sex;
        p.fatherId = father;
        p.motherId = mother;
        m_result.pedigree.people.push_back(std::move(p));
        return m_result.pedigree.people.back();
    }

    PedigreePerson& AddMan(const std::string& id, const std::string& father, const std::string& mother)
    {
        return Add(id, PedigreeSex::Male, father, mother);
    }

    // Every gene starts value-initialized, which means untested. Only the negative code touches
    // two genes. An unknown code adds a warning, except for PED, and is still written as untested.
    std::array<GeneTest, kGeneCount> TestsFor(const std::string& id, int code)
    {
        std::array<GeneTest, kGeneCount> tests{};
        const GeneTest negative{GeneTestType::Search, GeneTestResult::Negative};
        const GeneTest positive{GeneTestType::Search, GeneTestResult::Positive};
        switch (code) {
        case kTestNone: break;
        case kTestNegative:
            tests[static_cast<std::size_t>(Gene::Brca1)] = negative;
            tests[static_cast<std::size_t>(Gene::Brca2)] = negative;
            break;
        case kTestBrca1: tests[static_cast<std::size_t>(Gene::Brca1)] = positive; break;
        case kTestBrca2: tests[static_cast<std::size_t>(Gene::Brca2)] = positive; break;
        default:
            if (!Ped())
                Warn(id, "genetic test code " + std::to_string(code) + " is not a known result; written as untested");
        }
        return tests;
    }

    // An age for the Age column: 1..125, or 0 when not known.
    int WrittenAge(const std::string& id, int age)
    {
        // Zero and negative codes both mean unknown and return 0 without a warning. An age above
        // kMaxPedigreeAge is clamped and named, e.g. 130 becomes kMaxPedigreeAge.
        if (age <= 0)
            return 0;
        if (age > kMaxPedigreeAge) {
            if (!Ped())
                Warn(id, "age " + std::to_string(age) + " written as " + std::to_string(kMaxPedigreeAge));
            return kMaxPedigreeAge;
        }
        return age;
    }

    bool Ped() const { return m_options.format == PedigreeFormat::Ped; }

    // A loss of her factors: a warning of its own in a CanRisk file, which holds them; the other
    // formats hold none and name them all in one warning.
    void FactorLoss(const std::string& text)
    {
        // For BOADICEA and PED these single warnings are dropped; AddFormatWarnings names all the
        // lost factors together instead.
        if (m_options.format == PedigreeFormat::CanRisk)
            Warn("", text);
    }

    // A positive age goes through WrittenAge, so it is clamped. Zero or a negative age becomes
    // kAffectedAtUnknownAge, written as AU.
    int Diagnosis(const std::string& id, int age) { return age > 0 ? WrittenAge(id, age) : kAffectedAtUnknownAge; }

    // A known age gives options.year minus age: age 40 in year Y gives Y−40. An unknown age gives
    // 0.
    void SetYearOfBirth(PedigreePerson& p) { p.yearOfBirth = p.age > 0 ? m_options.year - p.age : 0; }

    void AddWoman()
    {
        // The woman is the target, and her parents are the fixed ids Father and Mother. Of her own
        // cancers only ovarian cancer is taken from the record.
        PedigreePerson& self = Add("Self", PedigreeSex::Female, "Father", "Mother");
        self.target = true;
        self.age = WrittenAge("Self", m_record.age);
        SetYearOfBirth(self);
        if (m_record.ovarianCancer != 0) {
            self.ovarian = Diagnosis("Self", m_record.ageAtOvarianCancer);
            // In the record 0 is the age "u". It still becomes AU, but it is listed among the u
            // ages for the warning.
            if (m_record.ageAtOvarianCancer == 0)
                m_uAges.push_back("Self (age at ovarian cancer)");
        }
        self.tests = TestsFor("Self", m_record.geneticTest);
    }

    PedigreePerson& AddRelative(const std::string& id, const RelativeRecord& r, RelativeKind kind,
                                const std::string& father, const std::string& mother)
    {
        PedigreePerson& p = Add(id, PedigreeSex::Female, father, mother);
        // A ticked second breast on its own still counts as breast cancer, so breast1 is written
        // as well.
        const bool breast = r.affectedBreast != 0 || r.bilateral != 0;
        if (r.bilateral != 0 && r.affectedBreast == 0 && !Ped())
            Warn(
                id,
                "second breast affected without breast cancer ticked: written as breast cancer in both breasts, which comes back ticked");
        if (breast)
            p.breast1 = Diagnosis(id, r.age);
        if (r.bilateral != 0)
            p.breast2 = Diagnosis(id, r.ageAtSecondBreast);
        if (r.affectedOvary != 0)
            p.ovarian = Diagnosis(id, r.ageAtOvarianCancer);
        // latest is the greatest of the written diagnosis values, 0 when she has none.
        int latest = 0;
        for (int diagnosis : {p.breast1, p.breast2, p.ovarian})
            latest = std::max(latest, diagnosis);
        // With breast cancer the record's age is the age at the first diagnosis and her present
        // age is not known: the latest age at diagnosis stands for it (a reader needs an age or a
        // year of birth for everyone with a cancer). Otherwise the record's age is the age she has
        // reached, written as it is; an ovarian cancer after it cannot be, and readers refuse it.
        int age = breast ? latest : WrittenAge(id, r.age);
        // Records that a u age (r.age == 0) was covered by a written ovarian-cancer age, so that
        // it is not also reported as u.
        bool ageReplaced = false;
        // Example: no breast cancer, age 40 and ovarian cancer at 45 give a warning and an Age of
        // 45.
        if (!breast && latest > age) {
            if (!Ped())
                Warn(id, (age > 0 ? "age " + std::to_string(age) + " is below her age at ovarian cancer, "
                                  : std::string(r.age == 0 ? "age u" : "age ?") + " with ovarian cancer at ")
                             + std::to_string(latest) + ": written as " + std::to_string(latest)
                             + ", which comes back as her age");
            age = latest;
            ageReplaced = true;
        }
        // A cancer at an unknown age with no age known at all: readers need a year of birth, so she
        // is written at the age the model itself takes for her.
        const bool cancer = breast || r.affectedOvary != 0;
        // This applies only when the woman's own age is known, because the assumed age is derived
        // from it. For breast cancer the Age column reads back as the age at diagnosis, so
        // ageReplaced stays false and a u age is still reported.
        if (cancer && age <= 0 && m_record.age > 0) {
            age = WrittenAge(id, AssumedRelativeAge(kind, r, m_record.age));
            if (!Ped())
                Warn(id, std::string(breast && r.affectedOvary != 0 ? "breast and ovarian cancer"
                                     : breast                       ? "breast cancer"
                                                                    : "ovarian cancer")
                             + " at an unknown age, written as AU with the age the model assumes, "
                             + std::to_string(age) + (breast ? "" : ", which comes back as her age"));
            ageReplaced = !breast;
        }
        p.age = age;
        SetYearOfBirth(p);
        // Any 0 age the record relied on (her age unless replaced, the second breast, or the
        // ovarian cancer) puts her in the u list. Failing that, a written Age of 0 puts her in the
        // unknown list, so no relative is in both.
        const bool uAge = (r.age == 0 && !ageReplaced) || (r.bilateral != 0 && r.ageAtSecondBreast == 0)
                          || (r.affectedOvary != 0 && r.ageAtOvarianCancer == 0);
        if (uAge)
            m_uAges.push_back(id);
        else if (p.age == 0)
            m_unknownAges.push_back(id);
        p.tests = TestsFor(id, r.geneticTest);
        return p;
    }

    // The daughters of a sister (her partner is made up) or of a man (their mother is).
    void AddChildren(const std::string& parent, const RelativeGroup& daughters, bool parentIsMan, RelativeKind kind)
    {
        // The made-up partner takes the parent's id plus "Pt", e.g. Sis1Pt, and has the opposite
        // sex. The daughters are the parent's id plus D and a number, e.g. Sis1D1. Callers call
        // this only for a group with daughters.
        const std::string partner = parent + "Pt";
        Add(partner, parentIsMan ? PedigreeSex::Female : PedigreeSex::Male, "", "");
        const std::string& father = parentIsMan ? parent : partner;
        const std::string& mother = parentIsMan ? partner : parent;
        for (int j = 0; j < GroupSize(daughters.count); ++j)
            AddRelative(parent + "D" + Number(j), Member(daughters, j), kind, father, mother);
    }

    // Nothing is added without half-sisters, not even the other parent. Paternal half-sisters
    // share Father, and maternal ones share Mother.
    void AddHalfSisters(const std::string& prefix, const std::string& otherParent, const RelativeGroup& group,
                        bool paternal)
    {
        if (GroupSize(group.count) == 0)
            return;
        Add(otherParent, paternal ? PedigreeSex::Female : PedigreeSex::Male, "", "");
        for (int i = 0; i < GroupSize(group.count); ++i)
            AddRelative(prefix + Number(i), Member(group, i), kSiblingKind, paternal ? "Father" : otherParent,
                        paternal ? otherParent : "Mother");
    }

    // Aunts are daughters of the grandparents at the parent's generation, hence kParentKind;
    // cousins are at her generation, hence kSiblingKind. A cousin group past the aunt count is
    // dropped with a warning, in every format. Uncles exist only for non-empty groups and are
    // numbered consecutively.
    void AddParentSide(const std::string& side, const std::string& grandfather, const std::string& grandmother,
                       const RelativeGroup& aunts, const RelativeGroupSet& cousins,
                       const RelativeGroupSet& uncleDaughters, const std::string& sideName)
    {
        const int auntCount = GroupSize(aunts.count);
        for (int i = 0; i < auntCount; ++i)
            AddRelative(side + "A" + Number(i), Member(aunts, i), kParentKind, grandfather, grandmother);
        for (int i = 0; i < GroupSize(cousins.count); ++i) {
            const RelativeGroup& daughters = cousins.groups[static_cast<std::size_t>(i)];
            if (GroupSize(daughters.count) == 0)
                continue;
            if (i < auntCount)
                AddChildren(side + "A" + Number(i), daughters, false, kSiblingKind);
            else
                Warn("", "the daughters of " + sideName + " aunt " + Number(i) + " are not written: the record has "
                             + std::to_string(auntCount) + " " + sideName + " aunts");
        }
        int uncle = 0;
        for (int k = 0; k < GroupSize(uncleDaughters.count); ++k) {
            const RelativeGroup& daughters = uncleDaughters.groups[static_cast<std::size_t>(k)];
            if (GroupSize(daughters.count) == 0)
                continue;
            const std::string id = side + "U" + Number(uncle++);
            AddMan(id, grandfather, grandmother);
            AddChildren(id, daughters, true, kSiblingKind);
        }
    }

    // A factor the record leaves out stays unset, so the CanRisk writer leaves out its header
    // line.
    void AddFactors()
    {
        const PatientRecord& r = m_record;
        PedigreeFactors& f = m_result.pedigree.factors;
        const std::string format = LossFormatName(m_options.format);
        if (r.ageAtMenarche > 0)
            f.menarche = r.ageAtMenarche;
        // A non-zero parity is written only with a positive age at first child or a code below −5.
        // Any other age at first child leaves parity unset.
        if (r.parity == 0) {
            f.parity = 0;
        } else if (r.ageAtFirstChild > 0) {
            f.parity = 1;
            f.firstLiveBirth = r.ageAtFirstChild;
        } else if (r.ageAtFirstChild < -5) {
            f.parity = 1; // parous, age at first child not known
        }
        if (f.parity == 1)
            FactorLoss(
                "parous: written as parity 1, which CanRisk reads as exactly one live birth (the record keeps only whether she has children)");

        switch (r.menopause.status) {
        case kPremenopausal:
            FactorLoss(std::string("premenopausal: ") + format + " files have no way to say so; not written");
            break;
        case kPerimenopausal:
            // The present age stands in for the menopause age only when it is known; otherwise
            // nothing is written and nothing is warned.
            if (r.age > 0) {
                f.menopause = r.age;
                FactorLoss("perimenopausal: written as menopause at her present age, " + std::to_string(r.age));
            }
            break;
        case kMenopauseNoInformation: break;
        default:
            if (r.menopause.ageAtMenopause > 0)
                f.menopause = r.menopause.ageAtMenopause;
            else
                FactorLoss("postmenopausal at an unknown age: not written (" + format
                           + " files hold an age at menopause)");
        }

        // A height above 100 is taken as centimetres: 165 becomes 1.65 m and is written as 165 cm.
        // The 1e-7 floor keeps a zero height out of the BMI division. Example: 60 kg at 1.5 m
        // gives 60/2.25, about 26.67.
        const double height = r.heightM > 100 ? r.heightM * 0.01 : r.heightM;
        if (height > 1e-7) {
            f.heightCm = RoundToSignificant(height * 100, 6);
            if (r.weightKg > 1e-7)
                f.bmi = RoundToSignificant(r.weightKg / (height * height), 10);
        } else if (r.weightKg > 1e-7) {
            FactorLoss("weight " + Years(r.weightKg) + " kg without a height: no BMI written");
        }

        // An HRT type of 0 is oestrogen-only. Any hrtUse code other than never or the two stopped
        // codes counts as current use.
        if (r.hrtUse == kHrtNever) {
            f.mhtUse = MhtUse::Never;
        } else if (r.hrtUse == kHrtStoppedFiveOrMoreYearsAgo || r.hrtUse == kHrtStoppedLessThanFiveYearsAgo) {
            f.mhtUse = MhtUse::Former;
            if (r.hrtUse == kHrtStoppedLessThanFiveYearsAgo)
                FactorLoss("HRT stopped less than 5 years ago: written as former use (F), which does not say when");
            if (r.hrtType == 0)
                FactorLoss(
                    "oestrogen-only HRT of a former user: written as former use (F), which does not say the type");
        } else {
            f.mhtUse = r.hrtType == 0 ? MhtUse::CurrentOestrogen : MhtUse::CurrentCombined;
        }
        // Years are listed only when non-zero. Former users never report intended years, and only
        // those who stopped less than 5 years ago report the years since. Example: a current user
        // with 3 used and 2 intended gives "3 used, 2 intended".
        if (r.hrtUse != kHrtNever) {
            std::string years;
            const auto add = [&years](double value, const char* what) {
                if (value != 0.0)
                    years += (years.empty() ? "" : ", ") + Years(value) + " " + what;
            };
            add(r.hrtYearsUsed, "used");
            if (r.hrtUse != kHrtStoppedFiveOrMoreYearsAgo && r.hrtUse != kHrtStoppedLessThanFiveYearsAgo)
                add(r.hrtYearsIntended, "intended");
            if (r.hrtUse == kHrtStoppedLessThanFiveYearsAgo)
                add(r.hrtYearsSinceUse, "since last use");
            if (!years.empty())
                FactorLoss("HRT years (" + years + ") are not written: " + format + " files have no place for them");
        }

        std::string benign;
        for (const auto& [flag, name] :
             {std::pair{r.hyperplasia, "hyperplasia"}, std::pair{r.atypicalHyperplasia, "atypical hyperplasia"},
              std::pair{r.lcis, "LCIS"}})
            if (flag != 0)
                benign += (benign.empty() ? "" : ", ") + std::string(name);
        if (!benign.empty())
            FactorLoss("benign breast disease (" + benign + ") is not written: " + format
                       + " files have no place for it");
    }

    // CanRisk is left as it is. BOADICEA reads both the set factors and the record, so the one
    // warning covers what FactorLoss would have named separately. Weight is listed only without a
    // height, since otherwise it went into the BMI.
    void AddFormatWarnings()
    {
        PedigreeFactors& f = m_result.pedigree.factors;
        if (m_options.format == PedigreeFormat::Boadicea) {
            std::string given;
            const auto add = [&given](bool present, const char* name) {
                if (present)
                    given += (given.empty() ? "" : ", ") + std::string(name);
            };
            add(f.menarche.has_value(), "menarche");
            add(f.parity.has_value() || f.firstLiveBirth.has_value(), "parity");
            add(f.menopause.has_value(), "menopause");
            add(f.heightCm.has_value(), "height");
            add(f.bmi.has_value(), "BMI");
            add(f.mhtUse.has_value() && *f.mhtUse != MhtUse::Never, "HRT use");
            const PatientRecord& r = m_record;
            add(r.menopause.status == kPremenopausal, "premenopausal status");
            add(r.hrtUse != kHrtNever
                    && (r.hrtYearsUsed != 0.0 || r.hrtYearsIntended != 0.0 || r.hrtYearsSinceUse != 0.0),
                "HRT years");
            add(r.hyperplasia != 0 || r.atypicalHyperplasia != 0 || r.lcis != 0, "benign breast disease");
            add(!f.heightCm.has_value() && r.weightKg > 1e-7, "weight");
            if (!given.empty())
                Warn("", "her personal factors (" + given + ") are not written: BOADICEA files have no place for them");
            // The factors are cleared only after the warning has read them, so the writer gets
            // nothing to write.
            f = PedigreeFactors();
        } else if (m_options.format == PedigreeFormat::Ped) {
            Warn(
                "",
                "PED files hold the family tree and breast cancer only: ages, ovarian cancer, genetic tests, Ashkenazi origin and her personal factors are not written");
            f = PedigreeFactors();
        }
    }

    const PatientRecord& m_record;
    const PedigreeExportOptions& m_options;
    PedigreeExportResult m_result;
    // Ids filled by AddWoman and AddRelative and reported in Run, except for PED.
    std::vector<std::string> m_unknownAges;
    std::vector<std::string> m_uAges;
};

} // namespace

// The Exporter is a temporary; its references are used only during Run.
PedigreeExportResult ExportPedigree(const PatientRecord& record, const std::string& familyId,
                                    const PedigreeExportOptions& options)
{
    return Exporter(record, familyId, options).Run();
}

// The family id is cut to 13 characters, and each character that IsValidPersonId rejects on its
// own becomes '_'. An empty id or "*" becomes Patient plus the position.
PedigreeExportResult PedigreeExporter::Export(const PatientRecord& record, int position)
{
    constexpr std::size_t kMaxLength = 13;
    std::string id;
    if (record.id.empty() || record.id == "*") {
        id = "Patient" + std::to_string(position);
    } else {
        id = record.id.substr(0, kMaxLength);
        for (char& c : id)
            if (!IsValidPersonId(std::string_view(&c, 1)))
                c = '_';
    }
    const std::string base = id;
    // Ids already given get -2, -3 and so on, with the base shortened so that the total stays
    // within 13. Example: a second "ABCDEFGHIJKLM" becomes "ABCDEFGHIJK-2". This also separates a
    // generated Patient3 from a real id "Patient3".
    for (int n = 2; m_used.count(id) != 0; ++n) {
        const std::string suffix = "-" + std::to_string(n);
        id = base.substr(0, std::min(base.size(), kMaxLength - suffix.size())) + suffix;
    }
    // m_used lives as long as the exporter, so uniqueness holds across every patient it exports.
    m_used.insert(id);

    PedigreeExportResult result = ExportPedigree(record, id, m_options);
    // The renaming warning is put first among the family's warnings, and it shows "*" for an empty
    // patient id.
    if (id != record.id)
        result.warnings.insert(result.warnings.begin(), {id, "",
                                                         "patient " + std::to_string(position) + " (id "
                                                             + (record.id.empty() ? std::string("*") : record.id)
                                                             + ") is written as family " + id});
    return result;
}
