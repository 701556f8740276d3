#!/usr/bin/env bash
# Renders the screenshots of docs/player.md: each tour in docs/screens/tours plays in the
# offscreen window at a desktop size and a phone's two ways; a "# shot SECONDS NAME" line of a
# tour saves docs/screens/NAME-WxH.png at that time of its run. Needs a built player (./build).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${BUILD_DIR:-$ROOT/build}"
for tour in "$ROOT"/docs/screens/tours/*.play; do
  for size in 1280x720 844x390 390x844; do
    args=()
    while read -r _ _ seconds name; do
      args+=(--screenshot "$seconds" "$ROOT/docs/screens/$name-$size.png")
    done < <(grep -E '^# shot [0-9.]+ [a-z0-9_]+$' "$tour")
    "$BUILD/familydays" --scenes "$ROOT/scenes" --store :memory: --quiet --offscreen \
      --size "$size" --script "$tour" "${args[@]}" >/dev/null
  done
done
