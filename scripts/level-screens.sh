#!/usr/bin/env bash
# Pictures of every level for docs/screens/: each script in docs/screens/levels/ plays a level
# and names, on its first line ("# shots: T1 T2 T3"), the times of its objective panel, of play
# from the spawn and of its main task; the player renders them offscreen as
# docs/screens/<level>_objective.png, _play.png and _task.png. SIZE=WxH picks another window.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_missing
BUILD="${BUILD_DIR:-$ROOT/build}"
configure_build "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo
size="${SIZE:-1280x720}"
suffix=""
[ "$size" = 1280x720 ] || suffix="_$size"
for script in "$ROOT"/docs/screens/levels/*.play; do
  name="$(basename "$script" .play)"
  read -r -a times < <(sed -n '1s/^# shots: //p' "$script")
  args=()
  for i in 0 1 2; do
    what=(objective play task)
    args+=(--screenshot "${times[$i]}" "$ROOT/docs/screens/${name}_${what[$i]}$suffix.png")
  done
  "$BUILD/familydays" --offscreen --quiet --store ":memory:" --size "$size" \
    --scenes "$ROOT/scenes" --script "$script" "${args[@]}"
  echo "docs/screens/${name}_{objective,play,task}$suffix.png"
done
