#!/usr/bin/env bash
# The web build's figures: the headless bot under node against the native release build (game
# seconds per wall second, bench/playthrough.sh), the sizes of the page's files, and the page in
# headless Chromium (bench/web_page.js: first frame, the game's work per frame at two scales).
#   bench/web.sh            (after scripts/web and a release build)
set -euo pipefail
cd "$(dirname "$0")/.."
# The game runs on one thread; node also compiles the game's code as it runs, on threads of its
# own (as a browser does): on one core that compiling takes the game's turn, on two it has a core
# to itself. Both figures, native and node in the same minute.
rate() {
  local out
  out=$(CORES=$1 bench/playthrough.sh "$2")
  echo "$out" >&2
  sed -n 's/^best of [0-9]*: \([0-9]*\) .*/\1/p' <<<"$out"
}
for cores in 0 0,1; do
  echo "== the perfect playthrough on cores $cores: native, then the web build under node"
  native=$(rate "$cores" build/release)
  node=$(rate "$cores" build/web-node)
  echo "node / native on cores $cores: $(echo "scale=2; $node / $native" | bc -l)"
done
echo "== the page's files"
for f in build/web/ostwick.wasm build/web/ostwick.js build/web/ostwick-data.js build/web/ostwick.data; do
  printf '%-28s %9d bytes, %9d gzipped\n' "$f" "$(stat -c %s "$f")" "$(gzip -9c "$f" | wc -c)"
done
echo "== the page in headless Chromium, 1280x720"
NODE_PATH=build/web-tests/node_modules node bench/web_page.js
