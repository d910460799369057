#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Checks the formatting of the C++ sources; builds Corvane and runs every test twice: once in a
# normal build, once under AddressSanitizer and UndefinedBehaviorSanitizer; builds the web edition
# and tests it in headless Chromium and headless Firefox ESR; checks the Debian package made from
# the normal build and the R package; then runs each fuzz target for a few seconds (when clang++
# is there). Fails on any failure or sanitizer report.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh

jobs=$(nproc)
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
export QT_QPA_PLATFORM=offscreen

# Where ccache is installed, the C++ builds go through it (paths taken relative to the checkout,
# so that a second clone reuses the first one's objects).
launcher=()
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=true
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

echo "== Formatting (clang-format, .clang-format): a check; scripts/format.sh rewrites"
scripts/format.sh --check

echo "== Build and test"
# The Python module asked for outright, so that its tests (python.pytest) cannot drop out unseen.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVANE_PYTHON=ON -DCORVANE_WERROR=$werror "${launcher[@]}"
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== Web edition: build it with Emscripten, then test the page in headless Chromium and Firefox ESR"
scripts/web.sh
# axe-core, the accessibility audit that the tests run inside the page: npm's package (Debian has
# none), installed into the build tree, never committed.
if [ ! -f build-web/axe/node_modules/axe-core/axe.min.js ]; then
  npm install --no-audit --no-fund --prefix build-web/axe axe-core@4
fi
CORVANE_CLI=$PWD/build/bin/corvane-cli /usr/bin/python3 -m pytest -q -p no:cacheprovider tests/web

echo "== Debian package: make it, unpack it into a scratch folder and check the installed programs"
scripts/package.sh --check

echo "== R package: build it and run R CMD check on it (the testthat tests, the vignette)"
scripts/r-package.sh --check

echo "== Build and test under AddressSanitizer and UndefinedBehaviorSanitizer"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp
# Without the Python module: an instrumented extension needs the sanitizer runtimes preloaded
# into python3, whose own allocations at exit LeakSanitizer would report; the C++ it calls (reader,
# batch engine, evaluation) is tested under the sanitizers by the GoogleTest suites.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCORVANE_SANITIZE=ON -DCORVANE_BENCH=OFF \
  -DCORVANE_PYTHON=OFF -DCORVANE_WERROR=$werror "${launcher[@]}"
cmake --build build-asan -j "$jobs"
ctest --test-dir build-asan --output-on-failure -j "$jobs"

# The fuzz targets keep building and stay clean: each runs briefly on its seeds and what it finds.
if command -v clang++ >/dev/null; then
  echo "== Fuzz targets (libFuzzer), briefly"
  scripts/fuzz.sh "${CORVANE_FUZZ_SECONDS:-10}"
fi
