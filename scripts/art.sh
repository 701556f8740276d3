#!/usr/bin/env bash
# Rebuilds the models in assets/ from their scripts in art/ with Blender, which it installs when
# missing. With no names every model is rebuilt; a name is an asset (dad, van) or a script of
# art/models (people rebuilds the whole cast):  scripts/art.sh dad van
# Playing and testing never need this: the built .glb files are kept in the repository.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if ! command -v blender >/dev/null; then
  echo "Installing: blender"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq blender
fi
mkdir -p "$ROOT/assets"
built=()
for script in "$ROOT"/art/models/*.py; do
  base="$(basename "$script" .py)"
  names=()
  if (($#)); then
    match=0
    for n in "$@"; do
      if [ "$n" = "$base" ]; then match=1; fi
    done
    if ((match == 0)); then names=("$@"); fi
  fi
  log="$(blender -b --factory-startup --python-exit-code 1 -P "$ROOT/art/run.py" -- \
    "$script" "$ROOT/assets" ${names[@]+"${names[@]}"} 2>&1)" || {
    echo "$log" >&2
    echo "art.sh: art/models/$base.py failed" >&2
    exit 1
  }
  while read -r _ name bytes _; do
    echo "assets/$name.glb  $bytes bytes"
    built+=("$name" "$base")
  done < <(grep '^built ' <<<"$log")
done
for n in "$@"; do
  if [[ " ${built[*]-} " != *" $n "* ]]; then
    echo "art.sh: no script in art/models builds \"$n\"" >&2
    exit 1
  fi
done

# The sizes table closing docs/art.md follows what is in assets/.
doc="$ROOT/docs/art.md"
if grep -q '^## Sizes' "$doc"; then
  head="$(sed '/^## Sizes/,$d' "$doc")"
  {
    printf '%s\n## Sizes\n\n' "$head"
    echo "Bytes as shipped (the \`.glb\` files are served as they are), written by \`scripts/art.sh\`:"
    echo
    echo "| asset | bytes |"
    echo "|---|---|"
    total=0
    for f in "$ROOT"/assets/*.glb; do
      n=$(stat -c %s "$f")
      total=$((total + n))
      printf '| %s | %s |\n' "$(basename "$f" .glb)" "$n"
    done
    printf '| **all** | **%s** |\n' "$total"
  } >"$doc.new"
  mv "$doc.new" "$doc"
fi
