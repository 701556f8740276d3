#!/usr/bin/env bash
# The level buttons' and loading screen's pictures, assets/ui/level-N.png (the story levels) and
# mission-N.png: each script in docs/screens/levels/ plays its level in the offscreen window, and
# the world alone, as the level's camera shows it when play starts (the second time on the
# script's "# shots:" line), is saved scaled down to 320x180. Drawn at 1280x720 and filtered down,
# so edges come out smooth.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_missing
BUILD="${BUILD_DIR:-$ROOT/build}"
configure_build "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo
mkdir -p "$ROOT/assets/ui"
for script in "$ROOT"/docs/screens/levels/*.play; do
  name="$(basename "$script" .play)"  # story_level0, mission_level2
  read -r -a times < <(sed -n '1s/^# shots: //p' "$script")
  n=$((${name##*level} + 1))
  kind=level
  [[ "$name" == mission_* ]] && kind=mission
  out="$ROOT/assets/ui/$kind-$n.png"
  "$BUILD/familydays" --offscreen --quiet --store ":memory:" --size 1280x720 --thumbnail 320x180 \
    --scenes "$ROOT/scenes" --script "$script" --screenshot "${times[1]}" "$out" >/dev/null
  echo "assets/ui/$kind-$n.png"
done
