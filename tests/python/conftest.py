# SPDX-License-Identifier: Apache-2.0
"""Shared fixtures: the programs of the build to compare with, and patient files."""
import os
import pathlib
import shutil
import subprocess

import pytest

SOURCE = pathlib.Path(__file__).resolve().parents[2]
# Where corvane-cli and corvane-genpatients are (ctest says; by hand, the usual build folder).
BIN = pathlib.Path(os.environ.get("CORVANE_BIN_DIR", SOURCE / "build" / "bin"))
EXAMPLE = SOURCE / "examples" / "families.txt"


def _program(name):
    path = BIN / name
    return path if path.is_file() and os.access(path, os.X_OK) else None


@pytest.fixture(scope="session")
def cli():
    """Runs corvane-cli and returns the completed process."""
    program = _program("corvane-cli")
    if program is None:
        pytest.fail(f"corvane-cli is not built in {BIN} (set CORVANE_BIN_DIR)")

    def run(*args):
        return subprocess.run([str(program), *map(str, args)], capture_output=True, text=True, check=False)

    return run


@pytest.fixture(scope="session")
def example():
    return EXAMPLE


@pytest.fixture(scope="session")
def generate(tmp_path_factory):
    """Writes a file of generated patients; skips when the generator (a benchmark program) is
    not built."""
    program = _program("corvane-genpatients")
    if program is None:
        pytest.skip("corvane-genpatients is not built (CORVANE_BENCH=OFF)")

    def write(count):
        path = tmp_path_factory.mktemp("generated") / f"patients-{count}.txt"
        subprocess.run([str(program), str(count), str(path)], check=True)
        return path

    return write


@pytest.fixture(scope="session")
def generated(generate):
    """A file of 3,000 generated patients."""
    return generate(3000)


@pytest.fixture
def copy_of(tmp_path):
    def copy(path, name):
        target = tmp_path / name
        shutil.copyfile(path, target)
        return target

    return copy
