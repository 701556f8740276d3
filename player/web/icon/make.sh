#!/usr/bin/env bash
# Draws the home-screen icons (icon-192.png, icon-512.png here) from icon.yaml with the native
# player's offscreen renderer: the splash screen's logo, in the game's own drawing.
#   player/web/icon/make.sh [NATIVE_BUILD_DIR]     (default: build/; scripts/test.sh makes it)
set -euo pipefail
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
ROOT="$(cd "$HERE/../../.." && pwd)"
PLAYER="$(cd "${1:-$ROOT/build}" && pwd)/familydays"
for size in 192 512; do
  "$PLAYER" --offscreen --store :memory: --scenes "$ROOT/scenes" --scene-file "$HERE/icon.yaml" \
    --size "${size}x${size}" --screenshot 0.05 "$HERE/icon-$size.png" --quiet
done
