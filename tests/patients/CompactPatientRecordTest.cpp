// SPDX-License-Identifier: Apache-2.0
#include "patients/CompactPatientRecord.h"

#include "patients/PatientFile.h"
#include "patients/PatientFileFormat.h"
#include "patients/PatientFileIO.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Every number field of a record, to compare them bit for bit (NaN == NaN, -0.0 != 0.0).
std::vector<double*> Numbers(PatientRecord& r)
{
    // Pointers into r, valid only while r lives. The order matters: RecordMaker treats the first
    // six as form numbers and the rest as menopause constants.
    std::vector<double*> numbers{&r.hrtYearsUsed,
                                 &r.hrtYearsIntended,
                                 &r.hrtYearsSinceUse,
                                 &r.weightKg,
                                 &r.heightM,
                                 &r.densityPercent,
                                 &r.menopause.relativeRiskPerClass};
    for (double& p : r.menopause.classProbability)
        numbers.push_back(&p);
    return numbers;
}

// Equal field for field, numbers bit for bit.
::testing::AssertionResult SameRecord(PatientRecord a, PatientRecord b)
{
    // The arguments are copies so their numbers can be zeroed. memcmp compares bit patterns, so
    // two NaNs match and -0.0 differs from 0.0. A matched number is then set to 0.0 in both, so
    // the operator== below, where NaN never equals itself, judges only the other fields.
    const std::vector<double*> x = Numbers(a), y = Numbers(b);
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (std::memcmp(x[i], y[i], sizeof(double)) != 0)
            return ::testing::AssertionFailure() << "number " << i << ": " << *x[i] << " against " << *y[i];
        *x[i] = 0.0;
        *y[i] = 0.0;
    }
    if (!(a == b))
        return ::testing::AssertionFailure() << "records differ (ids '" << a.id << "' and '" << b.id << "')";
    return ::testing::AssertionSuccess();
}

// Records with every field drawn from edge values and ordinary ones, relatives beyond their
// groups' counts included.
class RecordMaker {
public:
    // A fixed seed makes every run draw the same records.
    explicit RecordMaker(std::uint64_t seed) : m_random(seed) {}

    PatientRecord Next()
    {
        PatientRecord r;
        r.id = Id();
        // Each int field takes a drawn value 60 times in 100 and otherwise keeps its default.
        for (int* field :
             {&r.age, &r.ovarianCancer, &r.ageAtOvarianCancer, &r.hrtUse, &r.hrtType, &r.densityTested,
              &r.ageAtMenarche, &r.ageAtFirstChild, &r.parity, &r.menopause.status, &r.menopause.ageAtMenopause,
              &r.menopause.classCount, &r.geneticTest, &r.fatherGeneticTest, &r.ashkenazi})
            if (Chance(60))
                *field = Int();
        // Flags take the whole byte range, not just 0 and 1.
        for (std::uint8_t* flag : {&r.hyperplasia, &r.lcis, &r.atypicalHyperplasia})
            if (Chance(30))
                *flag = static_cast<std::uint8_t>(Uniform(0, 255));
        // The first six are the form's numbers; the menopause constants change rarely.
        const std::vector<double*> numbers = Numbers(r);
        for (std::size_t i = 0; i < numbers.size(); ++i)
            if (Chance(i < 6 ? 60 : 3))
                *numbers[i] = Number();
        // Group counts are mostly 0 to 7; one draw in ten is an edge or raw int, including
        // negatives and values far past any group's size.
        for (int slot = 0; slot < CompactPatientRecord::kCountSlots; ++slot)
            if (Chance(30))
                CountSlot(r, slot) = Chance(90) ? Uniform(0, 7) : Int();
        // Slots are picked at random, so some are filled twice and others not at all, and many
        // filled relatives lie beyond their group's count. 5 draws in 100 make as many fills as
        // there are slots.
        const int used = Chance(5) ? CompactPatientRecord::kRelativeSlots : Uniform(0, 40);
        for (int i = 0; i < used; ++i) {
            RelativeRecord& rel = RelativeSlot(r, Uniform(0, CompactPatientRecord::kRelativeSlots - 1));
            for (int* field : {&rel.affectedBreast, &rel.bilateral, &rel.affectedOvary, &rel.age,
                               &rel.ageAtOvarianCancer, &rel.ageAtSecondBreast, &rel.geneticTest})
                *field = Chance(85) ? Uniform(-99, 110) : Int();
        }
        return r;
    }

private:
    // Uniform is inclusive at both ends, so Chance(percent) is true with probability percent /
    // 100.
    bool Chance(int percent) { return Uniform(1, 100) <= percent; }
    int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }

    // 70 draws in 100 pick an edge value: -99 and -90, the one-byte signed and unsigned limits, or
    // the int limits. The rest keep the low 32 bits of a raw 64-bit draw.
    int Int()
    {
        // clang-format off
        static constexpr std::array<int, 14> kEdges{0,   1,   7,    -1,   -99, -90, 127, 128, -127, -128, -129,
                                                    255, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
        // clang-format on
        if (Chance(70))
            return kEdges[static_cast<std::size_t>(Uniform(0, kEdges.size() - 1))];
        return static_cast<int>(m_random());
    }

    // 80 draws in 100 pick an edge: both zeros, both NaN signs, both infinities, the smallest
    // subnormal and ordinary form values. The rest are uniform in [-1000, 1000).
    double Number()
    {
        // clang-format off
        static const std::array<double, 16> kEdges{0.0, -0.0, 1.65, 63.5, -99.0, -90.0, 127.0, -127.0, 128.0, -128.0,
                                                   0.5, std::numeric_limits<double>::quiet_NaN(),
                                                   -std::numeric_limits<double>::quiet_NaN(),
                                                   std::numeric_limits<double>::infinity(),
                                                   -std::numeric_limits<double>::infinity(),
                                                   std::numeric_limits<double>::denorm_min()};
        // clang-format on
        if (Chance(80))
            return kEdges[static_cast<std::size_t>(Uniform(0, kEdges.size() - 1))];
        return std::uniform_real_distribution<double>(-1e3, 1e3)(m_random);
    }

    // Ids cover the empty string, lengths from 126 to 130, a 20000-byte id, and one holding a
    // space, a tab, a NUL and non-ASCII bytes.
    std::string Id()
    {
        switch (Uniform(0, 5)) {
        case 0: return "";
        case 1: return std::string(static_cast<std::size_t>(Uniform(126, 130)), 'x'); // the length's one-byte limit
        case 2: return std::string(20000, 'L');
        // The explicit length 7 keeps the NUL and the bytes after it, which the const char*
        // constructor would drop.
        case 3: return std::string("a b\t\0\xC3\xA9", 7);
        default: return "P" + std::to_string(Uniform(0, 99999));
        }
    }

    std::mt19937_64 m_random;
};

} // namespace

TEST(CompactPatientRecord, GivesBackEveryFieldOfTheRecord)
{
    // Each record is checked four ways: Expand, a copy rebuilt from its bytes, a reused expander
    // that has already expanded earlier records, and ExpandInto.
    RecordMaker maker(20261213);
    PatientRecordExpander expander;
    for (int i = 0; i < 3000; ++i) {
        const PatientRecord record = maker.Next();
        SCOPED_TRACE("record " + std::to_string(i));
        const CompactPatientRecord compact(record);
        ASSERT_TRUE(SameRecord(compact.Expand(), record));
        ASSERT_EQ(compact.Id(), record.id);
        // Its bytes make it again (a page's worker takes the page's list so).
        ASSERT_TRUE(SameRecord(CompactPatientRecord::FromBytes(compact.Bytes()).Expand(), record));
        // The reused record forgets what the record before it held.
        ASSERT_TRUE(SameRecord(expander.Expand(compact), record));
        // into starts as another random record, so ExpandInto must reset every field as well as
        // write the stored ones.
        PatientRecord into = maker.Next();
        compact.ExpandInto(into);
        ASSERT_TRUE(SameRecord(into, record));
    }
}

TEST(CompactPatientRecord, DefaultAndTypicalRecordsAreSmall)
{
    EXPECT_TRUE(SameRecord(CompactPatientRecord().Expand(), PatientRecord{}));
    EXPECT_LE(CompactPatientRecord().Size(), 40u);

    PatientRecord typical;
    typical.id = "Fam-0001";
    typical.age = 45;
    typical.SetHeightWeightMetric(1.65, 63.5);
    typical.sisters.count = 3;
    for (int i = 0; i < 3; ++i)
        typical.sisters.members[static_cast<std::size_t>(i)].age = 40 + i;
    typical.paternalCousins.count = 2;
    // The set has 2 groups, the first left empty and the second holding 7 cousins; with the 3
    // sisters that makes 10 relatives.
    typical.paternalCousins.groups[1].count = 7;
    for (RelativeRecord& cousin : typical.paternalCousins.groups[1].members)
        cousin = {1, 0, 1, 38, 50, -99, kTestBrca1};
    const CompactPatientRecord compact(typical);
    EXPECT_TRUE(SameRecord(compact.Expand(), typical));
    EXPECT_LE(compact.Size(), 150u); // ten relatives of 9 bytes, the rest in about 60
}

// A record read the quick way (the reused record keeps what lies beyond the counts) gives the
// same compact record as the full reader's.
TEST(CompactPatientRecord, FromFileRecordIgnoresWhatTheFileDoesNotHold)
{
    RecordMaker maker(7);
    std::vector<PatientRecord> written;
    for (int i = 0; i < 500; ++i) {
        PatientRecord r = maker.Next();
        r.id = "P" + std::to_string(i);
        // Non-finite numbers are set to 1.5 before writing, so the written records hold only
        // finite numbers.
        for (double* number : Numbers(r))
            if (!std::isfinite(*number))
                *number = 1.5;
        written.push_back(r);
    }
    const std::string text = FormatPatientFile(written);
    const PatientFileReadResult full = ReadPatientFile(text);
    ASSERT_TRUE(full.Ok()) << full.error;

    std::istringstream in(text);
    PatientFileReader reader(in);
    // ReadHeader and ReadNextReusing return a false value on success.
    ASSERT_FALSE(reader.ReadHeader());
    PatientRecord reused = maker.Next(); // starts with leftovers
    for (std::size_t i = 0; i < full.records.size(); ++i) {
        SCOPED_TRACE("record " + std::to_string(i + 1));
        ASSERT_FALSE(reader.ReadNextReusing(reused));
        const CompactPatientRecord compact = CompactPatientRecord::FromFileRecord(reused);
        // reused still holds leftovers beyond its counts, yet its compact record must equal the
        // one built from the full reader's fresh record.
        EXPECT_EQ(compact, CompactPatientRecord(full.records[i]));
        EXPECT_TRUE(SameRecord(compact.Expand(), full.records[i]));
    }
}

// The current record is edited in place; no edit is lost whatever the list does next.
TEST(PatientFileList, EditsOfTheCurrentRecordReachTheList)
{
    std::vector<PatientRecord> records(4);
    for (std::size_t i = 0; i < records.size(); ++i)
        records[i].id = std::string(1, static_cast<char>('d' - i)); // d c b a
    const struct {
        const char* name;
        void (*act)(PatientFile&);
        int editedAt; // where the edited record "c" is afterwards
    } cases[] = {
        {"move away", [](PatientFile& f) { f.SetCurrentIndex(3); }, 1},
        {"sort", [](PatientFile& f) { f.SortById(); }, 2},
        {"remove another", [](PatientFile& f) { f.Remove(0); }, 0},
        {"append", [](PatientFile& f) { f.Append({PatientRecord{}}); }, 1},
        {"stay", [](PatientFile& f) { f.SetCurrentIndex(1); }, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PatientFile file;
        file.Replace(records);
        file.SetCurrentIndex(1);
        // The record is edited through this reference before the action. The action may move
        // records, so afterwards the record is looked up again by index.
        PatientRecord& shown = file.Current();
        shown.age = 51;
        shown.daughters.count = 1;
        shown.daughters.members[0].age = 30;
        c.act(file);
        const PatientRecord edited = file.Record(c.editedAt);
        EXPECT_EQ(edited.id, "c");
        EXPECT_EQ(edited.age, 51);
        EXPECT_EQ(edited.daughters.members[0].age, 30);
        // The formatted file must hold the edit too: id and age are the first two tab-separated
        // tokens of a record line.
        EXPECT_NE(FormatPatientFile(file).find("c\t51\t"), std::string::npos);
        EXPECT_EQ(file.Find("c"), c.editedAt);
    }
}
