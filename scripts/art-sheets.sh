#!/usr/bin/env bash
# Renders the turntable sheet of every model (or the ones named) with the player, offscreen, into
# docs/art/<name>.png: the front, right, back and left views, then each clip half-way through.
# Builds the player first if needed; needs python3 to lay the sheets out (art/sheets.py).
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_missing
BUILD="${BUILD_DIR:-$ROOT/build}"
configure_build "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo
work="$BUILD/art-sheets"
rm -rf "$work"
names="$(python3 "$ROOT/art/sheets.py" "$ROOT/assets" "$work" "$@")"
mkdir -p "$ROOT/docs/art"
for name in $names; do
  shot="$(head -1 "$work/$name.args")"
  "$BUILD/familydays" --offscreen --quiet --fresh-store --store "$work/$name.db" --size 1280x720 \
    --scenes "$ROOT/scenes" --script "$work/$name.play" --screenshot "$shot" "$ROOT/docs/art/$name.png"
  echo "docs/art/$name.png  $(sed -n 2p "$work/$name.args")"
done
