#include "patients/CompactPatientRecord.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

namespace {

// ---- Where the slots are ------------------------------------------------------------------

// The fourteen parts of the family in file order: a single relative, a group of 7 or a set of
// 7 groups of 7.
struct FamilyPart {
    RelativeRecord PatientRecord::*single = nullptr;
    RelativeGroup PatientRecord::*group = nullptr;
    RelativeGroupSet PatientRecord::*set = nullptr;
};

constexpr std::array<FamilyPart, 14> kParts{{
    {&PatientRecord::mother, nullptr, nullptr},
    {nullptr, &PatientRecord::sisters, nullptr},
    {&PatientRecord::paternalGrandmother, nullptr, nullptr},
    {&PatientRecord::maternalGrandmother, nullptr, nullptr},
    {nullptr, &PatientRecord::paternalAunts, nullptr},
    {nullptr, &PatientRecord::maternalAunts, nullptr},
    {nullptr, &PatientRecord::daughters, nullptr},
    {nullptr, nullptr, &PatientRecord::nieces},
    {nullptr, &PatientRecord::paternalHalfSisters, nullptr},
    {nullptr, &PatientRecord::maternalHalfSisters, nullptr},
    {nullptr, nullptr, &PatientRecord::paternalCousins},
    {nullptr, nullptr, &PatientRecord::maternalCousins},
    {nullptr, nullptr, &PatientRecord::paternalUncleDaughters},
    {nullptr, nullptr, &PatientRecord::maternalUncleDaughters},
}};

constexpr std::array<RelativeGroup PatientRecord::*, 6> kGroups{
    &PatientRecord::sisters,   &PatientRecord::paternalAunts,       &PatientRecord::maternalAunts,
    &PatientRecord::daughters, &PatientRecord::paternalHalfSisters, &PatientRecord::maternalHalfSisters,
};
constexpr std::array<RelativeGroupSet PatientRecord::*, 5> kSets{
    &PatientRecord::nieces,
    &PatientRecord::paternalCousins,
    &PatientRecord::maternalCousins,
    &PatientRecord::paternalUncleDaughters,
    &PatientRecord::maternalUncleDaughters,
};

struct SlotPlace {
    std::uint8_t part = 0;
    std::uint8_t group = 0;
    std::uint8_t member = 0;
};

constexpr std::array<SlotPlace, CompactPatientRecord::kRelativeSlots> MakeSlotPlaces()
{
    std::array<SlotPlace, CompactPatientRecord::kRelativeSlots> places{};
    std::size_t slot = 0;
    for (std::size_t p = 0; p < kParts.size(); ++p) {
        const int groups = kParts[p].set != nullptr ? kGroupCapacity : 1;
        const int members = kParts[p].single != nullptr ? 1 : kGroupCapacity;
        for (int g = 0; g < groups; ++g)
            for (int m = 0; m < members; ++m)
                places[slot++] = {static_cast<std::uint8_t>(p), static_cast<std::uint8_t>(g),
                                  static_cast<std::uint8_t>(m)};
    }
    return places;
}

constexpr std::array<SlotPlace, CompactPatientRecord::kRelativeSlots> kSlotPlaces = MakeSlotPlaces();

// Calls visit(slot, relative) for every relative slot in order; with countedOnly, only for those
// within their group's and set's counts (counts outside 0..7 taken as clamped).
template <class Record, class Visit>
void ForEachRelative(Record& r, bool countedOnly, Visit&& visit)
{
    int slot = 0;
    const auto counted = [countedOnly](int count) {
        return countedOnly ? std::clamp(count, 0, kGroupCapacity) : kGroupCapacity;
    };
    for (const FamilyPart& part : kParts) {
        if (part.single != nullptr) {
            visit(slot++, r.*part.single);
        } else if (part.group != nullptr) {
            auto& group = r.*part.group;
            const int members = counted(group.count);
            for (int m = 0; m < members; ++m)
                visit(slot + m, group.members[static_cast<std::size_t>(m)]);
            slot += kGroupCapacity;
        } else {
            auto& set = r.*part.set;
            const int groups = counted(set.count);
            for (int g = 0; g < groups; ++g) {
                auto& group = set.groups[static_cast<std::size_t>(g)];
                const int members = counted(group.count);
                for (int m = 0; m < members; ++m)
                    visit(slot + g * kGroupCapacity + m, group.members[static_cast<std::size_t>(m)]);
            }
            slot += kGroupCapacity * kGroupCapacity;
        }
    }
}

// ---- Bytes --------------------------------------------------------------------------------

constexpr char kEscape = static_cast<char>(0x80);

class ByteWriter {
public:
    explicit ByteWriter(std::string& out) : m_out(out) {}

    void Byte(std::uint8_t value) { m_out += static_cast<char>(value); }

    void Raw(const void* data, std::size_t bytes) { m_out.append(static_cast<const char*>(data), bytes); }

    void Length(std::size_t value)
    {
        while (value >= 0x80) {
            Byte(static_cast<std::uint8_t>(value | 0x80));
            value >>= 7;
        }
        Byte(static_cast<std::uint8_t>(value));
    }

    void Int(int value)
    {
        if (value >= -127 && value <= 127) {
            m_out += static_cast<char>(static_cast<signed char>(value));
        } else {
            m_out += kEscape;
            Raw(&value, sizeof value);
        }
    }

    void Number(double value)
    {
        // Comparisons with NaN are false, so NaN takes the long form.
        if (value >= -127.0 && value <= 127.0 && value == std::trunc(value) && !(value == 0.0 && std::signbit(value))) {
            m_out += static_cast<char>(static_cast<signed char>(static_cast<int>(value)));
        } else {
            m_out += kEscape;
            Raw(&value, sizeof value);
        }
    }

private:
    std::string& m_out;
};

class ByteReader {
public:
    explicit ByteReader(std::string_view bytes) : m_p(bytes.data()) {}

    std::uint8_t Byte() { return static_cast<std::uint8_t>(*m_p++); }

    void Raw(void* data, std::size_t bytes)
    {
        std::memcpy(data, m_p, bytes);
        m_p += bytes;
    }

    std::size_t Length()
    {
        std::size_t value = 0;
        for (int shift = 0;; shift += 7) {
            const std::uint8_t b = Byte();
            value |= static_cast<std::size_t>(b & 0x7F) << shift;
            if ((b & 0x80) == 0)
                return value;
        }
    }

    int Int()
    {
        const char c = *m_p++;
        if (c != kEscape)
            return static_cast<signed char>(c);
        int value = 0;
        Raw(&value, sizeof value);
        return value;
    }

    double Number()
    {
        const char c = *m_p++;
        if (c != kEscape)
            return static_cast<signed char>(c);
        double value = 0.0;
        Raw(&value, sizeof value);
        return value;
    }

    const char* Position() const { return m_p; }
    void Skip(std::size_t bytes) { m_p += bytes; }

private:
    const char* m_p;
};

const PatientRecord& DefaultRecord()
{
    static const PatientRecord record;
    return record;
}

bool ExtrasAreDefault(const PatientRecord& r)
{
    const PatientRecord& d = DefaultRecord();
    const auto same = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    if (r.densityTested != d.densityTested || !same(r.densityPercent, d.densityPercent)
        || r.menopause.classCount != d.menopause.classCount
        || !same(r.menopause.relativeRiskPerClass, d.menopause.relativeRiskPerClass))
        return false;
    return std::memcmp(r.menopause.classProbability.data(), d.menopause.classProbability.data(),
                       sizeof r.menopause.classProbability)
           == 0;
}

bool IsDefault(const RelativeRecord& relative)
{
    return relative == RelativeRecord{};
}

bool FitsByte(int value)
{
    return value >= -128 && value <= 127;
}

std::string Encode(const PatientRecord& r, bool countedOnly)
{
    std::string bytes;
    bytes.reserve(96 + r.id.size());
    ByteWriter w(bytes);
    w.Length(r.id.size());
    w.Raw(r.id.data(), r.id.size());

    w.Int(r.age);
    w.Int(r.ovarianCancer);
    w.Int(r.ageAtOvarianCancer);
    w.Int(r.hrtUse);
    w.Int(r.hrtType);
    w.Number(r.hrtYearsUsed);
    w.Number(r.hrtYearsIntended);
    w.Number(r.hrtYearsSinceUse);
    w.Number(r.weightKg);
    w.Number(r.heightM);
    w.Int(r.ageAtMenarche);
    w.Int(r.ageAtFirstChild);
    w.Int(r.parity);
    w.Int(r.menopause.status);
    w.Int(r.menopause.ageAtMenopause);
    w.Byte(r.hyperplasia);
    w.Byte(r.lcis);
    w.Byte(r.atypicalHyperplasia);
    w.Int(r.geneticTest);
    w.Int(r.fatherGeneticTest);
    w.Int(r.ashkenazi);

    // The file does not hold these, so a record read from one has them at their defaults.
    if (countedOnly || ExtrasAreDefault(r)) {
        w.Byte(0);
    } else {
        w.Byte(1);
        w.Int(r.densityTested);
        w.Raw(&r.densityPercent, sizeof r.densityPercent);
        w.Int(r.menopause.classCount);
        w.Raw(r.menopause.classProbability.data(), sizeof r.menopause.classProbability);
        w.Raw(&r.menopause.relativeRiskPerClass, sizeof r.menopause.relativeRiskPerClass);
    }

    std::array<int, CompactPatientRecord::kCountSlots> counts{};
    std::size_t c = 0;
    for (const auto group : kGroups)
        counts[c++] = (r.*group).count;
    for (const auto set : kSets) {
        const RelativeGroupSet& s = r.*set;
        counts[c++] = s.count;
        const int groups = countedOnly ? std::clamp(s.count, 0, kGroupCapacity) : kGroupCapacity;
        for (int g = 0; g < kGroupCapacity; ++g)
            counts[c++] = g < groups ? s.groups[static_cast<std::size_t>(g)].count : 0;
    }
    std::uint64_t mask = 0;
    for (std::size_t i = 0; i < counts.size(); ++i)
        if (counts[i] != 0)
            mask |= std::uint64_t{1} << i;
    w.Raw(&mask, 6);
    for (const int count : counts)
        if (count != 0)
            w.Int(count);

    // The relatives: their number is known only at the end, so it goes in a byte kept for it
    // (two when there are 128 or more).
    const std::size_t numberAt = bytes.size();
    w.Byte(0);
    std::size_t number = 0;
    ForEachRelative(r, countedOnly, [&](int slot, const RelativeRecord& rel) {
        if (IsDefault(rel))
            return;
        ++number;
        const int values[7] = {rel.affectedBreast,     rel.bilateral,         rel.affectedOvary, rel.age,
                               rel.ageAtOvarianCancer, rel.ageAtSecondBreast, rel.geneticTest};
        bool narrow = true;
        for (const int v : values)
            narrow = narrow && FitsByte(v);
        const auto tag = static_cast<std::uint16_t>(slot * 2 + (narrow ? 0 : 1));
        w.Raw(&tag, sizeof tag);
        if (narrow) {
            char small[7];
            for (std::size_t i = 0; i < 7; ++i)
                small[i] = static_cast<char>(static_cast<signed char>(values[i]));
            w.Raw(small, sizeof small);
        } else {
            w.Raw(values, sizeof values);
        }
    });
    if (number < 0x80) {
        bytes[numberAt] = static_cast<char>(number);
    } else {
        const char two[2] = {static_cast<char>(number | 0x80), static_cast<char>(number >> 7)};
        bytes.replace(numberAt, 1, two, 2);
    }
    bytes.shrink_to_fit();
    return bytes;
}

// Sets what the bytes hold in r: every own field, the extras when present, the counts and the
// relatives that are not 0 or default. Fields they do not name are left as they are (the caller
// has them at their defaults). Reports each count and relative slot set.
template <class OnCount, class OnSlot>
void Decode(std::string_view bytes, PatientRecord& r, OnCount&& onCount, OnSlot&& onSlot)
{
    ByteReader in(bytes);
    const std::size_t idLength = in.Length();
    r.id.assign(in.Position(), idLength);
    in.Skip(idLength);

    r.age = in.Int();
    r.ovarianCancer = in.Int();
    r.ageAtOvarianCancer = in.Int();
    r.hrtUse = in.Int();
    r.hrtType = in.Int();
    r.hrtYearsUsed = in.Number();
    r.hrtYearsIntended = in.Number();
    r.hrtYearsSinceUse = in.Number();
    r.weightKg = in.Number();
    r.heightM = in.Number();
    r.ageAtMenarche = in.Int();
    r.ageAtFirstChild = in.Int();
    r.parity = in.Int();
    r.menopause.status = in.Int();
    r.menopause.ageAtMenopause = in.Int();
    r.hyperplasia = in.Byte();
    r.lcis = in.Byte();
    r.atypicalHyperplasia = in.Byte();
    r.geneticTest = in.Int();
    r.fatherGeneticTest = in.Int();
    r.ashkenazi = in.Int();

    const PatientRecord& d = DefaultRecord();
    if (in.Byte() != 0) {
        r.densityTested = in.Int();
        in.Raw(&r.densityPercent, sizeof r.densityPercent);
        r.menopause.classCount = in.Int();
        in.Raw(r.menopause.classProbability.data(), sizeof r.menopause.classProbability);
        in.Raw(&r.menopause.relativeRiskPerClass, sizeof r.menopause.relativeRiskPerClass);
    } else {
        r.densityTested = d.densityTested;
        r.densityPercent = d.densityPercent;
        r.menopause.classCount = d.menopause.classCount;
        r.menopause.classProbability = d.menopause.classProbability;
        r.menopause.relativeRiskPerClass = d.menopause.relativeRiskPerClass;
    }

    std::uint64_t mask = 0;
    in.Raw(&mask, 6);
    onCount(mask);
    while (mask != 0) {
        const int slot = std::countr_zero(mask);
        mask &= mask - 1;
        CountSlot(r, slot) = in.Int();
    }

    const std::size_t number = in.Length();
    for (std::size_t i = 0; i < number; ++i) {
        std::uint16_t tag = 0;
        in.Raw(&tag, sizeof tag);
        const int slot = tag >> 1;
        int values[7];
        if ((tag & 1) != 0) {
            in.Raw(values, sizeof values);
        } else {
            for (int& v : values)
                v = static_cast<signed char>(in.Byte());
        }
        RelativeRecord& rel = RelativeSlot(r, slot);
        rel.affectedBreast = values[0];
        rel.bilateral = values[1];
        rel.affectedOvary = values[2];
        rel.age = values[3];
        rel.ageAtOvarianCancer = values[4];
        rel.ageAtSecondBreast = values[5];
        rel.geneticTest = values[6];
        onSlot(slot);
    }
}

} // namespace

RelativeRecord& RelativeSlot(PatientRecord& record, int slot)
{
    const SlotPlace place = kSlotPlaces[static_cast<std::size_t>(slot)];
    const FamilyPart& part = kParts[place.part];
    if (part.single != nullptr)
        return record.*part.single;
    if (part.group != nullptr)
        return (record.*part.group).members[place.member];
    return (record.*part.set).groups[place.group].members[place.member];
}

int& CountSlot(PatientRecord& record, int slot)
{
    if (slot < static_cast<int>(kGroups.size()))
        return (record.*kGroups[static_cast<std::size_t>(slot)]).count;
    const int inSets = slot - static_cast<int>(kGroups.size());
    RelativeGroupSet& set = record.*kSets[static_cast<std::size_t>(inSets / 8)];
    const int within = inSets % 8;
    return within == 0 ? set.count : set.groups[static_cast<std::size_t>(within - 1)].count;
}

CompactPatientRecord::CompactPatientRecord() : CompactPatientRecord(PatientRecord{}) {}

CompactPatientRecord::CompactPatientRecord(const PatientRecord& record) : m_bytes(Encode(record, false)) {}

CompactPatientRecord CompactPatientRecord::FromFileRecord(const PatientRecord& record)
{
    return CompactPatientRecord(Encode(record, true));
}

std::string_view CompactPatientRecord::Id() const
{
    ByteReader in(m_bytes);
    const std::size_t length = in.Length();
    return {in.Position(), length};
}

PatientRecord CompactPatientRecord::Expand() const
{
    PatientRecord record = DefaultRecord();
    Decode(
        m_bytes, record, [](std::uint64_t) {}, [](int) {});
    return record;
}

void CompactPatientRecord::ExpandInto(PatientRecord& record) const
{
    record = DefaultRecord();
    Decode(
        m_bytes, record, [](std::uint64_t) {}, [](int) {});
}

const PatientRecord& PatientRecordExpander::Expand(const CompactPatientRecord& compact)
{
    for (const std::uint16_t slot : m_slotsSet)
        RelativeSlot(m_record, slot) = RelativeRecord{};
    m_slotsSet.clear();
    while (m_countsSet != 0) {
        CountSlot(m_record, std::countr_zero(m_countsSet)) = 0;
        m_countsSet &= m_countsSet - 1;
    }
    Decode(
        compact.m_bytes, m_record, [this](std::uint64_t mask) { m_countsSet = mask; },
        [this](int slot) { m_slotsSet.push_back(static_cast<std::uint16_t>(slot)); });
    return m_record;
}
