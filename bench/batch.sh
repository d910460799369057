#!/bin/sh
# SPDX-License-Identifier: Apache-2.0
# Times corvane-cli batch on a generated file of 100,000 patients and prints each figure beside
# the one it is measured against:
#   one job: time a patient;  two jobs against one;  batch (two jobs) against convert (same file)
# Goals: at most 6 us a patient with one job, two jobs at least 1.9x faster than one, the batch
# with two jobs at most 1.2x the time of convert. Runs alternate between the commands, round after
# round, so that a change in the machine's load hits all alike; medians count. The load average
# is printed before and after: on a shared machine, read the figures with it.
#
# It also checks that the risk file is byte for byte the one recorded for this generated file
# (x86-64 build), with one and with two jobs.
#
#   bench/batch.sh [BUILD_DIR] [ROUNDS]     (default: build 5; needs corvane-cli, corvane-genpatients)
set -eu

build=${1:-build}
rounds=${2:-5}
bin=$build/bin
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

# sha256 of the risk file of `corvane-genpatients 100000` as the program wrote it before the
# batch was made faster; the faster program must write the same bytes.
recorded=2b4aaccd82822e4a1cafc7394cfe92a104de5edfa508bf66cb5a37782b0f4a67

for program in corvane-cli corvane-genpatients; do
    if [ ! -x "$bin/$program" ]; then
        echo "missing $bin/$program: cmake --build $build -j2 --target corvane-cli corvane-genpatients" >&2
        exit 1
    fi
done
if [ ! -x /usr/bin/time ]; then
    echo "needs /usr/bin/time (Debian package 'time')" >&2
    exit 1
fi

patients=100000
"$bin/corvane-genpatients" $patients "$work/patients.txt"
echo "patients: $patients ($(wc -c <"$work/patients.txt") bytes)"
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"

# run NAME COMMAND...: appends "wall peak_kb" to $work/NAME.
run() {
    name=$1
    shift
    /usr/bin/time -f "%e %M" -o "$work/time" "$@" >/dev/null 2>"$work/$name.err" || {
        cat "$work/$name.err" >&2
        exit 1
    }
    cat "$work/time" >>"$work/$name"
}

for round in $(seq "$rounds"); do
    run one "$bin/corvane-cli" batch "$work/patients.txt" -o "$work/risks-1.txt" --jobs 1
    run two "$bin/corvane-cli" batch "$work/patients.txt" -o "$work/risks-2.txt" --jobs 2
    run convert "$bin/corvane-cli" convert "$work/patients.txt" "$work/converted.txt"
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"

median() { cut -d' ' -f1 "$work/$1" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
peak() { cut -d' ' -f2 "$work/$1" | sort -n | tail -1; }

one=$(median one)
two=$(median two)
convert=$(median convert)
echo "medians of $rounds rounds (wall seconds; peak memory):"
echo "  batch, 1 job:   $one s  $(($(peak one) / 1024)) MB"
echo "  batch, 2 jobs:  $two s  $(($(peak two) / 1024)) MB"
echo "  convert:        $convert s  $(($(peak convert) / 1024)) MB"
awk -v t="$one" -v n=$patients 'BEGIN { printf "1 job: %.2f us a patient (goal at most 6)\n", t / n * 1e6 }'
awk -v a="$one" -v b="$two" 'BEGIN { printf "2 jobs against 1: %.2fx faster (goal at least 1.9x)\n", a / b }'
awk -v a="$two" -v b="$convert" 'BEGIN { printf "batch (2 jobs) against convert: %.2fx its time (goal at most 1.2x)\n", a / b }'

echo "patients written as nan (warnings): $(grep -c '^warning' "$work/two.err" || true)"
status=0
for jobs in 1 2; do
    sum=$(sha256sum "$work/risks-$jobs.txt" | cut -d' ' -f1)
    if [ "$sum" = "$recorded" ]; then
        echo "risk file with $jobs job(s): the recorded bytes"
    else
        echo "risk file with $jobs job(s) differs from the recorded one ($sum)" >&2
        status=1
    fi
done
exit $status
