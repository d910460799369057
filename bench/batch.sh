#!/bin/sh
# Times corvane-cli batch on a generated file of 100,000 patients with one and with two jobs and
# reports wall time and peak memory. Goals: under 1.5 s with two jobs, two jobs at least 1.8x
# faster than one, peak resident memory under 100 MB.
#
#   bench/batch.sh [BUILD_DIR]        (default: build; needs corvane-cli and corvane-genpatients)
set -eu

build=${1:-build}
bin=$build/bin
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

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

"$bin/corvane-genpatients" 100000 "$work/patients.txt"
echo "patients: 100000 ($(wc -c <"$work/patients.txt") bytes)"

# Runs alternate between one and two jobs so that a change in the machine's load hits both alike;
# the best run of each counts.
runs=5
best1="" best2="" rss1=0 rss2=0
for run in $(seq $runs); do
    for jobs in 1 2; do
        /usr/bin/time -f "%e %M" -o "$work/time" \
            "$bin/corvane-cli" batch "$work/patients.txt" -o "$work/risks-$jobs.txt" --jobs "$jobs" \
            >/dev/null 2>"$work/warnings"
        read -r wall rss <"$work/time"
        eval "best=\$best$jobs"
        if [ -z "$best" ] || awk "BEGIN { exit !($wall < $best) }"; then
            eval "best$jobs=$wall"
        fi
        eval "[ $rss -gt \$rss$jobs ] && rss$jobs=$rss" || true
    done
done
echo "jobs 1: best of $runs wall $best1 s, peak memory $((rss1 / 1024)) MB"
echo "jobs 2: best of $runs wall $best2 s, peak memory $((rss2 / 1024)) MB"
echo "patients written as nan (warnings): $(grep -c '^warning' "$work/warnings" || true)"
cmp -s "$work/risks-1.txt" "$work/risks-2.txt" && echo "outputs of 1 and 2 jobs: identical" \
    || { echo "outputs of 1 and 2 jobs differ" >&2; exit 1; }
echo "speed-up with 2 jobs: $(awk "BEGIN { printf \"%.2f\", $best1 / $best2 }")x"
