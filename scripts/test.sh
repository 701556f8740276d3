#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and runs every test:
# unit tests, playtest scripts, and the layering and formatting checks.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_missing
BUILD="${BUILD_DIR:-$ROOT/build}"
configure_build "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFD_WERROR=ON "$@"
bash "$ROOT/scripts/check.sh"
cd "$BUILD"
ctest --output-on-failure -j"$(nproc)" --timeout 300
