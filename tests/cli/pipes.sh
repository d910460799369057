#!/bin/sh
# SPDX-License-Identifier: Apache-2.0
# corvane-cli as a Unix tool: "-" reads standard input and writes standard output, so that
# commands join by pipes. Usage: pipes.sh CORVANE_CLI families.txt families-risks.txt
set -eu
cli=$1
patients=$2
risks=$3
fail() { echo "pipes: $*" >&2; exit 1; }

[ "$("$cli" convert "$patients" - 2>/dev/null | "$cli" check -)" = "standard input: 8 patients, version v6" ] \
  || fail "convert - | check -"
"$cli" convert "$patients" - 2>/dev/null | cmp -s - "$patients" || fail "convert to standard output"
[ "$("$cli" convert - - <"$patients" 2>&1 >/dev/null)" = "Wrote 8 patients to standard output as v6 (read as v6)" ] \
  || fail "convert's report goes to standard error"
"$cli" batch - <"$patients" | cmp -s - "$risks" || fail "batch from standard input"
"$cli" batch "$patients" -o - | cmp -s - "$risks" || fail "batch -o -"
"$cli" evaluate - --id Ashk-03 <"$patients" | grep -q "Patient 3 of 8, id Ashk-03" || fail "evaluate -"
"$cli" export - - <"$patients" 2>/dev/null | head -n 1 | grep -q "CanRisk" || fail "export - -"
"$cli" export - - <"$patients" 2>&1 >/dev/null | grep -q "^Wrote 8 families to standard output" \
  || fail "export's report goes to standard error"
if printf 'v6\n2\n' | "$cli" check - 2>/dev/null; then fail "a refused standard input"; fi
echo "pipes ok"
