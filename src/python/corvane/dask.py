# SPDX-License-Identifier: Apache-2.0
"""Registry-scale runs with Dask: many patient files as one Dask DataFrame.

    import corvane.dask
    frame = corvane.dask.evaluate_files("registry/*.txt")
    frame.to_csv("results/part-*.csv", index=False)      # runs on the current Dask scheduler

Each partition is one patient file evaluated by corvane.evaluate_file() on whichever worker runs
it, so any Dask scheduler runs it: the default threads, processes, or a distributed cluster
(whose workers need corvane importable, for example through PYTHONPATH).
"""

import errno
import glob
import os

import dask.dataframe as dd
import pandas as pd

import corvane

__all__ = ["evaluate_files"]

#: Columns of the frame: the patient file, then corvane.RESULT_COLUMNS.
COLUMNS = ("file",) + corvane.RESULT_COLUMNS


def _paths(paths_or_glob):
    if isinstance(paths_or_glob, (str, bytes, os.PathLike)):
        pattern = os.fsdecode(paths_or_glob)
        if not any(c in pattern for c in "*?["):
            return [pattern]
        paths = sorted(glob.glob(pattern))
        if not paths:
            raise FileNotFoundError(errno.ENOENT, "no patient file matches", pattern)
        return paths
    paths = [os.fsdecode(path) for path in paths_or_glob]
    if not paths:
        raise ValueError("evaluate_files() needs at least one patient file")
    return paths


def _meta():
    frame = corvane._results_frame({name: [] for name in corvane.RESULT_COLUMNS})
    frame.insert(0, "file", pd.Series([], dtype="object"))
    frame.attrs.clear()
    return frame


def evaluate_file_partition(path, jobs=None):
    """One partition: the results of one patient file with its path in the column "file"."""
    frame = corvane.evaluate_file(path, jobs=jobs)
    frame.insert(0, "file", path)
    frame.attrs.clear()
    return frame


def evaluate_files(paths_or_glob, jobs=None):
    """A Dask DataFrame of the results of many patient files, one partition per file in the
    order given (a glob pattern is expanded and sorted): the column "file" (the path), then the
    columns of corvane.evaluate_file(), whose rows each partition holds in file order with the
    position counted from 1 within its file.

    Nothing is read until the frame is computed. A file that is refused raises
    corvane.PatientFileError when its partition is computed. jobs is the number of threads each
    file is evaluated with (None: every core of the worker); with several Dask workers on one
    machine, jobs=1 keeps them from competing for the cores.
    """
    paths = _paths(paths_or_glob)
    corvane._jobs(jobs)
    return dd.from_map(evaluate_file_partition, paths, jobs=jobs, meta=_meta(), label="corvane-evaluate-file",
                       enforce_metadata=False)
