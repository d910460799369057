# SPDX-License-Identifier: Apache-2.0
# Types of the corvane package (the documentation is in __init__.py).
import enum
import os
from typing import Any, Callable, Iterable, Literal, Optional, Sequence, Union

from pandas import DataFrame  # type: ignore[import]

from ._corvane import Patient as Patient

__version__: str
version_text: str

STATUS_CODES: tuple[str, ...]
RESULT_COLUMNS: tuple[str, ...]
WOMEN_COLUMNS: tuple[str, ...]
RELATIVE_COLUMNS: tuple[str, ...]
RELATIONS: tuple[str, ...]
UNKNOWN: int
UNKNOWN_U: int
UNKNOWN_NUMBER_U: float

class MenopauseStatus(enum.IntEnum):
    PREMENOPAUSAL = 0
    PERIMENOPAUSAL = 1
    POSTMENOPAUSAL = 2
    NO_INFORMATION = 3

class HrtUse(enum.IntEnum):
    NEVER = 0
    STOPPED_5_OR_MORE_YEARS_AGO = 1
    STOPPED_LESS_THAN_5_YEARS_AGO = 2
    CURRENT = 3

class HrtType(enum.IntEnum):
    OESTROGEN_ONLY = 0
    COMBINED = 1

class GeneticTest(enum.IntEnum):
    NONE = 0
    NEGATIVE = 1
    BRCA1 = 2
    BRCA2 = 3

class Parity(enum.IntEnum):
    NULLIPAROUS = 0
    PAROUS = 1

class EvaluationWarning(UserWarning): ...

class PatientFileError(ValueError):
    path: Optional[str]
    record: Optional[int]
    id: Optional[str]
    field: Optional[str]
    group: Optional[int]
    member: Optional[int]
    item: Optional[str]
    count: bool
    problem: Optional[str]

class NotEvaluable(ValueError):
    reason: Optional[str]
    position: int
    id: Optional[str]

class FrameError(ValueError):
    frame: Optional[str]
    row: Any
    column: Optional[str]

class PedigreeError(ValueError):
    losses: Optional[DataFrame]

class PedigreeLossWarning(UserWarning): ...

_Path = Union[str, os.PathLike[str]]
_Progress = Optional[Callable[[int, int], object]]
_ToAge = Union[None, int, Sequence[int]]
_Errors = Literal["raise", "coerce"]

def read_patients(path: _Path, jobs: Optional[int] = None) -> list[Patient]: ...
def write_patients(path: _Path, patients: Iterable[Patient]) -> None: ...
def evaluate(patient: Patient, to_age: _ToAge = ...) -> dict[str, Any]: ...
def evaluate_file(path: _Path, jobs: Optional[int] = ..., progress: _Progress = ..., to_age: _ToAge = ...) -> DataFrame: ...
def evaluate_frame(
    women: DataFrame,
    relatives: Optional[DataFrame] = ...,
    jobs: Optional[int] = ...,
    progress: _Progress = ...,
    to_age: _ToAge = ...,
    errors: _Errors = ...,
) -> DataFrame: ...
def patients_from_frames(women: DataFrame, relatives: Optional[DataFrame] = ..., errors: _Errors = ...) -> list[Patient]: ...
def check_frame(women: DataFrame, relatives: Optional[DataFrame] = ...) -> DataFrame: ...
def from_pedigree_frame(pedigree: DataFrame, year: Optional[int] = ...) -> tuple[DataFrame, DataFrame, DataFrame]: ...
def to_frames(patients: Iterable[Patient]) -> tuple[DataFrame, DataFrame]: ...
