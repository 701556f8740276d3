#!/bin/sh
# Whole-process figures of the game executable, measured from outside with /usr/bin/time: the
# process from start to the first frame of the main menu and of GamePlay (a script of one
# `frames 1`: the wall time includes starting the process, loading the scene and its first
# frame), and the peak resident memory of the story campaign headless (with a ":memory:" store
# and with a store file, made afresh for each run) and in the window (offscreen). Each figure is
# one warm-up run and then RUNS counted runs (5 unless given), printed as min / median / max.
# Usage: bench/process.sh [BUILD_DIR] [RUNS]  (default build-bench, 5)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}
runs=${2:-5}
game=$build/familydays
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
printf 'frames 1\n' >"$tmp/first.play"
campaign=$root/tests/e2e/story_campaign.play
cd "$root"

# The median and range of a column of numbers.
summary() {
  sort -n | awk '{v[NR] = $1} END {printf "%s / %s / %s", v[1], v[int((NR + 1) / 2)], v[NR]}'
}

run() {  # label, command...
  label=$1
  shift
  : >"$tmp/figures"
  i=0
  while [ "$i" -le "$runs" ]; do
    rm -f "$tmp/store.db" "$tmp/store.db-wal" "$tmp/store.db-shm"
    /usr/bin/time -o "$tmp/one" -f '%e %M' "$@" >/dev/null 2>&1 || true
    [ "$i" -gt 0 ] && tail -n 1 "$tmp/one" >>"$tmp/figures"  # the first run warms up
    i=$((i + 1))
  done
  wall=$(cut -d' ' -f1 "$tmp/figures" | summary)
  peak=$(cut -d' ' -f2 "$tmp/figures" | awk '{printf "%.1f\n", $1 / 1024}' | summary)
  echo "$label: wall $wall s, peak $peak MiB (min / median / max of $runs)"
}

run "first frame of the main menu" "$game" --headless --store :memory: --script "$tmp/first.play"
run "first frame of GamePlay" "$game" --headless --store :memory: --scene GamePlay \
  --script "$tmp/first.play"
run "story campaign, headless, :memory: store" "$game" --headless --quiet --store :memory: \
  --script "$campaign"
run "story campaign, headless, store file" "$game" --headless --quiet --store "$tmp/store.db" \
  --script "$campaign"
SDL_AUDIODRIVER=dummy run "story campaign, window (offscreen)" "$game" --offscreen --quiet \
  --store :memory: --script "$campaign"
