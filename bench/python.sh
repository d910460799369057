#!/bin/sh
# SPDX-License-Identifier: Apache-2.0
# Times corvane.evaluate_file() (the Python module) on a generated file of 100,000 patients beside
# corvane-cli batch on the same file with the same number of jobs, checks that both give the
# same figures, and prints the ratio of their times. Goal: the module at most 1.2x the CLI.
#
#   bench/python.sh [BUILD_DIR] [JOBS]   (defaults: build, 2; needs corvane-cli,
#                                          corvane-genpatients and the module in BUILD_DIR/python)
#
# The CLI's time is its whole run (/usr/bin/time); the module's is the evaluate_file() call,
# which builds the model and returns the DataFrame, in a fresh interpreter each time.
set -eu

build=${1:-build}
jobs=${2:-2}
bin=$build/bin
python=python3
[ -x /usr/bin/python3 ] && python=/usr/bin/python3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

for program in corvane-cli corvane-genpatients; do
    if [ ! -x "$bin/$program" ]; then
        echo "missing $bin/$program: cmake --build $build -j2 --target corvane-cli corvane-genpatients" >&2
        exit 1
    fi
done
if ! PYTHONPATH=$build/python $python -c "import corvane" 2>/dev/null; then
    echo "the module is not built: cmake --build $build -j2 --target corvane_python" >&2
    exit 1
fi
if [ ! -x /usr/bin/time ]; then
    echo "needs /usr/bin/time (Debian package 'time')" >&2
    exit 1
fi

"$bin/corvane-genpatients" 100000 "$work/patients.txt"
echo "patients: 100000, jobs: $jobs, load: $(cut -d' ' -f1-3 /proc/loadavg)"

cat >"$work/time_module.py" <<'PY'
import sys, time
import corvane
start = time.perf_counter()
frame = corvane.evaluate_file(sys.argv[1], jobs=int(sys.argv[2]))
elapsed = time.perf_counter() - start
print(f"{elapsed:.3f}")
if len(sys.argv) > 3:
    def g5(value):
        return "nan" if value != value else "%.5g" % value
    with open(sys.argv[3], "w") as out:
        for row in frame.itertuples():
            out.write("\t".join([row.id, g5(row.risk10), g5(row.risk10_population), g5(row.brca1),
                                 g5(row.brca2)]) + "\n")
PY

# Runs alternate so that a change in the machine's load hits both alike.
runs=5
cli_times="" module_times=""
for run in $(seq $runs); do
    /usr/bin/time -f "%e" -o "$work/time" \
        "$bin/corvane-cli" batch "$work/patients.txt" -o "$work/risks.txt" --jobs "$jobs" >/dev/null 2>&1
    cli_times="$cli_times $(cat "$work/time")"
    module_times="$module_times $(PYTHONPATH=$build/python $python "$work/time_module.py" "$work/patients.txt" "$jobs")"
done

PYTHONPATH=$build/python $python "$work/time_module.py" "$work/patients.txt" "$jobs" "$work/module.txt" >/dev/null
cmp -s "$work/risks.txt" "$work/module.txt" && echo "figures of the module and the risk file: identical" \
    || { echo "the module's figures differ from the risk file's" >&2; exit 1; }

stats() { # best and median of the numbers given
    printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { printf "%s %s", v[1], v[int((NR + 1) / 2)] }'
}
set -- $cli_times
cli=$(stats "$@")
set -- $module_times
module=$(stats "$@")
echo "corvane-cli batch:       best $(echo "$cli" | cut -d' ' -f1) s, median $(echo "$cli" | cut -d' ' -f2) s  ($cli_times )"
echo "corvane.evaluate_file(): best $(echo "$module" | cut -d' ' -f1) s, median $(echo "$module" | cut -d' ' -f2) s  ($module_times )"
echo "$cli $module" | awk '{ printf "module / CLI: %.2fx best, %.2fx median (goal: at most 1.2x)\n", $3 / $1, $4 / $2 }'
