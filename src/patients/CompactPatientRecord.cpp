// SPDX-License-Identifier: Apache-2.0
#include "patients/CompactPatientRecord.h"

#include "patients/PatientFields.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <string_view>
#include <tuple>

namespace {

// ---- Where the slots are ------------------------------------------------------------------

// The counts in CountSlot's order: the groups' in file order, then the group sets' in file order.
constexpr std::size_t PartsOfKind(RelationKind kind)
{
    // Counts the family parts of one kind at compile time, so that kGroups and kSets below can be
    // sized exactly.
    std::size_t parts = 0;
    for (const FamilyField& part : kFamilyFields)
        parts += part.kind == kind ? 1 : 0;
    return parts;
}

// Member pointers to every Group part, in kFamilyFields order; their position is their count slot,
// from 0.
constexpr auto kGroups = [] {
    std::array<RelativeGroup PatientRecord::*, PartsOfKind(RelationKind::Group)> groups{};
    std::size_t i = 0;
    for (const FamilyField& part : kFamilyFields)
        if (part.kind == RelationKind::Group)
            groups[i++] = part.group;
    return groups;
}();

// Member pointers to every GroupSet part in kFamilyFields order; their count slots follow those of
// the groups.
constexpr auto kSets = [] {
    std::array<RelativeGroupSet PatientRecord::*, PartsOfKind(RelationKind::GroupSet)> sets{};
    std::size_t i = 0;
    for (const FamilyField& part : kFamilyFields)
        if (part.kind == RelationKind::GroupSet)
            sets[i++] = part.set;
    return sets;
}();

// Ties the class's slot constants to kFamilyFields: each group has one count, and each set has its
// own count plus one per group it can hold.
static_assert(CompactPatientRecord::kCountSlots == kGroups.size() + kSets.size() * (1 + kGroupCapacity));
static_assert(CompactPatientRecord::kRelativeSlots
              == PartsOfKind(RelationKind::Single) + kGroups.size() * kGroupCapacity
                     + kSets.size() * kGroupCapacity * kGroupCapacity);

// Where one relative slot lives: index into kFamilyFields, group within a set (0 otherwise),
// member within a group (0 for a Single).
struct SlotPlace {
    std::uint8_t part = 0;
    std::uint8_t group = 0;
    std::uint8_t member = 0;
};

// Numbers slots exactly as ForEachRelative does: a Single takes one slot, a Group kGroupCapacity,
// a GroupSet kGroupCapacity squared. RelativeSlot depends on this agreement, so both must change
// together.
constexpr std::array<SlotPlace, CompactPatientRecord::kRelativeSlots> MakeSlotPlaces()
{
    std::array<SlotPlace, CompactPatientRecord::kRelativeSlots> places{};
    std::size_t slot = 0;
    for (std::size_t p = 0; p < kFamilyFields.size(); ++p) {
        const int groups = kFamilyFields[p].kind == RelationKind::GroupSet ? kGroupCapacity : 1;
        const int members = kFamilyFields[p].kind == RelationKind::Single ? 1 : kGroupCapacity;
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
    // Slot numbers advance by a part's full capacity whatever its count, so a relative's slot does
    // not depend on the counts.
    int slot = 0;
    const auto counted = [countedOnly](int count) {
        return countedOnly ? std::clamp(count, 0, kGroupCapacity) : kGroupCapacity;
    };
    for (const FamilyField& part : kFamilyFields) {
        if (part.kind == RelationKind::Single) {
            visit(slot++, r.*part.single);
        } else if (part.kind == RelationKind::Group) {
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

// Appends the compact encoding to a string; each Put overload picks the form for the field's type.
class ByteWriter {
public:
    explicit ByteWriter(std::string& out) : m_out(out) {}

    void Byte(std::uint8_t value) { m_out += static_cast<char>(value); }

    void Raw(const void* data, std::size_t bytes) { m_out.append(static_cast<const char*>(data), bytes); }

    // Seven bits per byte, least significant first, high bit set when more follow: 300 becomes
    // 0xAC then 0x02.
    void Length(std::size_t value)
    {
        while (value >= 0x80) {
            Byte(static_cast<std::uint8_t>(value | 0x80));
            value >>= 7;
        }
        Byte(static_cast<std::uint8_t>(value));
    }

    // One signed byte for -127..127; anything else is the escape byte and the raw int. -128 is
    // never a short form, so the escape's bit pattern cannot be mistaken for a value.
    void Int(int value)
    {
        if (value >= -127 && value <= 127) {
            m_out += static_cast<char>(static_cast<signed char>(value));
        } else {
            m_out += kEscape;
            Raw(&value, sizeof value);
        }
    }

    // Only whole values in -127..127 take the one-byte form: 3.0 is one byte, 0.5 takes nine.
    // Negative zero is kept long so its sign survives the round trip.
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

    void Put(int value) { Int(value); }
    void Put(double value) { Number(value); }
    void Put(std::uint8_t value) { Byte(value); }

private:
    std::string& m_out;
};

// Reads what ByteWriter wrote, with no bounds checks: the bytes must come from Encode.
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

    void Get(int& value) { value = Int(); }
    void Get(double& value) { value = Number(); }
    void Get(std::uint8_t& value) { value = Byte(); }

    const char* Position() const { return m_p; }
    void Skip(std::size_t bytes) { m_p += bytes; }

private:
    const char* m_p;
};

// One shared default record, built on first use, which both encoding and decoding compare against
// or copy from.
const PatientRecord& DefaultRecord()
{
    static const PatientRecord record;
    return record;
}

// Compares bit patterns rather than values, so an extra counts as default only if it is bitwise
// identical, which also treats NaN and negative zero as differing.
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

// Layout: id length and id, the own fields, an extras flag with the extras, a 48-bit presence mask
// with the nonzero counts, then the number of relatives and each non-default relative. With
// countedOnly, groups and relatives beyond the counts are left out.
std::string Encode(const PatientRecord& r, bool countedOnly)
{
    std::string bytes;
    bytes.reserve(96 + r.id.size());
    ByteWriter w(bytes);
    w.Length(r.id.size());
    w.Raw(r.id.data(), r.id.size());

    // Decode reads the own fields with the same ForEachPatientField order, so both sides change
    // together.
    ForEachPatientField([&w, &r](const auto& field) { w.Put(field.Of(r)); });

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

    // Counts in CountSlot order: each group's, then per set its own count and one per group; a
    // set's groups beyond its count are written as 0 when countedOnly.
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
    // Bit i marks count slot i as nonzero, so zero counts cost only their bit.
    std::uint64_t mask = 0;
    for (std::size_t i = 0; i < counts.size(); ++i)
        if (counts[i] != 0)
            mask |= std::uint64_t{1} << i;
    // Writes the first six bytes of the mask as held in memory; Decode reads them back into the
    // same place of a zeroed mask, which holds all count slots when there are at most 48.
    w.Raw(&mask, 6);
    for (const int count : counts)
        if (count != 0)
            w.Int(count);

    // The relatives: their number is known only at the end, so it goes in a byte kept for it
    // (two when there are 128 or more).
    const std::size_t numberAt = bytes.size();
    // Placeholder: the count of written relatives is known only after the loop.
    w.Byte(0);
    std::size_t number = 0;
    ForEachRelative(r, countedOnly, [&](int slot, const RelativeRecord& rel) {
        if (IsDefault(rel))
            return;
        ++number;
        int values[kRelativeFields.size()];
        for (std::size_t i = 0; i < kRelativeFields.size(); ++i)
            values[i] = rel.*kRelativeFields[i].item;
        bool narrow = true;
        for (const int v : values)
            narrow = narrow && FitsByte(v);
        // The low bit of the tag says whether the values follow as bytes (0) or as full ints (1);
        // Decode recovers the slot as tag >> 1.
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
    // Writes the number as Length would read it: 200 becomes 0xC8 then 0x01, the second byte
    // inserted after the placeholder.
    if (number < 0x80) {
        bytes[numberAt] = static_cast<char>(number);
    } else {
        const char two[2] = {static_cast<char>(number | 0x80), static_cast<char>(number >> 7)};
        bytes.replace(numberAt, 1, two, 2);
    }
    // Drops the reserved spare capacity, since records are stored in this form.
    bytes.shrink_to_fit();
    return bytes;
}

// Sets what the bytes hold in r: every own field, the extras when present, the counts and the
// relatives that are not 0 or default. Fields they do not name are left as they are (the caller
// has them at their defaults). Reports each count and relative slot set.
template <class OnCount, class OnSlot>
void Decode(std::string_view bytes, PatientRecord& r, OnCount&& onCount, OnSlot&& onSlot)
{
    // Reads in Encode's order; the bytes must come from Encode, since nothing is checked.
    ByteReader in(bytes);
    const std::size_t idLength = in.Length();
    r.id.assign(in.Position(), idLength);
    in.Skip(idLength);

    ForEachPatientField([&in, &r](const auto& field) { in.Get(field.Of(r)); });

    const PatientRecord& d = DefaultRecord();
    // Without the extras byte the defaults are copied in, so a record reused between decodes (as
    // by PatientRecordExpander) never keeps extras from an earlier one.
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
    // Passes the whole mask before it is consumed, so the caller learns every count slot this
    // decode sets.
    onCount(mask);
    // Lowest set bit first, matching the ascending order in which Encode wrote the nonzero counts.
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
        // A narrow value is sign-extended from its byte, so -5 stored as one byte reads back as
        // -5.
        int values[7];
        if ((tag & 1) != 0) {
            in.Raw(values, sizeof values);
        } else {
            for (int& v : values)
                v = static_cast<signed char>(in.Byte());
        }
        RelativeRecord& rel = RelativeSlot(r, slot);
        for (std::size_t k = 0; k < kRelativeFields.size(); ++k)
            rel.*kRelativeFields[k].item = values[k];
        onSlot(slot);
    }
}

} // namespace

// Maps a slot number from MakeSlotPlaces back to the relative it names; slot must be below
// kRelativeSlots.
RelativeRecord& RelativeSlot(PatientRecord& record, int slot)
{
    const SlotPlace place = kSlotPlaces[static_cast<std::size_t>(slot)];
    const FamilyField& part = kFamilyFields[place.part];
    if (part.kind == RelationKind::Single)
        return record.*part.single;
    if (part.kind == RelationKind::Group)
        return (record.*part.group).members[place.member];
    return (record.*part.set).groups[place.group].members[place.member];
}

// After the groups, each set takes eight count slots, its own count first: with G groups, slot G +
// 9 is set 1's first group.
int& CountSlot(PatientRecord& record, int slot)
{
    if (slot < static_cast<int>(kGroups.size()))
        return (record.*kGroups[static_cast<std::size_t>(slot)]).count;
    const int inSets = slot - static_cast<int>(kGroups.size());
    RelativeGroupSet& set = record.*kSets[static_cast<std::size_t>(inSets / 8)];
    const int within = inSets % 8;
    return within == 0 ? set.count : set.groups[static_cast<std::size_t>(within - 1)].count;
}

// A default record still goes through Encode, so Id, Age and Expand work on it like on any other.
CompactPatientRecord::CompactPatientRecord() : CompactPatientRecord(PatientRecord{}) {}

// Keeps every slot and the extras, so Expand gives back the whole record.
CompactPatientRecord::CompactPatientRecord(const PatientRecord& record) : m_bytes(Encode(record, false)) {}

// Keeps only what the file holds: the extras are dropped and relatives beyond the counts are not
// stored.
CompactPatientRecord CompactPatientRecord::FromFileRecord(const PatientRecord& record)
{
    return CompactPatientRecord(Encode(record, true));
}

// The view points into this object's bytes and is valid only as long as they are.
std::string_view CompactPatientRecord::Id() const
{
    ByteReader in(m_bytes);
    const std::size_t length = in.Length();
    return {in.Position(), length};
}

int CompactPatientRecord::Age() const
{
    static_assert(std::string_view(std::get<0>(kPatientFields).member) == "age",
                  "the age is the first own field, right after the id");
    // Skips the id and reads the first own field without decoding the rest.
    ByteReader in(m_bytes);
    in.Skip(in.Length());
    return in.Int();
}

PatientRecord CompactPatientRecord::Expand() const
{
    // Starting from the defaults matters: Decode writes only the counts and relatives that were
    // stored.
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

// Resets only the relatives and counts the previous call set, instead of copying a whole default
// record; every other field is always overwritten by Decode. The returned reference is valid until
// the next call.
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
