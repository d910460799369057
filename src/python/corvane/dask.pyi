# SPDX-License-Identifier: Apache-2.0
# Types of corvane.dask (the documentation is in dask.py).
import os
from typing import Any, Iterable, Optional, Union

COLUMNS: tuple[str, ...]

def evaluate_file_partition(path: str, jobs: Optional[int] = ...) -> Any: ...
def evaluate_files(
    paths_or_glob: Union[str, os.PathLike[str], Iterable[Union[str, os.PathLike[str]]]], jobs: Optional[int] = ...
) -> Any: ...
