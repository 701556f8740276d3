# Shared by play.sh and test.sh: install what is missing, then configure and build.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
PACKAGES=(cmake g++ make pkg-config libyaml-dev libglm-dev libsqlite3-dev
          libgtest-dev libgmock-dev libbenchmark-dev clang-format clang
          libclang-rt-dev)
# Models: the glTF parser (headers) and its JSON parser.
PACKAGES+=(libtinygltf-dev nlohmann-json3-dev)
PACKAGES+=(libsdl2-dev libimgui-dev libstb-dev fonts-dejavu-core fonts-comfortaa libgl-dev libegl-dev libgl1-mesa-dri libegl-mesa0)
# The window's levels of detail for models: the mesh simplifier.
PACKAGES+=(libmeshoptimizer-dev)
# The scene schema's test and the page models' (Debian's Python with YAML, JSON Schema, numpy).
PACKAGES+=(python3 python3-yaml python3-jsonschema python3-numpy)
# The web build and its browser test (scripts/web.sh, scripts/test.sh --web) add these.
WEB_PACKAGES=(emscripten tcl libstb-dev chromium python3 brotli xz-utils
              libtinygltf-dev nlohmann-json3-dev python3-fonttools)
# The paced window benchmark (bench/paced.sh) runs in a virtual X display.
BENCH_PACKAGES=(xvfb xauth)

# install_missing [PACKAGE...]: the build's PACKAGES unless others are named.
install_missing() {
  local missing=()
  local wanted=("$@")
  ((${#wanted[@]})) || wanted=("${PACKAGES[@]}")
  for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
  fi
}

# configure_build DIR [cmake options...]
configure_build() {
  local dir="$1"
  shift
  cmake -S "$ROOT" -B "$dir" "$@" >/dev/null
  cmake --build "$dir" -j"$(nproc)"
}
