// SPDX-License-Identifier: Apache-2.0
// corvane._corvane: the C++ half of the Python package `corvane`. The public functions, their
// documentation and the exceptions are in corvane/__init__.py; these return plain values and
// describe failures as dicts, which the Python half turns into exceptions.

#include "evaluation/EvaluatePatient.h"
#include "evaluation/EvaluationJson.h"
#include "evaluation/PatientRiskRow.h"
#include "evaluation/RiskModel.h"
#include "evaluation/RiskTable.h"
#include "evaluation/Version.h"
#include "evaluation/WatchedRun.h"
#include "patients/AtomicFile.h"
#include "patients/CompactPatientRecord.h"
#include "patients/PatientFields.h"
#include "patients/PatientFileFormat.h"
#include "patients/PatientFileIO.h"
#include "patients/PatientFileMessage.h"
#include "patients/PatientTables.h"
#include "pedigree/PedigreeTable.h"

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <stdexcept>
#include <type_traits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace py = pybind11;

namespace {

// One woman as Python sees her: her record and her place in the file she came from (0 when
// she came from elsewhere). The record is held compact (a few hundred bytes instead of 8.7 KB),
// so that a list of a whole file's patients stays small; it is expanded only while it is read.
struct Patient {
    CompactPatientRecord record;
    int position = 0;
};

// The patient's record expanded, valid until the next call (the GIL keeps calls apart).
const PatientRecord& Expanded(const Patient& patient)
{
    thread_local PatientRecordExpander expander;
    return expander.Expand(patient.record);
}

// Changes the patient's record through change(PatientRecord&).
template <class Change>
void ChangeRecord(Patient& patient, Change&& change)
{
    PatientRecord record = patient.record.Expand();
    change(record);
    patient.record = CompactPatientRecord(record);
}

// ---- Failures as dicts --------------------------------------------------------------------

// Why path cannot be opened for reading, as an errno value.
int OpenErrno(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    struct stat info {};
    const int error = ::fstat(fd, &info) != 0 ? errno : (S_ISDIR(info.st_mode) ? EISDIR : EIO);
    ::close(fd);
    return error;
}

py::dict OpenFailure(const std::string& path)
{
    py::dict failure;
    failure["kind"] = "open";
    failure["errno"] = OpenErrno(path);
    return failure;
}

py::object OrNone(int value)
{
    return value > 0 ? py::object(py::int_(value)) : py::object(py::none());
}

py::object OrNone(const std::string& value)
{
    return value.empty() ? py::object(py::none()) : py::object(py::str(value));
}

// The reader's message with the place it names taken apart.
py::dict RefusedFile(const std::string& message)
{
    const PatientFilePlace place = PlaceOfPatientFileMessage(message);
    py::dict failure;
    failure["kind"] = "refused";
    failure["message"] = message;
    failure["record"] = OrNone(place.record);
    failure["id"] = place.id ? py::object(py::str(*place.id)) : py::object(py::none());
    failure["field"] = OrNone(place.field);
    failure["group"] = OrNone(place.group);
    failure["member"] = OrNone(place.member);
    failure["item"] = OrNone(place.item);
    failure["count"] = place.count;
    failure["problem"] = place.problem;
    return failure;
}

// The problems of two tables as tuples (table, row, column, value, rule, message, other_row).
py::list ProblemList(const std::vector<TableProblem>& problems)
{
    py::list list;
    for (const TableProblem& problem : problems)
        list.append(py::make_tuple(
            problem.relatives ? "relatives" : "women", problem.cell.row, problem.cell.column, problem.cell.value,
            problem.cell.rule, problem.cell.rule.empty() ? problem.cell.value : problem.cell.Message(),
            problem.cell.otherRow ? py::object(py::int_(*problem.cell.otherRow)) : py::object(py::none())));
    return list;
}

// A failure of a run that is not about the patient file's content.
py::dict RunFailure(const std::string& message)
{
    py::dict failure;
    failure["kind"] = "run";
    failure["message"] = message;
    return failure;
}

// ---- Values -------------------------------------------------------------------------------

py::object FromJson(const nlohmann::ordered_json& value)
{
    switch (value.type()) {
    case nlohmann::ordered_json::value_t::object: {
        py::dict dict;
        for (const auto& [key, item] : value.items())
            dict[py::str(key)] = FromJson(item);
        return dict;
    }
    case nlohmann::ordered_json::value_t::array: {
        py::list list;
        for (const auto& item : value)
            list.append(FromJson(item));
        return list;
    }
    case nlohmann::ordered_json::value_t::string: return py::str(value.get<std::string>());
    case nlohmann::ordered_json::value_t::boolean: return py::bool_(value.get<bool>());
    case nlohmann::ordered_json::value_t::number_integer: return py::int_(value.get<std::int64_t>());
    case nlohmann::ordered_json::value_t::number_unsigned: return py::int_(value.get<std::uint64_t>());
    case nlohmann::ordered_json::value_t::number_float: return py::float_(value.get<double>());
    default: return py::none();
    }
}

template <class T>
py::array_t<T> ArrayOf(const std::vector<T>& values)
{
    py::array_t<T> array(static_cast<py::ssize_t>(values.size()));
    if (!values.empty())
        std::memcpy(array.mutable_data(), values.data(), values.size() * sizeof(T));
    return array;
}

// The columns of a results table, in their order.
py::dict RiskColumns(const RiskTable& table)
{
    py::dict columns;
    columns["position"] = ArrayOf(table.position);
    py::list ids;
    for (const std::string& id : table.id)
        ids.append(py::str(id));
    columns["id"] = ids;
    columns["age"] = ArrayOf(table.age);
    columns["risk10"] = ArrayOf(table.risk10);
    columns["risk10_population"] = ArrayOf(table.risk10Population);
    columns["lifetime_risk"] = ArrayOf(table.lifetimeRisk);
    columns["lifetime_risk_population"] = ArrayOf(table.lifetimeRiskPopulation);
    columns["brca1"] = ArrayOf(table.brca1);
    columns["brca2"] = ArrayOf(table.brca2);
    std::vector<std::uint8_t> status(table.status.size());
    for (std::size_t i = 0; i < status.size(); ++i)
        status[i] = static_cast<std::uint8_t>(table.status[i]);
    columns["status"] = ArrayOf(status);
    // One Python string for each distinct reason.
    std::map<std::string, py::str> texts;
    py::list reasons;
    for (const std::string& text : table.reason) {
        auto found = texts.find(text);
        if (found == texts.end())
            found = texts.emplace(text, py::str(text)).first;
        reasons.append(found->second);
    }
    columns["reason"] = reasons;
    py::list toAgeRisk, toAgePopulation;
    for (std::size_t a = 0; a < table.toAgeRisk.size(); ++a) {
        toAgeRisk.append(ArrayOf(table.toAgeRisk[a]));
        toAgePopulation.append(ArrayOf(table.toAgePopulation[a]));
    }
    columns["to_age_risk"] = toAgeRisk;
    columns["to_age_population"] = toAgePopulation;
    return columns;
}

// ---- Runs with progress and interruption --------------------------------------------------

// Runs long work on a thread of its own (evaluation/WatchedRun.h) without the GIL, while this
// thread, taking the GIL between waits, calls progress(done, total) and lets Ctrl-C
// (KeyboardInterrupt), which Python delivers to the main thread only, or an exception raised by
// progress stop the work; that exception is then raised here.
template <class Outcome = RiskTableOutcome>
Outcome RunWatchedByPython(std::type_identity_t<WatchedWork<Outcome>> work, int total, const py::object& progress,
                           const std::vector<int>& toAges)
{
    bool pythonError = false;
    Outcome outcome;
    {
        py::gil_scoped_release release;
        outcome = RunWatched<Outcome>(
            std::move(work),
            [&](int done) {
                py::gil_scoped_acquire acquire;
                if (PyErr_CheckSignals() != 0) {
                    pythonError = true;
                    return false;
                }
                if (!progress.is_none()) {
                    try {
                        progress(done, total);
                    } catch (py::error_already_set& e) {
                        e.restore();
                        pythonError = true;
                        return false;
                    }
                }
                return true;
            },
            toAges);
    }
    if (pythonError)
        throw py::error_already_set();
    return outcome;
}

int Jobs(int jobs)
{
    return RiskJobs(jobs);
}

// ---- Functions ----------------------------------------------------------------------------

// The patients as a list, each made from her compact record.
py::list PatientList(std::vector<CompactPatientRecord>& records)
{
    py::list patients(records.size());
    for (std::size_t i = 0; i < records.size(); ++i)
        patients[i] = py::cast(Patient{std::move(records[i]), static_cast<int>(i) + 1});
    records = {};
    return patients;
}

// The file is read in blocks by the batch's workers, straight into compact records.
py::tuple ReadPatients(const std::string& path, int jobs)
{
    std::ifstream in;
    if (OpenRegularInputFile(path, in))
        return py::make_tuple(py::none(), OpenFailure(path));
    CompactReadOutcome outcome = RunWatchedByPython<CompactReadOutcome>(
        [&](const RiskRunControl& control) { return ReadCompactPatients(in, Jobs(jobs), control); }, 0, py::none(), {});
    if (outcome.sourceError)
        return py::make_tuple(py::none(), RefusedFile(*outcome.sourceError));
    if (outcome.error)
        return py::make_tuple(py::none(), RunFailure(*outcome.error));
    return py::make_tuple(PatientList(outcome.records), py::none());
}

// nullopt, or the message naming path and the reason. The GIL stays held: the patients are
// Python's objects, which another thread could change meanwhile.
std::optional<std::string> WritePatients(const std::string& path, const std::vector<const Patient*>& patients)
{
    if (patients.empty() || patients.size() > static_cast<std::size_t>(kMaxPatients))
        throw py::value_error("a patient file holds 1 to " + std::to_string(kMaxPatients) + " patients, not "
                              + std::to_string(patients.size()));
    // Ctrl-C is looked at every few thousand patients; it abandons the new file, so the one at path
    // stays as it was, and raises KeyboardInterrupt.
    bool interrupted = false;
    std::optional<std::string> error = WriteFileAtomically(path, [&patients, &interrupted](std::ostream& out) {
        PatientFileWriter writer(out, patients.size());
        PatientRecordExpander expander;
        std::size_t written = 0;
        for (const Patient* patient : patients) {
            if (++written % 2048 == 0 && PyErr_CheckSignals() != 0) {
                interrupted = true;
                throw std::runtime_error("interrupted");
            }
            writer.Write(expander.Expand(patient->record));
        }
        writer.Finish();
    });
    if (interrupted)
        throw py::error_already_set();
    return error;
}

// (results, None) or (None, reason); with to_ages, results["to_age"] holds (age, risk,
// population_risk) for each.
py::tuple Evaluate(const Patient& patient, const std::vector<int>& toAges)
{
    static const RiskModel model;
    const PatientRecord given = patient.record.Expand();
    PatientRecord record = given;
    GeneticParameters params = model.params;
    RiskResults results;
    const PosteriorStatus status = EvaluatePatient(record, model.incidence, params, model.pen, results);
    if (status != PosteriorStatus::Ok)
        return py::make_tuple(py::none(), EvaluationProblemText(status, record));
    py::dict dict = FromJson(EvaluationJson(given, patient.position, results));
    if (!toAges.empty()) {
        PatientRecord again = given;
        GeneticParameters rowParams = model.params;
        std::vector<ToAgeRisk> risks(toAges.size());
        EvaluateRiskRow(again, model.incidence, rowParams, model.pen, true, toAges, risks);
        py::list list;
        for (std::size_t i = 0; i < toAges.size(); ++i)
            list.append(py::make_tuple(toAges[i], risks[i].risk, risks[i].population));
        dict["to_age"] = list;
    }
    return py::make_tuple(dict, py::none());
}

py::tuple EvaluateFile(const std::string& path, int jobs, const py::object& progress, const std::vector<int>& toAges)
{
    std::ifstream in;
    if (OpenInputFile(path, in))
        return py::make_tuple(py::none(), OpenFailure(path));
    RiskFileEvaluation evaluation(in);
    if (auto error = evaluation.ReadHeader())
        return py::make_tuple(py::none(), RefusedFile(*error));
    const RiskTableOutcome outcome =
        RunWatchedByPython([&](const RiskRunControl& control) { return evaluation.Run(Jobs(jobs), control); },
                           evaluation.AnnouncedCount(), progress, toAges);
    if (outcome.sourceError)
        return py::make_tuple(py::none(), RefusedFile(*outcome.sourceError));
    if (outcome.error)
        return py::make_tuple(py::none(), RunFailure(*outcome.error));
    return py::make_tuple(RiskColumns(outcome.table), py::none());
}

// ---- Tables of cells ----------------------------------------------------------------------

// A column as the Python half hands it over: None (absent), a float64 array (numbers, NaN
// missing), or a tuple (numbers, kinds as uint8 CellKind codes, texts).
using DoubleArray = py::array_t<double, py::array::c_style | py::array::forcecast>;
using KindArray = py::array_t<std::uint8_t, py::array::c_style | py::array::forcecast>;

std::optional<CellColumn> CellsOf(const py::handle& column, std::size_t rows, const std::string& name)
{
    if (column.is_none())
        return std::nullopt;
    CellColumn cells;
    const auto numbers = [&](const py::handle& handle) {
        const DoubleArray array = py::cast<DoubleArray>(handle);
        if (array.ndim() != 1 || static_cast<std::size_t>(array.size()) != rows)
            throw py::value_error("column '" + name + "' has the wrong length");
        return std::vector<double>(array.data(), array.data() + rows);
    };
    if (py::isinstance<py::tuple>(column)) {
        const py::tuple parts = py::reinterpret_borrow<py::tuple>(column);
        cells.numbers = numbers(parts[0]);
        const KindArray kinds = py::cast<KindArray>(parts[1]);
        cells.texts = py::cast<std::vector<std::string>>(parts[2]);
        if (static_cast<std::size_t>(kinds.size()) != rows || cells.texts.size() != rows)
            throw py::value_error("column '" + name + "' has the wrong length");
        cells.kinds.resize(rows);
        for (std::size_t i = 0; i < rows; ++i) {
            if (kinds.data()[i] > static_cast<std::uint8_t>(CellKind::Other))
                throw py::value_error("column '" + name + "': not a cell kind");
            cells.kinds[i] = static_cast<CellKind>(kinds.data()[i]);
        }
    } else {
        cells.numbers = numbers(column);
    }
    return cells;
}

// The two tables with the cells they own.
struct CellTables {
    WomenCells women;
    RelativesCells relatives;
    std::array<std::optional<CellColumn>, kPatientFieldCount> personal;
    std::optional<CellColumn> group, member;
    std::array<std::optional<CellColumn>, kRelativeFields.size()> items;
};

// women: (rows, ids or None, list of 21 column specs in the order of kPatientFieldInfo);
// relatives: (rows, woman int64 array, woman shown list, relation list, group, member, list of
// 7 item specs).
std::unique_ptr<CellTables> TablesOf(const py::tuple& women, const py::tuple& relatives)
{
    auto tables = std::make_unique<CellTables>();
    const auto rows = women[0].cast<std::size_t>();
    tables->women.rows = rows;
    if (!women[1].is_none())
        tables->women.id = women[1].cast<std::vector<std::string>>();
    const py::list personal = women[2].cast<py::list>();
    if (personal.size() != kPatientFieldCount || (!tables->women.id.empty() && tables->women.id.size() != rows))
        throw py::value_error("wrong women columns");
    for (std::size_t c = 0; c < kPatientFieldCount; ++c) {
        tables->personal[c] = CellsOf(personal[c], rows, kPatientFieldInfo[c].column);
        tables->women.personal[c] = tables->personal[c] ? &*tables->personal[c] : nullptr;
    }

    RelativesCells& r = tables->relatives;
    r.rows = relatives[0].cast<std::size_t>();
    r.woman = relatives[1].cast<std::vector<std::int64_t>>();
    r.womanShown = relatives[2].cast<std::vector<std::string>>();
    // (an object array of the cells, the function giving the text of a cell that is not a str).
    // Relations are few: a name is looked up once per distinct string object, then per value.
    const py::tuple relation = relatives[3].cast<py::tuple>();
    const py::array cells = relation[0].cast<py::array>();
    if (cells.dtype().kind() != 'O' || cells.ndim() != 1 || static_cast<std::size_t>(cells.size()) != r.rows)
        throw py::value_error("wrong relation column");
    const py::object textOf = relation[1];
    const auto* objects = static_cast<PyObject* const*>(cells.data());
    std::vector<std::pair<PyObject*, std::string>> seenObjects;
    r.relation.resize(r.rows);
    for (std::size_t row = 0; row < r.rows; ++row) {
        PyObject* object = objects[row * static_cast<std::size_t>(cells.strides(0)) / sizeof(PyObject*)];
        const auto seen = std::find_if(seenObjects.begin(), seenObjects.end(),
                                       [object](const auto& entry) { return entry.first == object; });
        if (seen != seenObjects.end()) {
            r.relation[row] = seen->second;
            continue;
        }
        if (PyUnicode_Check(object)) {
            Py_ssize_t size = 0;
            const char* text = PyUnicode_AsUTF8AndSize(object, &size);
            if (!text)
                throw py::error_already_set();
            r.relation[row].assign(text, static_cast<std::size_t>(size));
        } else {
            r.relation[row] = textOf(py::handle(object)).cast<std::string>();
        }
        if (seenObjects.size() < 64)
            seenObjects.emplace_back(object, r.relation[row]);
    }
    tables->group = CellsOf(relatives[4], r.rows, "group");
    tables->member = CellsOf(relatives[5], r.rows, "member");
    r.group = tables->group ? &*tables->group : nullptr;
    r.member = tables->member ? &*tables->member : nullptr;
    const py::list items = relatives[6].cast<py::list>();
    if (items.size() != kRelativeFields.size() || r.woman.size() != r.rows || r.relation.size() != r.rows
        || (!r.womanShown.empty() && r.womanShown.size() != r.rows))
        throw py::value_error("wrong relatives columns");
    for (std::size_t item = 0; item < kRelativeFields.size(); ++item) {
        tables->items[item] = CellsOf(items[item], r.rows, kRelativeFields[item].column);
        r.items[item] = tables->items[item] ? &*tables->items[item] : nullptr;
    }
    return tables;
}

struct ConversionOutcome {
    TablesConversion conversion;
    std::vector<CompactPatientRecord> records; // when asked for
    std::optional<std::string> error;
};

// The tables' problems and, with keep, their records held compact, made a chunk at a time on a
// watched thread, so that Ctrl-C stops a long conversion.
TablesConversion Convert(const CellTables& tables, std::vector<CompactPatientRecord>* keep)
{
    ConversionOutcome outcome = RunWatchedByPython<ConversionOutcome>(
        [&](const RiskRunControl& control) {
            ConversionOutcome done;
            const CellTablesReader reader(tables.women, tables.relatives, control.stop);
            if (reader.Stopped())
                return done;
            std::vector<PatientRecord> chunk(std::min<std::size_t>(reader.Rows(), 64));
            std::vector<CellTablesReader::WomanProblem> problems;
            if (keep)
                done.records.reserve(reader.Rows());
            for (std::size_t first = 0; first < reader.Rows() && !control.stop.stop_requested();
                 first += chunk.size()) {
                const std::size_t count = std::min(chunk.size(), reader.Rows() - first);
                reader.Read(first, count, chunk.data(), problems);
                if (keep)
                    for (std::size_t i = 0; i < count; ++i)
                        done.records.emplace_back(chunk[i]);
            }
            done.conversion = reader.Finish(std::move(problems));
            return done;
        },
        0, py::none(), {});
    if (outcome.error)
        throw std::runtime_error(*outcome.error);
    if (keep)
        *keep = std::move(outcome.records);
    return std::move(outcome.conversion);
}

py::array_t<std::int64_t> FirstProblems(const TablesConversion& conversion)
{
    return ArrayOf(conversion.firstProblem);
}

// (patients, problems, first problem of each woman)
py::tuple PatientsFromCells(const py::tuple& women, const py::tuple& relatives)
{
    const std::unique_ptr<CellTables> tables = TablesOf(women, relatives);
    std::vector<CompactPatientRecord> records;
    const TablesConversion conversion = Convert(*tables, &records);
    return py::make_tuple(PatientList(records), ProblemList(conversion.problems), FirstProblems(conversion));
}

// (the cells' problems, the first problem of each woman, what the evaluation would refuse of the
// others as (woman row, status code, column or None, value, allowed, reason)).
py::tuple CheckCells(const py::tuple& women, const py::tuple& relatives)
{
    const std::unique_ptr<CellTables> tables = TablesOf(women, relatives);
    const TablesCheck check = RunWatchedByPython<TablesCheck>(
        [&](const RiskRunControl& control) { return CheckRiskCells(tables->women, tables->relatives, control); }, 0,
        py::none(), {});
    if (check.error)
        throw std::runtime_error(*check.error);
    py::list refusals;
    for (const TablesCheck::Refusal& found : check.refusals) {
        const EvaluationRefusal& refusal = found.refusal;
        refusals.append(
            py::make_tuple(found.woman, RiskStatusCode(RiskStatusOf(refusal.status)),
                           refusal.column.empty() ? py::object(py::none()) : py::object(py::str(refusal.column)),
                           refusal.value, refusal.allowed, refusal.reason));
    }
    return py::make_tuple(ProblemList(check.conversion.problems), FirstProblems(check.conversion), refusals);
}

// (result columns or None, failure or None, problems, first problem of each woman). A woman
// with a problem keeps her position, id and age; her figures are NaN, her status bad_value and
// her reason her first problem (and how many more).
py::tuple EvaluateCells(const py::tuple& women, const py::tuple& relatives, int jobs, const py::object& progress,
                        const std::vector<int>& toAges)
{
    const std::unique_ptr<CellTables> tables = TablesOf(women, relatives);
    TablesConversion conversion;
    const auto rows = static_cast<int>(tables->women.rows);
    RiskTableOutcome outcome = RunWatchedByPython(
        [&](const RiskRunControl& control) {
            // Ctrl-C stops the reading of the cells as well as the evaluation.
            return EvaluateRiskCells(tables->women, tables->relatives, Jobs(jobs), control, conversion);
        },
        rows, progress, toAges);
    if (outcome.error)
        return py::make_tuple(py::none(), RunFailure(*outcome.error), py::none(), py::none());
    return py::make_tuple(RiskColumns(outcome.table), py::none(), ProblemList(conversion.problems),
                          py::make_tuple(FirstProblems(conversion), ArrayOf(conversion.problemCount)));
}

// Pedigrees in long form, the columns as the Python half makes them (lists of one value per
// row): family, person, mother, father (str, "" for none), female, target (bool), age, breast,
// breast2, ovarian (int: 0 unaffected, -1 at an unknown age), brca1, brca2 (int: 0 none, 1
// negative, 2 positive). (patients, notes as (kind, family, person, place, text), the message of
// rows that cannot be a pedigree or None, whether a family was refused).
py::tuple ImportPedigreeRows(const py::dict& columns, int year)
{
    const auto strings = [&](const char* name) { return columns[name].cast<std::vector<std::string>>(); };
    const auto numbers = [&](const char* name) { return columns[name].cast<std::vector<int>>(); };
    const std::vector<std::string> family = strings("family"), person = strings("person"), mother = strings("mother"),
                                   father = strings("father");
    const std::vector<bool> female = columns["female"].cast<std::vector<bool>>(),
                            target = columns["target"].cast<std::vector<bool>>();
    const std::vector<int> age = numbers("age"), breast = numbers("breast"), breast2 = numbers("breast2"),
                           ovarian = numbers("ovarian"), brca1 = numbers("brca1"), brca2 = numbers("brca2");
    const auto result = [](int code) {
        return code == 2 ? GeneTestResult::Positive : code == 1 ? GeneTestResult::Negative : GeneTestResult::None;
    };
    const auto diagnosis = [](int value) { return value < 0 ? kAffectedAtUnknownAge : value; };
    std::vector<PedigreeTableRow> rows(family.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i] = PedigreeTableRow{family[i],
                                   person[i],
                                   mother[i],
                                   father[i],
                                   female[i] ? PedigreeSex::Female : PedigreeSex::Male,
                                   age[i],
                                   diagnosis(breast[i]),
                                   diagnosis(breast2[i]),
                                   diagnosis(ovarian[i]),
                                   result(brca1[i]),
                                   result(brca2[i]),
                                   target[i]};
    const PedigreeFileImport imported =
        ImportPedigreeTable(rows, PedigreeImportOptions{year > 0 ? year : CurrentYear()}, 0);
    py::list notes;
    for (const ImportNote& note : imported.notes)
        notes.append(
            py::make_tuple(ImportNoteKindName(note.kind), note.familyId, note.personId, note.place, note.text));
    py::list patients;
    for (std::size_t i = 0; i < imported.records.size(); ++i)
        patients.append(
            py::cast(Patient{CompactPatientRecord::FromFileRecord(imported.records[i]), static_cast<int>(i) + 1}));
    return py::make_tuple(patients, notes,
                          imported.error.empty() ? py::object(py::none()) : py::object(py::str(imported.error)),
                          imported.Refused());
}

py::tuple FramesOf(const std::vector<const Patient*>& patients)
{
    WomenColumns women;
    RelativesColumns relatives;
    for (std::size_t i = 0; i < patients.size(); ++i) {
        if (i % 4096 == 4095 && PyErr_CheckSignals() != 0)
            throw py::error_already_set(); // Ctrl-C
        AppendToTables(Expanded(*patients[i]), women, relatives);
    }

    py::dict womenColumns;
    py::list ids;
    for (const std::string& id : women.id)
        ids.append(py::str(id));
    womenColumns["id"] = ids;
    for (std::size_t c = 0; c < kPatientFieldInfo.size(); ++c)
        womenColumns[kPatientFieldInfo[c].column] = ArrayOf(women.personal[c]);
    py::dict relativeColumns;
    relativeColumns["woman"] = ArrayOf(relatives.woman);
    // One string object per relation, shared by its rows.
    std::vector<py::str> names;
    for (const FamilyField& relation : kFamilyFields)
        names.emplace_back(relation.column);
    py::list relations(relatives.relation.size());
    for (std::size_t row = 0; row < relatives.relation.size(); ++row)
        relations[row] = names[static_cast<std::size_t>(relatives.relation[row])];
    relativeColumns["relation"] = relations;
    relativeColumns["group"] = ArrayOf(relatives.group);
    relativeColumns["member"] = ArrayOf(relatives.member);
    for (std::size_t item = 0; item < kRelativeFields.size(); ++item)
        relativeColumns[kRelativeFields[item].column] = ArrayOf(relatives.items[item]);
    return py::make_tuple(womenColumns, relativeColumns);
}

// ---- Patient ------------------------------------------------------------------------------

const PatientFieldInfo* FindColumn(const std::string& name)
{
    for (const PatientFieldInfo& field : kPatientFieldInfo)
        if (name == field.column)
            return &field;
    return nullptr;
}

void SetField(PatientRecord& record, const PatientFieldInfo& column, const py::handle& value)
{
    if (py::isinstance<py::bool_>(value) && column.kind != FieldKind::Flag)
        throw py::type_error(std::string(column.column) + " takes a number, not True or False");
    double number = 0.0;
    try {
        number = value.cast<double>();
    } catch (const py::cast_error&) {
        throw py::type_error(std::string(column.column) + " takes a number, found "
                             + py::repr(value).cast<std::string>());
    }
    const bool whole =
        std::isfinite(number) && number == std::floor(number) && number >= -2147483648.0 && number <= 2147483647.0;
    if (!std::isfinite(number) || (column.kind != FieldKind::Number && !whole))
        throw py::value_error(std::string(column.column)
                              + (column.kind == FieldKind::Number ? " takes a finite number"
                                                                  : " takes a whole number within the range of int")
                              + ", found " + py::repr(value).cast<std::string>());
    column.set(record, number);
}

py::object GetField(const Patient& patient, const PatientFieldInfo& column)
{
    const double value = column.get(Expanded(patient));
    if (column.kind == FieldKind::Number)
        return py::float_(value);
    return py::int_(static_cast<int>(value));
}

std::string RecordLine(const PatientRecord& record)
{
    std::string line;
    AppendPatientRecord(line, record);
    return line;
}

} // namespace

PYBIND11_MODULE(_corvane, m)
{
    m.doc() = "The C++ half of the corvane package; use the functions of corvane itself.";
    m.attr("__version__") = CORVANE_PROJECT_VERSION;
    m.attr("version_text") = CorvaneVersion();

    py::list personal, relations, items;
    for (const PatientFieldInfo& column : kPatientFieldInfo)
        personal.append(py::make_tuple(column.column, column.member,
                                       column.kind == FieldKind::Number ? "number"
                                       : column.kind == FieldKind::Flag ? "flag"
                                                                        : "integer"));
    for (const FamilyField& relation : kFamilyFields)
        relations.append(py::make_tuple(relation.column, relation.member,
                                        relation.kind == RelationKind::Single  ? "single"
                                        : relation.kind == RelationKind::Group ? "group"
                                                                               : "group set"));
    for (const RelativeField& item : kRelativeFields)
        items.append(item.column);
    m.attr("PERSONAL_COLUMNS") = py::tuple(personal);
    m.attr("RELATIONS") = py::tuple(relations);
    m.attr("RELATIVE_ITEMS") = py::tuple(items);
    py::list codeSets;
    for (const CodeSet& set : kCodeSets) {
        py::list codes, columns;
        for (const FieldCode& code : set.codes)
            codes.append(py::make_tuple(code.label, code.value));
        for (const char* column : set.columns)
            if (column != nullptr)
                columns.append(column);
        codeSets.append(py::make_tuple(set.name, py::tuple(codes), py::tuple(columns), set.note));
    }
    m.attr("CODE_SETS") = py::tuple(codeSets);

    py::class_<Patient> patient(m, "Patient", R"doc(One woman: her personal factors and her family history.

Patient(**fields) makes a woman with the defaults of a new record, then sets the personal fields
given (corvane.WOMEN_COLUMNS: id, age, age_at_menarche, ...). read_patients() gives the patients of
a file; to_frames() shows their relatives. Unknown values are coded as in the patient file: -99 for
"?", 0 (or -90.0 for numbers) for "u".)doc");
    patient.def(py::init([](const py::kwargs& fields) {
        Patient p;
        PatientRecord record;
        for (const auto& [key, value] : fields) {
            const std::string name = py::str(key);
            if (name == "id") {
                record.id = value.cast<std::string>();
            } else if (name == "position") {
                p.position = value.cast<int>();
            } else if (const PatientFieldInfo* column = FindColumn(name)) {
                SetField(record, *column, value);
            } else {
                throw py::type_error("Patient has no field '" + name + "'");
            }
        }
        p.record = CompactPatientRecord(record);
        return p;
    }));
    patient.def_property(
        "id", [](const Patient& p) { return std::string(p.record.Id()); },
        [](Patient& p, const std::string& id) { ChangeRecord(p, [&id](PatientRecord& record) { record.id = id; }); },
        "Her id as in the file (\"*\" for none).");
    patient.def_readwrite("position", &Patient::position,
                          "Her place in the file she was read from, from 1; 0 when she was made otherwise.");
    for (const PatientFieldInfo& column : kPatientFieldInfo) {
        const PatientFieldInfo* c = &column;
        patient.def_property(
            column.column, [c](const Patient& p) { return GetField(p, *c); },
            [c](Patient& p, const py::object& value) {
                ChangeRecord(p, [c, &value](PatientRecord& record) { SetField(record, *c, value); });
            },
            (std::string(column.meaning) + ". Field " + std::to_string(&column - kPatientFieldInfo.data() + 2)
             + " of a record of the patient file.")
                .c_str());
    }
    // Every personal field with its stored code, as Patient(**fields) takes them back.
    patient.def("__repr__", [](const Patient& p) {
        const PatientRecord& record = Expanded(p);
        // An id that is not UTF-8 is shown with its bytes escaped, never refused.
        const py::object id = py::reinterpret_steal<py::object>(
            PyUnicode_DecodeUTF8(record.id.data(), static_cast<Py_ssize_t>(record.id.size()), "backslashreplace"));
        if (!id)
            throw py::error_already_set();
        std::string text =
            "corvane.Patient(position=" + std::to_string(p.position) + ", id=" + py::repr(id).cast<std::string>();
        for (const PatientFieldInfo& column : kPatientFieldInfo)
            text += std::string(", ") + column.column + "=" + py::repr(GetField(p, column)).cast<std::string>();
        return text + ")";
    });
    patient.def("__eq__", [](const Patient& a, const py::object& b) {
        if (!py::isinstance<Patient>(b))
            return false;
        const Patient& other = b.cast<const Patient&>();
        return a.position == other.position && a.record.Expand() == Expanded(other);
    });
    patient.attr("__hash__") = py::none();
    patient.def("__copy__", [](const Patient& p) { return p; });
    patient.def("__deepcopy__", [](const Patient& p, const py::object&) { return p; });
    // Pickled as her line of a patient file (every stored field) beside her id as it is.
    patient.def(py::pickle(
        [](const Patient& p) {
            return py::make_tuple(p.position, std::string(p.record.Id()), RecordLine(Expanded(p)));
        },
        [](const py::tuple& state) {
            if (state.size() != 3)
                throw std::runtime_error("not a pickled corvane.Patient");
            PatientFileReadResult read = ReadPatientFile("v6\n1\n" + state[2].cast<std::string>() + "\n");
            if (!read.Ok())
                throw std::runtime_error("not a pickled corvane.Patient: " + read.error);
            read.records[0].id = state[1].cast<std::string>();
            return Patient{CompactPatientRecord(read.records[0]), state[0].cast<int>()};
        }));

    m.def("read_patients", &ReadPatients, py::arg("path"), py::arg("jobs"));
    m.def("write_patients", &WritePatients, py::arg("path"), py::arg("patients"));
    m.def("evaluate", &Evaluate, py::arg("patient"), py::arg("to_ages"));
    m.def("evaluate_file", &EvaluateFile, py::arg("path"), py::arg("jobs"), py::arg("progress"), py::arg("to_ages"));
    m.def("patients_from_cells", &PatientsFromCells, py::arg("women"), py::arg("relatives"));
    m.def("check_cells", &CheckCells, py::arg("women"), py::arg("relatives"));
    m.def("evaluate_cells", &EvaluateCells, py::arg("women"), py::arg("relatives"), py::arg("jobs"),
          py::arg("progress"), py::arg("to_ages"));
    m.def("tables_of", &FramesOf, py::arg("patients"));
    m.def("import_pedigree_rows", &ImportPedigreeRows, py::arg("columns"), py::arg("year"));
    m.attr("STATUS_CODES") =
        py::make_tuple(kRiskStatusCodes[0], kRiskStatusCodes[1], kRiskStatusCodes[2], kRiskStatusCodes[3]);
    m.def("default_jobs", &DefaultRiskJobs);
    m.attr("JOBS_RANGE") = py::make_tuple(kMinRiskJobs, kMaxRiskJobs);
    m.attr("TO_AGE_RANGE") = py::make_tuple(kMinToAge, kMaxToAge);
}
