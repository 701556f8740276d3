#!/usr/bin/env bash
# The windowed player's paced frames: player_bench's BM_WindowFramesPaced in a real window on a
# virtual X display (Xvfb), 1280 x 720 at 60 frames a second, RUNS times one after the other.
# Prints one line a run: the load average beside it, pass or fail, P99 and worst frame, what made
# the frames that missed their slot miss it, and the baseline run beside it (BM_PacedWaitsAlone:
# the same waits with nothing drawn, what the machine allows); the last line counts the runs
# that passed.
# Each run's frame-by-frame breakdown of the missed frames is kept in a log, named at the end.
# Installs Xvfb when missing. Exits non-zero unless every run passed.
# Usage: bench/paced.sh [BUILD_DIR] [RUNS] [benchmark options...]  (default build-bench, 3)
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/common.sh"
install_missing "${BENCH_PACKAGES[@]}"
build="${1:-$ROOT/build-bench}"
runs="${2:-3}"
shift 2 || shift $# || true
[[ "$runs" =~ ^[1-9][0-9]*$ ]] || { echo "paced.sh: RUNS must be a count, not '$runs'" >&2; exit 2; }
logs="$(mktemp -d "${TMPDIR:-/tmp}/paced.XXXXXX")"
passed=0
for ((run = 1; run <= runs; run++)); do
  load="$(cut -d' ' -f1-3 /proc/loadavg)"
  log="$logs/run-$run.log"
  SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x720x24" "$build/bench/player_bench" \
    --benchmark_filter=Paced "$@" >"$log" 2>&1 || true
  line="$(grep 'BM_WindowFramesPaced' "$log" | tail -n1)"
  alone="$(grep 'BM_PacedWaitsAlone' "$log" | tail -n1)"
  after="$(cut -d' ' -f1-3 /proc/loadavg)"
  floor="$(sed -nE 's/.*P99_ms=([0-9.]+).*max_ms=([0-9.]+).*/waits alone: P99 \1 ms, worst \2 ms/p' <<<"$alone")"
  if [[ "$line" == *"ERROR OCCURRED"* ]]; then
    echo "run $run: FAIL  load $load -> $after  ${line#*ERROR OCCURRED: }; $floor"
  elif [[ "$line" == *P99_ms=* ]]; then
    passed=$((passed + 1))
    p99="$(sed -E 's/.*P99_ms=([0-9.]+).*/\1/' <<<"$line")"
    worst="$(sed -E 's/.*max_ms=([0-9.]+).*/\1/' <<<"$line")"
    label="$(sed -E 's/.*over_25ms=[0-9.]+ *//' <<<"$line")"
    echo "run $run: pass  load $load -> $after  P99 $p99 ms, worst $worst ms; $label; $floor"
  else
    echo "run $run: FAIL  load $load -> $after  the benchmark did not run:"
    tail -n5 "$log"
  fi
done
echo "paced window: $passed of $runs runs passed (breakdowns in $logs)"
((passed == runs))
