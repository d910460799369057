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
#
# Then, side by side with evaluate_file() on the same file: read_patients() (goal: at most 2x
# its time and 300 MB of peak memory above the interpreter's) and evaluate_frame() on the frames
# of those patients (goal: at most 2x), each the best of three fresh interpreters.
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
import sys, time, warnings
import corvane
warnings.simplefilter("ignore", corvane.EvaluationWarning)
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


cat >"$work/time_calls.py" <<'PY'
import resource, sys, time, warnings
import corvane
warnings.simplefilter("ignore", corvane.EvaluationWarning)
call, path = sys.argv[1], sys.argv[2]
if call == "evaluate_frame":
    women, relatives = corvane.to_frames(corvane.read_patients(path))
before = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
start = time.perf_counter()
if call == "evaluate_file":
    corvane.evaluate_file(path, jobs=int(sys.argv[3]))
elif call == "read_patients":
    patients = corvane.read_patients(path)
else:
    corvane.evaluate_frame(women, relatives, jobs=int(sys.argv[3]))
elapsed = time.perf_counter() - start
peak = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
print(f"{elapsed:.3f} {max(0, peak - before) / 1024:.0f}")
PY
best_of_three() { # seconds and MB of the fastest of three runs
    for run in 1 2 3; do
        PYTHONPATH=$build/python $python "$work/time_calls.py" "$1" "$work/patients.txt" "$jobs"
    done | sort -n | head -1
}
file_run=$(best_of_three evaluate_file)
read_run=$(best_of_three read_patients)
frame_run=$(best_of_three evaluate_frame)
echo "$file_run $read_run $frame_run" | awk '{
    printf "evaluate_file():  %.3f s, peak +%d MB\n", $1, $2
    printf "read_patients():  %.3f s, peak +%d MB  (%.2fx evaluate_file; goal: at most 2x and 300 MB)\n", $3, $4, $3 / $1
    printf "evaluate_frame(): %.3f s, peak +%d MB  (%.2fx evaluate_file; goal: at most 2x)\n", $5, $6, $5 / $1 }'
