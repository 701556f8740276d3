#!/usr/bin/env bash
# Installs what is missing, builds the game and plays it in a window, from the splash screen.
# Without a display the game says so in one line and runs headless (20 seconds when no options
# are given). Options go to the game (see docs/player.md and docs/scripts.md), e.g.
# --script FILE, --headless, --size 1600x900, --screenshot 3 shot.png, --record session.play.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_missing
configure_build "$ROOT/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cd "$ROOT"
if (($# == 0)) && [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  set -- --run 20
fi
exec "$ROOT/build/familydays" --scenes "$ROOT/scenes" "$@"
