#!/usr/bin/env bash
# The web build's tests: every playtest script through the web build's runner under node must
# give the native runner's exit code, output and dump; then the page in headless Chromium
# (page_test.js) and its data packs with the network tampered with (packs_test.js). Builds what
# is missing first (scripts/web.sh --build-only).
#   tests/web/run.sh [NATIVE_BUILD_DIR]     (default: build/)
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
NATIVE="$(cd "${1:-$ROOT/build}" && pwd)"
WEB="${WEB_BUILD_DIR:-$ROOT/build-web}"
export WEB_BUILD_DIR="$WEB"
bash "$ROOT/scripts/web.sh" --build-only

OUT="$WEB/test"
rm -rf "$OUT"
mkdir -p "$OUT"
failed=0

echo "== playtests: web runner under node against the native runner =="
cd "$ROOT"
while IFS= read -r script; do
  name="${script#tests/}"
  for side in native web; do
    store="$OUT/${name//\//_}.$side.db"
    if [ "$side" = native ]; then run=("$NATIVE/familydays"); else
      run=(node --no-experimental-fetch "$WEB/familydays.js"); fi
    set +e
    "${run[@]}" --headless --quiet --store "$store" --fresh-store --scenes scenes --script "$script" \
      --dump >"$OUT/$side.out" 2>"$OUT/$side.err"
    echo $? >"$OUT/$side.code"
    set -e
  done
  if cmp -s "$OUT/native.out" "$OUT/web.out" && cmp -s "$OUT/native.err" "$OUT/web.err" &&
    cmp -s "$OUT/native.code" "$OUT/web.code"; then
    echo "same  $name (exit $(cat "$OUT/web.code"))"
  else
    echo "DIFF  $name: exit $(cat "$OUT/native.code") native, $(cat "$OUT/web.code") web"
    diff "$OUT/native.out" "$OUT/web.out" | head -5 || true
    diff "$OUT/native.err" "$OUT/web.err" | head -5 || true
    failed=1
  fi
done < <(find tests -name '*.play' | sort)

echo "== the page in headless Chromium =="
# For bench/README.md: the page's files as a browser fetches them compressed.
for f in index.wasm index.js $(cat "$WEB/page/packs.txt"); do
  printf 'size  %s: %s B brotli, %s B gzip (%s B raw)\n' "$f" "$(wc -c <"$WEB/page/$f.br")" \
    "$(wc -c <"$WEB/page/$f.gz")" "$(wc -c <"$WEB/page/$f")"
done
# puppeteer-core only (it downloads no browser); the system's Chromium does the work.
DRIVER="${XDG_CACHE_HOME:-$HOME/.cache}/familydays/web/driver"
if [ ! -d "$DRIVER/node_modules/puppeteer-core" ]; then
  mkdir -p "$DRIVER"
  [ -f "$DRIVER/package.json" ] || echo '{"private": true}' >"$DRIVER/package.json"
  (cd "$DRIVER" && npm install --no-audit --no-fund puppeteer-core@24.43.1 >/dev/null)
fi
PORT="$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
# A copy is served: the test turns it into a new build to see the page update itself.
cp -a "$WEB/page" "$OUT/site"
python3 "$ROOT/player/web/serve.py" --port "$PORT" --directory "$OUT/site" >"$OUT/http.log" 2>&1 &
SERVER=$!
trap 'kill $SERVER 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$PORT/')" 2>/dev/null && break
  sleep 0.1
done
NODE_PATH="$DRIVER/node_modules" node "$ROOT/tests/web/page_test.js" "http://127.0.0.1:$PORT/" "$OUT" "$OUT/site" ||
  failed=1
NODE_PATH="$DRIVER/node_modules" node "$ROOT/tests/web/packs_test.js" "http://127.0.0.1:$PORT/" ||
  failed=1
exit $failed
