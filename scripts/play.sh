#!/usr/bin/env bash
# Installs what is missing, builds the game and plays it. Until the windowed player exists the
# game runs headless; pass the runner's flags (see docs/scripts.md), e.g. --script FILE.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_missing
configure_build "$ROOT/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cd "$ROOT"
if (($# == 0)); then
  set -- --run 20
fi
exec "$ROOT/build/familydays" --headless --scenes "$ROOT/scenes" "$@"
