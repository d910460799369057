// SPDX-License-Identifier: Apache-2.0
// The C++ half of the R package corvane: the core's reader, writer, batch engine, evaluation and
// pedigree exchange behind .Call entry points. The R functions (R/*.R) document the interface and
// raise the conditions; these only convert values and describe failures as lists with a `kind`.
#include "evaluation/EvaluatePatient.h"
#include "evaluation/EvaluationJson.h"
#include "evaluation/RiskModel.h"
#include "evaluation/RiskTable.h"
#include "evaluation/Version.h"
#include "evaluation/WatchedRun.h"
#include "patients/AtomicFile.h"
#include "patients/CompactPatientRecord.h"
#include "patients/PatientFileFormat.h"
#include "patients/PatientFileIO.h"
#include "patients/PatientFileMessage.h"
#include "patients/PatientTables.h"
#include "pedigree/PedigreeExchange.h"
#include "pedigree/PedigreeTable.h"

#include <R_ext/Rdynload.h>
#include <Rcpp.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

namespace {

using Rcpp::CharacterVector;
using Rcpp::List;
using Rcpp::Named;
using Rcpp::NumericVector;

// ---- Failures as lists ----------------------------------------------------------------------

List Failure(const char* kind, const std::string& message)
{
    // The plain failure shape: kind says what failed ("open", "write", "run", "pedigree",
    // "not_evaluable") and message carries the core's text. RefusedFile and TableFailure build
    // richer lists on the same kind-and-message base.
    return List::create(Named("kind") = kind, Named("message") = message);
}

// Zero or a negative number means the place has no such part, so R gets NULL instead of a number.
// For example, a record of 0 becomes NULL and a record of 3 becomes 3.
SEXP OrNull(int value)
{
    return value > 0 ? Rcpp::wrap(value) : R_NilValue;
}

// An empty string means the part is absent and becomes NULL, so R never sees "" for a missing
// field, group, member or item.
SEXP OrNull(const std::string& value)
{
    return value.empty() ? R_NilValue : Rcpp::wrap(value);
}

// The reader's message with the place it names taken apart.
List RefusedFile(const std::string& message)
{
    // The place is recovered from the message text itself, so any message from the reader yields a
    // list of the same shape. Parts the message does not name come out NULL, and id is NULL when
    // the place has none.
    const PatientFilePlace place = PlaceOfPatientFileMessage(message);
    return List::create(Named("kind") = "refused", Named("message") = message, Named("record") = OrNull(place.record),
                        Named("id") = place.id ? Rcpp::wrap(*place.id) : R_NilValue,
                        Named("field") = OrNull(place.field), Named("group") = OrNull(place.group),
                        Named("member") = OrNull(place.member), Named("item") = OrNull(place.item),
                        Named("problem") = place.problem);
}

List TableFailure(const TableProblem& problem)
{
    // Core rows count from 0 and R rows from 1, so both row and other_row get 1 added. A problem
    // in cell.row 0 is reported as row 1. other_row is NULL unless the problem names a second row.
    return List::create(Named("kind") = "table", Named("table") = problem.relatives ? "relatives" : "women",
                        Named("row") = static_cast<int>(problem.cell.row) + 1, Named("column") = problem.cell.column,
                        Named("message") = problem.Message(),
                        Named("other_row") = problem.cell.otherRow
                                                 ? Rcpp::wrap(static_cast<int>(*problem.cell.otherRow) + 1)
                                                 : R_NilValue);
}

// Every entry point answers with both value and failure. R tells success from a NULL failure, not
// from value, since a successful write returns Ok(R_NilValue).
List Ok(SEXP value)
{
    return List::create(Named("value") = value, Named("failure") = R_NilValue);
}

List Failed(const List& failure)
{
    return List::create(Named("value") = R_NilValue, Named("failure") = failure);
}

// ---- Values ---------------------------------------------------------------------------------

SEXP FromJson(const nlohmann::ordered_json& value)
{
    using Json = nlohmann::ordered_json;
    // Objects become named lists in the key order kept by ordered_json. Arrays become numeric
    // vectors or lists. Strings, booleans and numbers become length-one vectors. Each nested value
    // is converted by recursion.
    switch (value.type()) {
    case Json::value_t::object: {
        List list(value.size());
        CharacterVector names(value.size());
        R_xlen_t i = 0;
        for (const auto& [key, item] : value.items()) {
            names[i] = key;
            list[i++] = FromJson(item);
        }
        list.attr("names") = names;
        return list;
    }
    case Json::value_t::array: {
        // numbers starts false for an empty array, so [] becomes list() rather than numeric(0).
        // [1, 2.5] becomes c(1, 2.5), and [1, "a"] becomes list(1, "a") because one item is not a
        // number.
        bool numbers = !value.empty();
        for (const auto& item : value)
            numbers = numbers && item.is_number();
        if (numbers) {
            NumericVector vector(value.size());
            for (std::size_t i = 0; i < value.size(); ++i)
                vector[static_cast<R_xlen_t>(i)] = value[i].get<double>();
            return vector;
        }
        List list(value.size());
        for (std::size_t i = 0; i < value.size(); ++i)
            list[static_cast<R_xlen_t>(i)] = FromJson(value[i]);
        return list;
    }
    case Json::value_t::string: return Rcpp::wrap(value.get<std::string>());
    case Json::value_t::boolean: return Rcpp::wrap(value.get<bool>());
    // Every JSON number, integer or not, reaches R as a double, so 3 arrives as numeric 3, not
    // integer 3L.
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: return Rcpp::wrap(value.get<double>());
    // JSON null, and any type not listed above, becomes NULL.
    default: return R_NilValue;
    }
}

template <class T>
NumericVector Numbers(const std::vector<T>& values)
{
    // Any arithmetic element type is converted to R doubles, one element per value, in the same
    // order.
    return NumericVector(values.begin(), values.end());
}

// One column per field of the table, each as long as the table has rows. toAges is only echoed
// back as to_age beside the lists the table already holds for those ages.
List RiskColumns(const RiskTable& table, const std::vector<int>& toAges = {})
{
    CharacterVector status(table.status.size()), reason(table.status.size());
    for (std::size_t i = 0; i < table.status.size(); ++i) {
        // A row whose status is Ok always gets NA as its reason, whatever table.reason holds
        // there. Other reasons are marked UTF-8 so R shows non-ASCII text correctly.
        status[static_cast<R_xlen_t>(i)] = RiskStatusCode(table.status[i]);
        reason[static_cast<R_xlen_t>(i)] =
            table.status[i] == RiskStatus::Ok ? NA_STRING : Rf_mkCharCE(table.reason[i].c_str(), CE_UTF8);
    }
    // The to-age columns are lists built element by element from the table's own containers. They
    // are not numeric vectors like the other figures.
    return List::create(
        Named("position") = Numbers(table.position), Named("id") = table.id, Named("age") = Numbers(table.age),
        Named("risk10") = Numbers(table.risk10), Named("risk10_population") = Numbers(table.risk10Population),
        Named("lifetime_risk") = Numbers(table.lifetimeRisk),
        Named("lifetime_risk_population") = Numbers(table.lifetimeRiskPopulation),
        Named("brca1") = Numbers(table.brca1), Named("brca2") = Numbers(table.brca2), Named("status") = status,
        Named("reason") = reason, Named("to_age") = Rcpp::IntegerVector(toAges.begin(), toAges.end()),
        Named("to_age_risk") = List(table.toAgeRisk.begin(), table.toAgeRisk.end()),
        Named("to_age_population") = List(table.toAgePopulation.begin(), table.toAgePopulation.end()));
}

// The two tables as lists of columns: women (id, then the personal columns) and relatives (woman
// as a 1-based row of women, relation as its name, then group, member and the seven items).
List TablesList(const WomenColumns& women, const RelativesColumns& relatives)
{
    // One list slot more than there are personal fields, because id takes slot 0 and each field c
    // goes to slot c + 1.
    List womenColumns(kPatientFieldInfo.size() + 1);
    CharacterVector womenNames(kPatientFieldInfo.size() + 1);
    womenColumns[0] = women.id;
    womenNames[0] = "id";
    for (std::size_t c = 0; c < kPatientFieldInfo.size(); ++c) {
        // The columns follow kPatientFieldInfo's order, and each takes its R name from that
        // entry's column.
        womenColumns[static_cast<R_xlen_t>(c + 1)] = Numbers(women.personal[c]);
        womenNames[static_cast<R_xlen_t>(c + 1)] = kPatientFieldInfo[c].column;
    }
    womenColumns.attr("names") = womenNames;

    // Four fixed columns (woman, relation, group, member) come first, then one per relative item
    // in kRelativeFields' order.
    List relativeColumns(4 + kRelativeFields.size());
    CharacterVector relativeNames(4 + kRelativeFields.size());
    NumericVector woman(relatives.woman.size());
    CharacterVector relation(relatives.relation.size());
    for (std::size_t i = 0; i < relatives.woman.size(); ++i) {
        // The core's 0-based index of the woman becomes R's 1-based row. Woman 0 is row 1 of
        // women.
        woman[static_cast<R_xlen_t>(i)] = relatives.woman[i] + 1;
        // relation holds an index into kFamilyFields; R gets that entry's column name, not the
        // number.
        relation[static_cast<R_xlen_t>(i)] = kFamilyFields[static_cast<std::size_t>(relatives.relation[i])].column;
    }
    relativeColumns[0] = woman;
    relativeColumns[1] = relation;
    relativeColumns[2] = Numbers(relatives.group);
    relativeColumns[3] = Numbers(relatives.member);
    relativeNames[0] = "woman";
    relativeNames[1] = "relation";
    relativeNames[2] = "group";
    relativeNames[3] = "member";
    for (std::size_t item = 0; item < kRelativeFields.size(); ++item) {
        relativeColumns[static_cast<R_xlen_t>(4 + item)] = Numbers(relatives.items[item]);
        relativeNames[static_cast<R_xlen_t>(4 + item)] = kRelativeFields[item].column;
    }
    relativeColumns.attr("names") = relativeNames;
    return List::create(Named("women") = womenColumns, Named("relatives") = relativeColumns);
}

List TablesOf(const std::vector<const PatientRecord*>& records)
{
    WomenColumns women;
    RelativesColumns relatives;
    // TablesFromRecords fills both column sets from the pointed-to records; the records are only
    // read here.
    TablesFromRecords(records, women, relatives);
    return TablesList(women, relatives);
}

// The same from compact records, expanded one at a time.
List TablesOf(const std::vector<CompactPatientRecord>& records)
{
    WomenColumns women;
    RelativesColumns relatives;
    // One expander serves the whole loop. Each expansion goes straight into AppendToTables before
    // the next record is expanded.
    PatientRecordExpander expander;
    for (const CompactPatientRecord& record : records)
        AppendToTables(expander.Expand(record), women, relatives);
    return TablesList(women, relatives);
}

List TablesOf(const std::vector<PatientRecord>& records)
{
    // The pointers point into records, which outlives the call to the pointer overload below, so
    // they stay valid while the tables are built.
    std::vector<const PatientRecord*> pointers;
    pointers.reserve(records.size());
    for (const PatientRecord& record : records)
        pointers.push_back(&record);
    return TablesOf(pointers);
}

// A column of numbers read in place: doubles, integers or logicals (NA a missing value: NaN).
std::vector<double> DoubleColumn(SEXP column, std::size_t rows, const std::string& name)
{
    // The length is checked before any raw REAL, INTEGER or LOGICAL read, so the copies below
    // never read past the vector. Rcpp::stop raises an R error.
    if (static_cast<std::size_t>(Rf_xlength(column)) != rows)
        Rcpp::stop("column '" + name + "' has the wrong length");
    switch (TYPEOF(column)) {
    // Doubles are copied as they are; R's NA_real_ is already a NaN and stays missing.
    case REALSXP: return std::vector<double>(REAL(column), REAL(column) + rows);
    case INTSXP:
    case LGLSXP: {
        // Integers and logicals share the NA_INTEGER sentinel, which is mapped to NA_REAL. TRUE
        // becomes 1, 5L becomes 5, and NA becomes NA_REAL.
        const int* values = TYPEOF(column) == INTSXP ? INTEGER(column) : LOGICAL(column);
        std::vector<double> numbers(rows);
        for (std::size_t i = 0; i < rows; ++i)
            numbers[i] = values[i] == NA_INTEGER ? NA_REAL : static_cast<double>(values[i]);
        return numbers;
    }
    // Any other type goes through Rcpp's NumericVector conversion; its length was already checked
    // above.
    default: {
        const NumericVector values(column);
        return std::vector<double>(values.begin(), values.end());
    }
    }
}

// A column as the R half passes it: NULL (absent), a numeric vector (NA a missing value), or a
// list of numbers, kinds (integer CellKind codes) and texts for a column that holds more than
// numbers. Only the cells that are not numbers have their text taken.
std::optional<CellColumn> ColumnCells(SEXP column, std::size_t rows, const std::string& name)
{
    // A NULL column stays nullopt, and callers turn that into a null pointer meaning the column is
    // absent.
    if (Rf_isNull(column))
        return std::nullopt;
    // A plain vector is a column of numbers only, with no kinds or texts.
    if (TYPEOF(column) != VECSXP)
        return CellColumn::OfNumbers(DoubleColumn(column, rows, name));
    // The list's parts are read by position: 0 numbers, 1 kinds, 2 texts. The numbers part gets
    // its length check from DoubleColumn.
    const List parts(column);
    CellColumn cells;
    cells.numbers = DoubleColumn(parts[0], rows, name);
    const Rcpp::IntegerVector kinds(parts[1]);
    const SEXP texts = parts[2];
    // Kinds and texts must each have one entry per row, and texts must be a character vector,
    // before the loop indexes them.
    if (static_cast<std::size_t>(kinds.size()) != rows || TYPEOF(texts) != STRSXP
        || static_cast<std::size_t>(Rf_xlength(texts)) != rows)
        Rcpp::stop("column '" + name + "' has the wrong length");
    cells.kinds.resize(rows);
    cells.texts.resize(rows);
    for (std::size_t i = 0; i < rows; ++i) {
        const int kind = kinds[static_cast<R_xlen_t>(i)];
        // Only codes from 0 to CellKind::Other are accepted, so the cast below always gives a
        // declared kind. A code of -1 or Other + 1 stops the call.
        if (kind < 0 || kind > static_cast<int>(CellKind::Other))
            Rcpp::stop("column '" + name + "': not a cell kind");
        cells.kinds[i] = static_cast<CellKind>(kind);
        // Number and Missing cells keep an empty text. Texts was resized so every row still has a
        // string.
        if (cells.kinds[i] == CellKind::Number || cells.kinds[i] == CellKind::Missing)
            continue;
        const SEXP text = STRING_ELT(texts, static_cast<R_xlen_t>(i));
        // An NA text is left as the empty string rather than converted.
        if (text != NA_STRING)
            cells.texts[i] = CHAR(text);
    }
    return cells;
}

// The two tables as cells for the core (patients/PatientTables.h), from the R half's lists:
// women the id (character) and the personal columns in kPatientFieldInfo's order; relatives
// woman (a row of women from 1), relation (its name), group, member and the seven items.
struct CellTables {
    // women and relatives refer to columns through raw pointers into the fields below. A
    // CellTables is therefore made on the heap and handed out as a unique_ptr, so those fields
    // never move.
    WomenCells women;
    RelativesCells relatives;
    // Owns the personal columns women.personal points into; a nullopt here means the column was
    // absent.
    std::array<std::optional<CellColumn>, kPatientFieldCount> personal;
    std::optional<CellColumn> group, member;
    std::array<std::optional<CellColumn>, kRelativeFields.size()> items;
};

std::unique_ptr<CellTables> CellsOf(const List& womenIn, const List& relativesIn)
{
    // Column counts are checked first: women needs id plus every personal field, and relatives
    // needs the four fixed columns plus every item.
    if (static_cast<std::size_t>(womenIn.size()) != kPatientFieldInfo.size() + 1
        || static_cast<std::size_t>(relativesIn.size()) != 4 + kRelativeFields.size())
        Rcpp::stop("wrong number of columns");
    auto tables = std::make_unique<CellTables>();
    CharacterVector ids(womenIn[0]);
    tables->women.rows = static_cast<std::size_t>(ids.size());
    for (R_xlen_t i = 0; i < ids.size(); ++i)
        tables->women.id.push_back(CharacterVector::is_na(ids[i]) ? std::string("*") : std::string(ids[i]));
    for (std::size_t c = 0; c < kPatientFieldInfo.size(); ++c) {
        Rcpp::checkUserInterrupt(); // a column at a time: an interrupt is noticed within one
        tables->personal[c] =
            ColumnCells(womenIn[static_cast<R_xlen_t>(c + 1)], tables->women.rows, kPatientFieldInfo[c].column);
        // A present column is pointed to in place, and an absent one is left null for the core to
        // treat as missing.
        tables->women.personal[c] = tables->personal[c] ? &*tables->personal[c] : nullptr;
    }
    RelativesCells& r = tables->relatives;
    // The relatives' row count comes from the woman column; every other relatives column must
    // match it.
    r.rows = static_cast<std::size_t>(Rf_xlength(relativesIn[0]));
    for (const double woman : DoubleColumn(relativesIn[0], r.rows, "woman"))
        r.woman.push_back(woman >= 1 && woman == std::floor(woman) ? static_cast<std::int64_t>(woman) - 1 : -1);
    // R keeps one copy of each distinct string: a relation's name is taken once per string.
    const CharacterVector relations(relativesIn[1]);
    if (static_cast<std::size_t>(relations.size()) != r.rows)
        Rcpp::stop("column 'relation' has the wrong length");
    // The cache compares CHARSXP pointers, which works because R stores each distinct string once.
    // It holds at most 64 names, which bounds the linear search. Strings beyond those 64 are
    // converted anew each time they appear.
    std::vector<std::pair<SEXP, std::string>> names;
    r.relation.resize(r.rows);
    for (R_xlen_t i = 0; i < relations.size(); ++i) {
        const SEXP text = STRING_ELT(relations, i);
        const auto seen =
            std::find_if(names.begin(), names.end(), [text](const auto& name) { return name.first == text; });
        if (seen != names.end()) {
            r.relation[static_cast<std::size_t>(i)] = seen->second;
            continue;
        }
        // An NA relation becomes the empty string.
        r.relation[static_cast<std::size_t>(i)] = text == NA_STRING ? std::string() : std::string(CHAR(text));
        if (names.size() < 64)
            names.emplace_back(text, r.relation[static_cast<std::size_t>(i)]);
    }
    tables->group = ColumnCells(relativesIn[2], r.rows, "group");
    tables->member = ColumnCells(relativesIn[3], r.rows, "member");
    // Group and member, like the personal columns, are pointed to only when present.
    r.group = tables->group ? &*tables->group : nullptr;
    r.member = tables->member ? &*tables->member : nullptr;
    for (std::size_t item = 0; item < kRelativeFields.size(); ++item) {
        // An interrupt is checked between columns here as well, since each item column is read in
        // full.
        Rcpp::checkUserInterrupt();
        tables->items[item] =
            ColumnCells(relativesIn[static_cast<R_xlen_t>(4 + item)], r.rows, kRelativeFields[item].column);
        r.items[item] = tables->items[item] ? &*tables->items[item] : nullptr;
    }
    return tables;
}

// The records of the two tables, or their first problem.
std::optional<TableProblem> RecordsOf(const List& women, const List& relatives, std::vector<PatientRecord>& records)
{
    // Cells are read first on this thread, then converted to records. tables lives until the
    // conversion is done, because the cells point into it.
    const std::unique_ptr<CellTables> tables = CellsOf(women, relatives);
    TablesConversion conversion = RecordsFromCells(tables->women, tables->relatives);
    // Only the first problem is returned, and records is left untouched on failure.
    if (!conversion.Ok())
        return std::move(conversion.problems.front());
    records = std::move(conversion.records);
    return std::nullopt;
}

// ---- Runs that R can interrupt --------------------------------------------------------------

// Runs long work on a thread of its own (evaluation/WatchedRun.h) while this thread, the only one
// that may call R, checks for a user interrupt every tenth of a second; an interrupt stops the
// work, waits for its workers and is passed on to R. With progress, a run longer than a few
// seconds says how many women are done (of total, when it is known) as a message every few
// seconds.
template <class Outcome = RiskTableOutcome>
Outcome RunWatchedByR(std::type_identity_t<WatchedWork<Outcome>> work, const std::vector<int>& toAges = {},
                      bool progress = false, int total = 0)
{
    using Clock = std::chrono::steady_clock;
    // next starts one interval ahead, so a run shorter than three seconds prints no progress at
    // all.
    constexpr auto kEvery = std::chrono::seconds(3);
    auto next = Clock::now() + kEvery;
    // The callback runs on this thread, the only one allowed to call R, and receives the count of
    // women done so far.
    return RunWatched<Outcome>(
        std::move(work),
        [&](int done) {
            Rcpp::checkUserInterrupt(); // throws; the run is stopped and awaited first
            // Progress is printed only when asked for and only once the interval has passed. With
            // total 500, a message reads "120 of 500 women evaluated"; with no total it is "120
            // women evaluated".
            if (progress && Clock::now() >= next) {
                const std::string count = std::to_string(done);
                // Going through R's own message() makes the text an R condition, so R's usual
                // handling of messages applies to it.
                Rcpp::Function message("message");
                message(total > 0 ? count + " of " + std::to_string(total) + " women evaluated"
                                  : count + " women evaluated");
                // The clock restarts after each message, so messages are at least three seconds
                // apart even if callbacks bunch up.
                next = Clock::now() + kEvery;
            }
            return true;
        },
        toAges);
}

int Jobs(int jobs)
{
    // Every requested worker count passes through RiskJobs before it reaches the core.
    return RiskJobs(jobs);
}

PedigreeFormat FormatOf(const std::string& name)
{
    const std::optional<PedigreeFormat> format = ParsePedigreeFormat(name);
    // An unknown format name raises an R error through Rcpp::stop, not a failure list.
    if (!format)
        Rcpp::stop("unknown pedigree format '" + name + "'");
    return *format;
}

// The records of an import with its notes, or the reader's failure.
List ImportedList(const PedigreeFileImport& imported)
{
    // The notes are gathered into five parallel columns, one entry per note.
    CharacterVector kind, family, person, place, note;
    for (const ImportNote& n : imported.notes) {
        kind.push_back(ImportNoteKindName(n.kind));
        family.push_back(n.familyId);
        person.push_back(n.personId);
        place.push_back(n.place);
        note.push_back(n.text);
    }
    List notes = List::create(Named("kind") = kind, Named("family") = family, Named("person") = person,
                              Named("place") = place, Named("note") = note);
    // A non-empty error makes a "pedigree" failure, and the notes gathered above are not returned
    // with it.
    if (!imported.error.empty())
        return Failed(Failure("pedigree", imported.error));
    return Ok(List::create(Named("tables") = TablesOf(imported.records), Named("notes") = notes,
                           Named("refused") = imported.Refused()));
}

int Year(SEXP yearIn)
{
    const int year = Rcpp::as<int>(yearIn);
    // Any year of 0 or less means the current year. An NA from R arrives as NA_INTEGER, which is
    // negative, so it also means the current year.
    return year > 0 ? year : CurrentYear();
}

} // namespace

// ---- Entry points ---------------------------------------------------------------------------

extern "C" {

SEXP cv_layout()
{
    BEGIN_RCPP
    CharacterVector personal, kinds, relations, relationKinds, items, itemKinds;
    NumericVector defaults, relativeDefaults;
    // A default-constructed record supplies each personal column's default value.
    const PatientRecord record;
    for (const PatientFieldInfo& column : kPatientFieldInfo) {
        personal.push_back(column.column);
        defaults.push_back(column.get(record));
        // Only Number and Flag are named; every other field kind is reported as "integer".
        kinds.push_back(column.kind == FieldKind::Number ? "number"
                        : column.kind == FieldKind::Flag ? "flag"
                                                         : "integer");
    }
    for (const FamilyField& relation : kFamilyFields) {
        relations.push_back(relation.column);
        // Single and Group are named; any other relation kind is reported as "group set".
        relationKinds.push_back(relation.kind == RelationKind::Single  ? "single"
                                : relation.kind == RelationKind::Group ? "group"
                                                                       : "group set");
    }
    for (const RelativeField& item : kRelativeFields) {
        items.push_back(item.column);
        itemKinds.push_back(item.kind == FieldKind::Flag ? "flag" : "integer");
        // Each item's default is read through its member pointer from a default-constructed
        // RelativeRecord.
        relativeDefaults.push_back(RelativeRecord{}.*item.item);
    }
    // The labels of the codes 0, 1, 2, ... of each column shown as a factor.
    std::vector<std::pair<std::string, CharacterVector>> labelled;
    // Only labelled code sets are listed. One set can serve several columns, and each of them gets
    // the same labels. Null entries in a set's columns are skipped.
    for (const CodeSet& set : kCodeSets) {
        if (!set.labelled)
            continue;
        CharacterVector labels;
        for (const FieldCode& code : set.codes)
            labels.push_back(code.label);
        for (const char* column : set.columns)
            if (column != nullptr)
                labelled.emplace_back(column, labels);
    }
    // codeLabels is named by column, in the order the sets and their columns were met above.
    List codeLabels(labelled.size());
    CharacterVector labelledColumns;
    for (std::size_t i = 0; i < labelled.size(); ++i) {
        codeLabels[static_cast<R_xlen_t>(i)] = labelled[i].second;
        labelledColumns.push_back(labelled[i].first);
    }
    codeLabels.names() = labelledColumns;
    // R learns the whole table layout and its ranges from this one list, so its column names and
    // orders match the core's tables.
    return List::create(Named("personal") = personal, Named("kinds") = kinds, Named("defaults") = defaults,
                        Named("relative_defaults") = relativeDefaults, Named("relations") = relations,
                        Named("relation_kinds") = relationKinds, Named("relative_items") = items,
                        Named("relative_item_kinds") = itemKinds, Named("version") = CorvaneVersion(),
                        Named("default_jobs") = DefaultRiskJobs(),
                        Named("jobs_range") = Rcpp::IntegerVector::create(kMinRiskJobs, kMaxRiskJobs),
                        Named("to_age_range") = Rcpp::IntegerVector::create(kMinToAge, kMaxToAge),
                        Named("code_labels") = codeLabels,
                        Named("status_codes") = CharacterVector(kRiskStatusCodes.begin(), kRiskStatusCodes.end()));
    END_RCPP
}

SEXP cv_read_patients(SEXP pathIn)
{
    BEGIN_RCPP
    // Read by the batch's workers into compact records, so that a large file never lies in
    // memory as full records.
    const std::string path = Rcpp::as<std::string>(pathIn);
    std::ifstream in;
    // A file that cannot be opened is an "open" failure before any reading starts.
    if (auto error = OpenRegularInputFile(path, in))
        return Failed(Failure("open", *error));
    // The whole file is read with the default number of workers.
    const CompactReadOutcome read = ReadCompactPatients(in, DefaultRiskJobs(), {});
    // A problem in the file's contents is reported with its place ("refused"); other errors are
    // run failures.
    if (read.sourceError)
        return Failed(RefusedFile(*read.sourceError));
    if (read.error)
        return Failed(Failure("run", *read.error));
    return Ok(TablesOf(read.records));
    END_RCPP
}

SEXP cv_write_patients(SEXP women, SEXP relatives, SEXP pathIn)
{
    BEGIN_RCPP
    std::vector<PatientRecord> records;
    // Bad cells fail the call with their first problem, before any file is touched.
    if (auto problem = RecordsOf(women, relatives, records))
        return Failed(TableFailure(*problem));
    // The count limit is checked before writing, so nothing is written when it fails. An empty
    // table gives "a patient file holds 1 to ... patients, not 0".
    if (records.empty() || records.size() > static_cast<std::size_t>(kMaxPatients))
        return Failed(Failure("run", "a patient file holds 1 to " + std::to_string(kMaxPatients) + " patients, not "
                                         + std::to_string(records.size())));
    const std::string path = Rcpp::as<std::string>(pathIn);
    // The writer is told the record count before the first record and finished after the last.
    // WriteFileAtomically's error, if there is one, becomes a "write" failure.
    const auto error = WriteFileAtomically(path, [&records](std::ostream& out) {
        PatientFileWriter writer(out, records.size());
        for (const PatientRecord& record : records)
            writer.Write(record);
        writer.Finish();
    });
    if (error)
        return Failed(Failure("write", *error));
    return Ok(R_NilValue);
    END_RCPP
}

SEXP cv_evaluate_file(SEXP pathIn, SEXP jobsIn, SEXP toAgesIn, SEXP progressIn)
{
    BEGIN_RCPP
    const std::string path = Rcpp::as<std::string>(pathIn);
    const int jobs = Jobs(Rcpp::as<int>(jobsIn));
    const std::vector<int> toAges = Rcpp::as<std::vector<int>>(toAgesIn);
    std::ifstream in;
    if (auto error = OpenInputFile(path, in))
        return Failed(Failure("open", *error));
    RiskFileEvaluation evaluation(in);
    // The header is read here on R's thread, so a refused header fails before any worker starts.
    if (auto error = evaluation.ReadHeader())
        return Failed(RefusedFile(*error));
    // evaluation is captured by reference. This is sound because the watched run is waited for
    // before this frame ends, interrupt included.
    const RiskTableOutcome outcome =
        RunWatchedByR([&](const RiskRunControl& control) { return evaluation.Run(jobs, control); }, toAges,
                      Rcpp::as<bool>(progressIn));
    // A source error is checked before a run error, so a bad record in the file is reported with
    // its place.
    if (outcome.sourceError)
        return Failed(RefusedFile(*outcome.sourceError));
    if (outcome.error)
        return Failed(Failure("run", *outcome.error));
    return Ok(RiskColumns(outcome.table, toAges));
    END_RCPP
}

// The records are made from the cells on the batch's workers, a chunk at a time. A woman with a
// cell that cannot be taken gets NA figures, the status bad_value and her first problem as her
// reason (rows counted from 1, as R counts them).
SEXP cv_evaluate_frame(SEXP women, SEXP relatives, SEXP jobsIn, SEXP toAgesIn, SEXP progressIn)
{
    BEGIN_RCPP
    const int jobs = Jobs(Rcpp::as<int>(jobsIn));
    const std::vector<int> toAges = Rcpp::as<std::vector<int>>(toAgesIn);
    // CellsOf calls R, so it must run here on R's thread; only the conversion of cells to records
    // happens on the watched thread.
    const std::unique_ptr<CellTables> tables = CellsOf(women, relatives);
    // Filled by EvaluateRiskCells during the run and read only after the run has returned.
    TablesConversion conversion;
    // The cells are read on the watched thread too, so that an interrupt stops their reading.
    RiskTableOutcome outcome = RunWatchedByR(
        [&](const RiskRunControl& control) {
            return EvaluateRiskCells(tables->women, tables->relatives, jobs, control, conversion);
        },
        toAges, Rcpp::as<bool>(progressIn), static_cast<int>(tables->women.rows));
    // Only a run error fails a frame. Bad cells instead show up as rows with reasons.
    if (outcome.error)
        return Failed(Failure("run", *outcome.error));
    RiskTable& table = outcome.table;
    // The loop is bounded by both sizes, so a shorter conversion never indexes past firstProblem.
    for (std::size_t w = 0; w < table.Rows() && w < conversion.firstProblem.size(); ++w) {
        // A negative entry means the woman had no problem; otherwise it indexes problems.
        if (conversion.firstProblem[w] < 0)
            continue;
        const TableProblem& first = conversion.problems[static_cast<std::size_t>(conversion.firstProblem[w])];
        // A relative's problem names its relatives row, and a woman's own problem needs no row.
        // Relatives row index 4 with three problems gives "relatives row 5, <message> (and 2
        // more)".
        std::string reason =
            (first.relatives ? "relatives row " + std::to_string(first.cell.row + 1) + ", " : "") + first.Message();
        if (const int more = conversion.problemCount[w] - 1; more > 0)
            reason += " (and " + std::to_string(more) + " more)";
        table.reason[w] = std::move(reason);
    }
    return Ok(RiskColumns(table, toAges));
    END_RCPP
}

SEXP cv_check_frame(SEXP women, SEXP relatives)
{
    BEGIN_RCPP
    const std::unique_ptr<CellTables> tables = CellsOf(women, relatives);
    // Read and checked on a watched thread, so that an interrupt stops a long check.
    const TablesCheck check = RunWatchedByR<TablesCheck>(
        [&](const RiskRunControl& control) { return CheckRiskCells(tables->women, tables->relatives, control); });
    if (check.error)
        return Failed(Failure("run", *check.error));
    CharacterVector table, column, status, message;
    Rcpp::IntegerVector row;
    // Every cell problem is reported with the status bad_value, on the row of its own table.
    for (const TableProblem& problem : check.conversion.problems) {
        table.push_back(problem.relatives ? "relatives" : "women");
        row.push_back(static_cast<int>(problem.cell.row) + 1);
        column.push_back(problem.cell.column);
        status.push_back(RiskStatusCode(RiskStatus::BadValue));
        // A problem with no rule is described by its cell's value text alone; otherwise the cell's
        // full message is used.
        std::string text = problem.cell.rule.empty() ? problem.cell.value : problem.cell.Message();
        // When the problem names a second row, that row is added to the message, 1-based.
        if (problem.cell.otherRow)
            text += " (also row " + std::to_string(*problem.cell.otherRow + 1) + ")";
        message.push_back(text);
    }
    // What the evaluation would refuse, on the woman's row: her own value's column, or NA for a
    // relative's value and for the family as a whole (the message names the relative).
    for (const TablesCheck::Refusal& found : check.refusals) {
        table.push_back("women");
        row.push_back(static_cast<int>(found.woman) + 1);
        // An empty column becomes NA; other column names are marked UTF-8.
        column.push_back(found.refusal.column.empty() ? NA_STRING : Rf_mkCharCE(found.refusal.column.c_str(), CE_UTF8));
        // Each refusal's own status is mapped to its risk status code.
        status.push_back(RiskStatusCode(RiskStatusOf(found.refusal.status)));
        message.push_back(found.refusal.reason);
    }
    // Five parallel columns, cell problems first and then refusals, one entry per finding.
    return Ok(List::create(Named("frame") = table, Named("row") = row, Named("column") = column,
                           Named("status") = status, Named("message") = message));
    END_RCPP
}

// The one woman of the tables (her relatives all hers), at position in her file (0: none).
SEXP cv_evaluate(SEXP women, SEXP relatives, SEXP positionIn)
{
    BEGIN_RCPP
    std::vector<PatientRecord> records;
    if (auto problem = RecordsOf(women, relatives, records))
        return Failed(TableFailure(*problem));
    // Anything other than exactly one woman raises an R error, not a failure list.
    if (records.size() != 1)
        Rcpp::stop("evaluate() takes one woman");
    // The model is built on the first call and shared by every later call in the session.
    static const RiskModel model;
    // A copy of the record is kept for the JSON, apart from the record passed to EvaluatePatient.
    const PatientRecord stored = records[0];
    // params is a per-call copy of the model's parameters, so the shared static model is not
    // passed in.
    GeneticParameters params = model.params;
    RiskResults results;
    const PosteriorStatus status = EvaluatePatient(records[0], model.incidence, params, model.pen, results);
    // Any status other than Ok becomes "not_evaluable", with text that names the problem in this
    // record.
    if (status != PosteriorStatus::Ok)
        return Failed(Failure("not_evaluable", EvaluationProblemText(status, records[0])));
    // The position is passed to the JSON as given; the JSON then becomes R values through
    // FromJson.
    return Ok(FromJson(EvaluationJson(stored, Rcpp::as<int>(positionIn), results)));
    END_RCPP
}

SEXP cv_import_pedigree(SEXP pathIn, SEXP yearIn)
{
    BEGIN_RCPP
    const std::string path = Rcpp::as<std::string>(pathIn);
    std::string text;
    // The whole file is read into memory before the import begins.
    if (auto error = ReadWholeFile(path, text))
        return Failed(Failure("open", *error));
    return ImportedList(ImportPedigreeFile(text, PedigreeImportOptions{Year(yearIn)}));
    END_RCPP
}

// A pedigree in long form, its columns as the R half makes them: family, person, mother, father
// (character, "" for none), female (logical), age, breast, breast2, ovarian (integer: 0
// unaffected, -1 at an unknown age), brca1, brca2 (integer: 0 none, 1 negative, 2 positive) and
// target (logical).
SEXP cv_import_pedigree_frame(SEXP columnsIn, SEXP yearIn)
{
    BEGIN_RCPP
    const List columns(columnsIn);
    // Columns are looked up by name, so their order in the list does not matter.
    const CharacterVector family(columns["family"]), person(columns["person"]), mother(columns["mother"]),
        father(columns["father"]);
    const Rcpp::LogicalVector female(columns["female"]), target(columns["target"]);
    const Rcpp::IntegerVector age(columns["age"]), breast(columns["breast"]), breast2(columns["breast2"]),
        ovarian(columns["ovarian"]), brca1(columns["brca1"]), brca2(columns["brca2"]);
    // Only 2 means positive and 1 negative. Every other code, NA included, means no test.
    const auto result = [](int code) {
        return code == 2 ? GeneTestResult::Positive : code == 1 ? GeneTestResult::Negative : GeneTestResult::None;
    };
    // Any negative age, NA_INTEGER included, means affected at an unknown age. 0 stays 0, which
    // means unaffected, and a positive age is kept as the age of diagnosis.
    const auto diagnosis = [](int age) { return age < 0 ? kAffectedAtUnknownAge : age; };
    // The number of rows is the length of family.
    std::vector<PedigreeTableRow> rows(static_cast<std::size_t>(family.size()));
    for (R_xlen_t i = 0; i < family.size(); ++i) {
        PedigreeTableRow& row = rows[static_cast<std::size_t>(i)];
        row.family = family[i];
        row.person = person[i];
        row.mother = mother[i];
        row.father = father[i];
        row.sex = female[i] ? PedigreeSex::Female : PedigreeSex::Male;
        row.age = age[i];
        row.breast = diagnosis(breast[i]);
        row.breast2 = diagnosis(breast2[i]);
        row.ovarian = diagnosis(ovarian[i]);
        row.brca1 = result(brca1[i]);
        row.brca2 = result(brca2[i]);
        row.target = target[i];
    }
    return ImportedList(ImportPedigreeTable(rows, PedigreeImportOptions{Year(yearIn)}));
    END_RCPP
}

SEXP cv_export_pedigree(SEXP women, SEXP relatives, SEXP pathIn, SEXP formatIn, SEXP yearIn)
{
    BEGIN_RCPP
    std::vector<PatientRecord> records;
    if (auto problem = RecordsOf(women, relatives, records))
        return Failed(TableFailure(*problem));
    // The format is resolved after the tables convert, so bad cells are reported before an unknown
    // format.
    const PedigreeFormat format = FormatOf(Rcpp::as<std::string>(formatIn));
    const int year = Rcpp::as<int>(yearIn);
    // A year of 0 or less means the current year, as in Year().
    const PedigreeFileText file =
        ExportPedigreeFile(records, PedigreeExportOptions{year > 0 ? year : CurrentYear(), format});
    const std::string path = Rcpp::as<std::string>(pathIn);
    // The whole exported text is written in one call inside the atomic write.
    if (auto error = WriteFileAtomically(path, [&file](std::ostream& out) {
            out.write(file.text.data(), static_cast<std::streamsize>(file.text.size()));
        }))
        return Failed(Failure("write", *error));
    // Warnings are returned only after the file was written; a write failure drops them.
    CharacterVector family, person, text;
    for (const ExportWarning& w : file.warnings) {
        family.push_back(w.familyId);
        person.push_back(w.personId);
        text.push_back(w.text);
    }
    return Ok(List::create(Named("family") = family, Named("person") = person, Named("note") = text));
    END_RCPP
}

void R_init_corvane(DllInfo* dll)
{
    // The argument counts must match each entry point's parameter count for .Call. The all-null
    // entry ends the table.
    static const R_CallMethodDef methods[] = {
        {"cv_layout", reinterpret_cast<DL_FUNC>(&cv_layout), 0},
        {"cv_read_patients", reinterpret_cast<DL_FUNC>(&cv_read_patients), 1},
        {"cv_write_patients", reinterpret_cast<DL_FUNC>(&cv_write_patients), 3},
        {"cv_evaluate_file", reinterpret_cast<DL_FUNC>(&cv_evaluate_file), 4},
        {"cv_evaluate_frame", reinterpret_cast<DL_FUNC>(&cv_evaluate_frame), 5},
        {"cv_check_frame", reinterpret_cast<DL_FUNC>(&cv_check_frame), 2},
        {"cv_evaluate", reinterpret_cast<DL_FUNC>(&cv_evaluate), 3},
        {"cv_import_pedigree", reinterpret_cast<DL_FUNC>(&cv_import_pedigree), 2},
        {"cv_import_pedigree_frame", reinterpret_cast<DL_FUNC>(&cv_import_pedigree_frame), 2},
        {"cv_export_pedigree", reinterpret_cast<DL_FUNC>(&cv_export_pedigree), 5},
        {nullptr, nullptr, 0},
    };
    R_registerRoutines(dll, nullptr, methods, nullptr, nullptr);
    // With dynamic symbols off, R can reach only the routines registered above.
    R_useDynamicSymbols(dll, FALSE);
}

} // extern "C"
