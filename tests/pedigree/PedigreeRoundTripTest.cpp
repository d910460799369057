// SPDX-License-Identifier: Apache-2.0
#include "PatientGenerator.h"
#include "patients/PatientFileFormat.h"
#include "pedigree/PedigreeExchange.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

// Patient record -> CanRisk file -> patient record: every field that comes back changed is named
// in the export's warnings or the import's notes, by the person it belongs to (her fixed id:
// Mother, Sis2, MatA1D3, ...) or, for the woman's own factors, by what it is.

namespace {

constexpr int kYear = 2025;

// A relative as the model reads her: the second-breast age only with a second breast, the
// ovarian-cancer age only with ovarian cancer.
RelativeRecord AsRead(RelativeRecord r)
{
    if (r.bilateral == 0)
        r.ageAtSecondBreast = kUnknownInt;
    if (r.affectedOvary == 0)
        r.ageAtOvarianCancer = kUnknownInt;
    return r;
}

std::vector<RelativeRecord> Members(const RelativeGroup& g)
{
    return {g.members.begin(), g.members.begin() + std::clamp(g.count, 0, kGroupCapacity)};
}

class RoundTrip {
public:
    RoundTrip(const PatientRecord& original, const PedigreeExportResult& exported, const PedigreeImportResult& back)
        : m_original(original), m_back(back.record)
    {
        for (const ExportWarning& w : exported.warnings)
            m_lines.push_back(w.personId + ": " + w.text);
        for (const ImportNote& n : back.notes) {
            m_lines.push_back(n.personId + ": " + n.text);
            if (n.kind == ImportNoteKind::Dropped && !n.personId.empty())
                m_dropped.push_back(n.personId);
        }
    }

    // Whether a line names the person id (as a whole word: Sis1 is not Sis1D1).
    bool Named(const std::string& id) const
    {
        for (const std::string& line : m_lines)
            for (std::size_t at = line.find(id); at != std::string::npos; at = line.find(id, at + 1)) {
                const std::size_t end = at + id.size();
                const bool startsWord = at == 0 || !std::isalnum(static_cast<unsigned char>(line[at - 1]));
                const bool endsWord = end == line.size() || !std::isalnum(static_cast<unsigned char>(line[end]));
                if (startsWord && endsWord)
                    return true;
            }
        return false;
    }
    bool Mentions(const std::string& words) const
    {
        return std::any_of(m_lines.begin(), m_lines.end(),
                           [&](const std::string& line) { return line.find(words) != std::string::npos; });
    }

    void Person(const std::string& id, const RelativeRecord& before, const RelativeRecord& after) const
    {
        if (!(AsRead(before) == AsRead(after))) {
            EXPECT_TRUE(Named(id)) << id << " changed without a word\n" << Lines();
        }
    }

    // The members of original groups with their ids against one group of the record that came
    // back: a member the import dropped is named, one kept comes back as she was or is named. A
    // named member who does not match is taken as dropped while more are left than came back.
    void Group(const std::vector<std::pair<std::string, RelativeRecord>>& before, const RelativeGroup& after) const
    {
        std::vector<std::pair<std::string, RelativeRecord>> kept;
        for (const auto& member : before)
            if (std::find(m_dropped.begin(), m_dropped.end(), member.first) == m_dropped.end())
                kept.push_back(member);
        const std::vector<RelativeRecord> back = Members(after);
        std::size_t j = 0;
        for (std::size_t i = 0; i < kept.size(); ++i) {
            const auto& [id, record] = kept[i];
            const bool same = j < back.size() && AsRead(record) == AsRead(back[j]);
            if (same) {
                ++j;
                continue;
            }
            EXPECT_TRUE(Named(id)) << id << " changed or left out without a word\n" << Lines();
            if (kept.size() - i <= back.size() - j)
                ++j;
        }
        EXPECT_EQ(j, back.size()) << Lines();
    }

    std::string Lines() const
    {
        std::string all;
        for (const std::string& line : m_lines)
            all += "  " + line + "\n";
        return all;
    }

    void Check() const
    {
        const PatientRecord& r = m_original;
        const PatientRecord& b = m_back;
        const auto list = [](const std::string& prefix, const RelativeGroup& g) {
            std::vector<std::pair<std::string, RelativeRecord>> out;
            for (int i = 0; i < std::clamp(g.count, 0, kGroupCapacity); ++i)
                out.emplace_back(prefix + std::to_string(i + 1), g.members[static_cast<std::size_t>(i)]);
            return out;
        };
        Person("Mother", r.mother, b.mother);
        Person("MatGM", r.maternalGrandmother, b.maternalGrandmother);
        Person("PatGM", r.paternalGrandmother, b.paternalGrandmother);
        Group(list("Sis", r.sisters), b.sisters);
        Group(list("Dau", r.daughters), b.daughters);
        Group(list("PHSis", r.paternalHalfSisters), b.paternalHalfSisters);
        Group(list("MHSis", r.maternalHalfSisters), b.maternalHalfSisters);

        // Nieces: one group per sister, then every brother's daughters in one group.
        const int sisters = std::clamp(r.sisters.count, 0, kGroupCapacity);
        std::vector<std::pair<std::string, RelativeRecord>> brothers;
        for (int g = 0, brother = 0; g < std::clamp(r.nieces.count, 0, kGroupCapacity); ++g) {
            const RelativeGroup& daughters = r.nieces.groups[static_cast<std::size_t>(g)];
            if (g < sisters) {
                Group(list("Sis" + std::to_string(g + 1) + "D", daughters),
                      b.nieces.groups[static_cast<std::size_t>(g)]);
            } else if (daughters.count > 0) {
                const auto some = list("Bro" + std::to_string(++brother) + "D", daughters);
                brothers.insert(brothers.end(), some.begin(), some.end());
            }
        }
        if (!brothers.empty())
            Group(brothers, b.nieces.groups[static_cast<std::size_t>(sisters)]);

        for (const auto& [side, aunts, cousins, uncles, backCousins, backUncles] :
             {std::tuple{"Mat", &r.maternalAunts, &r.maternalCousins, &r.maternalUncleDaughters, &b.maternalCousins,
                         &b.maternalUncleDaughters},
              std::tuple{"Pat", &r.paternalAunts, &r.paternalCousins, &r.paternalUncleDaughters, &b.paternalCousins,
                         &b.paternalUncleDaughters}}) {
            Group(list(std::string(side) + "A", *aunts),
                  *(side == std::string("Mat") ? &b.maternalAunts : &b.paternalAunts));
            for (int i = 0; i < std::clamp(cousins->count, 0, kGroupCapacity); ++i)
                if (i < aunts->count)
                    Group(list(std::string(side) + "A" + std::to_string(i + 1) + "D",
                               cousins->groups[static_cast<std::size_t>(i)]),
                          backCousins->groups[static_cast<std::size_t>(i)]);
            for (int k = 0, uncle = 0; k < std::clamp(uncles->count, 0, kGroupCapacity); ++k) {
                const RelativeGroup& daughters = uncles->groups[static_cast<std::size_t>(k)];
                if (daughters.count > 0) {
                    const std::string id = std::string(side) + "U" + std::to_string(uncle + 1) + "D";
                    Group(list(id, daughters), backUncles->groups[static_cast<std::size_t>(uncle++)]);
                }
            }
        }

        // Her own values, each named by what it is.
        const auto own = [&](bool same, const char* words) {
            if (!same) {
                EXPECT_TRUE(Mentions(words)) << "her " << words << " changed without a word\n" << Lines();
            }
        };
        own(b.age == r.age, "woman");
        own(b.ovarianCancer == r.ovarianCancer
                && (r.ovarianCancer == 0 || b.ageAtOvarianCancer == r.ageAtOvarianCancer),
            "Self (age at ovarian cancer)");
        own(b.geneticTest == r.geneticTest && b.fatherGeneticTest == r.fatherGeneticTest, "genetic test");
        own(b.ageAtMenarche == r.ageAtMenarche, "menarche");
        own(b.parity == r.parity && (r.parity == 0 || b.ageAtFirstChild == r.ageAtFirstChild), "parity");
        own(b.menopause.status == r.menopause.status
                && (r.menopause.status != kPostmenopausal || b.menopause.ageAtMenopause == r.menopause.ageAtMenopause),
            "menopaus");
        own(b.heightM == r.heightM && b.weightKg == r.weightKg, "height");
        own(b.hrtUse == r.hrtUse && (r.hrtUse == kHrtNever || b.hrtType == r.hrtType), "HRT");
        own(b.hrtYearsUsed == r.hrtYearsUsed && b.hrtYearsIntended == r.hrtYearsIntended
                && b.hrtYearsSinceUse == r.hrtYearsSinceUse,
            "HRT");
        own(b.hyperplasia == r.hyperplasia && b.atypicalHyperplasia == r.atypicalHyperplasia && b.lcis == r.lcis,
            "benign breast disease");
        own(b.ashkenazi == r.ashkenazi, "Ashkenazi");
    }

private:
    const PatientRecord& m_original;
    const PatientRecord& m_back;
    std::vector<std::string> m_lines;
    std::vector<std::string> m_dropped;
};

// The generator's families, with now and then what a file may hold beyond them: ages "u",
// relatives older than 110, an ovarian cancer after the age reached, a second breast without the
// first ticked, unaffected nieces, a brother's daughters beside the sisters'.
PatientRecord Varied(PatientGenerator& generator, int i)
{
    PatientRecord r = generator.Next(i);
    if (i % 5 == 0)
        r.mother.age = 0;
    if (i % 7 == 0 && r.sisters.count > 0) {
        r.sisters.members[0] = RelativeRecord{0, 0, 1, 43, 53, kUnknownInt, 0};
    }
    if (i % 11 == 0)
        r.paternalGrandmother.age = 111 + i % 20;
    if (i % 13 == 0 && r.maternalAunts.count > 0) {
        r.maternalAunts.members[0].bilateral = 1;
        r.maternalAunts.members[0].ageAtSecondBreast = i % 2 == 0 ? 0 : 60;
    }
    if (i % 17 == 0) {
        r.ovarianCancer = 1;
        r.ageAtOvarianCancer = i % 2 == 0 ? 0 : kUnknownInt;
    }
    if (i % 19 == 0 && r.sisters.count > 0) {
        r.nieces.count = std::max(r.nieces.count, 1);
        r.nieces.groups[0].count = 2;
        r.nieces.groups[0].members[0] = RelativeRecord{1, 0, 0, 22, kUnknownInt, kUnknownInt, 0};
        r.nieces.groups[0].members[1] = RelativeRecord{0, 0, 0, 19, kUnknownInt, kUnknownInt, 0};
    }
    if (i % 23 == 0)
        r.daughters.members[0].age = 0; // beyond the count: not a relative
    return r;
}

} // namespace

TEST(PedigreeRoundTrip, EveryChangeOfACanRiskRoundTripIsNamed)
{
    PatientGenerator generator(7);
    PedigreeExporter exporter({kYear, PedigreeFormat::CanRisk});
    int refused = 0;
    constexpr int kRecords = 3000;
    for (int i = 1; i <= kRecords; ++i) {
        const PatientRecord original = Varied(generator, i);
        SCOPED_TRACE(FormatPatientFile({original}));
        const PedigreeExportResult exported = exporter.Export(original, i);
        if (!exported.Writable()) {
            ++refused;
            continue;
        }
        const PedigreeReadResult read =
            ReadPedigreeFile(FormatPedigreeFile(PedigreeFormat::CanRisk, {exported.pedigree}));
        ASSERT_TRUE(read.Ok()) << read.error;
        ASSERT_EQ(read.families.size(), 1u);
        const PedigreeImportResult back = ImportPedigree(read.families[0], {kYear});
        ASSERT_FALSE(back.Refused()) << FormatImportNote(back.notes.front());
        RoundTrip(original, exported, back).Check();
        if (::testing::Test::HasFailure())
            return;
    }
    // Only a woman without an age is refused; a relative with a cancer at an unknown age is written
    // at the age the model assumes for her.
    EXPECT_EQ(refused, 0);
}
