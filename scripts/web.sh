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
JOBS="${FD_JOBS:-$(nproc)}"

# The libraries the web build compiles itself, as source packages at the installed versions.
LIBS=(libsdl2-dev libimgui-dev libyaml-dev libsqlite3-dev)
SOURCES=()
for p in "${LIBS[@]}"; do
  SOURCES+=("$(dpkg-query -W -f='${source:Package}=${source:Version}' "$p")")
done
RECIPE=2  # raise when the way the libraries are built changes
KEY="$(printf '%s\n' "${SOURCES[@]}" "$(dpkg-query -W -f='${Version}' emscripten)" "$RECIPE" |
  sha256sum | cut -c1-16)"
CACHE="${XDG_CACHE_HOME:-$HOME/.cache}/familydays/web/$KEY"
PREFIX="$CACHE/prefix"

# source_entries DIR: writes deb-src entries for this release's Debian entries into DIR, read
# from either format of the machine's apt sources: deb822 stanzas (/etc/apt/sources.list.d/
# *.sources) and one-line entries (/etc/apt/sources.list, sources.list.d/*.list).
source_entries() {
  local out="$1" codename f
  codename="$(. /etc/os-release && echo "${VERSION_CODENAME:-}")"
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk -v c="$codename" 'BEGIN{RS="";FS="\n"} {
        keep=0; off=0; body=""
        for(i=1;i<=NF;i++){l=$i; if(l~/^#/)continue
          if(l~/^Types:/ && l~/[ \t]deb([ \t]|$)/){keep++; l="Types: deb-src"}
          if(l~/^Suites:/ && (c=="" || index(l, c)))keep++
          if(l~/^Enabled:[ \t]*no/)off=1
          body=body l "\n"}
        if(keep==2 && !off)printf "%s\n", body}' "$f" >"$out/$(basename "$f")"
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    awk -v c="$codename" '$1=="deb" {
        n=2; if($2~/^\[/)while(n<=NF && $n!~/\]$/)n++; if($2~/^\[/)n++
        if(c=="" || index($(n+1), c)==1){sub(/^deb/, "deb-src"); print}}' "$f" \
      >"$out/$(basename "$f" .list).list"
  done
  if ! cat "$out"/* 2>/dev/null | grep -q '^\(deb-src\|Types: deb-src\)'; then
    echo "web: no Debian entry in /etc/apt/sources.list or /etc/apt/sources.list.d/" >&2
    return 1
  fi
}

build_libraries() {
  local work="$CACHE.work"
  rm -rf "$work"
  mkdir -p "$work/dl" "$work/src"
  # apt-get works on a private copy of its state: deb-src entries made from the machine's own
  # Debian entries (same mirror, same keys), its own package lists. The machine's sources and
  # lists are never touched, whatever happens, and no root is needed.
  local apt="$work/apt"
  mkdir -p "$apt/lists/partial" "$apt/parts"
  source_entries "$apt/parts"
  local opts=(-o "Dir::Etc::SourceList=$apt/none.list" -o "Dir::Etc::SourceParts=$apt/parts"
    -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache" -o "APT::Sandbox::User=root")
  apt-get "${opts[@]}" update -qq
  local s
  for s in "${SOURCES[@]}"; do
    # A mirror that moved on has only the newer version: take it and say so.
    (cd "$work/dl" && apt-get "${opts[@]}" source -qq --download-only "$s" >/dev/null 2>&1) ||
      (echo "web: $s is gone from the mirror; taking ${s%%=*}'s current version" &&
        cd "$work/dl" && apt-get "${opts[@]}" source -qq --download-only "${s%%=*}" >/dev/null)
  done
  for f in "$work"/dl/*.orig.tar.*; do tar xf "$f" -C "$work/src"; done
  local sdl imgui libyaml sqlite
  sdl="$(ls -d "$work"/src/SDL2-*)"
  imgui="$(ls -d "$work"/src/imgui-*)"
  libyaml="$(ls -d "$work"/src/libyaml-*)"
  sqlite="$(ls -d "$work"/src/sqlite*)"
  local prefix="$work/prefix"

  # SDL2: static, no threads. Its configure is slow under emcc (hundreds of checks), hence the
  # cache.
  emcmake cmake -S "$sdl" -B "$work/build-sdl" -DCMAKE_BUILD_TYPE=MinSizeRel "-DCMAKE_C_FLAGS_MINSIZEREL=-Oz -DNDEBUG" -DSDL_SHARED=OFF \
    -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF -DCMAKE_INSTALL_PREFIX="$prefix" >/dev/null
  cmake --build "$work/build-sdl" -j"$JOBS" >/dev/null
  cmake --install "$work/build-sdl" >/dev/null

  # libyaml, with the pkg-config file the build looks for.
  emcmake cmake -S "$libyaml" -B "$work/build-yaml" -DCMAKE_BUILD_TYPE=MinSizeRel "-DCMAKE_C_FLAGS_MINSIZEREL=-Oz -DNDEBUG" \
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
  emcc -Oz -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 \
    -DSQLITE_OMIT_DEPRECATED -DSQLITE_OMIT_PROGRESS_CALLBACK -DSQLITE_OMIT_SHARED_CACHE \
    -DSQLITE_OMIT_DECLTYPE -DSQLITE_MAX_EXPR_DEPTH=0 \
    -c "$work/sqlite-host/sqlite3.c" -o "$work/sqlite-host/sqlite3.o"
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

# Two builds at once (two checkouts on one machine) would share the work folder: the second
# waits for the first and takes its result.
mkdir -p "$(dirname "$CACHE")"
exec 9>"$CACHE.lock"
if [ ! -f "$PREFIX/versions" ] && ! flock -n 9; then
  echo "web: another build is making the libraries; waiting for it"
  flock 9
fi
if [ ! -f "$PREFIX/versions" ]; then
  echo "web: building the libraries for the web into $CACHE (once, a few minutes)"
  start=$SECONDS
  # The libraries' own compiler chatter goes to a log, shown when something fails.
  set +e
  (set -e; build_libraries) >"$CACHE.log" 2>&1
  rc=$?
  set -e
  if ((rc)); then
    tail -n 40 "$CACHE.log" | cut -c1-400
    echo "web: building the libraries failed (log: $CACHE.log)" >&2
    exit "$rc"
  fi
  echo "web: libraries ready in $((SECONDS - start)) s"
else
  echo "web: libraries from the cache ($(cat "$PREFIX/versions"))"
fi
exec 9>&-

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

# A build folder configured with other libraries (another recipe or versions) starts its
# configuration afresh: the paths CMake found for them would otherwise stay.
FRESH=()
if [ -f "$WEB_BUILD/CMakeCache.txt" ] && grep -o "/[0-9a-f]\{16\}/prefix" "$WEB_BUILD/CMakeCache.txt" |
  grep -vqxF "/$KEY/prefix"; then
  echo "web: the build folder was configured with other libraries; configuring it afresh"
  FRESH=(--fresh)
fi
emcmake cmake ${FRESH[@]+"${FRESH[@]}"} -S "$ROOT" -B "$WEB_BUILD" -DCMAKE_BUILD_TYPE=MinSizeRel \
  -DFD_WEB_PREFIX="$PREFIX" \
  -DFD_TESTS=OFF -DFD_BENCH=OFF -DFD_WERROR=ON -DFD_WEB_CLOSURE="$CLOSURE" \
  "-DCMAKE_CROSSCOMPILING_EMULATOR=$(command -v node);--no-experimental-fetch" >/dev/null
cmake --build "$WEB_BUILD" -j"$JOBS"
echo "web: page built in $WEB_BUILD/page"

if ((SERVE)); then
  echo "web: serving http://127.0.0.1:$PORT/ (Ctrl-C to stop)"
  exec python3 "$ROOT/player/web/serve.py" --port "$PORT" --directory "$WEB_BUILD/page"
fi
