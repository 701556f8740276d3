#!/usr/bin/env bash
# Whole-process figures of the game executable, measured from outside: the process from start
# to the first frame of the main menu and of GamePlay (a script of one `frames 1`: starting the
# process, loading the scene and its first frame), and the story campaign headless (with a
# ":memory:" store and with a store file, made afresh for each run) and in the window
# (offscreen). Wall time is the shell's own timer (to the millisecond, no extra process), peak
# resident memory is /usr/bin/time's, each from runs of their own. Every figure is one warm-up
# run, then RUNS counted runs (5 unless given), printed as min / median / max.
# Usage: bench/process.sh [BUILD_DIR] [RUNS]  (default build-bench, 5)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build-bench}
runs=${2:-5}
game=$build/familydays
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
printf 'frames 1\n' >"$tmp/first.play"
campaign=$root/tests/e2e/story_campaign.play
cd "$root"

# The min, median and max of a column of numbers.
summary() {
  sort -n | awk '{v[NR] = $1} END {printf "%s / %s / %s", v[1], v[int((NR + 1) / 2)], v[NR]}'
}

fresh() { rm -f "$tmp/store.db" "$tmp/store.db-wal" "$tmp/store.db-shm"; }

# measure WHAT LABEL COMMAND...: WHAT is "wall", "peak" or "both".
measure() {
  local what=$1 label=$2
  shift 2
  local walls=() peaks=() i
  TIMEFORMAT=%3R
  for ((i = 0; i <= runs; i++)); do  # run 0 warms up
    if [ "$what" != peak ]; then
      fresh
      { time "$@" >/dev/null 2>&1; } 2>"$tmp/wall" || true
      ((i)) && walls+=("$(tail -n 1 "$tmp/wall")")
    fi
    if [ "$what" != wall ]; then
      fresh
      /usr/bin/time -o "$tmp/peak" -f '%M' "$@" >/dev/null 2>&1 || true
      ((i)) && peaks+=("$(tail -n 1 "$tmp/peak")")
    fi
  done
  local line="$label:"
  ((${#walls[@]})) && line+=" wall $(printf '%s\n' "${walls[@]}" | awk '{printf "%.1f\n", $1 * 1000}' | summary) ms"
  ((${#peaks[@]})) && line+=" peak $(printf '%s\n' "${peaks[@]}" | awk '{printf "%.1f\n", $1 / 1024}' | summary) MiB"
  echo "$line (min / median / max of $runs)"
}

measure both "first frame of the main menu" "$game" --headless --store :memory: \
  --script "$tmp/first.play"
measure both "first frame of GamePlay" "$game" --headless --store :memory: --scene GamePlay \
  --script "$tmp/first.play"
measure both "story campaign, headless, :memory: store" "$game" --headless --quiet \
  --store :memory: --script "$campaign"
measure both "story campaign, headless, store file" "$game" --headless --quiet \
  --store "$tmp/store.db" --script "$campaign"
SDL_AUDIODRIVER=dummy measure peak "story campaign, window (offscreen)" "$game" --offscreen \
  --quiet --store :memory: --script "$campaign"
