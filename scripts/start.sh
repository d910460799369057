#!/usr/bin/env bash
# Builds Corvane and starts it on the bundled example patient file.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)"

example=examples/families.txt
if [ -x build/bin/corvane ]; then
  exec build/bin/corvane "$example" "$@"
fi
build/bin/corvane-cli check "$example"
