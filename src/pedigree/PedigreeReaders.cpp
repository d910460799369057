#include "pedigree/PedigreeFormats.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <map>

namespace {

// ---- Text helpers ---------------------------------------------------------------------------

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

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
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size()
           && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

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
        if (i > start)
            fields.push_back(line.substr(start, i - start));
    }
    return fields;
}

std::vector<std::string_view> SplitAt(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            return parts;
        start = end + 1;
    }
}

// The lines of the text, numbered from 1, without line ends (LF, CR-LF or a lone CR) and
// without a leading byte-order mark.
struct TextLine {
    int number;
    std::string_view text;
};

std::vector<TextLine> SplitLines(std::string_view text)
{
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    std::vector<TextLine> lines;
    int number = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            end = text.size();
        lines.push_back({++number, text.substr(start, end - start)});
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
    return lines;
}

std::string Quoted(std::string_view text)
{
    constexpr std::size_t kShown = 40;
    std::string shown(text.substr(0, kShown));
    if (text.size() > kShown)
        shown += "...";
    return "'" + shown + "'";
}

std::optional<int> ParseInt(std::string_view text)
{
    int value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<double> ParseNumber(std::string_view text)
{
    if (text.empty() || text.size() > 40)
        return std::nullopt;
    const std::string copy(text);
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size() || !(value == value) || value > 1e12 || value < -1e12)
        return std::nullopt;
    return value;
}

// The longest field of a person line: far beyond any id or value of the formats, and within what
// a patient file holds as an id.
constexpr std::size_t kMaxFieldBytes = 255;

// ---- Where a problem is ---------------------------------------------------------------------

struct Place {
    int line = 0;
    std::string family;
    std::string person;
};

std::string Where(const Place& place)
{
    std::string s = "Line " + std::to_string(place.line);
    if (!place.family.empty() || !place.person.empty()) {
        s += " (";
        if (!place.family.empty())
            s += "family " + place.family;
        if (!place.person.empty())
            s += (place.family.empty() ? "person " : ", person ") + place.person;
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
    Other,
};

struct Column {
    ColumnKind kind = ColumnKind::Other;
    std::string name;
    int index = 0; // the gene or the pathology marker
};

Column ClassifyColumn(std::string_view name)
{
    struct Named {
        const char* name;
        ColumnKind kind;
    };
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
        column.index = g;
        if (EqualsNoCase(name, gene)) {
            column.kind = ColumnKind::GeneTest;
            return column;
        }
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

std::vector<Column> ColumnsFromNames(const std::vector<std::string_view>& names)
{
    std::vector<Column> columns;
    for (std::string_view n : names)
        columns.push_back(ClassifyColumn(n));
    return columns;
}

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
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (columns[i].kind == kind)
            return static_cast<int>(i);
    return -1;
}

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
    const auto expected = [value](const char* what) {
        return std::optional<std::string>("expected " + std::string(what) + ", found " + Quoted(value));
    };
    const auto flag = [&](bool& out) -> std::optional<std::string> {
        if (value == "0" || value == "1") {
            out = value == "1";
            return std::nullopt;
        }
        return expected("0 or 1");
    };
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
    case ColumnKind::FamId: return std::nullopt; // taken before the other fields
    case ColumnKind::Name: person.name = std::string(value); return std::nullopt;
    case ColumnKind::Target: return flag(person.target);
    case ColumnKind::IndivId:
        if (value == "0")
            return expected("a person id other than 0");
        person.id = std::string(value);
        return std::nullopt;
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
        const auto type = parts.size() == 2 ? ParseTestType(parts[0]) : std::nullopt;
        const auto result = parts.size() == 2 ? ParseTestResult(parts[1]) : std::nullopt;
        if (!type || !result)
            return expected("a test as type:result (type 0, S or T; result 0, N or P)");
        person.tests[static_cast<std::size_t>(column.index)] = {*type, *result};
        return std::nullopt;
    }
    case ColumnKind::GeneType: {
        const auto type = ParseTestType(value);
        if (!type)
            return expected("a test type 0, S or T");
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
        if (parts.size() == 1 && value == "0")
            return std::nullopt;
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
        if (value != "0" && !EqualsNoCase(value, "NA"))
            person.otherColumns.push_back(column.name + "=" + std::string(value));
        return std::nullopt;
    }
    return std::nullopt;
}

// ---- Families -------------------------------------------------------------------------------

// Collects person lines into families: a family's lines come together, and a new FamID starts a
// new family.
class FamilyCollector {
public:
    explicit FamilyCollector(std::vector<Pedigree>& families)
        : m_families(families)
    {
    }

    // Reads one person line with the given columns; factors go to a family that starts here.
    std::optional<std::string> AddLine(const std::vector<Column>& columns, const TextLine& line,
                                       const PedigreeFactors& factors)
    {
        const std::vector<std::string_view> fields = SplitFields(line.text);
        Place place{line.number, {}, {}};
        const int famColumn = FindColumn(columns, ColumnKind::FamId);
        const int idColumn = FindColumn(columns, ColumnKind::IndivId);
        if (famColumn >= 0 && static_cast<std::size_t>(famColumn) < fields.size())
            place.family = std::string(fields[static_cast<std::size_t>(famColumn)]);
        if (idColumn >= 0 && static_cast<std::size_t>(idColumn) < fields.size())
            place.person = std::string(fields[static_cast<std::size_t>(idColumn)]);
        if (fields.size() != columns.size())
            return Where(place) + ": expected " + std::to_string(columns.size()) + " columns, found "
                   + std::to_string(fields.size());

        for (std::size_t i = 0; i < fields.size(); ++i)
            if (fields[i].size() > kMaxFieldBytes)
                return ColumnError(place, columns[i].name,
                                   "expected at most " + std::to_string(kMaxFieldBytes) + " characters, found "
                                       + Quoted(fields[i]));
        PedigreePerson person;
        person.line = line.number;
        for (std::size_t i = 0; i < columns.size(); ++i)
            if (auto problem = ReadField(columns[i], fields[i], person))
                return ColumnError(place, columns[i].name, *problem);

        if (m_families.empty() || m_families.back().familyId != place.family) {
            if (const auto seen = m_firstLine.find(place.family); seen != m_firstLine.end())
                return ColumnError(place, "FamID",
                                   "the lines of family " + place.family + " must come together; it also has line "
                                       + std::to_string(seen->second));
            m_firstLine.emplace(place.family, line.number);
            Pedigree family;
            family.familyId = place.family;
            family.factors = factors;
            m_families.push_back(std::move(family));
        }
        m_families.back().people.push_back(std::move(person));
        return std::nullopt;
    }

private:
    std::vector<Pedigree>& m_families;
    std::map<std::string, int> m_firstLine;
};

// Unique ids, both parents or none, parents in the family with the right sex, nobody their own
// ancestor.
std::optional<std::string> CheckFamily(const Pedigree& family)
{
    std::map<std::string_view, std::size_t> byId;
    for (std::size_t i = 0; i < family.people.size(); ++i) {
        const PedigreePerson& p = family.people[i];
        const auto [it, added] = byId.emplace(p.id, i);
        if (!added)
            return ColumnError({p.line, family.familyId, p.id}, "IndivID",
                               "'" + p.id + "' is already the id of the person on line "
                                   + std::to_string(family.people[it->second].line));
    }
    std::vector<std::array<int, 2>> parents(family.people.size(), {-1, -1});
    for (std::size_t i = 0; i < family.people.size(); ++i) {
        const PedigreePerson& p = family.people[i];
        const Place place{p.line, family.familyId, p.id};
        if (p.fatherId.empty() != p.motherId.empty())
            return ColumnError(place, p.fatherId.empty() ? "FathID" : "MothID",
                               "a parent is 0 while the other is given; give both parents or neither");
        if (p.fatherId.empty())
            continue;
        const std::pair<const std::string*, const char*> links[] = {{&p.fatherId, "FathID"}, {&p.motherId, "MothID"}};
        for (std::size_t k = 0; k < 2; ++k) {
            const auto& [id, column] = links[k];
            const auto it = byId.find(*id);
            if (it == byId.end())
                return ColumnError(place, column, "no person '" + *id + "' in family " + family.familyId);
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
    std::vector<char> state(family.people.size(), kUnseen);
    for (std::size_t start = 0; start < family.people.size(); ++start) {
        if (state[start] != kUnseen)
            continue;
        std::vector<std::pair<int, int>> stack{{static_cast<int>(start), 0}};
        state[start] = kOnPath;
        while (!stack.empty()) {
            auto& [node, next] = stack.back();
            if (next == 2) {
                state[static_cast<std::size_t>(node)] = kDone;
                stack.pop_back();
                continue;
            }
            const int parent = parents[static_cast<std::size_t>(node)][static_cast<std::size_t>(next++)];
            if (parent < 0)
                continue;
            if (state[static_cast<std::size_t>(parent)] == kOnPath) {
                const PedigreePerson& p = family.people[static_cast<std::size_t>(parent)];
                return Where({p.line, family.familyId, p.id}) + ": '" + p.id
                       + "' is among her or his own ancestors (FathID and MothID go round in a circle)";
            }
            if (state[static_cast<std::size_t>(parent)] == kUnseen) {
                state[static_cast<std::size_t>(parent)] = kOnPath;
                stack.emplace_back(parent, 0);
            }
        }
    }
    return std::nullopt;
}

PedigreeReadResult Finish(PedigreeReadResult result)
{
    if (result.error.empty() && result.families.empty())
        result.error = "The file holds no person lines";
    if (result.error.empty())
        for (const Pedigree& family : result.families)
            if (auto problem = CheckFamily(family)) {
                result.error = *problem;
                break;
            }
    if (!result.error.empty())
        result.families.clear();
    return result;
}

PedigreeReadResult Failed(PedigreeFormat format, std::string error)
{
    PedigreeReadResult result;
    result.format = format;
    result.error = std::move(error);
    return result;
}

// ---- CanRisk header lines -------------------------------------------------------------------

std::optional<std::string> ReadHeaderLine(std::string_view body, int line, PedigreeFactors& factors)
{
    const std::size_t equals = body.find('=');
    const std::string_view key = Trim(body.substr(0, equals));
    const std::string_view value = Trim(body.substr(equals + 1));
    const auto problem = [&](const char* what) {
        return std::optional<std::string>(Where({line, {}, {}}) + ": header '" + std::string(key) + "': expected "
                                          + what + ", found " + Quoted(value));
    };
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
        if (!v || *v < 0 || *v > 99)
            return problem("a number of live births");
        factors.parity = *v;
        return std::nullopt;
    }
    if (EqualsNoCase(key, "menopause")) {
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
        for (const auto& [code, use] : kCodes)
            if (EqualsNoCase(value, code)) {
                factors.mhtUse = use;
                return std::nullopt;
            }
        return problem("N, F, E or C");
    }
    factors.other.push_back(std::string(key) + "=" + std::string(value));
    return std::nullopt;
}

// "2.0" or "2" -> 2 for versions 1 to 4.
std::optional<int> ParseVersion(std::string_view text)
{
    if (text.size() == 3 && text.substr(1) == ".0")
        text = text.substr(0, 1);
    if (text.size() == 1 && text[0] >= '1' && text[0] <= '4')
        return text[0] - '0';
    return std::nullopt;
}

constexpr std::string_view kBoadiceaFirstLine = "BOADICEA import pedigree file format";

// The first line that holds more than blanks, or nullptr.
const TextLine* FirstTextLine(const std::vector<TextLine>& lines)
{
    for (const TextLine& line : lines)
        if (!Trim(line.text).empty())
            return &line;
    return nullptr;
}

} // namespace

const char* PedigreeFormatName(PedigreeFormat format)
{
    switch (format) {
    case PedigreeFormat::CanRisk: return "CanRisk";
    case PedigreeFormat::Boadicea: return "BOADICEA";
    case PedigreeFormat::Ped: return "PED";
    }
    return "";
}

std::optional<PedigreeFormat> ParsePedigreeFormat(std::string_view name)
{
    for (PedigreeFormat f : {PedigreeFormat::CanRisk, PedigreeFormat::Boadicea, PedigreeFormat::Ped})
        if (EqualsNoCase(name, PedigreeFormatName(f)))
            return f;
    return std::nullopt;
}

PedigreeReadResult ReadCanRiskFile(std::string_view text)
{
    const std::vector<TextLine> lines = SplitLines(text);
    const TextLine* first = FirstTextLine(lines);
    if (first == nullptr)
        return Failed(PedigreeFormat::CanRisk, "The file is empty");
    const std::string_view firstText = Trim(first->text);
    if (!StartsWithNoCase(firstText, "##CanRisk"))
        return Failed(PedigreeFormat::CanRisk, Where({first->number, {}, {}})
                                                   + ": expected the version line '##CanRisk 2.0', found "
                                                   + Quoted(firstText));
    const std::string_view versionText = Trim(firstText.substr(9));
    const std::optional<int> version = ParseVersion(versionText);
    if (!version)
        return Failed(PedigreeFormat::CanRisk, Where({first->number, {}, {}}) + ": CanRisk version "
                                                   + Quoted(versionText) + " is not one of 1 to 4");

    PedigreeReadResult result;
    result.format = PedigreeFormat::CanRisk;
    result.version = *version;
    FamilyCollector collector(result.families);
    std::vector<Column> columns = ColumnsFromNames(CanRiskColumnNames(*version));
    PedigreeFactors factors;
    bool linesSinceFactors = false;
    const auto newBlockIfNeeded = [&] {
        if (linesSinceFactors) {
            factors = PedigreeFactors();
            linesSinceFactors = false;
        }
    };
    for (const TextLine& line : lines) {
        if (&line <= first)
            continue;
        const std::string_view t = Trim(line.text);
        if (t.empty())
            continue;
        if (t.front() == '#') {
            std::string_view body = t;
            while (!body.empty() && body.front() == '#')
                body.remove_prefix(1);
            body = Trim(body);
            const std::vector<std::string_view> names = SplitFields(body);
            if (!names.empty() && EqualsNoCase(names.front(), "FamID")) {
                newBlockIfNeeded();
                columns = ColumnsFromNames(names);
                if (auto error = CheckRequiredColumns(columns, line.number))
                    return Failed(PedigreeFormat::CanRisk, *error);
            } else if (body.find('=') != std::string_view::npos) {
                newBlockIfNeeded();
                if (auto error = ReadHeaderLine(body, line.number, factors))
                    return Failed(PedigreeFormat::CanRisk, *error);
            }
            continue;
        }
        if (auto error = collector.AddLine(columns, line, factors))
            return Failed(PedigreeFormat::CanRisk, *error);
        linesSinceFactors = true;
    }
    return Finish(std::move(result));
}

PedigreeReadResult ReadBoadiceaFile(std::string_view text)
{
    const std::vector<TextLine> lines = SplitLines(text);
    const TextLine* first = FirstTextLine(lines);
    if (first == nullptr)
        return Failed(PedigreeFormat::Boadicea, "The file is empty");
    const std::string_view firstText = Trim(first->text);
    if (!StartsWithNoCase(firstText, kBoadiceaFirstLine))
        return Failed(PedigreeFormat::Boadicea, Where({first->number, {}, {}}) + ": expected the line '"
                                                    + std::string(kBoadiceaFirstLine) + " 4.0', found "
                                                    + Quoted(firstText));
    const std::string_view versionText = Trim(firstText.substr(kBoadiceaFirstLine.size()));
    if (ParseVersion(versionText) != 4)
        return Failed(PedigreeFormat::Boadicea, Where({first->number, {}, {}}) + ": BOADICEA format version "
                                                    + Quoted(versionText) + " is not 4");

    PedigreeReadResult result;
    result.format = PedigreeFormat::Boadicea;
    result.version = 4;
    FamilyCollector collector(result.families);
    std::vector<Column> columns = ColumnsFromNames(BoadiceaColumnNames());
    bool personLines = false;
    for (const TextLine& line : lines) {
        if (&line <= first)
            continue;
        const std::string_view t = Trim(line.text);
        if (t.empty() || t.front() == '#')
            continue;
        const std::vector<std::string_view> fields = SplitFields(t);
        if (!personLines && EqualsNoCase(fields.front(), "FamID")) {
            columns = ColumnsFromNames(fields);
            if (auto error = CheckRequiredColumns(columns, line.number))
                return Failed(PedigreeFormat::Boadicea, *error);
            continue;
        }
        if (auto error = collector.AddLine(columns, line, PedigreeFactors()))
            return Failed(PedigreeFormat::Boadicea, *error);
        personLines = true;
    }
    return Finish(std::move(result));
}

PedigreeReadResult ReadPedigreeFile(std::string_view text)
{
    const std::vector<TextLine> lines = SplitLines(text);
    const TextLine* first = FirstTextLine(lines);
    if (first == nullptr)
        return Failed(PedigreeFormat::CanRisk, "The file is empty");
    const std::string_view firstText = Trim(first->text);
    if (StartsWithNoCase(firstText, "##CanRisk"))
        return ReadCanRiskFile(text);
    if (StartsWithNoCase(firstText, kBoadiceaFirstLine))
        return ReadBoadiceaFile(text);
    return Failed(PedigreeFormat::CanRisk,
                  Where({first->number, {}, {}})
                      + ": not a CanRisk or BOADICEA pedigree file; the first line should be '##CanRisk 2.0' or '"
                      + std::string(kBoadiceaFirstLine) + " 4.0', found " + Quoted(firstText));
}
