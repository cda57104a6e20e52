#!/usr/bin/env bash
# The web build's figures: the headless bot under node against the native release build (game
# seconds per wall second, bench/playthrough.sh), the sizes of the page's files, and the page in
# headless Chromium (bench/web_page.js: first frame, the game's work per frame at two scales).
#   bench/web.sh            (after scripts/web and a release build)
set -euo pipefail
cd "$(dirname "$0")/.."
echo "== the perfect playthrough, native"
bench/playthrough.sh build/release
echo "== the perfect playthrough, the web build under node"
bench/playthrough.sh build/web-node
echo "== the page's files"
for f in build/web/ostwick.wasm build/web/ostwick.js build/web/ostwick-data.js build/web/ostwick.data; do
  printf '%-28s %9d bytes, %9d gzipped\n' "$f" "$(stat -c %s "$f")" "$(gzip -9c "$f" | wc -c)"
done
echo "== the page in headless Chromium, 1280x720"
NODE_PATH=build/web-tests/node_modules node bench/web_page.js
