// SPDX-License-Identifier: Apache-2.0
#include "pedigree/PedigreeFormats.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <map>

namespace {

// ---- Text helpers ---------------------------------------------------------------------------

bool IsBlank(char c)
{
    // Newlines are absent here because LineCursor has already cut lines at LF and CR; only the
    // other whitespace separates fields or is trimmed.
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// Narrows the view from both ends, so the result points into the caller's text and lives only as
// long as it does.
std::string_view Trim(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

char Lower(char c)
{
    // Lowers ASCII letters only; other bytes, including UTF-8 sequences, compare unchanged.
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    // The size check comes first so that std::equal never reads past the end of b.
    return a.size() == b.size()
           && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    // For example, "##canrisk 2.0" starts with "##CanRisk".
    return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

// Splits at runs of blanks and drops empty fields: "  a\t\tb " gives "a" and "b", and an all-blank
// line gives no fields.
std::vector<std::string_view> SplitFields(std::string_view line)
{
    std::vector<std::string_view> fields;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsBlank(line[i]))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && !IsBlank(line[i]))
            ++i;
        // Skips the empty stretch left when the line ends in blanks.
        if (i > start)
            fields.push_back(line.substr(start, i - start));
    }
    return fields;
}

// Keeps empty parts and always returns at least one: "a::b" gives "a", "", "b", and "" gives one
// empty part.
std::vector<std::string_view> SplitAt(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        // When no separator remains, npos takes the rest of the text as the last part.
        parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            return parts;
        start = end + 1;
    }
}

// The lines of a text one at a time, numbered from 1, without line ends (LF, CR-LF or a lone
// CR) and without a leading byte-order mark.
struct TextLine {
    // Counted from 1, blank lines included, so it matches the line a text editor shows.
    int number = 0;
    // A view into the text given to LineCursor; it is valid only while that text lives.
    std::string_view text;
};

// Keeps only a position into the text, so the text must outlive the cursor and every line it hands
// out.
class LineCursor {
public:
    // The byte-order mark is removed only at the very start of the text.
    explicit LineCursor(std::string_view text) : m_text(text.substr(0, 3) == "\xEF\xBB\xBF" ? text.substr(3) : text) {}

    bool Next(TextLine& line)
    {
        // A text that ends in a line end yields no extra empty line, because the position then
        // equals the size.
        if (m_pos >= m_text.size())
            return false;
        // Stops at the first CR or LF, so a lone CR also ends a line.
        std::size_t end = m_text.find_first_of("\r\n", m_pos);
        if (end == std::string_view::npos)
            end = m_text.size();
        line = {++m_number, m_text.substr(m_pos, end - m_pos)};
        if (end < m_text.size() && m_text[end] == '\r' && end + 1 < m_text.size() && m_text[end + 1] == '\n')
            ++end;
        // Steps past the single remaining end character; the CR of a CR-LF pair was consumed
        // above.
        m_pos = end + 1;
        return true;
    }

private:
    std::string_view m_text;
    std::size_t m_pos = 0;
    // Counts the lines handed out so far, including blank ones.
    int m_number = 0;
};

// At most 40 characters of text, for a message.
std::string Shortened(std::string_view text)
{
    constexpr std::size_t kShown = 40;
    std::string shown(text.substr(0, kShown));
    // The marker is added only when text is cut, so 41 characters become 40 plus "...".
    if (text.size() > kShown)
        shown += "...";
    return shown;
}

std::string Quoted(std::string_view text)
{
    return "'" + Shortened(text) + "'";
}

// The whole text must be a decimal integer: from_chars takes a leading '-' but no '+' or spaces,
// and an empty or overflowing text fails.
std::optional<int> ParseInt(std::string_view text)
{
    int value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Accepts what strtod reads, such as "1.65" or "1e2", but only when it uses the whole text.
std::optional<double> ParseNumber(std::string_view text)
{
    // strtod needs a NUL-terminated string, so the text is copied; the 40-byte limit bounds that
    // copy.
    if (text.empty() || text.size() > 40)
        return std::nullopt;
    const std::string copy(text);
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    // value == value rejects NaN, the bounds reject infinities and huge values, and the end check
    // rejects trailing text such as "165cm".
    if (end != copy.c_str() + copy.size() || !(value == value) || value > 1e12 || value < -1e12)
        return std::nullopt;
    return value;
}

// The longest field of a person line: far beyond any id or value of the formats, and within what
// a patient file holds as an id.
constexpr std::size_t kMaxFieldBytes = 255;

// ---- Where a problem is ---------------------------------------------------------------------

struct Place {
    // The line or row number shown; family and person are optional and left out of the message
    // when empty.
    int line = 0;
    std::string family;
    std::string person;
    // This pointer is printed as the word before the number.
    const char* unit = "Line"; // what line counts: "Line" of a file, "Row" of a table
};

std::string Where(const Place& place)
{
    std::string s = std::string(place.unit) + " " + std::to_string(place.line);
    if (!place.family.empty() || !place.person.empty()) {
        s += " (";
        if (!place.family.empty())
            s += "family " + Shortened(place.family);
        if (!place.person.empty())
            s += (place.family.empty() ? "person " : ", person ") + Shortened(place.person);
        s += ")";
    }
    return s;
}

std::string ColumnError(const Place& place, std::string_view column, std::string_view problem)
{
    return Where(place) + ": column '" + std::string(column) + "': " + std::string(problem);
}

// ---- Columns --------------------------------------------------------------------------------

enum class ColumnKind {
    FamId,
    Name,
    Target,
    IndivId,
    FathId,
    MothId,
    Sex,
    MzTwin,
    Dead,
    Age,
    Yob,
    Breast1,
    Breast2,
    Ovarian,
    Prostate,
    Pancreatic,
    Ashkenazi,
    GeneTest,   // "type:result"
    GeneType,   // BOADICEA "BRCA1t"
    GeneResult, // BOADICEA "BRCA1r"
    PathologyAll,
    PathologyOne,
    // Any name not recognized below; its values other than 0 or NA are kept as text in the person.
    Other,
};

struct Column {
    ColumnKind kind = ColumnKind::Other;
    // Kept as written in the file so that messages and Other values repeat the file's own
    // spelling.
    std::string name;
    int index = 0; // the gene or the pathology marker
};

// Tries the fixed names first, then genes, then single pathology markers, and falls back to Other;
// every comparison ignores case.
Column ClassifyColumn(std::string_view name)
{
    struct Named {
        const char* name;
        ColumnKind kind;
    };
    // Spellings from both formats map to one kind, so "BC1" and "1stBrCa" are read the same way.
    static constexpr Named kNamed[] = {
        {"FamID", ColumnKind::FamId},
        {"Name", ColumnKind::Name},
        {"Target", ColumnKind::Target},
        {"IndivID", ColumnKind::IndivId},
        {"FathID", ColumnKind::FathId},
        {"MothID", ColumnKind::MothId},
        {"Sex", ColumnKind::Sex},
        {"MZtwin", ColumnKind::MzTwin},
        {"Dead", ColumnKind::Dead},
        {"Age", ColumnKind::Age},
        {"Yob", ColumnKind::Yob},
        {"BC1", ColumnKind::Breast1},
        {"1stBrCa", ColumnKind::Breast1},
        {"BC2", ColumnKind::Breast2},
        {"2ndBrCa", ColumnKind::Breast2},
        {"OC", ColumnKind::Ovarian},
        {"OvCa", ColumnKind::Ovarian},
        {"PRO", ColumnKind::Prostate},
        {"ProCa", ColumnKind::Prostate},
        {"PAN", ColumnKind::Pancreatic},
        {"PanCa", ColumnKind::Pancreatic},
        {"Ashkn", ColumnKind::Ashkenazi},
        {"ER:PR:HER2:CK14:CK56", ColumnKind::PathologyAll},
    };
    Column column;
    column.name = std::string(name);
    for (const Named& n : kNamed)
        if (EqualsNoCase(name, n.name)) {
            column.kind = n.kind;
            return column;
        }
    for (int g = 0; g < kGeneCount; ++g) {
        const std::string_view gene = GeneName(static_cast<Gene>(g));
        // Set before each test so that it holds the gene's number whenever a gene kind is
        // returned; it is reset for Other below.
        column.index = g;
        if (EqualsNoCase(name, gene)) {
            column.kind = ColumnKind::GeneTest;
            return column;
        }
        // Exactly one character longer than the gene name: "BRCA1t" is the type column of BRCA1,
        // while "BRCA1xt" matches neither kind.
        if (name.size() == gene.size() + 1 && StartsWithNoCase(name, gene)) {
            if (Lower(name.back()) == 't') {
                column.kind = ColumnKind::GeneType;
                return column;
            }
            if (Lower(name.back()) == 'r') {
                column.kind = ColumnKind::GeneResult;
                return column;
            }
        }
    }
    // "ER:PR:HER2:CK14:CK56" has already matched as PathologyAll, so only single marker names
    // reach this loop.
    for (int m = 0; m < kPathologyCount; ++m)
        if (EqualsNoCase(name, kPathologyNames[static_cast<std::size_t>(m)])) {
            column.kind = ColumnKind::PathologyOne;
            column.index = m;
            return column;
        }
    column.kind = ColumnKind::Other;
    column.index = 0;
    return column;
}

// One Column per name, in the same order, because a column's position here is the field position
// on person lines.
std::vector<Column> ColumnsFromNames(const std::vector<std::string_view>& names)
{
    std::vector<Column> columns;
    for (std::string_view n : names)
        columns.push_back(ClassifyColumn(n));
    return columns;
}

// The default CanRisk columns until a column line replaces them: version 1 has 26, versions 2 and
// 3 add BARD1 after CHEK2 (27), and version 4 also adds HOXB13 after BRIP1 (28).
std::vector<std::string_view> CanRiskColumnNames(int version)
{
    std::vector<std::string_view> names{"FamID", "Name",  "Target", "IndivID", "FathID", "MothID", "Sex", "MZtwin",
                                        "Dead",  "Age",   "Yob",    "BC1",     "BC2",    "OC",     "PRO", "PAN",
                                        "Ashkn", "BRCA1", "BRCA2",  "PALB2",   "ATM",    "CHEK2"};
    if (version >= 2)
        names.push_back("BARD1");
    for (std::string_view n : {"RAD51D", "RAD51C", "BRIP1"})
        names.push_back(n);
    if (version >= 4)
        names.push_back("HOXB13");
    names.push_back("ER:PR:HER2:CK14:CK56");
    return names;
}

// The default BOADICEA columns (32 of them), used unless a FamID line comes before the first
// person line.
std::vector<std::string_view> BoadiceaColumnNames()
{
    return {"FamID", "Name",   "Target", "IndivID", "FathID",  "MothID", "Sex",    "MZtwin",
            "Dead",  "Age",    "Yob",    "1stBrCa", "2ndBrCa", "OvCa",   "ProCa",  "PanCa",
            "Ashkn", "BRCA1t", "BRCA1r", "BRCA2t",  "BRCA2r",  "PALB2t", "PALB2r", "ATMt",
            "ATMr",  "CHEK2t", "CHEK2r", "ER",      "PR",      "HER2",   "CK14",   "CK56"};
}

// The index of the first column of kind, or -1.
int FindColumn(const std::vector<Column>& columns, ColumnKind kind)
{
    // A duplicated kind is found only at its first position; ReadField still reads every position,
    // so a later duplicate overwrites the earlier value.
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (columns[i].kind == kind)
            return static_cast<int>(i);
    return -1;
}

// Reports only the first missing column in kRequired order; Name and the age, disease, test and
// pathology columns may be absent, leaving the person's defaults.
std::optional<std::string> CheckRequiredColumns(const std::vector<Column>& columns, int line)
{
    static constexpr std::pair<ColumnKind, const char*> kRequired[] = {
        {ColumnKind::FamId, "FamID"},   {ColumnKind::Target, "Target"}, {ColumnKind::IndivId, "IndivID"},
        {ColumnKind::FathId, "FathID"}, {ColumnKind::MothId, "MothID"}, {ColumnKind::Sex, "Sex"},
    };
    for (const auto& [kind, name] : kRequired)
        if (FindColumn(columns, kind) < 0)
            return Where({line, {}, {}}) + ": the column line has no column '" + name + "'";
    return std::nullopt;
}

// ---- One person line ------------------------------------------------------------------------

std::optional<GeneTestType> ParseTestType(std::string_view t)
{
    // "0" must match exactly, while the letters match in any case, so "s" reads as Search.
    if (t == "0")
        return GeneTestType::None;
    if (EqualsNoCase(t, "S"))
        return GeneTestType::Search;
    if (EqualsNoCase(t, "T"))
        return GeneTestType::Direct;
    return std::nullopt;
}

std::optional<GeneTestResult> ParseTestResult(std::string_view r)
{
    if (r == "0")
        return GeneTestResult::None;
    if (EqualsNoCase(r, "N"))
        return GeneTestResult::Negative;
    if (EqualsNoCase(r, "P"))
        return GeneTestResult::Positive;
    if (EqualsNoCase(r, "HET"))
        return GeneTestResult::Het;
    if (EqualsNoCase(r, "HOM"))
        return GeneTestResult::Hom;
    return std::nullopt;
}

// Returns the upper-case letter whatever case the file used, so stored values are always '0', 'N'
// or 'P'.
std::optional<char> ParsePathology(std::string_view v)
{
    if (v == "0")
        return '0';
    if (EqualsNoCase(v, "N"))
        return 'N';
    if (EqualsNoCase(v, "P"))
        return 'P';
    return std::nullopt;
}

// Reads one field into person; returns the problem ("expected ..., found ...") or nullopt.
std::optional<std::string> ReadField(const Column& column, std::string_view value, PedigreePerson& person)
{
    // Builds the message that ReadPersonLine prefixes with the place and column.
    const auto expected = [value](const char* what) {
        return std::optional<std::string>("expected " + std::string(what) + ", found " + Quoted(value));
    };
    // Only the exact texts "0" and "1" pass; "01", "yes" and "true" are rejected.
    const auto flag = [&](bool& out) -> std::optional<std::string> {
        if (value == "0" || value == "1") {
            out = value == "1";
            return std::nullopt;
        }
        return expected("0 or 1");
    };
    // AU in any case stores kAffectedAtUnknownAge; otherwise an integer from 0 to kMaxPedigreeAge
    // is stored as is, so "45" passes and "45.5" or "-1" fail.
    const auto diagnosis = [&](int& out) -> std::optional<std::string> {
        if (EqualsNoCase(value, "AU")) {
            out = kAffectedAtUnknownAge;
            return std::nullopt;
        }
        const auto age = ParseInt(value);
        if (!age || *age < 0 || *age > kMaxPedigreeAge)
            return expected("0, an age at diagnosis from 1 to 125 or AU");
        out = *age;
        return std::nullopt;
    };

    switch (column.kind) {
    // ReadPersonLine takes the family id straight from its field.
    case ColumnKind::FamId: return std::nullopt; // taken before the other fields
    case ColumnKind::Name: person.name = std::string(value); return std::nullopt;
    case ColumnKind::Target: return flag(person.target);
    case ColumnKind::IndivId:
        // 0 is refused as an id because 0 in FathID and MothID means no parent.
        if (value == "0")
            return expected("a person id other than 0");
        person.id = std::string(value);
        return std::nullopt;
    // An empty parent id means no parent; CheckPedigreeFamily requires both ids to be empty or
    // both to be given.
    case ColumnKind::FathId: person.fatherId = value == "0" ? std::string() : std::string(value); return std::nullopt;
    case ColumnKind::MothId: person.motherId = value == "0" ? std::string() : std::string(value); return std::nullopt;
    case ColumnKind::Sex:
        if (EqualsNoCase(value, "M"))
            person.sex = PedigreeSex::Male;
        else if (EqualsNoCase(value, "F"))
            person.sex = PedigreeSex::Female;
        else
            return expected("M or F");
        return std::nullopt;
    // Stored as written, without any check.
    case ColumnKind::MzTwin: person.mzTwin = std::string(value); return std::nullopt;
    case ColumnKind::Dead: return flag(person.dead);
    case ColumnKind::Age: {
        const auto age = ParseInt(value);
        if (!age || *age < 0 || *age > kMaxPedigreeAge)
            return expected("an age from 0 to 125");
        person.age = *age;
        return std::nullopt;
    }
    case ColumnKind::Yob: {
        const auto year = ParseInt(value);
        // 0 is accepted, as the message allows "or 0".
        if (!year || *year < 0 || *year > 9999)
            return expected("a year of birth or 0");
        person.yearOfBirth = *year;
        return std::nullopt;
    }
    case ColumnKind::Breast1: return diagnosis(person.breast1);
    case ColumnKind::Breast2: return diagnosis(person.breast2);
    case ColumnKind::Ovarian: return diagnosis(person.ovarian);
    case ColumnKind::Prostate: return diagnosis(person.prostate);
    case ColumnKind::Pancreatic: return diagnosis(person.pancreatic);
    case ColumnKind::Ashkenazi: return flag(person.ashkenazi);
    case ColumnKind::GeneTest: {
        const auto parts = SplitAt(value, ':');
        // Exactly two parts are needed, so "S" alone or "S:P:X" fails: "S:P" gives Search with
        // Positive.
        const auto type = parts.size() == 2 ? ParseTestType(parts[0]) : std::nullopt;
        const auto result = parts.size() == 2 ? ParseTestResult(parts[1]) : std::nullopt;
        if (!type || !result)
            return expected("a test as type:result (type 0, S or T; result 0, N or P)");
        // column.index is the Gene number set by ClassifyColumn, so the tests array is indexed by
        // gene.
        person.tests[static_cast<std::size_t>(column.index)] = {*type, *result};
        return std::nullopt;
    }
    case ColumnKind::GeneType: {
        const auto type = ParseTestType(value);
        if (!type)
            return expected("a test type 0, S or T");
        // The t and r columns each set only their own half of the test, so their order on the line
        // does not matter.
        person.tests[static_cast<std::size_t>(column.index)].type = *type;
        return std::nullopt;
    }
    case ColumnKind::GeneResult: {
        const auto result = ParseTestResult(value);
        if (!result)
            return expected("a test result 0, N or P");
        person.tests[static_cast<std::size_t>(column.index)].result = *result;
        return std::nullopt;
    }
    case ColumnKind::PathologyAll: {
        const auto parts = SplitAt(value, ':');
        // A lone "0" means no marker is known and leaves the pathology values at their defaults.
        if (parts.size() == 1 && value == "0")
            return std::nullopt;
        // Requires exactly kPathologyCount parts, so "0:N" fails.
        if (parts.size() != static_cast<std::size_t>(kPathologyCount))
            return expected("five results 0, N or P separated by ':'");
        for (std::size_t m = 0; m < parts.size(); ++m) {
            const auto v = ParsePathology(parts[m]);
            if (!v)
                return expected("five results 0, N or P separated by ':'");
            person.pathology[m] = *v;
        }
        return std::nullopt;
    }
    case ColumnKind::PathologyOne: {
        const auto v = ParsePathology(value);
        if (!v)
            return expected("0, N or P");
        person.pathology[static_cast<std::size_t>(column.index)] = *v;
        return std::nullopt;
    }
    case ColumnKind::Other:
        // "0" and "NA" in any case are dropped; other values are kept as "name=value" using the
        // column name as written.
        if (value != "0" && !EqualsNoCase(value, "NA"))
            person.otherColumns.push_back(column.name + "=" + std::string(value));
        return std::nullopt;
    }
    // Reached only for a value outside the enum.
    return std::nullopt;
}

// ---- Person lines --------------------------------------------------------------------------

// Reads one person line with the given columns into person and its family id into familyId.
std::optional<std::string> ReadPersonLine(const std::vector<Column>& columns, const TextLine& line,
                                          PedigreePerson& person, std::string& familyId)
{
    // Fields are split at blanks, so no value can hold a space: a name such as "Ann Lee" yields an
    // extra field and a column-count error.
    const std::vector<std::string_view> fields = SplitFields(line.text);
    Place place{line.number, {}, {}};
    const int famColumn = FindColumn(columns, ColumnKind::FamId);
    const int idColumn = FindColumn(columns, ColumnKind::IndivId);
    // The family and person ids are taken before any check so that even a wrong field count names
    // them in its message.
    if (famColumn >= 0 && static_cast<std::size_t>(famColumn) < fields.size())
        place.family = std::string(fields[static_cast<std::size_t>(famColumn)]);
    if (idColumn >= 0 && static_cast<std::size_t>(idColumn) < fields.size())
        place.person = std::string(fields[static_cast<std::size_t>(idColumn)]);
    if (fields.size() != columns.size())
        return Where(place) + ": expected " + std::to_string(columns.size()) + " columns, found "
               + std::to_string(fields.size());
    // Each field is held to kMaxFieldBytes; the first field over the limit is reported.
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (fields[i].size() > kMaxFieldBytes)
            return ColumnError(place, columns[i].name,
                               "expected at most " + std::to_string(kMaxFieldBytes) + " characters, found "
                                   + Quoted(fields[i]));
    // Reset so that nothing from an earlier line carries over; kinds with no column on the line
    // keep their defaults.
    person = PedigreePerson();
    person.line = line.number;
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (auto problem = ReadField(columns[i], fields[i], person))
            return ColumnError(place, columns[i].name, *problem);
    // Set only when the whole line has been read without a problem.
    familyId = place.family;
    return std::nullopt;
}

} // namespace

// Checks the family in three passes, unique ids, then parent links, then ancestor cycles, and
// returns the first problem found; names supplies the column labels and the unit that the messages
// use.
std::optional<std::string> CheckPedigreeFamily(const Pedigree& family, const PedigreeColumnNames& names)
{
    // The keys view the ids held in family.people, which this function never changes, so the views
    // stay valid.
    std::map<std::string_view, std::size_t> byId;
    for (std::size_t i = 0; i < family.people.size(); ++i) {
        const PedigreePerson& p = family.people[i];
        // emplace keeps the first index, so the message points back to the earlier line that used
        // the id.
        const auto [it, added] = byId.emplace(p.id, i);
        if (!added)
            return ColumnError({p.line, family.familyId, p.id, names.unit}, names.person,
                               "'" + p.id + "' is already the id of the person on " + names.other + " "
                                   + std::to_string(family.people[it->second].line));
    }
    // parents[i] holds the indices of person i's father and mother, or -1 for someone with no
    // parents given.
    std::vector<std::array<int, 2>> parents(family.people.size(), {-1, -1});
    for (std::size_t i = 0; i < family.people.size(); ++i) {
        const PedigreePerson& p = family.people[i];
        const Place place{p.line, family.familyId, p.id, names.unit};
        // Exactly one empty parent id is an error, and the message names the column that holds the
        // 0.
        if (p.fatherId.empty() != p.motherId.empty())
            return ColumnError(place, p.fatherId.empty() ? names.father : names.mother,
                               "a parent is 0 while the other is given; give both parents or neither");
        if (p.fatherId.empty())
            continue;
        const std::pair<const std::string*, const char*> links[] = {{&p.fatherId, names.father},
                                                                    {&p.motherId, names.mother}};
        for (std::size_t k = 0; k < 2; ++k) {
            const auto& [id, column] = links[k];
            const auto it = byId.find(*id);
            if (it == byId.end())
                return ColumnError(place, column, "no person '" + *id + "' in family " + family.familyId);
            // Slot 0 is the father and must be male; slot 1 is the mother and must be female.
            const PedigreeSex wanted = k == 0 ? PedigreeSex::Male : PedigreeSex::Female;
            if (family.people[it->second].sex != wanted)
                return ColumnError(place, column,
                                   "'" + *id + "' is " + (k == 0 ? "a woman" : "a man") + " and cannot be the "
                                       + (k == 0 ? "father" : "mother"));
            parents[i][k] = static_cast<int>(it->second);
        }
    }
    // Depth-first search over the parent links, without recursion: a person met again while
    // still on the path is her own ancestor.
    enum : char { kUnseen, kOnPath, kDone };
    // kOnPath marks people on the current chain of ancestors; kDone marks people whose ancestors
    // are already known to form no cycle.
    std::vector<char> state(family.people.size(), kUnseen);
    for (std::size_t start = 0; start < family.people.size(); ++start) {
        if (state[start] != kUnseen)
            continue;
        // Each entry is a person index and the parent slot (0 or 1) to visit next.
        std::vector<std::pair<int, int>> stack{{static_cast<int>(start), 0}};
        state[start] = kOnPath;
        while (!stack.empty()) {
            // Bound again on each pass because emplace_back below may move the stack's storage.
            auto& [node, next] = stack.back();
            // Both parents have been visited, so this person is finished.
            if (next == 2) {
                state[static_cast<std::size_t>(node)] = kDone;
                stack.pop_back();
                continue;
            }
            // next++ advances the slot stored in the stack entry itself.
            const int parent = parents[static_cast<std::size_t>(node)][static_cast<std::size_t>(next++)];
            if (parent < 0)
                continue;
            // For example, if A's father is B and B's father is A: A is on the path, B is pushed,
            // B's father A is still on the path, and the message names A.
            if (state[static_cast<std::size_t>(parent)] == kOnPath) {
                const PedigreePerson& p = family.people[static_cast<std::size_t>(parent)];
                return Where({p.line, family.familyId, p.id, names.unit}) + ": '" + p.id
                       + "' is among her or his own ancestors (" + names.father + " and " + names.mother
                       + " go round in a circle)";
            }
            // Done parents are skipped, so each person is pushed at most once over the whole
            // search.
            if (state[static_cast<std::size_t>(parent)] == kUnseen) {
                state[static_cast<std::size_t>(parent)] = kOnPath;
                stack.emplace_back(parent, 0);
            }
        }
    }
    return std::nullopt;
}

namespace {

// ---- CanRisk header lines -------------------------------------------------------------------

std::optional<std::string> ReadHeaderLine(std::string_view body, int line, PedigreeFactors& factors)
{
    // Called only for bodies that hold '=': the key is the text before the first '=' and the value
    // is everything after it, both trimmed.
    const std::size_t equals = body.find('=');
    const std::string_view key = Trim(body.substr(0, equals));
    const std::string_view value = Trim(body.substr(equals + 1));
    const auto problem = [&](const char* what) {
        return std::optional<std::string>(Where({line, {}, {}}) + ": header '" + Shortened(key) + "': expected " + what
                                          + ", found " + Quoted(value));
    };
    // An empty or NA value leaves the factor as it was.
    if (value.empty() || EqualsNoCase(value, "NA"))
        return std::nullopt;
    const auto age = [&](std::optional<int>& out) -> std::optional<std::string> {
        const auto v = ParseInt(value);
        if (!v || *v < 0 || *v > kMaxPedigreeAge)
            return problem("an age in whole years");
        out = *v;
        return std::nullopt;
    };
    if (EqualsNoCase(key, "menarche"))
        return age(factors.menarche);
    if (EqualsNoCase(key, "first_live_birth"))
        return age(factors.firstLiveBirth);
    if (EqualsNoCase(key, "parity")) {
        const auto v = ParseInt(value);
        // Parity is a count of births from 0 to 99.
        if (!v || *v < 0 || *v > 99)
            return problem("a number of live births");
        factors.parity = *v;
        return std::nullopt;
    }
    if (EqualsNoCase(key, "menopause")) {
        // "N" marks the woman as not menopausal and clears any earlier age, while an age clears
        // the flag, so the last menopause line decides.
        if (EqualsNoCase(value, "N")) {
            factors.notMenopausal = true;
            factors.menopause.reset();
            return std::nullopt;
        }
        factors.notMenopausal = false;
        return age(factors.menopause);
    }
    if (EqualsNoCase(key, "height") || EqualsNoCase(key, "BMI")) {
        const auto v = ParseNumber(value);
        // Height and BMI share one range, above 0 and up to 1000; the key chooses both the message
        // and which field receives the value.
        if (!v || *v <= 0 || *v > 1000)
            return problem(EqualsNoCase(key, "BMI") ? "a body-mass index" : "a height in centimetres");
        (EqualsNoCase(key, "BMI") ? factors.bmi : factors.heightCm) = *v;
        return std::nullopt;
    }
    if (EqualsNoCase(key, "mht_use")) {
        static constexpr std::pair<const char*, MhtUse> kCodes[] = {
            {"N", MhtUse::Never},
            {"F", MhtUse::Former},
            {"E", MhtUse::CurrentOestrogen},
            {"C", MhtUse::CurrentCombined},
        };
        // Codes match in any case, so "c" means CurrentCombined.
        for (const auto& [code, use] : kCodes)
            if (EqualsNoCase(value, code)) {
                factors.mhtUse = use;
                return std::nullopt;
            }
        return problem("N, F, E or C");
    }
    // Unknown keys are kept as "key=value" text with the key as written.
    factors.other.push_back(std::string(key) + "=" + std::string(value));
    return std::nullopt;
}

// "2.0" or "2" -> 2 for versions 1 to 4.
std::optional<int> ParseVersion(std::string_view text)
{
    // "3.0" is cut to "3" before the check; "2.1", "10" and "0" are rejected.
    if (text.size() == 3 && text.substr(1) == ".0")
        text = text.substr(0, 1);
    if (text.size() == 1 && text[0] >= '1' && text[0] <= '4')
        return text[0] - '0';
    return std::nullopt;
}

// ReadHeader reads the text after this as the version.
constexpr std::string_view kBoadiceaFirstLine = "BOADICEA import pedigree file format";

} // namespace

// ---- The reader -----------------------------------------------------------------------------

struct PedigreeFileReader::Impl {
    explicit Impl(std::string_view text) : lines(text) {}

    // Shared by ReadHeader and every ReadNext, so each call resumes where the previous one
    // stopped.
    LineCursor lines;
    PedigreeFormat format = PedigreeFormat::CanRisk;
    // Stays 0 until ReadHeader accepts a version.
    int version = 0;
    // The columns for the next person line: the format's defaults until a column line replaces
    // them.
    std::vector<Column> columns;
    // After the first person line, a BOADICEA line starting with FamID is read as a person line.
    bool personLines = false; // any person line read yet
    PedigreeFactors factors;  // the block of header lines that applies to a family starting now
    // Set by each person line so that the next header line starts a fresh block instead of adding
    // to the old one.
    bool linesSinceFactors = false;
    // Catches a family whose lines appear in two places in the file; the transparent comparison
    // lets find take any string-like key.
    std::map<std::string, int, std::less<>> firstLines;            // family id -> its first line
    // The line that ended the previous family, held with its family id until the next ReadNext
    // starts a family with it.
    std::optional<std::pair<PedigreePerson, std::string>> pending; // read, of the next family

    // A CanRisk header line or column line; nullopt or the message.
    std::optional<std::string> ReadCanRiskHashLine(const TextLine& line, std::string_view t)
    {
        std::string_view body = t;
        // All leading '#' characters are removed, so "##FamID" and "#FamID" are both column lines.
        while (!body.empty() && body.front() == '#')
            body.remove_prefix(1);
        body = Trim(body);
        const std::vector<std::string_view> names = SplitFields(body);
        // A column line is recognized only by a first field of FamID in any case.
        const bool columnLine = !names.empty() && EqualsNoCase(names.front(), "FamID");
        if (!columnLine && body.find('=') == std::string_view::npos)
            return std::nullopt; // a comment
        // Header lines after person lines start a new block for the families that follow.
        if (linesSinceFactors) {
            factors = PedigreeFactors();
            linesSinceFactors = false;
        }
        if (!columnLine)
            return ReadHeaderLine(body, line.number, factors);
        // A column line changes the columns of every person line after it, in this family and the
        // ones that follow.
        columns = ColumnsFromNames(names);
        return CheckRequiredColumns(columns, line.number);
    }

    // Starts family with person, whose line is the family's first.
    std::optional<std::string> Start(Pedigree& family, PedigreePerson person, std::string familyId)
    {
        // A family id seen before, as the start of an earlier family, means the family's lines are
        // split apart.
        if (const auto seen = firstLines.find(familyId); seen != firstLines.end())
            return ColumnError({person.line, familyId, person.id}, "FamID",
                               "the lines of family " + Shortened(familyId) + " must come together; it also has line "
                                   + std::to_string(seen->second));
        firstLines.emplace(familyId, person.line);
        family.familyId = std::move(familyId);
        // Copied when the family starts, so later header lines never change a family already
        // begun.
        family.factors = factors;
        family.people.push_back(std::move(person));
        return std::nullopt;
    }
};

// The text is held by view, not copied, so it must outlive the reader.
PedigreeFileReader::PedigreeFileReader(std::string_view text) : m_impl(std::make_unique<Impl>(text)) {}

// Defaulted here, where Impl is complete, as std::unique_ptr needs a complete type to delete it.
PedigreeFileReader::~PedigreeFileReader() = default;

PedigreeFormat PedigreeFileReader::Format() const
{
    return m_impl->format;
}

int PedigreeFileReader::Version() const
{
    return m_impl->version;
}

// Must run before ReadNext: it skips blank lines, and the first non-blank line chooses the format,
// version and default columns.
std::optional<std::string> PedigreeFileReader::ReadHeader()
{
    Impl& r = *m_impl;
    TextLine first;
    // Stops at the first non-blank line, or at the last line of a text that holds only blanks.
    while (r.lines.Next(first) && Trim(first.text).empty()) {
    }
    const std::string_view text = Trim(first.text);
    if (text.empty())
        return std::string("The file is empty");
    const Place place{first.number, {}, {}};
    if (StartsWithNoCase(text, "##CanRisk")) {
        // 9 is the length of "##CanRisk": "##CanRisk 2.0" leaves "2.0", which ParseVersion reads
        // as 2.
        const std::string_view versionText = Trim(text.substr(9));
        const std::optional<int> version = ParseVersion(versionText);
        if (!version)
            return Where(place) + ": CanRisk version " + Quoted(versionText) + " is not one of 1 to 4";
        r.format = PedigreeFormat::CanRisk;
        r.version = *version;
        r.columns = ColumnsFromNames(CanRiskColumnNames(*version));
        return std::nullopt;
    }
    if (StartsWithNoCase(text, kBoadiceaFirstLine)) {
        const std::string_view versionText = Trim(text.substr(kBoadiceaFirstLine.size()));
        // Only "4" or "4.0" passes, because ParseVersion returns 4 for those two only.
        if (ParseVersion(versionText) != 4)
            return Where(place) + ": BOADICEA format version " + Quoted(versionText) + " is not 4";
        r.format = PedigreeFormat::Boadicea;
        r.version = 4;
        r.columns = ColumnsFromNames(BoadiceaColumnNames());
        return std::nullopt;
    }
    return Where(place) + ": not a CanRisk or BOADICEA pedigree file; the first line should be '##CanRisk 2.0' or '"
           + std::string(kBoadiceaFirstLine) + " 4.0', found " + Quoted(text);
}

// Fills family with the next family's lines; done is set with no error once no person line
// remains.
std::optional<std::string> PedigreeFileReader::ReadNext(Pedigree& family, bool& done)
{
    Impl& r = *m_impl;
    // Cleared first so that nothing from the previous call remains, even when an error is
    // returned.
    family = Pedigree();
    done = false;
    bool started = false;
    // The line that ended the previous call starts this family.
    if (r.pending) {
        auto [person, familyId] = std::move(*r.pending);
        r.pending.reset();
        if (auto error = r.Start(family, std::move(person), std::move(familyId)))
            return error;
        started = true;
    }
    TextLine line;
    while (r.lines.Next(line)) {
        const std::string_view t = Trim(line.text);
        if (t.empty())
            continue;
        if (t.front() == '#') {
            // In a BOADICEA file, lines starting with '#' are skipped entirely.
            if (r.format == PedigreeFormat::CanRisk)
                if (auto error = r.ReadCanRiskHashLine(line, t))
                    return error;
            continue;
        }
        // A BOADICEA column line is recognized only before the first person line.
        if (r.format == PedigreeFormat::Boadicea && !r.personLines) {
            const std::vector<std::string_view> names = SplitFields(t);
            // t is trimmed and not empty, so names always has a first field.
            if (EqualsNoCase(names.front(), "FamID")) {
                r.columns = ColumnsFromNames(names);
                if (auto error = CheckRequiredColumns(r.columns, line.number))
                    return error;
                continue;
            }
        }
        PedigreePerson person;
        std::string familyId;
        if (auto error = ReadPersonLine(r.columns, line, person, familyId))
            return error;
        r.personLines = true;
        r.linesSinceFactors = true;
        if (!started) {
            if (auto error = r.Start(family, std::move(person), std::move(familyId)))
                return error;
            started = true;
        } else if (familyId == family.familyId) {
            family.people.push_back(std::move(person));
        } else {
            // A different family id ends this family; its line waits in pending for the next call.
            r.pending.emplace(std::move(person), std::move(familyId));
            break;
        }
    }
    // No person line was read, whether or not header lines were, so the file has no more families.
    if (!started) {
        done = true;
        return std::nullopt;
    }
    // Every returned family is checked for ids, parent links and cycles before the caller sees it.
    return CheckPedigreeFamily(family, PedigreeColumnNames{});
}

const char* PedigreeFormatName(PedigreeFormat format)
{
    switch (format) {
    case PedigreeFormat::CanRisk: return "CanRisk";
    case PedigreeFormat::Boadicea: return "BOADICEA";
    case PedigreeFormat::Ped: return "PED";
    }
    // Reached only for a value outside the enum.
    return "";
}

// Matches the names that PedigreeFormatName gives in any case, so "ped" gives Ped.
std::optional<PedigreeFormat> ParsePedigreeFormat(std::string_view name)
{
    for (PedigreeFormat f : {PedigreeFormat::CanRisk, PedigreeFormat::Boadicea, PedigreeFormat::Ped})
        if (EqualsNoCase(name, PedigreeFormatName(f)))
            return f;
    return std::nullopt;
}

PedigreeReadResult ReadPedigreeFile(std::string_view text)
{
    PedigreeReadResult result;
    PedigreeFileReader reader(text);
    std::optional<std::string> error = reader.ReadHeader();
    // Recorded even when the header fails; the reader then still holds CanRisk and version 0.
    result.format = reader.Format();
    result.version = reader.Version();
    // Stops at the first error or when ReadNext reports that no family remains.
    for (bool done = false; !error;) {
        Pedigree family;
        error = reader.ReadNext(family, done);
        if (done)
            break;
        if (!error)
            result.families.push_back(std::move(family));
    }
    // A file with a valid first line but no person lines is an error.
    if (!error && result.families.empty())
        error = "The file holds no person lines";
    if (error) {
        result.error = *error;
        // All or nothing: any error discards every family read before it.
        result.families.clear();
    }
    return result;
}
