#!/usr/bin/env bash
# Times the perfect playthrough, headless, pinned to the first core (CORES=LIST for others):
# prints game seconds per wall second.
#   bench/playthrough.sh [build-dir] [seed]      (RUNS=N for other than three runs)
# Each run is timed on its own; the best is the figure, the one least disturbed by whatever
# else the machine was doing.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
seed=${2:-7}
runs=${RUNS:-3}
game="$build/ostwick"
[ -x "$game" ] || { echo "bench/playthrough.sh: build first (cmake --preset release && cmake --build --preset release)" >&2; exit 1; }
trace=$(mktemp)
trap 'rm -f "$trace"' EXIT
pin=()
command -v taskset >/dev/null && pin=(taskset -c "${CORES:-0}")
best=""
for ((i = 1; i <= runs; i++)); do
  start=$(date +%s.%N)
  set +e
  "${pin[@]}" "$game" --headless --quiet --autoplay perfect --until-exit --seed "$seed" --trace "$trace"
  code=$?
  set -e
  end=$(date +%s.%N)
  game_seconds=$(tail -n 1 "$trace" | sed -E 's/.*"time":([0-9.]+).*/\1/')
  wall=$(echo "$end - $start" | bc -l)
  rate=$(echo "$game_seconds / $wall" | bc -l)
  printf 'run %d: exit code %d; %.1f game seconds in %.3f wall seconds: %.0f game seconds per wall second\n' \
    "$i" "$code" "$game_seconds" "$wall" "$rate"
  [ "$code" -eq 0 ] || exit "$code"
  if [ -z "$best" ] || [ "$(echo "$rate > $best" | bc -l)" -eq 1 ]; then best=$rate; fi
done
printf 'best of %d: %.0f game seconds per wall second\n' "$runs" "$best"
