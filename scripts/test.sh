#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and runs every test:
# unit tests, playtest scripts, and the layering and formatting checks. With --web it then
# builds the game for the web and tests it too: the playtests under node and the page in
# headless Chromium (tests/web/run.sh; the first run builds the web libraries, a few minutes).
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
WEB=0
ARGS=()
for a in "$@"; do
  if [ "$a" = --web ]; then WEB=1; else ARGS+=("$a"); fi
done
install_missing
BUILD="${BUILD_DIR:-$ROOT/build}"
configure_build "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFD_WERROR=ON ${ARGS[@]+"${ARGS[@]}"}
bash "$ROOT/scripts/check.sh"
(cd "$BUILD" && ctest --output-on-failure -j"$(nproc)" --timeout 300)
if ((WEB)); then
  echo "== web =="
  bash "$ROOT/tests/web/run.sh" "$BUILD"
fi
