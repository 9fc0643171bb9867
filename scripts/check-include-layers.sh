#!/usr/bin/env bash
# The program's folders are layers: a folder may include its own headers and
# those of the folders below it, never one above. Fails with every include
# that points upward (or into a folder the table does not know).
#   scripts/check-include-layers.sh [SOURCE_DIR]
set -uo pipefail
root="${1:-$(dirname "$0")/..}"
cd "$root" || exit 2

# Bottom first: the layer of each folder.
declare -A layer=(
  [platform]=0  # the graphics and input layer and its drivers
  [texts]=1     # the user texts: one table per language, the language chosen
  [capture]=1   # pictures and films of the presented frames (PNG, GIF)
  [waves]=1     # profiles, the wave table, the drawn tables: pure computation
  [core]=2      # the simulation record, kinematics, clocks, the twins' controller
  [screen]=3    # everything drawn: frame, panels, read-outs, modes, help, dialog
  [editor]=4    # the wave editor's interaction and its working buffers
  [scene]=4     # scene files: what the teacher set up, written and read back
  [app]=5       # main(), the pass and the dispatcher: compute, then show
)

bad=0
files=0
for dir in "${!layer[@]}"; do
  for file in "$dir"/*.h "$dir"/*.cpp; do
    [ -e "$file" ] || continue
    files=$((files + 1))
    while IFS= read -r line; do
      number="${line%%:*}"
      target="$(sed -E 's/^[0-9]+:[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]*)".*/\1/' <<<"$line")"
      case "$target" in
        */*) ;;
        *) continue ;;  # a generated header beside the source (fonts)
      esac
      to="${target%%/*}"
      if [ -z "${layer[$to]+x}" ]; then
        echo "$file:$number: includes $target, outside the program's layers"
        bad=$((bad + 1))
      elif [ "${layer[$to]}" -gt "${layer[$dir]}" ]; then
        echo "$file:$number: includes $target: $dir/ is below $to/"
        bad=$((bad + 1))
      fi
    done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file")
  done
done

if [ "$files" -eq 0 ]; then
  echo "no source files found under $root"
  exit 1
fi
if [ "$bad" -ne 0 ]; then
  echo "$bad include(s) point the wrong way; the layers, bottom first: platform, texts capture waves, core, screen, editor scene, app"
  exit 1
fi
echo "$files files, every include points down or sideways"
