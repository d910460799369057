# SPDX-License-Identifier: Apache-2.0
"""Corvane's breast-cancer risk evaluation from Python.

The same C++ engine as the Corvane programs: a woman's risk of breast cancer within 10 years and
up to age 80 beside an average woman's, and her probabilities of carrying a BRCA1 or BRCA2
mutation, from her personal factors and her family history.

    import corvane
    table = corvane.evaluate_file("examples/families.txt")      # a pandas DataFrame
    patients = corvane.read_patients("examples/families.txt")   # a list of corvane.Patient
    results = corvane.evaluate(patients[2])                      # a dict, as evaluate --json
    women, relatives = corvane.to_frames(patients)               # the patients as two tables
    table = corvane.evaluate_frame(women, relatives)             # the same DataFrame

corvane.dask.evaluate_files() runs many patient files as one Dask DataFrame.

Risks and probabilities are fractions from 0 to 1. Unknown values are coded as in the patient
file: -99 for an unknown age or measurement ("?"), 0 for "u" (-90.0 for a measurement); in a
table NaN, None and pd.NA also mean "?" wherever the field has an unknown code, and the strings
"?" and "u" may be written as such. The coded fields have enums: MenopauseStatus, HrtUse,
HrtType, GeneticTest and Parity.

The model has no competing mortality: every risk is the chance of a breast cancer before the
given age for a woman who lives to that age.
"""

import difflib
import enum
import errno
import math
import os
import warnings
from collections.abc import Iterable

import numpy as np
import pandas as pd

from . import _corvane
from ._corvane import Patient

__all__ = [
    "Patient", "PatientFileError", "NotEvaluable", "FrameError", "EvaluationWarning",
    "read_patients", "write_patients", "evaluate", "evaluate_file", "evaluate_frame", "to_frames", "patients_from_frames",
    "check_frame", "from_pedigree_frame", "PedigreeError", "PedigreeLossWarning", "UNKNOWN", "UNKNOWN_U",
    "UNKNOWN_NUMBER_U", "RESULT_COLUMNS", "STATUS_CODES", "WOMEN_COLUMNS", "RELATIVE_COLUMNS", "RELATIONS",
]

#: The package's version ("6.0.0").
__version__ = _corvane.__version__
#: The version text of the programs and their outputs ("6.0.0", with the git revision of a clone).
version_text = _corvane.version_text

#: The codes of the status column: ok; out_of_range (a value outside its valid range, or a family
#: beyond the model's limits); inconsistent_tests (the family's genetic test results contradict
#: each other); bad_value (a cell of her table could not be taken).
STATUS_CODES = tuple(_corvane.STATUS_CODES)
_STATUS_TYPE = pd.CategoricalDtype(categories=list(STATUS_CODES))

#: Columns of the tables of results, in order (then two columns per to_age).
RESULT_COLUMNS = ("position", "id", "age", "risk10", "risk10_population", "lifetime_risk",
                  "lifetime_risk_population", "brca1", "brca2", "status", "reason")
_RESULT_DTYPES = {"position": "int64", "id": "object", "age": "int64", "risk10": "float64",
                  "risk10_population": "float64", "lifetime_risk": "float64",
                  "lifetime_risk_population": "float64", "brca1": "float64", "brca2": "float64",
                  "reason": "object"}

#: The code of "?" (not known) in an age or a measurement.
UNKNOWN = -99
#: The code of "u" in an age.
UNKNOWN_U = 0
#: The code of "u" in a measurement (height, weight).
UNKNOWN_NUMBER_U = -90.0


def _code_enum(name, codes, columns, note):
    """An IntEnum of the core's named codes: a label as a member's name ("no information" ->
    NO_INFORMATION)."""
    members = [(label.upper().replace(" ", "_"), value) for label, value in codes]
    made = enum.IntEnum(name, members, module=__name__, qualname=name)
    made.__doc__ = " ".join(part for part in (", ".join(columns) + ".", note) if part)
    return made


# MenopauseStatus, HrtUse, HrtType, GeneticTest and Parity, as the core names them.
_CODE_ENUMS = {name: _code_enum(name, codes, columns, note) for name, codes, columns, note in _corvane.CODE_SETS}
globals().update(_CODE_ENUMS)
__all__ += list(_CODE_ENUMS)


class EvaluationWarning(UserWarning):
    """Some women of a file or a table could not be evaluated: their figures are NaN and the
    status and reason columns say why."""

_PERSONAL = tuple((name, kind) for name, _, kind in _corvane.PERSONAL_COLUMNS)
#: Columns of the women's table: her id, then her personal fields in the patient file's order.
WOMEN_COLUMNS = ("id",) + tuple(name for name, _ in _PERSONAL)
#: The relations of the relatives' table, in the patient file's order.
RELATIONS = tuple(name for name, _, _ in _corvane.RELATIONS)
_RELATION_CODES = {name: code for code, name in enumerate(RELATIONS)}
#: Columns of the relatives' table (long form, one row per relative).
RELATIVE_COLUMNS = ("woman", "relation", "group", "member") + tuple(_corvane.RELATIVE_ITEMS)


class PatientFileError(ValueError):
    """A patient file that Corvane refuses, with the message `corvane-cli check` gives.

    Attributes: path; record (from 1; None when the problem is the file's header or what follows
    its last record); id (the record's id, None before it was read); field (the field, named as
    the women's or relatives' column: "sisters", "age_at_menopause"); group and member (from 1,
    or None); item (one of a relative's seven items as its column, "age_at_ovarian_cancer", or None); count (True when a group's count is at
    fault); problem (what was wrong there).
    """

    def __init__(self, message, path=None, record=None, id=None, field=None, group=None, member=None,
                 item=None, count=False, problem=None):
        super().__init__(message)
        self.path = path
        self.record = record
        self.id = id
        self.field = field
        self.group = group
        self.member = member
        self.item = item
        self.count = count
        self.problem = problem


class NotEvaluable(ValueError):
    """A woman the model cannot evaluate (contradictory genetic test results, a family beyond the
    model's limits). Attributes: reason (in words), position (her place in her file, 0 when she
    was made otherwise) and id."""

    def __init__(self, message, reason=None, position=0, id=None):
        super().__init__(message)
        self.reason = reason
        self.position = position
        self.id = id


class FrameError(ValueError):
    """A value of the women's or the relatives' table that cannot be taken. Attributes: frame
    ("women" or "relatives"), row (the row's label in that frame, None for the whole frame) and
    column (None when the problem is not one column's)."""

    def __init__(self, message, frame=None, row=None, column=None):
        super().__init__(message)
        self.frame = frame
        self.row = row
        self.column = column


class PedigreeError(ValueError):
    """Pedigrees that cannot be taken: rows that cannot be a pedigree (a parent missing from the
    family, a person twice) or a family that cannot be imported (no woman assessed, more than
    seven in a group). Attribute: losses, the DataFrame of from_pedigree_frame() (its refused
    rows)."""

    def __init__(self, message, losses=None):
        super().__init__(message)
        self.losses = losses


class PedigreeLossWarning(UserWarning):
    """What the patient record cannot hold of the pedigrees was dropped or approximated; the
    losses DataFrame lists it."""


def _raise_file_failure(path, failure):
    if failure["kind"] == "open":
        code = failure["errno"]
        raise OSError(code, os.strerror(code), path)
    if failure["kind"] == "refused":
        fields = {key: failure[key] for key in ("record", "id", "field", "group", "member", "item", "count",
                                                 "problem")}
        raise PatientFileError(f"{path}: {failure['message']}", path=path, **fields)
    raise RuntimeError(f"{path}: {failure['message']}")


_JOBS_LOW, _JOBS_HIGH = _corvane.JOBS_RANGE
_TO_AGE_LOW, _TO_AGE_HIGH = _corvane.TO_AGE_RANGE


def _jobs(jobs):
    if jobs is None:
        return 0
    if isinstance(jobs, bool) or not isinstance(jobs, (int, np.integer)) or not _JOBS_LOW <= jobs <= _JOBS_HIGH:
        raise ValueError(f"jobs must be a whole number from {_JOBS_LOW} to {_JOBS_HIGH} or None (every core), "
                         f"not {jobs!r}")
    return int(jobs)


def _to_ages(to_age):
    """to_age as a list of ages, and whether it was one age."""
    if to_age is None:
        return [], False
    single = not isinstance(to_age, Iterable) or isinstance(to_age, (str, bytes))
    ages = [to_age] if single else list(to_age)
    for age in ages:
        if isinstance(age, (bool, np.bool_)) or not isinstance(age, (int, np.integer)) \
                or not _TO_AGE_LOW <= age <= _TO_AGE_HIGH:
            raise ValueError(f"to_age takes whole ages from {_TO_AGE_LOW} to {_TO_AGE_HIGH}, not {age!r}")
    if len(set(int(age) for age in ages)) != len(ages):
        raise ValueError(f"to_age names an age twice: {to_age!r}")
    return [int(age) for age in ages], single


def _results_frame(columns, index=None, to_ages=()):
    frame = pd.DataFrame({name: columns[name] for name in RESULT_COLUMNS if name != "status"}, index=index)
    frame = frame.astype(_RESULT_DTYPES, copy=False)
    codes = np.asarray(columns["status"], dtype="int8")
    frame.insert(RESULT_COLUMNS.index("status"), "status",
                 pd.Categorical.from_codes(codes, dtype=_STATUS_TYPE) if len(codes) else
                 pd.Categorical([], dtype=_STATUS_TYPE))
    for i, age in enumerate(to_ages):
        frame[f"risk_to_{age}"] = np.asarray(columns["to_age_risk"][i], dtype="float64")
        frame[f"risk_to_{age}_population"] = np.asarray(columns["to_age_population"][i], dtype="float64")
    frame.attrs["model_version"] = version_text
    return frame


def _warn_unevaluated(frame, where, stacklevel=3):
    bad = frame["status"] != "ok"
    count = int(bad.sum())
    if count:
        kinds = frame.loc[bad, "status"].value_counts()
        detail = ", ".join(f"{kinds[code]} {code}" for code in STATUS_CODES if kinds.get(code, 0))
        warnings.warn(f"{where}: {count} of {len(frame)} women could not be evaluated ({detail}); their figures are "
                      "NaN and the columns status and reason say why", EvaluationWarning, stacklevel=stacklevel)


def read_patients(path, jobs=None):
    """The patients of a patient file ("v6", "v6Beta" or without a header), as a list of
    corvane.Patient in file order, each with her position from 1.

    A file that Corvane refuses raises PatientFileError; one that cannot be opened, OSError.
    The file is read by `jobs` threads (None: one per core); each patient is held in the few
    hundred bytes her record takes (100,000 patients in a few tens of megabytes). Ctrl-C stops
    the reading with KeyboardInterrupt.
    """
    path = os.fspath(path)
    patients, failure = _corvane.read_patients(path, _jobs(jobs))
    if failure is not None:
        _raise_file_failure(path, failure)
    return patients


def write_patients(path, patients):
    """Writes the patients (1 to 100,000 corvane.Patient) as a "v6" patient file, crash-safely:
    the file at path is replaced only once the new one is complete. Raises OSError when it
    cannot be written, with errno and filename as read_patients() does (FileNotFoundError for a
    missing folder, PermissionError, IsADirectoryError). White space in an id is written as "_"
    (an id is one token)."""
    path = os.fspath(path)
    patients = list(patients)
    for patient in patients:
        if not isinstance(patient, Patient):
            raise TypeError(f"write_patients() takes corvane.Patient objects, not {type(patient).__name__}")
    error = _corvane.write_patients(path, patients)
    if error is not None:
        code = _write_errno(path)
        if code is not None:
            raise OSError(code, f"{os.strerror(code)} ({error})", path)
        raise OSError(error)


def _write_errno(path):
    """Why a file could not be written at path, as an errno value, or None when no reason is seen."""
    folder = os.path.dirname(os.path.abspath(path))
    if not os.path.exists(folder):
        return errno.ENOENT
    if not os.path.isdir(folder):
        return errno.ENOTDIR
    if os.path.isdir(path):
        return errno.EISDIR
    if not os.access(folder, os.W_OK) or (os.path.exists(path) and not os.access(path, os.W_OK)):
        return errno.EACCES
    return None


def evaluate(patient, to_age=None):
    """Her full results as a dict with the keys of `corvane-cli evaluate --json`, in the same
    order: id, patient (her position), age, the fractions risk10, risk10Population,
    lifetimeRisk, lifetimeRiskPopulation, noBrca, brca1, brca2, noBrcaPopulation,
    brca1Population, brca2Population, texts (the ten texts of the results, "7.030%"), horizon
    (years of the lifetime risk), chart (startAge, step, intervals, ages, personal, population),
    posterior (6 x 3 genotype probabilities as a list of lists) and version (the version text);
    then curves, the chart's curves as a tidy DataFrame (age, risk, population_risk; the first
    row her present age, risk 0), and with to_age, "to_age": a DataFrame (age, risk,
    population_risk) of her risk from her present age up to each age given (one age or a list;
    NaN for an age before hers), computed as the 10-year and lifetime figures are: to_age=age+10
    gives risk10 exactly. The model has no competing mortality.

    The patient is not changed. A woman who cannot be evaluated (a value outside its valid
    range, contradictory genetic test results, a family beyond the model's limits) raises
    NotEvaluable.
    """
    if not isinstance(patient, Patient):
        raise TypeError(f"evaluate() takes a corvane.Patient, not {type(patient).__name__}")
    ages, _ = _to_ages(to_age)
    results, reason = _corvane.evaluate(patient, ages)
    if reason is not None:
        who = f"patient {patient.position} (id {patient.id or '*'})" if patient.position else \
            f"patient with id {patient.id or '*'}"
        raise NotEvaluable(f"{who} cannot be evaluated: {reason}", reason=reason, position=patient.position,
                           id=patient.id or "*")
    chart = results["chart"]
    results["curves"] = pd.DataFrame({"age": np.asarray(chart["ages"], dtype="int64"),
                                      "risk": np.asarray(chart["personal"], dtype="float64"),
                                      "population_risk": np.asarray(chart["population"], dtype="float64")})
    if ages:
        rows = results.pop("to_age")
        results["to_age"] = pd.DataFrame({"age": np.array([row[0] for row in rows], dtype="int64"),
                                          "risk": np.array([row[1] for row in rows], dtype="float64"),
                                          "population_risk": np.array([row[2] for row in rows], dtype="float64")})
    return results


def evaluate_file(path, jobs=None, progress=None, to_age=None):
    """Evaluates every patient of a patient file, as `corvane-cli batch` does: the file is read
    and evaluated in bounded chunks by `jobs` threads (None: every core) without holding the
    GIL, so memory stays small for 100,000 patients.

    Returns a pandas DataFrame with one row per patient in file order and the columns
    RESULT_COLUMNS: position (from 1), id ("*" when empty), age, risk10, risk10_population,
    lifetime_risk, lifetime_risk_population, brca1, brca2 (fractions), status (a categorical of
    STATUS_CODES: ok, out_of_range, inconsistent_tests) and reason ("" when ok, else why she could
    not be evaluated, her figures then being NaN as in the risk file). risk10,
    risk10_population, brca1 and brca2 are the numbers the risk file prints with "%.5g".
    attrs["model_version"] holds the version text. Women who could not be evaluated give one
    EvaluationWarning for the file.

    to_age (one age or a list): adds the columns risk_to_A and risk_to_A_population for each age
    A, her risk from her present age up to A and an average woman's, computed with the model's
    own projection over A - age years (A = age + 10 gives risk10 to the last bit; NaN when A is
    below her age). The model has no competing mortality.

    progress, when given, is called as progress(done, total) about ten times a second from the
    calling thread. Ctrl-C (KeyboardInterrupt), or an exception raised by progress, stops the run
    within a fraction of a second and is raised. A refused file raises PatientFileError (nothing
    is returned); one that cannot be opened, OSError.
    """
    path = os.fspath(path)
    ages, _ = _to_ages(to_age)
    columns, failure = _corvane.evaluate_file(path, _jobs(jobs), progress, ages)
    if failure is not None:
        _raise_file_failure(path, failure)
    frame = _results_frame(columns, to_ages=ages)
    _warn_unevaluated(frame, path)
    return frame


# ---- Tables -------------------------------------------------------------------------------

_NUMBER, _MISSING, _TEXT, _LOGICAL, _OTHER = range(5)  # the engine's cell kinds


def _frame_error(frame_name, frame, row, column, message):
    label = frame.index[row] if row is not None else None
    where = f"{frame_name} row {label!r}" if row is not None else frame_name
    if column is not None:
        where += f", column {column!r}"
    return FrameError(f"{where}: {message}", frame=frame_name, row=label, column=column)


def _check_frame(frame_name, frame, needed, known):
    if not isinstance(frame, pd.DataFrame):
        raise TypeError(f"{frame_name} must be a pandas DataFrame, not {type(frame).__name__}")
    for column in needed:
        if column not in frame.columns:
            raise FrameError(f"{frame_name} has no column {column!r}", frame=frame_name, column=column)
    if not frame.columns.is_unique:
        duplicate = frame.columns[frame.columns.duplicated()][0]
        raise FrameError(f"{frame_name} has two columns named {duplicate!r}", frame=frame_name, column=duplicate)
    # An absent column takes its default silently: a misspelt one should not.
    absent = [column for column in known if column not in frame.columns]
    for column in frame.columns:
        if isinstance(column, str) and column not in known:
            close = difflib.get_close_matches(column, absent, n=1, cutoff=0.85)
            if close:
                warnings.warn(f"{frame_name} has no column {close[0]!r} (its default is taken) but has {column!r}, "
                              "which is not used: a misspelling?", UserWarning, stacklevel=4)


def _is_missing(value):
    return value is None or value is pd.NA or value is pd.NaT or \
        (isinstance(value, (float, np.floating)) and math.isnan(value))


def _cells(series):
    """A column as the engine takes it: a float64 array (NaN missing) when it holds only numbers,
    else (numbers, kinds, texts)."""
    dtype = series.dtype
    if pd.api.types.is_bool_dtype(dtype):
        values = series.to_numpy(dtype=object)
    elif pd.api.types.is_numeric_dtype(dtype):
        return series.to_numpy(dtype="float64", na_value=np.nan)
    else:
        values = series.to_numpy(dtype=object)
    rows = len(values)
    numbers = np.zeros(rows, dtype="float64")
    kinds = np.zeros(rows, dtype="uint8")
    texts = [""] * rows
    for i, value in enumerate(values):
        if _is_missing(value):
            kinds[i] = _MISSING
        elif isinstance(value, (bool, np.bool_)):
            kinds[i], texts[i] = _LOGICAL, str(bool(value))
        elif isinstance(value, (int, float, np.integer, np.floating)):
            number = float(value)
            if isinstance(value, (int, np.integer)) and number != value:
                kinds[i], texts[i] = _OTHER, repr(value)
            else:
                numbers[i] = number
        elif isinstance(value, str):
            kinds[i], texts[i] = _TEXT, value
        else:
            kinds[i], texts[i] = _OTHER, repr(value)
    return numbers, kinds, texts


def _relation_text(value):
    """A relation cell that is not a string, as text ("" for a blank)."""
    return "" if _is_missing(value) else str(value)


def _women_cells(women):
    _check_frame("women", women, (), WOMEN_COLUMNS)
    if not women.index.is_unique:
        duplicate = women.index[women.index.duplicated()][0]
        raise FrameError(f"women row {duplicate!r}: this label appears twice; rows must have unique labels",
                         frame="women", row=duplicate)
    ids = None
    if "id" in women.columns:
        ids = ["*" if _is_missing(value) else str(value) for value in women["id"].to_numpy(dtype=object)]
    personal = [_cells(women[name]) if name in women.columns else None for name, _ in _PERSONAL]
    return (len(women), ids, personal)


def _relatives_cells(women, relatives):
    if relatives is None:
        relatives = pd.DataFrame({"woman": pd.Series([], dtype="int64"), "relation": pd.Series([], dtype="object")})
    _check_frame("relatives", relatives, ("woman", "relation"), RELATIVE_COLUMNS)
    woman = women.index.get_indexer(relatives["woman"]).astype("int64")
    shown = [repr(value) for value in relatives["woman"].to_numpy(dtype=object)] if (woman < 0).any() else []
    relation = (relatives["relation"].to_numpy(dtype=object), _relation_text)
    place = [_cells(relatives[name]) if name in relatives.columns else None for name in ("group", "member")]
    items = [_cells(relatives[name]) if name in relatives.columns else None for name in RELATIVE_COLUMNS[4:]]
    return relatives, (len(relatives), woman, shown, relation, place[0], place[1], items)


def _tables(women, relatives):
    women_cells = _women_cells(women)
    relatives, relatives_cells = _relatives_cells(women, relatives)
    return relatives, women_cells, relatives_cells


def _problem_error(women, relatives, problem):
    table, row, column, _, _, message, other = problem
    frame = relatives if table == "relatives" else women
    if other is not None:
        message += f" (also row {frame.index[other]!r})"
    return _frame_error(table, frame, row, column, message)


def _errors(errors):
    if errors not in ("raise", "coerce"):
        raise ValueError(f"errors must be 'raise' or 'coerce', not {errors!r}")
    return errors


def evaluate_frame(women, relatives=None, jobs=None, progress=None, to_age=None, errors="coerce"):
    """Evaluates patients held in two tables instead of a patient file and returns the same
    DataFrame as evaluate_file() (position counts the women's rows from 1), indexed like women.

    women: one row per woman, with any of the columns WOMEN_COLUMNS; an absent column takes the
    value of Patient() (a new record) and other columns are ignored:
      id                     text ("*" or blank: none)
      age                    whole years, 1 to 110 (the default 0 is refused by the model)
      age_at_menarche        years, 5 to 30
      parity                 Parity: 0 nulliparous, 1 parous (default)
      age_at_first_child     years, 5 to 75; 0 ("u") with parity 1: not known whether she has
                             children
      menopause_status       MenopauseStatus: 0 pre-, 1 peri-, 2 postmenopausal, 3 no information
                             (default; also a blank)
      age_at_menopause       years, 10 to 75 (postmenopausal)
      height_m, weight_kg    metres (0.3 to 2.5, or centimetres above 100) and kilograms
      hyperplasia, atypical_hyperplasia, lcis    0 or 1
      ovarian_cancer         0 or 1, with age_at_ovarian_cancer
      ashkenazi              0 or 1
      hrt_use                HrtUse: 0 never, 1 stopped 5 or more years ago, 2 stopped less than 5
                             years ago, 3 current
      hrt_type               HrtType: 0 oestrogen only, 1 combined (default)
      hrt_years_used, hrt_years_intended, hrt_years_since_use    years, 0 to 80
      genetic_test, father_genetic_test    GeneticTest: 0 none, 1 negative, 2 BRCA1, 3 BRCA2
    Ages and measurements take NaN, None or pd.NA (or the string "?") for "not known" (-99 in the
    file) and the string "u" for the form's "u" (0, or -90.0 for height and weight). The enums'
    members may be used as values. A string where a number belongs ("45"), a logical (True), a
    fraction where a whole number belongs and a blank where the field has no unknown code are
    refused.

    relatives (optional): long form, one row per relative, with the columns woman and relation
    and any of the others of RELATIVE_COLUMNS:
      woman     the label of her woman's row in women
      relation  one of RELATIONS: mother, paternal_grandmother and maternal_grandmother are one
                person each; sisters, paternal_aunts, maternal_aunts, daughters and the two
                half_sisters are groups; nieces, the two cousins and the two uncle_daughters are
                group sets (group g of the nieces: daughters of sister g, the group after the
                sisters' holding a brother's daughters; of the cousins: daughters of aunt g;
                of the uncle_daughters: one group per uncle)
      group     1 to 7 for a group set, blank otherwise
      member    1 to 7 within a group, numbered without gaps; blank for one person; blank in a
                group set's row that only says its group exists (an uncle without daughters),
                whose seven fields are blank too
      affected_breast, bilateral, affected_ovary    0 or 1 (default 0)
      age, age_at_second_breast, age_at_ovarian_cancer    years; blank, "?" or "u" as above
      genetic_test   GeneticTest (default 0)
    A woman without a row for her mother or a grandmother has an unaffected one of unknown age.
    to_frames() gives these two tables for patients read from a file.

    errors="coerce" (the default): a cell that cannot be taken does not stop the others; its
    woman gets NaN figures, the status bad_value and a reason naming the row, the column, the
    value and what is expected (check_frame() lists every such cell); an age that cannot be
    taken is shown in the result's age as it was given ("45y"; the column's dtype is then object); a relatives row whose woman
    is no row of women is ignored with a UserWarning that says how many there were.
    errors="raise": the first
    one raises FrameError naming the frame, the row's label and the column. A missing woman or
    relation column, duplicate labels and a frame that is not a DataFrame always raise.

    jobs, progress and to_age are as for evaluate_file(); women who could not be evaluated give
    one EvaluationWarning.
    """
    _errors(errors)
    ages, _ = _to_ages(to_age)
    relatives, women_cells, relatives_cells = _tables(women, relatives)
    columns, failure, problems, (first, count) = _corvane.evaluate_cells(women_cells, relatives_cells, _jobs(jobs),
                                                                         progress, ages)
    if failure is not None:
        raise RuntimeError(failure["message"])
    if problems and errors == "raise":
        raise _problem_error(women, relatives, problems[0])
    reasons = columns["reason"]
    for row in np.flatnonzero(first >= 0):
        table, problem_row, _, _, _, message, other = problems[first[row]]
        if other is not None:
            message += f" (also row {relatives.index[other]!r})"
        where = f"relatives row {relatives.index[problem_row]!r}, " if table == "relatives" else ""
        more = f" (and {count[row] - 1} more)" if count[row] > 1 else ""
        reasons[row] = f"{where}column {problems[first[row]][2]!r}: {message}{more}"
    frame = _results_frame(columns, index=women.index, to_ages=ages)
    # A woman whose age cannot be taken keeps it as she was given it ("45y"), never a made-up 0.
    refused_ages = [row for table, row, column, *_ in problems if table == "women" and column == "age"]
    if refused_ages:
        given = women["age"].to_numpy(dtype=object)
        ages_shown = frame["age"].astype(object).to_numpy()
        ages_shown[refused_ages] = given[refused_ages]
        frame["age"] = ages_shown
    # A relative whose woman is no row of women belongs to nobody evaluated: say so, never drop her silently.
    orphans = int((relatives_cells[1] < 0).sum())
    if orphans:
        warnings.warn(f"evaluate_frame(): {orphans} rows of relatives name no row of women and were ignored; "
                      "corvane.check_frame() lists them", UserWarning, stacklevel=2)
    _warn_unevaluated(frame, "evaluate_frame()")
    return frame


def patients_from_frames(women, relatives=None, errors="raise"):
    """The patients of two tables laid out as for evaluate_frame(), as a list of corvane.Patient
    whose positions count the women's rows from 1.

    errors="raise" (the default): the first cell that cannot be taken raises FrameError naming
    the frame, the row's label and the column. errors="coerce": such a cell takes the value of
    a new record (as an absent column does; a relative's row is left out) and one UserWarning
    says how many there were; check_frame() lists them.
    """
    _errors(errors)
    relatives, women_cells, relatives_cells = _tables(women, relatives)
    patients, problems, _ = _corvane.patients_from_cells(women_cells, relatives_cells)
    if problems:
        if errors == "raise":
            raise _problem_error(women, relatives, problems[0])
        warnings.warn(f"{len(problems)} cells of the tables could not be taken and were left as in a new record; "
                      "corvane.check_frame() lists them", UserWarning, stacklevel=2)
    return patients


def check_frame(women, relatives=None):
    """What evaluate_frame() would not evaluate in the two tables, before a long run, as a
    DataFrame with one row per problem: frame ("women" or "relatives"), row (the row's label),
    column, status and message in the words of the evaluation's status and reason, value and
    rule. First every cell that cannot be taken (status bad_value; value: the cell as given, a
    string quoted: "'45'", None for a problem of the row's layout such as a relative of no
    woman; rule: what the column takes, "" for a problem of the row's layout);
    then, for each other woman, every value outside the model's valid range (out_of_range: her
    age 1 to 110, a relative's ages 1 to 125, menarche, first child, menopause, height, weight,
    the years of HRT; value: the value, rule: its range), or else a family beyond the model's
    limits (out_of_range) or genetic test results that contradict each other
    (inconsistent_tests), on her row of women (column: her own value's column, None for a
    relative's, whom the message names). Empty when every woman would be evaluated."""
    relatives, women_cells, relatives_cells = _tables(women, relatives)
    problems, _, refusals = _corvane.check_cells(women_cells, relatives_cells)
    rows = []
    for table, row, column, value, rule, message, other in problems:
        frame = relatives if table == "relatives" else women
        if other is not None:
            message += f" (also row {frame.index[other]!r})"
        # A problem of the row's layout has no rule and no single value: its words are the message.
        rows.append((table, frame.index[row], column, "bad_value", message, value if rule else None, rule))
    for row, status, column, value, allowed, reason in refusals:
        rows.append(("women", women.index[row], column, status, reason, value, allowed))
    columns = ["frame", "row", "column", "status", "message", "value", "rule"]
    return pd.DataFrame(rows, columns=columns).astype({column: "object" for column in columns})


_PEDIGREE_TESTS = {"": 0, "0": 0, "none": 0, "n": 1, "negative": 1, "p": 2, "positive": 2}


def from_pedigree_frame(pedigree, year=None):
    """Pedigrees kept in long form, one row per person as they are kept for other risk programs,
    as the two tables of evaluate_frame(): (women, relatives, losses). Each family gives one
    woman (the woman assessed), her relatives placed by their relation to her exactly as a
    CanRisk file's family is imported, with the same list of what the patient record cannot hold.

    pedigree: a DataFrame with one row per person and the columns
      family           the family's id (the woman's id in women)
      person           the person's id, unique in her family
      mother, father   their ids; both blank (None, NaN, "" or 0) when the person's parents are
                       not in the family
      sex              "F" or "M" (also "female", "male")
      age              at last follow-up, whole years 1 to 125; blank or 0 not known
      breast, ovarian  age at first breast cancer and at ovarian cancer; blank or 0 not
                       affected, "AU" affected at an unknown age
      breast2          (optional) age at cancer of the other breast, as breast
      brca1, brca2     (optional) genetic test results: "P" or "positive", "N" or "negative",
                       blank for none
      target           True or 1 for the woman assessed, one per family
    Other columns are ignored; the rows of a family need not be together.
    year: the year of the import (default this year).

    losses: a DataFrame with one row per thing dropped or approximated: kind, family, person,
    place, note; a PedigreeLossWarning says how many when there is any. A value that cannot be
    taken raises FrameError (with the row's label and the column); rows that cannot be a
    pedigree or a refused family, PedigreeError.
    """
    if not isinstance(pedigree, pd.DataFrame):
        raise FrameError(f"pedigree must be a pandas DataFrame, not {type(pedigree).__name__}", frame="pedigree")
    for name in ("family", "person", "sex", "target"):
        if name not in pedigree.columns:
            raise FrameError(f"pedigree: no column {name!r}", frame="pedigree", column=name)
    rows = len(pedigree)

    def values(name):
        return pedigree[name].to_numpy(dtype=object) if name in pedigree.columns else [None] * rows

    def ids(name):
        return ["" if _is_missing(v) or str(v) in ("", "0") else str(v) for v in values(name)]

    def refuse(row, column, message):
        return _frame_error("pedigree", pedigree, row, column, message)

    female = []
    for row, value in enumerate(values("sex")):
        text = "" if _is_missing(value) else str(value).strip().lower()
        if text not in ("f", "female", "m", "male"):
            raise refuse(row, "sex", f"expected F or M, found {value!r}")
        female.append(text in ("f", "female"))

    def ages(name, affected=False):
        out = []
        for row, value in enumerate(values(name)):
            if _is_missing(value) or (isinstance(value, str) and value.strip() == ""):
                out.append(0)
            elif affected and isinstance(value, str) and value.strip().upper() == "AU":
                out.append(-1)
            else:
                try:
                    number = float(value)
                except (TypeError, ValueError):
                    number = math.nan
                if isinstance(value, (bool, np.bool_)) or not (0 <= number <= 125) or number != int(number):
                    unknown = ", 0 or blank when not affected, AU when not known" if affected else ""
                    raise refuse(row, name, f"expected a whole age from 0 to 125{unknown}; found {value!r}")
                out.append(int(number))
        return out

    def tests(name):
        out = []
        for row, value in enumerate(values(name)):
            text = "" if _is_missing(value) else str(value).strip().lower()
            if text not in _PEDIGREE_TESTS:
                raise refuse(row, name, f"expected P (positive), N (negative) or a blank; found {value!r}")
            out.append(_PEDIGREE_TESTS[text])
        return out

    target = [not _is_missing(v) and (v is True or str(v).strip().lower() in ("1", "true", "t", "1.0"))
              for v in values("target")]
    columns = {"family": ids("family"), "person": ids("person"), "mother": ids("mother"), "father": ids("father"),
               "female": female, "target": target, "age": ages("age"), "breast": ages("breast", True),
               "breast2": ages("breast2", True), "ovarian": ages("ovarian", True), "brca1": tests("brca1"),
               "brca2": tests("brca2")}
    patients, notes, error, refused = _corvane.import_pedigree_rows(columns, 0 if year is None else int(year))
    losses = pd.DataFrame(notes, columns=["kind", "family", "person", "place", "note"]).astype(object)
    if error is not None:
        raise PedigreeError(f"pedigree: {error}")
    if refused:
        refusals = losses[losses["kind"] == "refused"].reset_index(drop=True)
        raise PedigreeError("pedigree: refused: " + "; ".join(refusals["note"]), losses=refusals)
    if len(losses):
        kinds = losses["kind"].value_counts()
        warnings.warn(f"pedigree: {kinds.get('dropped', 0)} dropped, {kinds.get('approximated', 0)} approximated; "
                      "see losses", PedigreeLossWarning, stacklevel=2)
    women, relatives = to_frames(patients)
    return women, relatives, losses


def to_frames(patients):
    """The patients as the two tables of evaluate_frame(): (women, relatives). women has one row
    per patient (labels from 0); relatives refers to them by those labels and holds a row for
    each mother and grandmother, every member of a group and every empty group of a group set,
    so that evaluate_frame(*to_frames(patients)) evaluates exactly these patients."""
    patients = list(patients)
    for patient in patients:
        if not isinstance(patient, Patient):
            raise TypeError(f"to_frames() takes corvane.Patient objects, not {type(patient).__name__}")
    women_columns, relative_columns = _corvane.tables_of(patients)
    kinds = dict(_PERSONAL)
    women = pd.DataFrame({name: women_columns[name] if name == "id" or kinds[name] == "number" else
                          np.asarray(women_columns[name]).astype("int64") for name in WOMEN_COLUMNS})
    relatives = {"woman": np.asarray(relative_columns["woman"]).astype("int64"),
                 "relation": np.array(relative_columns["relation"], dtype=object)}
    for name in RELATIVE_COLUMNS[2:]:
        relatives[name] = _nullable_integers(relative_columns[name])
    return women, pd.DataFrame(relatives)


def _nullable_integers(values):
    """Whole numbers with NaN for a blank as an Int64 column (blank: pd.NA)."""
    values = np.asarray(values, dtype="float64")
    blank = np.isnan(values)
    return pd.arrays.IntegerArray(np.where(blank, 0.0, values).astype("int64"), blank)
