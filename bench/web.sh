#!/bin/sh
# SPDX-License-Identifier: Apache-2.0
# The web edition's speed and size beside their goals, in one run (headless Chromium):
#   page ready from 127.0.0.1 (goal 1 s) and from the service worker's cache (0.5 s); Calculate
#   Risk on the largest example family (50 ms); the risk file of 20,000 and of 100,000 generated
#   patients in the page against corvane-cli batch --jobs 1 on the same file (at most 3x and 2x,
#   and the same bytes); the files of build-web/site (at most 3 MB).
# The load average is printed before and after: on a shared machine, read the figures with it.
#
#   bench/web.sh [BUILD_DIR]     (default build; needs corvane-cli, corvane-genpatients and
#                                 scripts/web.sh run before)
set -eu
cd "$(dirname "$0")/.."
build=${1:-build}
for program in corvane-cli corvane-genpatients; do
    if [ ! -x "$build/bin/$program" ]; then
        echo "missing $build/bin/$program: cmake --build $build -j2 --target corvane-cli corvane-genpatients" >&2
        exit 1
    fi
done
[ -f build-web/site/corvane.wasm ] || { echo "no web edition: run scripts/web.sh" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
"$build/bin/corvane-genpatients" 20000 "$work/patients-20000.txt"
"$build/bin/corvane-genpatients" 100000 "$work/patients-100000.txt"
# The largest example family: patient 5 (26 persons in its pedigree).
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
/usr/bin/python3 bench/web_bench.py build-web/site "$build/bin/corvane-cli" examples/families.txt 5 \
    "$work/patients-20000.txt:3" "$work/patients-100000.txt:2"
echo "load average after:  $(cut -d' ' -f1-3 /proc/loadavg)"
