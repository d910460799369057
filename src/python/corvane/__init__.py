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
file: -99 for an unknown age or measurement ("?"), 0 for "u" (-90.0 for a measurement).
"""

import math
import os

import numpy as np
import pandas as pd

from . import _corvane
from ._corvane import Patient

__all__ = [
    "Patient", "PatientFileError", "NotEvaluable", "FrameError",
    "read_patients", "write_patients", "evaluate", "evaluate_file", "evaluate_frame", "to_frames", "patients_from_frames",
    "RESULT_COLUMNS", "WOMEN_COLUMNS", "RELATIVE_COLUMNS", "RELATIONS",
]

#: The package's version ("6.0.0").
__version__ = _corvane.__version__
#: The version text of the programs and their outputs ("6.0.0", with the git revision of a clone).
version_text = _corvane.version_text

#: Columns of the tables of results, in order.
RESULT_COLUMNS = ("position", "id", "age", "risk10", "risk10_population", "lifetime_risk",
                  "lifetime_risk_population", "brca1", "brca2", "status")
_RESULT_DTYPES = {"position": "int64", "id": "object", "age": "int64", "risk10": "float64",
                  "risk10_population": "float64", "lifetime_risk": "float64",
                  "lifetime_risk_population": "float64", "brca1": "float64", "brca2": "float64",
                  "status": "object"}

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
    its last record); id (the record's id, None before it was read); field (the reader's name of
    the field, "sisters", "menopause.ageAtMenopause"); group and member (from 1, or None); item
    (one of a relative's seven items, "age", or None); count (True when a group's count is at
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


def _raise_file_failure(path, failure):
    if failure["kind"] == "open":
        code = failure["errno"]
        raise OSError(code, os.strerror(code), path)
    if failure["kind"] == "refused":
        fields = {key: failure[key] for key in ("record", "id", "field", "group", "member", "item", "count",
                                                 "problem")}
        raise PatientFileError(f"{path}: {failure['message']}", path=path, **fields)
    raise RuntimeError(f"{path}: {failure['message']}")


def _jobs(jobs):
    if jobs is None:
        return 0
    if isinstance(jobs, bool) or not isinstance(jobs, (int, np.integer)) or not 1 <= jobs <= 256:
        raise ValueError(f"jobs must be a whole number from 1 to 256 or None (every core), not {jobs!r}")
    return int(jobs)


def _results_frame(columns, index=None):
    frame = pd.DataFrame({name: columns[name] for name in RESULT_COLUMNS}, index=index)
    frame = frame.astype(_RESULT_DTYPES, copy=False)
    frame.attrs["model_version"] = version_text
    return frame


def read_patients(path):
    """The patients of a patient file ("v6", "v6Beta" or without a header), as a list of
    corvane.Patient in file order, each with her position from 1.

    A file that Corvane refuses raises PatientFileError; one that cannot be opened, OSError.
    Every patient is held in memory (several kilobytes each): for a large file, evaluate_file()
    reads it in bounded memory instead.
    """
    path = os.fspath(path)
    patients, failure = _corvane.read_patients(path)
    if failure is not None:
        _raise_file_failure(path, failure)
    return patients


def write_patients(path, patients):
    """Writes the patients (1 to 100,000 corvane.Patient) as a "v6" patient file, crash-safely:
    the file at path is replaced only once the new one is complete. Raises OSError when it
    cannot be written. White space in an id is written as "_" (an id is one token)."""
    path = os.fspath(path)
    patients = list(patients)
    for patient in patients:
        if not isinstance(patient, Patient):
            raise TypeError(f"write_patients() takes corvane.Patient objects, not {type(patient).__name__}")
    error = _corvane.write_patients(path, patients)
    if error is not None:
        raise OSError(error)


def evaluate(patient):
    """Her full results as a dict with exactly the keys of `corvane-cli evaluate --json`, in
    the same order: id, patient (her position), age, the fractions risk10, risk10Population,
    lifetimeRisk, lifetimeRiskPopulation, noBrca, brca1, brca2, noBrcaPopulation,
    brca1Population, brca2Population, texts (the ten texts of the results, "7.030%"), horizon
    (years of the lifetime risk), chart (startAge, step, intervals, ages, personal, population),
    posterior (6 x 3 genotype probabilities as a list of lists) and version (the version text).

    The patient is not changed. A woman who cannot be evaluated (a value outside its valid
    range, contradictory genetic test results, a family beyond the model's limits) raises
    NotEvaluable.
    """
    if not isinstance(patient, Patient):
        raise TypeError(f"evaluate() takes a corvane.Patient, not {type(patient).__name__}")
    results, reason = _corvane.evaluate(patient)
    if reason is not None:
        who = f"patient {patient.position} (id {patient.id or '*'})" if patient.position else \
            f"patient with id {patient.id or '*'}"
        raise NotEvaluable(f"{who} cannot be evaluated: {reason}", reason=reason, position=patient.position,
                           id=patient.id or "*")
    return results


def evaluate_file(path, jobs=None, progress=None):
    """Evaluates every patient of a patient file, as `corvane-cli batch` does: the file is read
    and evaluated in bounded chunks by `jobs` threads (None: every core) without holding the
    GIL, so memory stays small for 100,000 patients.

    Returns a pandas DataFrame with one row per patient in file order and the columns
    RESULT_COLUMNS: position (from 1), id ("*" when empty), age, risk10, risk10_population,
    lifetime_risk, lifetime_risk_population, brca1, brca2 (fractions) and status: "ok", or the
    reason she could not be evaluated, her six figures then being NaN as in the risk file.
    risk10, risk10_population, brca1 and brca2 are the numbers the risk file prints with "%.5g".
    attrs["model_version"] holds the version text.

    progress, when given, is called as progress(done, total) about ten times a second from the
    calling thread. Ctrl-C, or an exception raised by progress, stops the run and is raised.
    A refused file raises PatientFileError (nothing is returned); one that cannot be opened,
    OSError.
    """
    path = os.fspath(path)
    columns, failure = _corvane.evaluate_file(path, _jobs(jobs), progress)
    if failure is not None:
        _raise_file_failure(path, failure)
    return _results_frame(columns)


# ---- Tables -------------------------------------------------------------------------------

def _frame_error(frame_name, frame, row, column, message):
    label = frame.index[row] if row is not None else None
    where = f"{frame_name} row {label!r}" if row is not None else frame_name
    if column is not None:
        where += f", column {column!r}"
    return FrameError(f"{where}: {message}", frame=frame_name, row=label, column=column)


def _check_frame(frame_name, frame, columns):
    if not isinstance(frame, pd.DataFrame):
        raise TypeError(f"{frame_name} must be a pandas DataFrame, not {type(frame).__name__}")
    for column in columns:
        if column not in frame.columns:
            raise FrameError(f"{frame_name} has no column {column!r} (needed: {', '.join(columns)})",
                             frame=frame_name, column=column)
    if not frame.columns.is_unique:
        duplicate = frame.columns[frame.columns.duplicated()][0]
        raise FrameError(f"{frame_name} has two columns named {duplicate!r}", frame=frame_name, column=duplicate)


def _numbers(frame_name, frame, column):
    """The column as float64, NaN for blanks; anything that is not a number is refused."""
    series = frame[column]
    if pd.api.types.is_bool_dtype(series.dtype):
        return series.to_numpy(dtype="float64")
    if pd.api.types.is_numeric_dtype(series.dtype):
        return series.to_numpy(dtype="float64", na_value=np.nan)
    converted = pd.to_numeric(series, errors="coerce")
    bad = (converted.isna() & series.notna()).to_numpy()
    if bad.any():
        row = int(bad.argmax())
        raise _frame_error(frame_name, frame, row, column,
                           f"expected a number, found {series.iloc[row]!r} (unknown values are -99)")
    return converted.to_numpy(dtype="float64", na_value=np.nan)


def _tables(women, relatives):
    """The two frames as the plain columns the engine takes."""
    _check_frame("women", women, WOMEN_COLUMNS)
    if not women.index.is_unique:
        duplicate = women.index[women.index.duplicated()][0]
        raise FrameError(f"women row {duplicate!r}: this label appears twice; rows must have unique labels",
                         frame="women", row=duplicate)
    ids = ["*" if _blank(value) else str(value) for value in women["id"]]
    personal = [_numbers("women", women, name) for name, _ in _PERSONAL]

    if relatives is None:
        relatives = pd.DataFrame({name: [] for name in RELATIVE_COLUMNS})
    _check_frame("relatives", relatives, RELATIVE_COLUMNS)
    woman = women.index.get_indexer(relatives["woman"])
    if (woman < 0).any():
        row = int((woman < 0).argmax())
        raise _frame_error("relatives", relatives, row, "woman",
                           f"no row of women has the label {relatives['woman'].iloc[row]!r}")
    codes = relatives["relation"].map(_RELATION_CODES)
    if codes.isna().any():
        row = int(codes.isna().to_numpy().argmax())
        raise _frame_error("relatives", relatives, row, "relation",
                           f"not a relation: {relatives['relation'].iloc[row]!r} (relations: {', '.join(RELATIONS)})")
    rows = [woman.astype("float64"), codes.to_numpy(dtype="float64")]
    rows += [_numbers("relatives", relatives, column) for column in RELATIVE_COLUMNS[2:]]
    return ids, personal, rows, relatives


def _blank(value):
    return value is None or value is pd.NA or value is pd.NaT or (isinstance(value, float) and math.isnan(value))


def _raise_table_failure(women, relatives, failure):
    frame = relatives if failure["table"] == "relatives" else women
    message = failure["message"]
    if failure["other_row"] is not None:
        message += f" (also row {frame.index[failure['other_row']]!r})"
    raise _frame_error(failure["table"], frame, failure["row"], failure["column"], message)


def evaluate_frame(women, relatives=None, jobs=None, progress=None):
    """Evaluates patients held in two tables instead of a patient file and returns the same
    DataFrame as evaluate_file() (position counts the women's rows from 1), indexed like women.

    women: one row per woman with the columns WOMEN_COLUMNS: id, then her personal fields
    age, age_at_menarche, parity, age_at_first_child, menopause_status, age_at_menopause,
    height_m, weight_kg, hyperplasia, atypical_hyperplasia, lcis, ovarian_cancer,
    age_at_ovarian_cancer, ashkenazi, hrt_use, hrt_type, hrt_years_used, hrt_years_intended,
    hrt_years_since_use, genetic_test, father_genetic_test. Each is the patient file's field of
    that name; all are whole numbers except height_m, weight_kg and the three hrt_years.

    relatives (optional): long form, one row per relative, with the columns RELATIVE_COLUMNS:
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
      affected_breast, bilateral, affected_ovary, age, age_at_second_breast,
      age_at_ovarian_cancer, genetic_test   whole numbers, as in the patient file
    A woman without a row for her mother or a grandmother has an unaffected one of unknown age.
    to_frames() gives these two tables for patients read from a file.

    Other columns are ignored. A value that cannot be taken raises FrameError naming the frame,
    the row's label and the column. jobs and progress are as for evaluate_file().
    """
    ids, personal, rows, relatives = _tables(women, relatives)
    columns, failure = _corvane.evaluate_tables(ids, personal, rows, _jobs(jobs), progress)
    if failure is not None:
        if failure["kind"] == "table":
            _raise_table_failure(women, relatives, failure)
        raise RuntimeError(failure["message"])
    return _results_frame(columns, index=women.index)


def patients_from_frames(women, relatives=None):
    """The patients of two tables laid out as for evaluate_frame(), as a list of corvane.Patient
    whose positions count the women's rows from 1."""
    ids, personal, rows, relatives = _tables(women, relatives)
    patients, failure = _corvane.patients_from_tables(ids, personal, rows)
    if failure is not None:
        _raise_table_failure(women, relatives, failure)
    return patients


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
    women = pd.DataFrame({name: women_columns[name] for name in WOMEN_COLUMNS})
    for name, kind in _PERSONAL:
        if kind != "number":
            women[name] = women[name].astype("int64")
    relatives = pd.DataFrame({name: relative_columns[name] for name in RELATIVE_COLUMNS})
    relatives["woman"] = relatives["woman"].astype("int64")
    relatives["relation"] = relatives["relation"].astype("object")
    for name in RELATIVE_COLUMNS[2:]:
        relatives[name] = relatives[name].astype("Int64")
    return women, relatives
