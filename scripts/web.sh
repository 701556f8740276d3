#!/usr/bin/env bash
# The game in a web page: installs what is missing, builds the libraries for the web once (from
# Debian's source packages, the same versions as the native build's), builds the game with
# emscripten into build-web/ and serves the page on 127.0.0.1.
#
#   scripts/web.sh [--build-only] [--port N]
#
# The libraries are cached under ${XDG_CACHE_HOME:-~/.cache}/familydays/web/, keyed by their
# versions and the toolchain's; a machine that has the cache builds only the game.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

SERVE=1
PORT="${FD_WEB_PORT:-8080}"
while (($#)); do
  case "$1" in
    --build-only) SERVE=0 ;;
    --port) PORT="$2"; shift ;;
    *) echo "usage: scripts/web.sh [--build-only] [--port N]" >&2; exit 2 ;;
  esac
  shift
done

PACKAGES+=("${WEB_PACKAGES[@]}")
install_missing

# Debian's node does not look in Debian's own node module folder for emscripten's helpers.
export NODE_PATH=/usr/share/nodejs
WEB_BUILD="${WEB_BUILD_DIR:-$ROOT/build-web}"
JOBS="$(nproc)"

# The libraries the web build compiles itself, as source packages at the installed versions.
LIBS=(libsdl2-dev libimgui-dev libyaml-dev libsqlite3-dev)
SOURCES=()
for p in "${LIBS[@]}"; do
  SOURCES+=("$(dpkg-query -W -f='${source:Package}=${source:Version}' "$p")")
done
RECIPE=1  # raise when the way the libraries are built changes
KEY="$(printf '%s\n' "${SOURCES[@]}" "$(dpkg-query -W -f='${Version}' emscripten)" "$RECIPE" |
  sha256sum | cut -c1-16)"
CACHE="${XDG_CACHE_HOME:-$HOME/.cache}/familydays/web/$KEY"
PREFIX="$CACHE/prefix"

build_libraries() {
  local work="$CACHE.work"
  rm -rf "$work"
  mkdir -p "$work/dl" "$work/src"
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"

  # A deb-src entry made from the machine's own first entry (same mirror, same key), removed
  # again whatever happens.
  local list=/etc/apt/sources.list.d/familydays-web-src.sources
  awk 'BEGIN{RS="";FS="\n"} NR==1{for(i=1;i<=NF;i++){l=$i; if(l~/^#/)continue;
       if(l~/^Types:/)l="Types: deb-src"; print l}}' /etc/apt/sources.list.d/debian.sources |
    $sudo tee "$list" >/dev/null
  trap "$sudo rm -f '$list'; $sudo apt-get update -qq || true" EXIT
  $sudo apt-get update -qq
  local s
  for s in "${SOURCES[@]}"; do
    # A mirror that moved on has only the newer version: take it and say so.
    (cd "$work/dl" && apt-get source -qq --download-only "$s" >/dev/null 2>&1) ||
      (echo "web: $s is gone from the mirror; taking ${s%%=*}'s current version" &&
        cd "$work/dl" && apt-get source -qq --download-only "${s%%=*}" >/dev/null)
  done
  $sudo rm -f "$list"
  $sudo apt-get update -qq || true
  trap - EXIT
  for f in "$work"/dl/*.orig.tar.*; do tar xf "$f" -C "$work/src"; done
  local sdl imgui libyaml sqlite
  sdl="$(ls -d "$work"/src/SDL2-*)"
  imgui="$(ls -d "$work"/src/imgui-*)"
  libyaml="$(ls -d "$work"/src/libyaml-*)"
  sqlite="$(ls -d "$work"/src/sqlite*)"
  local prefix="$work/prefix"

  # SDL2: static, no threads. Its configure is slow under emcc (hundreds of checks), hence the
  # cache.
  emcmake cmake -S "$sdl" -B "$work/build-sdl" -DCMAKE_BUILD_TYPE=Release -DSDL_SHARED=OFF \
    -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF -DCMAKE_INSTALL_PREFIX="$prefix" >/dev/null
  cmake --build "$work/build-sdl" -j"$JOBS" >/dev/null
  cmake --install "$work/build-sdl" >/dev/null

  # libyaml, with the pkg-config file the build looks for.
  emcmake cmake -S "$libyaml" -B "$work/build-yaml" -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTING=OFF -DINSTALL_CMAKE_DIR=lib/cmake/yaml \
    -DCMAKE_INSTALL_PREFIX="$prefix" >/dev/null
  cmake --build "$work/build-yaml" -j"$JOBS" >/dev/null
  cmake --install "$work/build-yaml" >/dev/null
  mkdir -p "$prefix/lib/pkgconfig"
  printf 'prefix=%s\nName: yaml\nDescription: libyaml\nVersion: %s\nCflags: -I${prefix}/include\nLibs: -L${prefix}/lib -lyaml\n' \
    "$PREFIX" "${libyaml##*-}" >"$prefix/lib/pkgconfig/yaml-0.1.pc"

  # SQLite: Debian ships the canonical tree; the host compiler and tclsh make the amalgamation.
  mkdir -p "$work/sqlite-host" "$prefix/lib" "$prefix/include"
  (cd "$work/sqlite-host" && "$sqlite/configure" --disable-tcl >/dev/null && make sqlite3.c >/dev/null)
  emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 \
    -DSQLITE_OMIT_DEPRECATED -c "$work/sqlite-host/sqlite3.c" -o "$work/sqlite-host/sqlite3.o"
  emar rcs "$prefix/lib/libsqlite3.a" "$work/sqlite-host/sqlite3.o"
  cp "$work/sqlite-host/sqlite3.h" "$work/sqlite-host/sqlite3ext.h" "$prefix/include/"

  # Dear ImGui is compiled into the game; glm and stb are headers. Never the host's /usr/include
  # on an emcc line: copies only.
  cp -r "$imgui" "$prefix/imgui"
  cp -r /usr/include/glm "$prefix/include/"
  cp /usr/include/stb/stb_image_write.h "$prefix/include/"
  echo "${SOURCES[*]}" >"$prefix/versions"
  rm -rf "$PREFIX"
  mkdir -p "$CACHE"
  mv "$prefix" "$PREFIX"
  rm -rf "$work"
}

if [ ! -f "$PREFIX/versions" ]; then
  echo "web: building the libraries for the web into $CACHE (once, a few minutes)"
  start=$SECONDS
  mkdir -p "$(dirname "$CACHE")"
  # The libraries' own compiler chatter goes to a log, shown when something fails.
  set +e
  (set -e; build_libraries) >"$CACHE.log" 2>&1
  rc=$?
  set -e
  if ((rc)); then
    tail -n 40 "$CACHE.log"
    echo "web: building the libraries failed (log: $CACHE.log)" >&2
    exit "$rc"
  fi
  echo "web: libraries ready in $((SECONDS - start)) s"
else
  echo "web: libraries from the cache ($(cat "$PREFIX/versions"))"
fi

# The page's JavaScript minifier, at the version this emscripten was made with (npm's; Debian's
# is years older than the JavaScript emscripten writes). Without it the page is built unminified.
CLOSURE_DIR="$(dirname "$CACHE")/closure-20220104"
CLOSURE="$CLOSURE_DIR/node_modules/google-closure-compiler/cli.js"
if [ ! -f "$CLOSURE" ]; then
  mkdir -p "$CLOSURE_DIR"
  [ -f "$CLOSURE_DIR/package.json" ] || echo '{"private": true}' >"$CLOSURE_DIR/package.json"
  (cd "$CLOSURE_DIR" &&
    npm install --no-audit --no-fund google-closure-compiler@20220104.0.0 >/dev/null 2>&1) ||
    echo "web: the closure compiler did not install; the page's JavaScript stays unminified"
fi
[ -f "$CLOSURE" ] || CLOSURE=""

emcmake cmake -S "$ROOT" -B "$WEB_BUILD" -DCMAKE_BUILD_TYPE=MinSizeRel -DFD_WEB_PREFIX="$PREFIX" \
  -DFD_TESTS=OFF -DFD_BENCH=OFF -DFD_WERROR=ON -DFD_WEB_CLOSURE="$CLOSURE" \
  "-DCMAKE_CROSSCOMPILING_EMULATOR=$(command -v node);--no-experimental-fetch" >/dev/null
cmake --build "$WEB_BUILD" -j"$JOBS"
echo "web: page built in $WEB_BUILD/page"

if ((SERVE)); then
  echo "web: serving http://127.0.0.1:$PORT/ (Ctrl-C to stop)"
  cd "$WEB_BUILD/page" && exec python3 -m http.server "$PORT" --bind 127.0.0.1
fi
