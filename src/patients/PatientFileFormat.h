// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "patients/PatientFileLayout.h"
#include "patients/PatientRecord.h"

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The patient file: a text file of white-space-separated tokens.
//
//   line 1   the version token "v6"
//   line 2   the number of records n, 1 to kMaxPatients
//   n lines  one record each, fields separated by one TAB, a line end after every line
//
// A record is the id ("*" when empty) followed by integers and numbers in the order of the field
// tables of PatientFields.h: the woman's own fields, then the parts of her family. A relative is
// seven integers; a group is its count and that many relatives; a group set is its count and
// that many groups. Numbers are written as
// printf's "%g" writes them (six significant digits, no trailing zeros).
//
// The reader accepts three versions, told apart by the first token:
//   "v6"      as above;
//   "v6Beta"  each record carries two more numbers after hrtYearsSinceUse, read and discarded;
//   other     no header line: the file starts with the count, records as in "v6".
// It treats every run of white space (blanks, TABs, line ends) as one separator and does not
// depend on lines. Each token must be wholly a value of the expected kind; a record that ends
// early, holds a token of the wrong kind, or a group or group-set count outside 0..7 refuses
// the whole file with a message naming the record (1-based) and the field. Members beyond a
// group's count and groups beyond a set's count are reset to their defaults; the three benign
// disease flags are stored as 1 when the integer read is non-zero. Tokens after the last
// record also refuse the file, so that no patient is silently dropped.
//
// Limits, the same in every reader (a file beyond one is refused naming the record and field):
//   an id holds at most kMaxIdBytes bytes; any other token (the count, an integer, a number)
//   at most kMaxNumberChars characters; the whole file at most kMaxPatientFileBytes bytes.
// Encodings: a UTF-8 byte-order mark at the start is skipped; a UTF-16 or UTF-32 file is
// refused with a message that names its encoding. Ids are bytes: an id in Latin-1 or any other
// bytes that are not UTF-8 is read and written as it is.
//
// Layout (PatientFileLayout.h): the reader notes the byte-order mark and the line end after the
// first token ("\r\n" when a carriage return comes right before the line feed, else "\n"); the
// writer writes every line end and the mark as the layout it is given says. A file as the
// writer writes it (header "v6", one TAB between fields, numbers as "%g" writes them) and read
// with its layout so comes back byte for byte.

enum class PatientFileVersion {
    V6,       // header "v6"
    V6Beta,   // header "v6Beta"
    NoHeader, // no header; read as "v6"
};

// "v6", "v6Beta" or "no header".
const char* PatientFileVersionName(PatientFileVersion version);

inline constexpr std::size_t kMaxIdBytes = 255;
inline constexpr std::size_t kMaxNumberChars = 64;
// Tokens of the longest record: the id, 19 factors, the two extra "v6Beta" numbers, two test
// results, three single relatives, six groups and five group sets, all full.
inline constexpr std::uint64_t kMaxRecordTokens = 2100;
// The largest patient file: kMaxPatients records of kMaxRecordTokens tokens, every token at its
// longest with eight bytes of white space after it (about 15.1 GB). Nothing larger is valid, so
// a larger file is refused without being read.
inline constexpr std::uint64_t kMaxPatientFileBytes =
    64
    + static_cast<std::uint64_t>(kMaxPatients)
          * (kMaxIdBytes + (kMaxRecordTokens - 1) * kMaxNumberChars + kMaxRecordTokens * 8);

// The message for a file larger than kMaxPatientFileBytes.
std::string PatientFileTooLargeMessage();

// The message for a file that holds nothing but white space (and a byte-order mark).
inline constexpr const char* kEmptyPatientFileMessage = "The file is empty";
// The message for a file whose first token is neither a version ("v6", "v6Beta") nor a whole
// number: some other kind of file (a PDF, a spreadsheet, a pedigree file).
inline constexpr const char* kNotPatientFileMessage =
    "The file is not a Corvane patient file: its first line is not a patient count";
// The message for a count of records that is missing, not an integer, or outside 1..kMaxPatients
// after a version, or a whole number outside 1..kMaxPatients where a file has no version.
inline constexpr const char* kBadPatientCountMessage = "No. of patients specified incorrectly";
// The message for a stream that fails before its end for another reason than the end.
inline constexpr const char* kPatientFileReadErrorMessage = "The file could not be read to its end (read error)";

// ---- Writer -------------------------------------------------------------------------------
// The record writers append to out without a line end. Counts are written clamped to 0..7 with exactly that
// many members or groups, so the file stays readable whatever the record holds. White space
// inside an id is written as '_' (an id is one token); an empty id is written as "*".
// A number that is not finite is written as -99 (unknown).

// A number as "%g" formats it: 1.65 -> "1.65", -99.0 -> "-99", 63.50259 -> "63.5026", 1e6 -> "1e+06".
void AppendGeneralNumber(std::string& out, double value);
void AppendRelative(std::string& out, const RelativeRecord& relative);
void AppendGroup(std::string& out, const RelativeGroup& group);
void AppendGroupSet(std::string& out, const RelativeGroupSet& set);
void AppendPatientRecord(std::string& out, const PatientRecord& record);
// The byte-order mark when the layout has one, the header "v6" and the count, each line ended as
// the layout says.
void AppendPatientFileHeader(std::string& out, std::size_t recordCount, const PatientFileLayout& layout = {});
// The header and every record, each line ended as the layout says.
std::string FormatPatientFile(const std::vector<PatientRecord>& records, const PatientFileLayout& layout = {});
// Writes FormatPatientFile's text in pieces of bounded size; check out's state afterwards.
void WritePatientFile(std::ostream& out, const std::vector<PatientRecord>& records,
                      const PatientFileLayout& layout = {});

// Writes a patient file to out as its records come, in pieces of bounded size: the header for
// recordCount records at once, then each record given to Write. Finish writes what is left and
// flushes; check out's state afterwards. Whoever stops early (a read failed) leaves the output
// short and should mark out failed.
class PatientFileWriter {
public:
    PatientFileWriter(std::ostream& out, std::size_t recordCount, const PatientFileLayout& layout = {});
    void Write(const PatientRecord& record);
    void Finish();

private:
    static constexpr std::size_t kFlushAt = std::size_t{1} << 16;
    std::ostream& m_out;
    std::string m_buffer;
    const char* m_lineEnd;
};

// ---- Reader -------------------------------------------------------------------------------

struct PatientFileReadResult {
    std::vector<PatientRecord> records; // empty unless the whole file was read
    PatientFileVersion version = PatientFileVersion::V6;
    PatientFileLayout layout;
    std::string error; // empty on success; else the message for the user
    bool Ok() const { return error.empty(); }
};

// Reads a whole patient file held in memory.
PatientFileReadResult ReadPatientFile(std::string_view text);

class PatientTokenizer;

// Reads a patient file from a stream one record at a time, holding only a small buffer, with the
// same checks and messages as ReadPatientFile. The stream is read chunkBytes at a time (a
// test may choose small chunks to try every boundary).
//
//   PatientFileReader reader(stream);
//   if (auto error = reader.ReadHeader()) ...;
//   for (int i = 0; i < reader.AnnouncedCount(); ++i) if (auto error = reader.ReadNext(record)) ...;
//   if (auto error = reader.Finish()) ...;
class PatientFileReader {
public:
    static constexpr std::size_t kDefaultChunkBytes = std::size_t{1} << 16;

    explicit PatientFileReader(std::istream& in, std::size_t chunkBytes = kDefaultChunkBytes);
    // Continues a file whose header and first recordsRead records were read elsewhere: in is
    // positioned where record recordsRead + 1 begins. ReadHeader is not called then.
    PatientFileReader(std::istream& in, PatientFileVersion version, int count, int recordsRead);
    ~PatientFileReader();
    PatientFileReader(const PatientFileReader&) = delete;
    PatientFileReader& operator=(const PatientFileReader&) = delete;

    // Reads the version and the count; on failure returns kEmptyPatientFileMessage,
    // kNotPatientFileMessage or kBadPatientCountMessage.
    std::optional<std::string> ReadHeader();
    PatientFileVersion Version() const { return m_version; }
    // The file's line ends and byte-order mark (valid after ReadHeader succeeded).
    const PatientFileLayout& Layout() const { return m_layout; }
    // Number of records announced by the file (valid after ReadHeader succeeded).
    int AnnouncedCount() const { return m_count; }
    // Number of records read so far.
    int RecordsRead() const { return m_read; }
    // Reads the next record into record (every field is overwritten); on failure returns the
    // message and record holds partial data. Fails once AnnouncedCount() records have been read.
    std::optional<std::string> ReadNext(PatientRecord& record);
    // The same without resetting record first: members beyond a group's count and groups beyond
    // a set's count keep whatever they held, as ReadPatientBlock leaves them (the quick way for a
    // caller that reads only what the counts cover, such as CompactPatientRecord::FromFileRecord).
    std::optional<std::string> ReadNextReusing(PatientRecord& record);
    // After the last record: fails if anything but white space follows.
    std::optional<std::string> Finish();

private:
    std::optional<std::string> Read(PatientRecord& record, bool keepUnused);

    std::unique_ptr<PatientTokenizer> m_tokens;
    PatientFileVersion m_version = PatientFileVersion::V6;
    PatientFileLayout m_layout;
    int m_count = 0;
    int m_read = 0;
};

// ---- Reading in blocks ----------------------------------------------------------------------
// For readers that split a file into blocks of whole lines and read the blocks on several
// threads. Neither function makes a message: a caller that meets a problem reads that part of
// the file again with PatientFileReader, which names the record and the field.

// Reads the version and the count from the start of text; consumed is the length of text they
// took. False when text does not start with a valid header (the file may still be valid if text
// is only its beginning).
bool ReadPatientFileHeader(std::string_view text, PatientFileVersion& version, int& count, std::size_t& consumed);

struct PatientBlockRead {
    int count = 0;         // records read whole, in records[0 .. count - 1]
    bool complete = false; // after them only white space is left in the text
};

// Reads the records of text, which must begin where a record begins, into records (grown when
// needed; records already there are reused), at most maxRecords of them. It stops at the first
// record that cannot be read whole, from a fault or from the end of the text.
//
// A record read is the one PatientFileReader::ReadNext would give, with one difference that
// saves clearing several kilobytes a record: members beyond a group's count and groups beyond
// a set's count keep whatever they held (the model never reads them). The fields the file does
// not hold (densityTested, densityPercent, the menopause constants) get their defaults.
PatientBlockRead ReadPatientBlock(std::string_view text, PatientFileVersion version, int maxRecords,
                                  std::vector<PatientRecord>& records);
