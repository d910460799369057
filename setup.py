# SPDX-License-Identifier: Apache-2.0
"""Builds the corvane package with CMake: `pip install --no-build-isolation .` (see pyproject.toml).

The build runs in build-python/ beside this file (the core library without the window, the
module corvane._corvane, the package laid out in build-python/python/corvane), with Debian's
compilers and libraries as the programs' build uses them. CMAKE_ARGS adds options to the
configuration; CORVANE_BUILD_JOBS sets the build's parallel jobs (default 2).
"""
import os
import re
import shlex
import subprocess
import sys

from setuptools import Distribution, setup
from setuptools.command.build_py import build_py

SOURCE = os.path.dirname(os.path.abspath(__file__))
BUILD = os.path.join(SOURCE, "build-python")
# The package folder exists before the build fills it, for the metadata step that precedes it.
os.makedirs(os.path.join(BUILD, "python", "corvane"), exist_ok=True)


def project_version():
    with open(os.path.join(SOURCE, "CMakeLists.txt"), encoding="utf-8") as cmake:
        return re.search(r"project\(Corvane VERSION ([0-9.]+)", cmake.read()).group(1)


class BuildWithCMake(build_py):
    """Configures and builds the module before the package's files are collected."""

    def run(self):
        configure = ["cmake", "-S", SOURCE, "-B", BUILD, "-DCMAKE_BUILD_TYPE=Release", "-DCORVANE_GUI=OFF",
                     "-DCORVANE_PYTHON=ON", "-DCORVANE_BENCH=OFF", "-DCORVANE_TESTS=OFF",
                     f"-DPython_EXECUTABLE={sys.executable}"]
        configure += shlex.split(os.environ.get("CMAKE_ARGS", ""))
        subprocess.run(configure, check=True)
        jobs = os.environ.get("CORVANE_BUILD_JOBS", "2")
        subprocess.run(["cmake", "--build", BUILD, "--target", "corvane_python", "-j", jobs], check=True)
        super().run()


class BinaryDistribution(Distribution):
    """A wheel for this interpreter and platform: the package holds a compiled module."""

    def has_ext_modules(self):
        return True


setup(version=project_version(), cmdclass={"build_py": BuildWithCMake}, distclass=BinaryDistribution,
      package_data={"corvane": ["*.so", "*.pyi", "py.typed"]})
