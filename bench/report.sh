#!/bin/sh
# SPDX-License-Identifier: Apache-2.0
# Times `corvane --report N` from a large patient file against the same report from a small
# file (the large file's first 10 patients), and prints the ratio (goal: at most 2x). Runs
# alternate between the two, round after round, so that a change in the machine's load hits both
# alike; medians count. Peak memory of the last run of each is printed beside.
#
#   bench/report.sh [BUILD_DIR] [PATIENTS_FILE] [N] [ROUNDS]
#   (default: build, a generated file of 100,000 patients, N 5, 5 rounds; needs corvane,
#   corvane-genpatients and /usr/bin/time; SMALL=FILE takes that file as the small one)
set -eu

build=${1:-build}
bin=$build/bin
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
number=${3:-5}
rounds=${4:-5}

if [ -n "${2:-}" ]; then
    large=$2
else
    large=$work/large.txt
    "$bin/corvane-genpatients" 100000 "$large"
fi
small=${SMALL:-}
if [ -z "$small" ]; then
    small=$work/small.txt
    "$bin/corvane-genpatients" 10 "$small"
fi

run() { # file -> seconds and peak KB on one line
    /usr/bin/time -f '%e %M' -o "$work/time" env QT_QPA_PLATFORM=offscreen \
        "$bin/corvane" --report "$number" --output "$work/report.pdf" "$1" >/dev/null
    cat "$work/time"
}

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
: >"$work/large.times"
: >"$work/small.times"
i=0
while [ $i -lt "$rounds" ]; do
    run "$large" >>"$work/large.times"
    run "$small" >>"$work/small.times"
    i=$((i + 1))
done
median() { sort -n "$1" | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
peak() { tail -n 1 "$1" | cut -d' ' -f2; }
large_s=$(median "$work/large.times")
small_s=$(median "$work/small.times")
echo "report from $(wc -c <"$large") bytes: ${large_s} s, $(peak "$work/large.times") KB peak"
echo "report from $(wc -c <"$small") bytes: ${small_s} s, $(peak "$work/small.times") KB peak"
awk -v a="$large_s" -v b="$small_s" 'BEGIN { printf "large / small: %.2fx (goal at most 2x)\n", a / b }'
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
