#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Formats the C++ sources with clang-format and the root .clang-format.
#   scripts/format.sh           rewrite every file that differs
#   scripts/format.sh --check   only report the files that differ, and those without the licence's
#                               SPDX line at their top; exit 1 when any does
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v clang-format >/dev/null; then
    echo "clang-format is missing (Debian package clang-format)" >&2
    exit 1
fi

mapfile -t files < <(git ls-files -- '*.cpp' '*.h' 2>/dev/null || find src tests bench -name '*.cpp' -o -name '*.h')
if [ "${1:-}" = "--check" ]; then
    bad=0
    for f in "${files[@]}"; do
        if ! clang-format --style=file "$f" | cmp -s - "$f"; then
            echo "not formatted: $f (scripts/format.sh rewrites it)"
            bad=1
        fi
        if ! head -n 3 "$f" | grep -q 'SPDX-License-Identifier: Apache-2.0'; then
            echo "no licence line: $f (its first line: // SPDX-License-Identifier: Apache-2.0)"
            bad=1
        fi
    done
    exit $bad
fi
clang-format --style=file -i "${files[@]}"
