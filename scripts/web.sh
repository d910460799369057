#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Builds Corvane's web edition with Emscripten into build-web/site/ (static files only: the page,
# its script, styles and Web Worker, the WebAssembly module and its glue, the example file).
#   scripts/web.sh                 build
#   scripts/web.sh --serve [PORT]  build if needed, then serve build-web/site/ on 127.0.0.1
#                                  (default port 8080) and print the address
set -euo pipefail
cd "$(dirname "$0")/.."

serve=false
port=8080
if [ "${1:-}" = "--serve" ]; then
  serve=true
  port=${2:-8080}
elif [ $# -gt 0 ]; then
  echo "usage: scripts/web.sh [--serve [PORT]]" >&2
  exit 2
fi

# Emscripten's JavaScript optimizer finds Debian's acorn only through NODE_PATH.
# awk reads the whole list: a reader that stops at the first match would let dpkg die of SIGPIPE
# now and then, and the fallback would then be appended to the folder found.
acorn_root=$(dpkg -L node-acorn 2>/dev/null | awk '/\/nodejs$/ && !found { print; found = 1 }' || true)
acorn_root=${acorn_root:-/usr/share/nodejs}
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}$acorn_root

site=build-web/site
if ! $serve || [ ! -f $site/corvane.wasm ]; then
  emcmake cmake -S . -B build-web/cmake -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build-web/cmake -j "$(nproc)" --target corvane_web
  rm -rf $site
  mkdir -p $site
  cp web/site/* $site/
  cp build-web/cmake/web/corvane.js build-web/cmake/web/corvane.wasm $site/
  cp examples/families.txt $site/
  echo "The web edition is in $site ($(du -sh $site | cut -f1))"
fi

if $serve; then
  exec python3 web/serve.py $site "$port"
fi
