#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Builds the libFuzzer targets (clang++, AddressSanitizer, UndefinedBehaviorSanitizer) in
# build-fuzz and runs each for SECONDS seconds (default 60), one after the other, starting from
# its seeds in tests/fuzz/corpus/NAME and from what earlier runs found (build-fuzz/corpus/NAME).
#
#   scripts/fuzz.sh [SECONDS] [NAME...]     # NAME: patient_file, value_entry, evaluate, ...
#
# An input that breaks a target is saved as build-fuzz/artifacts/NAME-crash-... and the script
# fails; rerun it alone with build-fuzz/fuzz/fuzz_NAME FILE. FUZZ_ARGS adds libFuzzer options
# (for example FUZZ_ARGS="-max_len=65536 -jobs=4 -workers=4").
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
[ $# -gt 0 ] && shift
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for dir in tests/fuzz/corpus/*/; do
    names+=("$(basename "$dir")")
  done
fi

werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DCORVANE_FUZZ=ON -DCORVANE_GUI=OFF -DCORVANE_BENCH=OFF -DCORVANE_PYTHON=OFF -DCORVANE_WERROR=$werror >/dev/null
targets=()
for name in "${names[@]}"; do
  targets+=("fuzz_$name")
done
cmake --build build-fuzz -j "$(nproc)" --target "${targets[@]}"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
mkdir -p build-fuzz/artifacts
status=0
for name in "${names[@]}"; do
  mkdir -p "build-fuzz/corpus/$name"
  echo "== fuzz_$name for ${seconds}s"
  # shellcheck disable=SC2086
  if ! build-fuzz/fuzz/fuzz_"$name" -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix="build-fuzz/artifacts/$name-" ${FUZZ_ARGS:-} \
      "build-fuzz/corpus/$name" "tests/fuzz/corpus/$name" 2>"build-fuzz/fuzz_$name.log"; then
    tail -n 60 "build-fuzz/fuzz_$name.log"
    echo "fuzz_$name found a problem; the input is in build-fuzz/artifacts/" >&2
    status=1
  else
    grep -E "^stat::number_of_executed_units|^Done" "build-fuzz/fuzz_$name.log" || true
  fi
done
exit $status
