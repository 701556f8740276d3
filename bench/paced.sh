#!/usr/bin/env bash
# The windowed player's paced frames: player_bench's BM_WindowFramesPaced in a real window on a
# virtual X display (Xvfb), 1280 x 720 at 60 frames a second. Installs Xvfb when missing.
# Usage: bench/paced.sh [BUILD_DIR] [benchmark options...]  (default build-bench)
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/common.sh"
install_missing "${BENCH_PACKAGES[@]}"
build="${1:-$ROOT/build-bench}"
shift || true
SDL_AUDIODRIVER=dummy exec xvfb-run -a -s "-screen 0 1280x720x24" "$build/bench/player_bench" \
  --benchmark_filter=Paced "$@"
