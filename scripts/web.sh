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

# The installed page's icons, drawn from the window's icon (desktop/corvane.svg) by headless
# Chromium: 192 and 512 px, and a maskable 512 px one whose drawing keeps within the middle 80%
# that every launcher's mask leaves visible.
make_icons() {
  local work
  work=$(mktemp -d)
  cp desktop/corvane.svg "$work/"
  printf '%s' '<!DOCTYPE html><html><body style="margin:0;overflow:hidden"><img src="corvane.svg" style="display:block;width:100vw;height:100vh"></body></html>' >"$work/any.html"
  printf '%s' '<!DOCTYPE html><html><body style="margin:0;overflow:hidden;background:#faebf0;display:flex;align-items:center;justify-content:center;width:100vw;height:100vh"><img src="corvane.svg" style="display:block;width:62vw;height:62vh"></body></html>' >"$work/maskable.html"
  local chromium
  chromium=$(command -v chromium || command -v chromium-browser)
  for icon in any:192:icon-192.png any:512:icon-512.png maskable:512:icon-maskable-512.png; do
    IFS=: read -r page size name <<<"$icon"
    "$chromium" --headless --no-sandbox --disable-gpu --hide-scrollbars --no-first-run \
      --disable-background-networking --disable-component-update --default-background-color=00000000 \
      --user-data-dir="$work/profile" --window-size="$size,$size" --screenshot="$site/$name" \
      "file://$work/$page.html" >/dev/null 2>&1
    [ -s "$site/$name" ] || { echo "Chromium did not draw the icon $name" >&2; rm -rf "$work"; exit 1; }
  done
  rm -rf "$work"
}

# The service worker with this build's name (version, git revision and a digest of the files, so
# that any change of the site is a new build) and the list of every file of the site.
make_service_worker() {
  local version revision digest files
  version=$(sed -n 's/^project(Corvane VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
  revision=$(git rev-parse --short=7 HEAD 2>/dev/null || tr -d '[:space:]' <cmake/Revision.txt)
  digest=$(cd $site && find . -type f ! -name sw.js | sort | xargs sha256sum | sha256sum | cut -c1-12)
  files=$(cd $site && find . -type f ! -name sw.js | sed 's|^\./||' | sort | awk 'BEGIN { printf "[\"./\"" } { printf ", \"%s\"", $0 } END { printf "]" }')
  sed -e "s|@BUILD@|$version-$revision-$digest|" -e "s|@FILES@|$files|" web/site/sw.js >$site/sw.js
}
if ! $serve || [ ! -f $site/corvane.wasm ]; then
  emcmake cmake -S . -B build-web/cmake -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build-web/cmake -j "$(nproc)" --target corvane_web
  rm -rf $site
  mkdir -p $site
  cp web/site/* $site/
  cp build-web/cmake/web/corvane.js build-web/cmake/web/corvane.wasm $site/
  cp examples/families.txt $site/
  make_icons
  make_service_worker
  echo "The web edition is in $site ($(du -sh $site | cut -f1))"
fi

if $serve; then
  exec python3 web/serve.py $site "$port"
fi
