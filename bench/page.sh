#!/usr/bin/env bash
# The page's figures on a phone (bench/page_bench.js): serves the built page twice, once through
# a slow network (serve.py --link) and once plain, and runs the driver.
#   bench/page.sh [WEB_BUILD_DIR] [RUNS]      (default build-web, 3 runs)
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
WEB="$(cd "${1:-$ROOT/build-web}" && pwd)"
RUNS="${2:-3}"
LINK_KBITS=1600 LINK_RTT=150
DRIVER="${XDG_CACHE_HOME:-$HOME/.cache}/familydays/web/driver"
[ -d "$DRIVER/node_modules/puppeteer-core" ] || { echo "page.sh: run tests/web/run.sh once first (it installs the driver)" >&2; exit 2; }
port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
SLOW="$(port)" FAST="$(port)"
python3 "$ROOT/player/web/serve.py" --port "$SLOW" --directory "$WEB/page" --link "$LINK_KBITS:$LINK_RTT" 2>/dev/null &
S1=$!
python3 "$ROOT/player/web/serve.py" --port "$FAST" --directory "$WEB/page" 2>/dev/null &
S2=$!
trap 'kill $S1 $S2 2>/dev/null || true' EXIT
for p in "$SLOW" "$FAST"; do
  for _ in $(seq 50); do
    python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$p/sw.js')" 2>/dev/null && break
    sleep 0.2
  done
done
NODE_PATH="$DRIVER/node_modules" node "$ROOT/bench/page_bench.js" "http://127.0.0.1:$SLOW/" \
  "http://127.0.0.1:$FAST/" "$LINK_KBITS" "$LINK_RTT" "$RUNS"
