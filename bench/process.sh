#!/bin/sh
# Whole-process figures of the game executable, measured from outside: start-up to the first
# frame of the main menu and of GamePlay, and peak memory of the story playthrough headless and
# in the window (offscreen). Usage: bench/process.sh [BUILD_DIR]  (default build-bench)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}
game=$build/familydays
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
printf 'frames 1\n' >"$tmp/first.play"
campaign=$root/tests/e2e/story_campaign.play
cd "$root"

run() {  # label, command...
  label=$1
  shift
  echo "== $label"
  if command -v farm-bench >/dev/null 2>&1; then
    farm-bench -n 5 --timeout 600 -- "$@"
  else
    /usr/bin/time -f 'wall %e s, peak %M KiB' "$@" >/dev/null
  fi
}

run "first frame of the main menu" "$game" --headless --store :memory: --script "$tmp/first.play"
run "first frame of GamePlay" "$game" --headless --store :memory: --scene GamePlay \
  --script "$tmp/first.play"
run "story playthrough, headless" "$game" --headless --quiet --store :memory: --script "$campaign"
SDL_AUDIODRIVER=dummy run "story playthrough, window (offscreen)" "$game" --offscreen --quiet \
  --store :memory: --script "$campaign"
