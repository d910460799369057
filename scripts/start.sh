#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Builds Corvane and starts it on the bundled example patient file.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)"

file=${1:-examples/families.txt}
exec build/bin/corvane "$file"
