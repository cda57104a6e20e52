#!/usr/bin/env bash
# Start-up time (process start to the first frame shown), peak resident memory and the game
# loop's frame times of the windowed game, under a private Xvfb with Mesa's software renderer.
#   bench/render_startup.sh [build-dir] [runs] [scene]
# The game writes its timings to OSTWICK_FRAME_LOG (see platform/window/sdl/FrameLog.h).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
runs=${2:-5}
scene=${3:-Ostwick}
game="$build/ostwick"
[ -x "$game" ] || { echo "bench/render_startup.sh: build first (cmake --preset release && cmake --build --preset release)" >&2; exit 1; }
command -v Xvfb >/dev/null || { echo "bench/render_startup.sh: needs Xvfb (apt-get install -y xvfb)" >&2; exit 1; }

display=:$((90 + RANDOM % 400))
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
log=$(mktemp)
trap 'kill $xvfb 2>/dev/null || true; rm -f "$log"' EXIT
sleep 1

starts=()
for i in $(seq "$runs"); do
  launched=$(date +%s%3N)
  DISPLAY=$display OSTWICK_FRAME_LOG=$log "$game" --quiet --scene "$scene" --seconds 10 --width 1280 --height 720
  first=$(awk '/^first_frame_unix_ms/ {print $2}' "$log")
  starts+=($((first - launched)))
  rss=$(awk '/^peak_rss_kb/ {print $2}' "$log")
  frames=$(awk '/^frame_ms/ {print $2}' "$log" | sort -n)
  n=$(echo "$frames" | wc -l)
  median=$(echo "$frames" | sed -n "$(( (n + 1) / 2 ))p")
  p99=$(echo "$frames" | sed -n "$(( (n * 99 + 99) / 100 ))p")
  printf 'run %d: first frame after %d ms, peak resident %d MB, %d frames: median %s ms, p99 %s ms\n' \
    "$i" "${starts[-1]}" "$((rss / 1024))" "$n" "$median" "$p99"
done
sorted=$(printf '%s\n' "${starts[@]}" | sort -n)
printf 'start to first frame: median %s ms over %d runs (goal <= 500 ms)\n' \
  "$(echo "$sorted" | sed -n "$(( (runs + 1) / 2 ))p")" "$runs"
