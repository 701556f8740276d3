#!/usr/bin/env bash
# Static checks: the runtime never includes the game, its folders include each other one way only
# (no loop of folder includes, scripts/layers.py), and the sources follow .clang-format.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"
if grep -rnE '#include +"(game|player)/' engine/; then
  echo "check: engine/ must not include game/ or player/" >&2
  exit 1
fi
if grep -rnE '#include +"player/' game/; then
  echo "check: game/ must not include player/" >&2
  exit 1
fi
if ! /usr/bin/python3 scripts/layers.py "$ROOT" >&2; then
  echo "check: engine/ folders must include each other one way (see engine/README.md)" >&2
  exit 1
fi
files=$(git ls-files --cached --others --exclude-standard '*.h' '*.cpp')
if [ -n "$files" ] && ! clang-format --dry-run -Werror $files 2>/dev/null; then
  echo "check: some files do not follow .clang-format (run clang-format -i)" >&2
  clang-format --dry-run $files 2>&1 | grep -E '^[^ ]+:[0-9]+' | cut -d: -f1 | sort -u >&2
  exit 1
fi
echo "check: layering and formatting ok"
