#!/usr/bin/env bash
# Runs every fuzz target for a while on seeds from the tree: fuzz/run.sh BUILD_DIR SECONDS
# [libFuzzer options...]. Corpora and findings go to BUILD_DIR/fuzz-work/<target>/.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$1"
SECONDS_EACH="$2"
shift 2
WORK="$BUILD/fuzz-work"
status=0
for target in scene settings script store model; do
  dir="$WORK/$target"
  mkdir -p "$dir/corpus" "$dir/findings" "$dir/tmp"
  case "$target" in
    scene) cp "$ROOT"/scenes/*.yaml "$ROOT"/tests/engine/scenes/*.yaml "$ROOT"/fuzz/seeds/scene/* "$dir/corpus/" ;;
    settings) cp "$ROOT"/fuzz/seeds/settings/* "$dir/corpus/" ;;
    script) find "$ROOT/tests" -name '*.play' -exec cp {} "$dir/corpus/" \; ;;
    store) cp "$ROOT"/fuzz/seeds/store/* "$dir/corpus/" ;;
    model) FUZZ_MODEL_SEEDS="$dir/corpus" "$BUILD/fuzz/model_fuzz" -runs=0 "$dir/corpus" >/dev/null 2>&1 ;;
  esac
  echo "== fuzz $target (${SECONDS_EACH}s)"
  if ! (cd "$ROOT" && FUZZ_STORE_DIR="$dir/tmp" "$BUILD/fuzz/${target}_fuzz" \
          -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
          -artifact_prefix="$dir/findings/" "$@" "$dir/corpus" 2>"$dir/log"); then
    tail -n 40 "$dir/log" >&2
    status=1
  fi
  grep -E '^(Done|stat::number_of_executed_units)' "$dir/log" || true
done
exit "$status"
