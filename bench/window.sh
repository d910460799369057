#!/bin/sh
# SPDX-License-Identifier: Apache-2.0
# Times the window opening a generated file of 100,000 patients against the same window with a
# small file (its first 10 patients), and prints the peak memory beside the goal (at most 100 MB).
# Each run starts `corvane --screenshot` on a virtual display: the program reads the file, shows
# the form on it, saves a picture 0.6 s after it started and quits. The wait runs while the file
# is read, so the difference of the two times shows only what reading takes beyond it; the time
# to open the file itself (goal: at most 0.5 s) is measured without a window, below. Runs
# alternate between the two files, round after round, so that a change in the machine's load hits
# both alike; medians count. The load average is printed before and after: on a shared machine,
# read the figures with it.
#
# Then window_list_bench (WindowListBench.cpp) opens the same file as the window does, without a
# window, and compares the window's risk-file run with the batch's, same jobs, same process
# (goal: at most 1.2x).
#
#   bench/window.sh [BUILD_DIR] [ROUNDS] [JOBS]
#   (default: build 5 2; needs corvane, corvane-genpatients, window_list_bench, xvfb-run and
#   /usr/bin/time; a build without window_list_bench gets the window's figures only)
set -eu

build=${1:-build}
rounds=${2:-5}
jobs=${3:-2}
bin=$build/bin
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

for program in corvane corvane-genpatients; do
    if [ ! -x "$bin/$program" ]; then
        echo "missing $bin/$program: cmake --build $build -j2 --target corvane corvane-genpatients window_list_bench" >&2
        exit 1
    fi
done
for tool in /usr/bin/time xvfb-run; do
    if ! command -v "$tool" >/dev/null; then
        echo "needs $tool (Debian packages 'time' and 'xvfb')" >&2
        exit 1
    fi
done

patients=100000
"$bin/corvane-genpatients" $patients "$work/large.txt"
"$bin/corvane-genpatients" 10 "$work/small.txt"
echo "patients: $patients ($(wc -c <"$work/large.txt") bytes) against 10 ($(wc -c <"$work/small.txt") bytes)"

# run NAME FILE: appends "wall peak_kb" to $work/NAME. The settings skip the start-up screen.
run() {
    printf '[Settings]\nShow%%20screen=1\n' >"$work/settings.ini"
    rm -f "$work/shot.png"
    xvfb-run -a /usr/bin/time -f "%e %M" -o "$work/time" \
        "$bin/corvane" --settings "$work/settings.ini" --screenshot "$work/shot.png" "$2" >/dev/null 2>&1
    if [ ! -s "$work/shot.png" ]; then
        echo "corvane did not show $2" >&2
        exit 1
    fi
    cat "$work/time" >>"$work/$1"
}

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
for round in $(seq "$rounds"); do
    run large "$work/large.txt"
    run small "$work/small.txt"
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"

median() { cut -d' ' -f1 "$work/$1" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
peak() { cut -d' ' -f2 "$work/$1" | sort -n | tail -1; }

large=$(median large)
small=$(median small)
echo "medians of $rounds rounds (wall seconds with the 0.6 s wait; peak memory):"
echo "  window, $patients patients:  $large s  $(($(peak large) / 1024)) MB"
echo "  window, 10 patients:       $small s  $(($(peak small) / 1024)) MB"
awk -v a="$large" -v b="$small" 'BEGIN { printf "window with 100,000 patients against 10: %.2fx the time, %.2f s more\n", a / b, a - b }'
awk -v m="$(peak large)" 'BEGIN { printf "peak memory of the window with 100,000 patients: %.0f MB (goal at most 100 MB)\n", m / 1024 }'

if [ -x "$bin/window_list_bench" ]; then
    echo "without a window:"
    "$bin/window_list_bench" "$work/large.txt" --jobs "$jobs" --rounds "$rounds"
fi
