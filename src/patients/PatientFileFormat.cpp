// SPDX-License-Identifier: Apache-2.0
#include "patients/PatientFileFormat.h"

#include "patients/NumberText.h"
#include "patients/PatientFields.h"
#include "patients/PrintableText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <istream>
#include <ostream>
#include <type_traits>

const char* PatientFileVersionName(PatientFileVersion version)
{
    switch (version) {
    case PatientFileVersion::V6: return "v6";
    case PatientFileVersion::V6Beta: return "v6Beta";
    case PatientFileVersion::NoHeader: return "no header";
    }
    return "v6";
}

namespace {

constexpr char kTab = '\t';

// Counts in memory should always be 0..7; clamping here keeps the writer within the arrays and
// the file consistent with what it holds.
int ClampedCount(int count)
{
    return std::clamp(count, 0, kGroupCapacity);
}

void AppendInt(std::string& out, int value)
{
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

void AppendId(std::string& out, const std::string& id)
{
    if (id.empty()) {
        out += '*';
        return;
    }
    const std::size_t start = out.size();
    out += id;
    for (std::size_t i = start; i < out.size(); ++i) {
        switch (out[i]) {
        case ' ':
        case '\t':
        case '\n':
        case '\v':
        case '\f':
        case '\r': out[i] = '_'; break;
        default: break;
        }
    }
}

} // namespace

void AppendGeneralNumber(std::string& out, double value)
{
    if (!std::isfinite(value))
        value = kUnknownNumber;
    char buffer[32];
    const auto result = FormatGeneral(buffer, buffer + sizeof buffer, value, 6);
    out.append(buffer, result.ptr);
}

namespace {

void AppendValue(std::string& out, int value)
{
    AppendInt(out, value);
}

void AppendValue(std::string& out, double value)
{
    AppendGeneralNumber(out, value);
}

void AppendValue(std::string& out, std::uint8_t flag)
{
    AppendInt(out, flag != 0 ? 1 : 0);
}

} // namespace

void AppendRelative(std::string& out, const RelativeRecord& r)
{
    AppendInt(out, r.*kRelativeFields[0].item);
    for (std::size_t i = 1; i < kRelativeFields.size(); ++i) {
        out += kTab;
        AppendInt(out, r.*kRelativeFields[i].item);
    }
}

void AppendGroup(std::string& out, const RelativeGroup& group)
{
    const int count = ClampedCount(group.count);
    AppendInt(out, count);
    for (int i = 0; i < count; ++i) {
        out += kTab;
        AppendRelative(out, group.members[static_cast<std::size_t>(i)]);
    }
}

void AppendGroupSet(std::string& out, const RelativeGroupSet& set)
{
    const int count = ClampedCount(set.count);
    AppendInt(out, count);
    for (int i = 0; i < count; ++i) {
        out += kTab;
        AppendGroup(out, set.groups[static_cast<std::size_t>(i)]);
    }
}

void AppendPatientRecord(std::string& out, const PatientRecord& r)
{
    AppendId(out, r.id);
    ForEachPatientField([&out, &r](const auto& field) {
        out += kTab;
        AppendValue(out, field.Of(r));
    });
    for (const FamilyField& part : kFamilyFields) {
        out += kTab;
        switch (part.kind) {
        case RelationKind::Single: AppendRelative(out, r.*part.single); break;
        case RelationKind::Group: AppendGroup(out, r.*part.group); break;
        case RelationKind::GroupSet: AppendGroupSet(out, r.*part.set); break;
        }
    }
}

void AppendPatientFileHeader(std::string& out, std::size_t recordCount, const PatientFileLayout& layout)
{
    const char* lineEnd = LineEndText(layout.lineEnding);
    if (layout.byteOrderMark)
        out += "\xEF\xBB\xBF";
    out += "v6";
    out += lineEnd;
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, recordCount);
    out.append(buffer, result.ptr);
    out += lineEnd;
}

std::string FormatPatientFile(const std::vector<PatientRecord>& records, const PatientFileLayout& layout)
{
    const char* lineEnd = LineEndText(layout.lineEnding);
    std::string out;
    out.reserve(16 + records.size() * 512); // a record with a large family is about 400 bytes
    AppendPatientFileHeader(out, records.size(), layout);
    for (const PatientRecord& r : records) {
        AppendPatientRecord(out, r);
        out += lineEnd;
    }
    return out;
}

void WritePatientFile(std::ostream& out, const std::vector<PatientRecord>& records, const PatientFileLayout& layout)
{
    PatientFileWriter writer(out, records.size(), layout);
    for (const PatientRecord& r : records)
        writer.Write(r);
    writer.Finish();
}

PatientFileWriter::PatientFileWriter(std::ostream& out, std::size_t recordCount, const PatientFileLayout& layout)
    : m_out(out), m_lineEnd(LineEndText(layout.lineEnding))
{
    m_buffer.reserve(kFlushAt + 8192);
    AppendPatientFileHeader(m_buffer, recordCount, layout);
}

void PatientFileWriter::Write(const PatientRecord& record)
{
    AppendPatientRecord(m_buffer, record);
    m_buffer += m_lineEnd;
    if (m_buffer.size() >= kFlushAt) {
        m_out.write(m_buffer.data(), static_cast<std::streamsize>(m_buffer.size()));
        m_buffer.clear();
    }
}

void PatientFileWriter::Finish()
{
    m_out.write(m_buffer.data(), static_cast<std::streamsize>(m_buffer.size()));
    m_buffer.clear();
    m_out.flush();
}

// ---- Reader -------------------------------------------------------------------------------

// Splits the input into white-space-separated tokens, from a buffer in memory or from a stream
// read in chunks. A returned token stays valid until the next call.
class PatientTokenizer {
public:
    // A token this long is longer than any valid one; the stream reader returns it cut to at
    // least this length (never a valid token split in two), and the parser refuses it.
    static constexpr std::size_t kLongestToken = std::max(kMaxIdBytes, kMaxNumberChars) + 1;

    explicit PatientTokenizer(std::string_view text) : m_view(text) {}
    PatientTokenizer(std::istream& in, std::size_t chunkBytes)
        : m_in(&in), m_chunk(std::max<std::size_t>(chunkBytes, 1))
    {
    }

    // The next token; empty at the end of the input.
    std::string_view Next()
    {
        // Nearly always the token lies wholly in the buffer, before its end.
        std::size_t pos = m_pos;
        const std::size_t size = m_view.size();
        while (pos < size && IsSpace(m_view[pos]))
            ++pos;
        const std::size_t start = pos;
        while (pos < size && !IsSpace(m_view[pos]))
            ++pos;
        if (pos < size || (m_in == nullptr && start < size)) {
            m_pos = pos;
            return m_view.substr(start, pos - start);
        }
        return NextAtBufferEnd();
    }

    // True when the stream failed for another reason than its end; what was read is incomplete.
    bool ReadFailed() const { return m_readFailed; }

    // For text in memory: the offset just after the last token returned, and whether only white
    // space is left.
    std::size_t Position() const { return m_pos; }
    bool AtEnd()
    {
        while (m_pos < m_view.size() && IsSpace(m_view[m_pos]))
            ++m_pos;
        return m_pos == m_view.size();
    }

    // Up to n bytes at the current position, without consuming them.
    std::string_view Peek(std::size_t n)
    {
        while (m_view.size() - m_pos < n && Refill()) {
        }
        return m_view.substr(m_pos, n);
    }

    // Consumes n bytes that Peek returned.
    void Skip(std::size_t n) { m_pos = std::min(m_pos + n, m_view.size()); }

    // True when the stream held more than kMaxPatientFileBytes; reading stopped there.
    bool TooLarge() const { return m_tooLarge; }

private:
    // Next when the token may go on beyond the buffer or the buffer holds no further token.
    [[gnu::noinline]] std::string_view NextAtBufferEnd()
    {
        for (;;) {
            while (m_pos < m_view.size() && IsSpace(m_view[m_pos]))
                ++m_pos;
            if (m_pos == m_view.size()) {
                if (Refill())
                    continue;
                return {};
            }
            const std::size_t start = m_pos;
            while (m_pos < m_view.size() && !IsSpace(m_view[m_pos]))
                ++m_pos;
            if (m_pos == m_view.size() && m_in != nullptr && m_pos - start < kLongestToken) {
                // The token may go on in the next chunk: keep it and read more.
                m_pos = start;
                if (Refill())
                    continue;
                const std::size_t tokenStart = m_pos; // Refill may have moved the token to 0
                m_pos = m_view.size();
                return m_view.substr(tokenStart);
            }
            return m_view.substr(start, m_pos - start);
        }
    }

    // Blank, TAB, line feed, vertical tab, form feed, carriage return: ' ' and '\t'..'\r'.
    static bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

    // Drops what has been consumed, appends the next chunk; false when nothing more was read.
    bool Refill()
    {
        if (m_in == nullptr || !*m_in || m_tooLarge)
            return false;
        m_storage.erase(0, m_pos);
        const std::size_t kept = m_storage.size();
        m_storage.resize(kept + m_chunk);
        m_in->read(m_storage.data() + kept, static_cast<std::streamsize>(m_chunk));
        const auto got = static_cast<std::size_t>(m_in->gcount());
        if (m_in->bad())
            m_readFailed = true;
        m_storage.resize(kept + got);
        m_view = m_storage;
        m_pos = 0;
        m_total += got;
        if (m_total > kMaxPatientFileBytes) {
            m_tooLarge = true;
            m_storage.clear();
            m_view = m_storage;
            return false;
        }
        return got > 0;
    }

    std::istream* m_in = nullptr;
    std::size_t m_chunk = 0;
    std::string m_storage;
    std::string_view m_view;
    std::size_t m_pos = 0;
    std::uint64_t m_total = 0;
    bool m_readFailed = false;
    bool m_tooLarge = false;
};

namespace {

std::string Quoted(std::string_view token)
{
    std::string quoted(1, '\'');
    quoted += PrintableText(token, 40);
    quoted += '\'';
    return quoted;
}

// Reads one record's fields, remembering where it is so that a failure can say which field.
class RecordParser {
public:
    // keepUnused: leave members beyond a group's count and groups beyond a set's count as they
    // are instead of resetting them, and reset only the fields the file does not hold.
    RecordParser(PatientTokenizer& tokens, PatientFileVersion version, int recordNumber, bool keepUnused = false)
        : m_tokens(tokens), m_version(version), m_recordNumber(recordNumber), m_keepUnused(keepUnused)
    {
    }

    bool Read(PatientRecord& r)
    {
        if (m_keepUnused)
            ResetFieldsNotInFile(r);
        m_field = "id";
        const std::string_view id = m_tokens.Next();
        if (id.empty())
            return Fail("the file ends before this record begins");
        if (id.size() > kMaxIdBytes)
            return Fail("an id can hold at most " + std::to_string(kMaxIdBytes) + " bytes, found " + Quoted(id));
        r.id.assign(id);
        m_id = &r.id;

        const bool ownFields = EveryPatientField([this, &r](const auto& field) {
            if (!ReadField(field.column, field.Of(r)))
                return false;
            if constexpr (std::is_same_v<std::remove_cvref_t<decltype(field)>,
                                         PatientField<&PatientRecord::hrtYearsSinceUse>>) {
                // "v6Beta" files carry two numbers more here.
                if (m_version == PatientFileVersion::V6Beta) {
                    double discarded = 0.0;
                    return ReadField("first extra number after hrt_years_since_use", discarded)
                           && ReadField("second extra number after hrt_years_since_use", discarded);
                }
            }
            return true;
        });
        if (!ownFields)
            return false;
        for (const FamilyField& part : kFamilyFields) {
            EnterField(part.column);
            bool read = false;
            switch (part.kind) {
            case RelationKind::Single: read = ReadRelative(r.*part.single); break;
            case RelationKind::Group: read = ReadGroup(r.*part.group); break;
            case RelationKind::GroupSet: read = ReadGroupSet(r.*part.set); break;
            }
            if (!read)
                return false;
        }
        return true;
    }

    const std::string& Error() const { return m_error; }

private:
    static void ResetFieldsNotInFile(PatientRecord& r)
    {
        static const PatientRecord kDefaults;
        r.densityTested = kDefaults.densityTested;
        r.densityPercent = kDefaults.densityPercent;
        const int status = r.menopause.status;
        const int ageAtMenopause = r.menopause.ageAtMenopause;
        r.menopause = kDefaults.menopause;
        r.menopause.status = status;
        r.menopause.ageAtMenopause = ageAtMenopause;
    }

    bool ReadField(const char* field, int& value)
    {
        m_field = field;
        return ReadInt(value);
    }

    bool ReadField(const char* field, double& value)
    {
        m_field = field;
        const std::string_view token = m_tokens.Next();
        if (token.empty())
            return Fail("expected a number, but the file ends here");
        if (token.size() > kMaxNumberChars)
            return Fail(TooLong("a number", token));
        const std::string_view digits = WithoutPlus(token);
        const auto result = ParseDouble(digits.data(), digits.data() + digits.size(), value);
        if (result.ec != std::errc{} || result.ptr != digits.data() + digits.size() || !std::isfinite(value))
            return Fail("expected a number, found " + Quoted(token));
        return true;
    }

    bool ReadField(const char* field, std::uint8_t& value)
    {
        int read = 0;
        if (!ReadField(field, read))
            return false;
        value = read != 0 ? 1 : 0;
        return true;
    }

    bool ReadInt(int& value)
    {
        const std::string_view token = m_tokens.Next();
        if (token.empty())
            return Fail("expected an integer, but the file ends here");
        if (token.size() > kMaxNumberChars)
            return Fail(TooLong("an integer", token));
        const std::string_view digits = WithoutPlus(token);
        if (SmallInt(digits, value))
            return true;
        const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (result.ec != std::errc{} || result.ptr != digits.data() + digits.size())
            return Fail("expected an integer, found " + Quoted(token));
        return true;
    }

    bool ReadCount(int& count)
    {
        m_item = nullptr;
        m_isCount = true;
        if (!ReadInt(count))
            return false;
        if (count < 0 || count > kGroupCapacity)
            return Fail("expected a count from 0 to 7, found " + std::to_string(count));
        m_isCount = false;
        return true;
    }

    bool ReadRelative(RelativeRecord& r)
    {
        for (const RelativeField& field : kRelativeFields) {
            m_item = field.column;
            if (!ReadInt(r.*field.item))
                return false;
        }
        m_item = nullptr;
        return true;
    }

    bool ReadGroup(RelativeGroup& group)
    {
        if (!ReadCount(group.count))
            return false;
        for (int i = 0; i < kGroupCapacity; ++i) {
            auto& member = group.members[static_cast<std::size_t>(i)];
            if (i < group.count) {
                m_member = i;
                if (!ReadRelative(member))
                    return false;
            } else if (m_keepUnused) {
                break;
            } else {
                member.Reset();
            }
        }
        m_member = -1;
        return true;
    }

    bool ReadGroupSet(RelativeGroupSet& set)
    {
        if (!ReadCount(set.count))
            return false;
        for (int i = 0; i < kGroupCapacity; ++i) {
            auto& group = set.groups[static_cast<std::size_t>(i)];
            if (i < set.count) {
                m_group = i;
                if (!ReadGroup(group))
                    return false;
            } else if (m_keepUnused) {
                break;
            } else {
                group.Reset();
            }
        }
        m_group = -1;
        return true;
    }

    void EnterField(const char* field)
    {
        m_field = field;
        m_group = -1;
        m_member = -1;
        m_item = nullptr;
        m_isCount = false;
    }

    // Nearly every integer of a file is a few digits: read them directly. False for anything else
    // (then from_chars decides), including more than nine digits, which might not fit an int.
    static bool SmallInt(std::string_view token, int& value)
    {
        const bool negative = !token.empty() && token[0] == '-';
        const std::size_t digits = token.size() - (negative ? 1 : 0);
        if (digits == 0 || digits > 9)
            return false;
        int v = 0;
        for (std::size_t i = negative ? 1 : 0; i < token.size(); ++i) {
            const unsigned digit = static_cast<unsigned char>(token[i]) - unsigned{'0'};
            if (digit > 9)
                return false;
            v = v * 10 + static_cast<int>(digit);
        }
        value = negative ? -v : v;
        return true;
    }

    static std::string TooLong(const char* kind, std::string_view token)
    {
        return std::string("expected ") + kind + " of at most " + std::to_string(kMaxNumberChars)
               + " characters, found " + Quoted(token);
    }

    static std::string_view WithoutPlus(std::string_view token)
    {
        // Formatted stream input accepts a leading '+'; from_chars does not.
        if (token.size() > 1 && token[0] == '+' && token[1] != '-' && token[1] != '+')
            token.remove_prefix(1);
        return token;
    }

    bool Fail(const std::string& problem)
    {
        std::string& e = m_error;
        e = "Record " + std::to_string(m_recordNumber);
        if (m_id != nullptr)
            e += " (id " + PrintableId(*m_id) + ")";
        e += ": field '";
        e += m_field;
        e += "'";
        if (m_group >= 0)
            e += " group " + std::to_string(m_group + 1);
        if (m_member >= 0)
            e += " member " + std::to_string(m_member + 1);
        if (m_item != nullptr) {
            e += " '";
            e += m_item;
            e += "'";
        }
        if (m_isCount)
            e += " count";
        e += ": " + problem;
        return false;
    }

    PatientTokenizer& m_tokens;
    PatientFileVersion m_version;
    int m_recordNumber;
    bool m_keepUnused;
    const std::string* m_id = nullptr;
    const char* m_field = "";
    int m_group = -1;
    int m_member = -1;
    const char* m_item = nullptr;
    bool m_isCount = false;
    std::string m_error;
};

// The encoding of a file that starts as a UTF-16 or UTF-32 text (with or without a byte-order
// mark), else nullptr. Without a mark, a file of such text starts with a character below 128
// whose other bytes are zero.
const char* WideEncoding(std::string_view head)
{
    const auto starts = [&head](std::string_view prefix) { return head.substr(0, prefix.size()) == prefix; };
    using namespace std::string_view_literals;
    if (starts("\xFF\xFE\0\0"sv))
        return "UTF-32 (little-endian)";
    if (starts("\0\0\xFE\xFF"sv))
        return "UTF-32 (big-endian)";
    if (starts("\xFF\xFE"sv))
        return "UTF-16 (little-endian)";
    if (starts("\xFE\xFF"sv))
        return "UTF-16 (big-endian)";
    if (head.size() >= 2 && head[0] != '\0' && head[1] == '\0')
        return "UTF-16 (little-endian)";
    if (head.size() >= 2 && head[0] == '\0' && head[1] != '\0')
        return "UTF-16 (big-endian)";
    return nullptr;
}

std::optional<std::string> ReadHeaderFrom(PatientTokenizer& tokens, PatientFileVersion& version, int& count,
                                          PatientFileLayout& layout)
{
    layout = {};
    const std::string_view head = tokens.Peek(4);
    if (head.substr(0, 3) == "\xEF\xBB\xBF") {
        tokens.Skip(3); // UTF-8 byte-order mark
        layout.byteOrderMark = true;
    } else if (const char* encoding = WideEncoding(head)) {
        return std::string("The file is written in ") + encoding
               + "; save it as plain text (UTF-8 or ASCII) and open it again";
    }
    // Peek may move the buffer, so the first token is kept as a copy.
    const std::string first(tokens.Next());
    // The first line's end tells how the file ends its lines.
    if (tokens.Peek(2) == "\r\n")
        layout.lineEnding = LineEnding::CrLf;
    std::string_view token = first;
    if (token == "v6") {
        version = PatientFileVersion::V6;
        token = tokens.Next();
    } else if (token == "v6Beta") {
        version = PatientFileVersion::V6Beta;
        token = tokens.Next();
    } else if (token.empty()) {
        return kEmptyPatientFileMessage;
    } else {
        // No header: the first token is already the count.
        version = PatientFileVersion::NoHeader;
        // A whole number, even one out of range, is a count; anything else is another kind of file.
        const std::string_view magnitude = token[0] == '-' || token[0] == '+' ? token.substr(1) : token;
        if (magnitude.empty()
            || !std::all_of(magnitude.begin(), magnitude.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return kNotPatientFileMessage;
    }
    int n = 0;
    const auto result = std::from_chars(token.data(), token.data() + token.size(), n);
    if (token.empty() || token.size() > kMaxNumberChars || result.ec != std::errc{}
        || result.ptr != token.data() + token.size() || n < 1 || n > kMaxPatients)
        return kBadPatientCountMessage;
    count = n;
    return std::nullopt;
}

std::optional<std::string> CheckNothingFollows(PatientTokenizer& tokens, int count)
{
    const std::string_view token = tokens.Next();
    if (token.empty())
        return std::nullopt;
    return "The file announces " + std::to_string(count) + (count == 1 ? " patient" : " patients")
           + " but holds more data after the last of them (found " + Quoted(token)
           + "); check the number of patients at the start of the file";
}

} // namespace

std::string PatientFileTooLargeMessage()
{
    return "The file is larger than the largest patient file (" + std::to_string(kMaxPatientFileBytes) + " bytes)";
}

PatientFileReadResult ReadPatientFile(std::string_view text)
{
    PatientFileReadResult result;
    if (text.size() > kMaxPatientFileBytes) {
        result.error = PatientFileTooLargeMessage();
        return result;
    }
    PatientTokenizer tokens(text);
    int count = 0;
    if (auto error = ReadHeaderFrom(tokens, result.version, count, result.layout)) {
        result.error = std::move(*error);
        return result;
    }
    // Every record takes at least 108 bytes; do not trust a large count in a short file.
    result.records.reserve(std::min<std::size_t>(static_cast<std::size_t>(count), text.size() / 100 + 1));
    // Copying a finished default record is a plain block copy, several times faster than
    // building each record's nested defaults anew.
    static const PatientRecord kDefaultRecord;
    for (int i = 0; i < count; ++i) {
        RecordParser parser(tokens, result.version, i + 1);
        if (!parser.Read(result.records.emplace_back(kDefaultRecord))) {
            result.error = parser.Error();
            result.records.clear();
            result.records.shrink_to_fit();
            return result;
        }
    }
    if (auto error = CheckNothingFollows(tokens, count)) {
        result.error = std::move(*error);
        result.records.clear();
        result.records.shrink_to_fit();
    }
    return result;
}

PatientFileReader::PatientFileReader(std::istream& in, std::size_t chunkBytes)
    : m_tokens(std::make_unique<PatientTokenizer>(in, chunkBytes))
{
}

PatientFileReader::PatientFileReader(std::istream& in, PatientFileVersion version, int count, int recordsRead)
    : m_tokens(std::make_unique<PatientTokenizer>(in, kDefaultChunkBytes)), m_version(version), m_count(count),
      m_read(recordsRead)
{
}

PatientFileReader::~PatientFileReader() = default;

namespace {

// A stream that fails part-way looks like a short file to the tokenizer; say what happened.
std::optional<std::string> ReadFailure(const PatientTokenizer& tokens, std::optional<std::string> error)
{
    if (tokens.ReadFailed())
        return std::string(kPatientFileReadErrorMessage);
    if (tokens.TooLarge())
        return PatientFileTooLargeMessage();
    return error;
}

} // namespace

std::optional<std::string> PatientFileReader::ReadHeader()
{
    m_count = 0;
    return ReadFailure(*m_tokens, ReadHeaderFrom(*m_tokens, m_version, m_count, m_layout));
}

std::optional<std::string> PatientFileReader::ReadNext(PatientRecord& record)
{
    return Read(record, false);
}

std::optional<std::string> PatientFileReader::ReadNextReusing(PatientRecord& record)
{
    return Read(record, true);
}

std::optional<std::string> PatientFileReader::Read(PatientRecord& record, bool keepUnused)
{
    if (m_read >= m_count)
        return "Record " + std::to_string(m_read + 1) + ": the file announces only " + std::to_string(m_count)
               + " patients";
    if (!keepUnused)
        record = PatientRecord{};
    RecordParser parser(*m_tokens, m_version, m_read + 1, keepUnused);
    if (!parser.Read(record))
        return ReadFailure(*m_tokens, parser.Error());
    ++m_read;
    return std::nullopt;
}

std::optional<std::string> PatientFileReader::Finish()
{
    return ReadFailure(*m_tokens, CheckNothingFollows(*m_tokens, m_count));
}

bool ReadPatientFileHeader(std::string_view text, PatientFileVersion& version, int& count, std::size_t& consumed)
{
    PatientTokenizer tokens(text);
    PatientFileLayout layout;
    if (ReadHeaderFrom(tokens, version, count, layout))
        return false;
    consumed = tokens.Position();
    return true;
}

PatientBlockRead ReadPatientBlock(std::string_view text, PatientFileVersion version, int maxRecords,
                                  std::vector<PatientRecord>& records)
{
    PatientBlockRead result;
    PatientTokenizer tokens(text);
    while (result.count < maxRecords) {
        if (tokens.AtEnd()) {
            result.complete = true;
            return result;
        }
        if (records.size() <= static_cast<std::size_t>(result.count))
            records.resize(records.size() + 16);
        RecordParser parser(tokens, version, 0, true);
        if (!parser.Read(records[static_cast<std::size_t>(result.count)]))
            return result;
        ++result.count;
    }
    result.complete = tokens.AtEnd();
    return result;
}
