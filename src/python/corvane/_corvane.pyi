# SPDX-License-Identifier: Apache-2.0
# Types of corvane._corvane, the C++ half of the package. The public API is corvane's own.
from typing import Any, Callable, Optional

import numpy as np
import numpy.typing as npt

__version__: str
version_text: str
PERSONAL_COLUMNS: tuple[tuple[str, str, str], ...]
RELATIONS: tuple[tuple[str, str, str], ...]
RELATIVE_ITEMS: tuple[str, ...]
CODE_SETS: tuple[tuple[str, tuple[tuple[str, int], ...], tuple[str, ...], str], ...]
STATUS_CODES: tuple[str, str, str, str]

class Patient:
    """One woman: her personal factors and her family history."""
    id: str
    position: int
    age: int
    age_at_menarche: int
    parity: int
    age_at_first_child: int
    menopause_status: int
    age_at_menopause: int
    height_m: float
    weight_kg: float
    hyperplasia: int
    atypical_hyperplasia: int
    lcis: int
    ovarian_cancer: int
    age_at_ovarian_cancer: int
    ashkenazi: int
    hrt_use: int
    hrt_type: int
    hrt_years_used: float
    hrt_years_intended: float
    hrt_years_since_use: float
    genetic_test: int
    father_genetic_test: int
    def __init__(
        self,
        *,
        id: str = ...,
        position: int = ...,
        age: int = ...,
        age_at_menarche: int = ...,
        parity: int = ...,
        age_at_first_child: int = ...,
        menopause_status: int = ...,
        age_at_menopause: int = ...,
        height_m: float = ...,
        weight_kg: float = ...,
        hyperplasia: int = ...,
        atypical_hyperplasia: int = ...,
        lcis: int = ...,
        ovarian_cancer: int = ...,
        age_at_ovarian_cancer: int = ...,
        ashkenazi: int = ...,
        hrt_use: int = ...,
        hrt_type: int = ...,
        hrt_years_used: float = ...,
        hrt_years_intended: float = ...,
        hrt_years_since_use: float = ...,
        genetic_test: int = ...,
        father_genetic_test: int = ...,
    ) -> None: ...
    def __eq__(self, other: object) -> bool: ...
    def __copy__(self) -> Patient: ...
    def __deepcopy__(self, memo: Any) -> Patient: ...

_Failure = dict[str, Any]
_Progress = Optional[Callable[[int, int], object]]

def read_patients(path: str, jobs: int) -> tuple[Optional[list[Patient]], Optional[_Failure]]: ...
def write_patients(path: str, patients: list[Patient]) -> Optional[str]: ...
def evaluate(patient: Patient, to_ages: list[int]) -> tuple[Optional[dict[str, Any]], Optional[str]]: ...
def evaluate_file(
    path: str, jobs: int, progress: _Progress, to_ages: list[int]
) -> tuple[Optional[dict[str, Any]], Optional[_Failure]]: ...
def patients_from_cells(women: tuple[Any, ...], relatives: tuple[Any, ...]) -> tuple[list[Patient], list[Any], npt.NDArray[np.int64]]: ...
def check_cells(
    women: tuple[Any, ...], relatives: tuple[Any, ...]
) -> tuple[list[Any], npt.NDArray[np.int64], list[tuple[int, str, Optional[str], str, str, str]]]: ...
def evaluate_cells(
    women: tuple[Any, ...], relatives: tuple[Any, ...], jobs: int, progress: _Progress, to_ages: list[int]
) -> tuple[Optional[dict[str, Any]], Optional[_Failure], Optional[list[Any]], Any]: ...
def tables_of(patients: list[Patient]) -> tuple[dict[str, Any], dict[str, Any]]: ...
def import_pedigree_rows(
    columns: dict[str, list[Any]], year: int
) -> tuple[list[Patient], list[tuple[str, str, str, str, str]], Optional[str], bool]: ...
def default_jobs() -> int: ...

JOBS_RANGE: tuple[int, int]
TO_AGE_RANGE: tuple[int, int]
