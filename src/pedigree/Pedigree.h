#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A family as pedigree files describe it: people with parents, sex, ages, cancers and genetic
// test results, and the personal risk factors of the one woman assessed (the target). It is the
// meeting point of the pedigree readers and writers (CanRisk, BOADICEA, PED) and of the
// conversion to and from a PatientRecord.

enum class PedigreeSex { Male, Female };

// An age at diagnosis: 0 unaffected, 1 to 125 the age, or kAffectedAtUnknownAge ("AU").
inline constexpr int kAffectedAtUnknownAge = -1;
inline constexpr int kMaxPedigreeAge = 125;

// The genes that the file formats name, in the order of the CanRisk columns.
enum class Gene { Brca1, Brca2, Palb2, Atm, Chek2, Bard1, Rad51d, Rad51c, Brip1, Hoxb13 };
inline constexpr int kGeneCount = 10;
// "BRCA1", "BRCA2", "PALB2", "ATM", "CHEK2", "BARD1", "RAD51D", "RAD51C", "BRIP1", "HOXB13".
const char* GeneName(Gene gene);

enum class GeneTestType { None, Search, Direct };                 // '0', 'S', 'T'
enum class GeneTestResult { None, Negative, Positive, Het, Hom }; // '0', 'N', 'P', "HET", "HOM"

struct GeneTest {
    GeneTestType type = GeneTestType::None;
    GeneTestResult result = GeneTestResult::None;
    bool operator==(const GeneTest&) const = default;
};

// Breast tumour pathology of the first breast cancer, in the order of the CanRisk column
// "ER:PR:HER2:CK14:CK56"; each '0' (not tested), 'N' or 'P'.
inline constexpr int kPathologyCount = 5;
inline constexpr std::array<const char*, kPathologyCount> kPathologyNames{"ER", "PR", "HER2", "CK14", "CK56"};

struct PedigreePerson {
    std::string name = "NA"; // free text without white space
    std::string id;          // unique in the family
    std::string fatherId;    // empty: no parents in the file
    std::string motherId;
    bool target = false;
    PedigreeSex sex = PedigreeSex::Female;
    std::string mzTwin = "0"; // "0", or a mark shared by identical twins
    bool dead = false;
    int age = 0;         // at last follow-up or death, 1..125; 0 unknown
    int yearOfBirth = 0; // 0 unknown
    // Ages at diagnosis (0 unaffected, kAffectedAtUnknownAge): first breast, contralateral
    // breast, ovarian, prostate, pancreatic cancer.
    int breast1 = 0;
    int breast2 = 0;
    int ovarian = 0;
    int prostate = 0;
    int pancreatic = 0;
    bool ashkenazi = false;
    std::array<GeneTest, kGeneCount> tests{};
    std::array<char, kPathologyCount> pathology{'0', '0', '0', '0', '0'};
    // Columns of the file that no field above holds, as "name=value", when not "0".
    std::vector<std::string> otherColumns;
    int line = 0; // line of the file it was read from (1-based); 0 when made in memory

    GeneTest& Test(Gene gene) { return tests[static_cast<std::size_t>(gene)]; }
    const GeneTest& Test(Gene gene) const { return tests[static_cast<std::size_t>(gene)]; }
    bool HasParents() const { return !fatherId.empty(); }
    bool operator==(const PedigreePerson&) const = default;
};

// Hormone replacement therapy as CanRisk codes it.
enum class MhtUse { Never, Former, CurrentOestrogen, CurrentCombined }; // N, F, E, C

// The target's personal factors, from the CanRisk header lines. Absent: not given.
struct PedigreeFactors {
    std::optional<int> menarche;       // age
    std::optional<int> parity;         // number of live births
    std::optional<int> firstLiveBirth; // age
    std::optional<int> menopause;      // age at menopause; 0 with notMenopausal
    bool notMenopausal = false;        // "N": not yet (CanRisk 3 and later)
    std::optional<double> heightCm;
    std::optional<double> bmi; // kg/m^2
    std::optional<MhtUse> mhtUse;
    // Header lines that no field above holds, as "key=value".
    std::vector<std::string> other;

    bool operator==(const PedigreeFactors&) const = default;
};

struct Pedigree {
    std::string familyId;
    PedigreeFactors factors;
    std::vector<PedigreePerson> people;

    // The person with this id, or nullptr.
    const PedigreePerson* Find(std::string_view id) const;
    bool operator==(const Pedigree&) const = default;
};

// Whether a text is a valid CanRisk family id (1 to 13 letters, digits, '_' or '-') or person
// id (1 to 7 of them).
bool IsValidFamilyId(std::string_view id);
bool IsValidPersonId(std::string_view id);

// The calendar year now: the default year of an import (an age from a year of birth) and of an
// export (a year of birth from an age).
int CurrentYear();
