#!/bin/sh
# Times the R package beside corvane-cli batch on a generated file of 100,000 patients, with the
# same number of jobs: evaluate_file() against the batch (goal: at most 1.3x), and evaluate_frame()
# on the frames of those patients against evaluate_file() (goal: at most 2x). Checks that
# evaluate_file() gives the batch's risk file byte for byte.
#
#   bench/r.sh [BUILD_DIR] [JOBS]   (defaults: build, 2; needs corvane-cli and corvane-genpatients
#                                     in BUILD_DIR/bin and the package built by scripts/r-package.sh)
#
# The CLI's time is its whole run; the package's are the calls alone, in a fresh R each round
# (the model is built on the first call, as the CLI builds it). Rounds alternate, so that a change
# in the machine's load hits all alike; best and median are shown.
set -eu

build=${1:-build}
jobs=${2:-2}
bin=$build/bin
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

for program in corvane-cli corvane-genpatients; do
    if [ ! -x "$bin/$program" ]; then
        echo "missing $bin/$program: cmake --build $build -j2 --target corvane-cli corvane-genpatients" >&2
        exit 1
    fi
done
tarball=$(ls build-r/corvane_*.tar.gz 2>/dev/null | head -1)
if [ -z "$tarball" ]; then
    echo "the R package is not built: scripts/r-package.sh" >&2
    exit 1
fi
mkdir "$work/lib"
MAKEFLAGS=${MAKEFLAGS:--j2} R CMD INSTALL -l "$work/lib" "$tarball" >"$work/install.log" 2>&1 ||
    { cat "$work/install.log" >&2; exit 1; }

"$bin/corvane-genpatients" 100000 "$work/patients.txt"
echo "patients: 100000, jobs: $jobs, load: $(cut -d' ' -f1-3 /proc/loadavg)"

cat >"$work/time.R" <<'R'
args <- commandArgs(trailingOnly = TRUE)
suppressPackageStartupMessages(library(corvane))
path <- args[1]; jobs <- as.integer(args[2]); what <- args[3]
if (what == "file") {
  seconds <- system.time(risks <- evaluate_file(path, jobs = jobs))[["elapsed"]]
} else {
  patients <- read_patients(path)
  seconds <- system.time(risks <- evaluate_frame(patients$women, patients$relatives, jobs = jobs))[["elapsed"]]
}
cat(sprintf("%.3f\n", seconds))
if (length(args) > 3) {
  g5 <- function(x) ifelse(is.na(x), "nan", sprintf("%.5g", x))
  writeLines(paste(risks$id, g5(risks$risk10), g5(risks$risk10_population), g5(risks$brca1), g5(risks$brca2),
                   sep = "\t"), args[4])
}
R
run_r() { R_LIBS="$work/lib" Rscript "$work/time.R" "$@"; }

runs=5
cli_times="" file_times="" frame_times=""
for run in $(seq $runs); do
    /usr/bin/time -f "%e" -o "$work/time" \
        "$bin/corvane-cli" batch "$work/patients.txt" -o "$work/risks.txt" --jobs "$jobs" >/dev/null 2>&1
    cli_times="$cli_times $(cat "$work/time")"
    file_times="$file_times $(run_r "$work/patients.txt" "$jobs" file)"
    frame_times="$frame_times $(run_r "$work/patients.txt" "$jobs" frame)"
done

run_r "$work/patients.txt" "$jobs" file "$work/r.txt" >/dev/null
cmp -s "$work/risks.txt" "$work/r.txt" && echo "figures of evaluate_file() and the risk file: identical" \
    || { echo "evaluate_file()'s figures differ from the risk file's" >&2; exit 1; }
run_r "$work/patients.txt" "$jobs" frame "$work/r-frame.txt" >/dev/null
cmp -s "$work/risks.txt" "$work/r-frame.txt" && echo "figures of evaluate_frame() and the risk file: identical" \
    || { echo "evaluate_frame()'s figures differ from the risk file's" >&2; exit 1; }

stats() { # best and median of the numbers given
    printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { printf "%s %s", v[1], v[int((NR + 1) / 2)] }'
}
set -- $cli_times; cli=$(stats "$@")
set -- $file_times; file=$(stats "$@")
set -- $frame_times; frame=$(stats "$@")
echo "corvane-cli batch: best $(echo "$cli" | cut -d' ' -f1) s, median $(echo "$cli" | cut -d' ' -f2) s  ($cli_times )"
echo "evaluate_file():   best $(echo "$file" | cut -d' ' -f1) s, median $(echo "$file" | cut -d' ' -f2) s  ($file_times )"
echo "evaluate_frame():  best $(echo "$frame" | cut -d' ' -f1) s, median $(echo "$frame" | cut -d' ' -f2) s  ($frame_times )"
echo "$cli $file" | awk '{ printf "evaluate_file / CLI: %.2fx best, %.2fx median (goal: at most 1.3x)\n", $3 / $1, $4 / $2 }'
echo "$file $frame" | awk '{ printf "evaluate_frame / evaluate_file: %.2fx best, %.2fx median (goal: at most 2x)\n", $3 / $1, $4 / $2 }'
