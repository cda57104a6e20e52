#!/usr/bin/env bash
# Times the perfect playthrough, headless, on one core: prints game seconds per wall second.
#   bench/playthrough.sh [build-dir] [seed]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
seed=${2:-7}
game="$build/ostwick"
[ -x "$game" ] || { echo "bench/playthrough.sh: build first (cmake --preset release && cmake --build --preset release)" >&2; exit 1; }
trace=$(mktemp)
trap 'rm -f "$trace"' EXIT
pin=()
command -v taskset >/dev/null && pin=(taskset -c 0)
start=$(date +%s.%N)
set +e
"${pin[@]}" "$game" --headless --quiet --autoplay perfect --until-exit --seed "$seed" --trace "$trace"
code=$?
set -e
end=$(date +%s.%N)
game_seconds=$(tail -n 1 "$trace" | sed -E 's/.*"time":([0-9.]+).*/\1/')
wall=$(echo "$end - $start" | bc -l)
printf 'exit code %d; %.1f game seconds in %.3f wall seconds: %.0f game seconds per wall second\n' \
  "$code" "$game_seconds" "$wall" "$(echo "$game_seconds / $wall" | bc -l)"
