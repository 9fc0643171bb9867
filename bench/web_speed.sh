#!/usr/bin/env bash
# The program's speed natively and in the browser, one run on this machine,
# optionally beside an older build measured in the same run, rounds
# alternating (see bench/web_speed.mjs for what is measured and printed):
#   bench/web_speed.sh [OPTIONS] [WEB_FOLDER [SECONDS [ROUNDS [NATIVE_BUILD_DIR]]]]
# WEB_FOLDER defaults to build-web/web (build it first: see HACKING.md); the
# native side is bench/web_speed.cc linked against NATIVE_BUILD_DIR's
# libraries (default build-webspeed, configured here as a release build when
# it is no build yet), run in its SDL window on a private Xvfb of each
# screen size. Each of ROUNDS rounds (default 3) measures SECONDS (default 5)
# per figure on each side.
# OPTIONS:
#   --old-web DIR     an older browser build's web folder ...
#   --old-build DIR   ... and an older native build (any tree's build
#                     folder: its libraries with its own tree's headers,
#                     measured with this tree's bench/web_speed.cc)
#   --quotas LIST     CPU quotas for the native program (default 1/4,1/6;
#                     "" for none), set by bench/cpu_quota.sh
#   --rates LIST      Chromium's CPU throttling rates (default 1,4,6)
#   --sizes LIST      native screen sizes (default 1024x768,1920x1080)
# Builds use at most 6 jobs (BENCH_JOBS to change).
set -euo pipefail
# Folders given are read from the caller's directory, the defaults from the
# tree's top.
caller="$PWD"
cd "$(dirname "$0")/.."
tree="$PWD"
given() { case "$1" in /*) printf '%s' "$1" ;; *) printf '%s' "$caller/$1" ;; esac; }

usage() {
  sed -n '2,21p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
}

old_web="" old_build="" quotas="1/4,1/6" rates="1,4,6" sizes="1024x768,1920x1080"
positional=()
while [ $# -gt 0 ]; do
  case "$1" in
    --old-web | --old-build | --quotas | --rates | --sizes)
      [ $# -ge 2 ] || usage
      case "$1" in
        --old-web) old_web="$(given "$2")" ;;
        --old-build) old_build="$(given "$2")" ;;
        --quotas) quotas="$2" ;;
        --rates) rates="$2" ;;
        --sizes) sizes="$2" ;;
      esac
      shift 2
      ;;
    -h | --help) usage ;;
    -*) echo "web_speed.sh: unknown option $1" >&2; usage ;;
    *) positional+=("$1"); shift ;;
  esac
done
[ ${#positional[@]} -le 4 ] || usage
web="build-web/web" native="build-webspeed"
[ -z "${positional[0]:-}" ] || web="$(given "${positional[0]}")"
seconds="${positional[1]:-5}"
rounds="${positional[2]:-3}"
[ -z "${positional[3]:-}" ] || native="$(given "${positional[3]}")"
if { [ -n "$old_web" ] && [ -z "$old_build" ]; } || { [ -z "$old_web" ] && [ -n "$old_build" ]; }; then
  echo "web_speed.sh: --old-web and --old-build go together" >&2
  exit 2
fi
for s in ${sizes//,/ }; do
  [[ "$s" =~ ^[0-9]+x[0-9]+$ ]] || { echo "web_speed.sh: not a screen size: $s" >&2; exit 2; }
done
case ",$sizes," in *,1024x768,*) ;; *) sizes="1024x768,$sizes" ;; esac
for d in "$web" ${old_web:+"$old_web"}; do
  [ -f "$d/index.html" ] || { echo "web_speed.sh: $d holds no index.html (build the browser version first)" >&2; exit 2; }
done
jobs="${BENCH_JOBS:-$(($(nproc) < 6 ? $(nproc) : 6))}"

art="$native/web-speed"
mkdir -p "$art"
art="$(realpath "$art")"

# build_native BUILD_DIR OUT: this tree's bench/web_speed.cc against the
# build's libraries and the headers of the tree it was configured from.
build_native() {
  local dir="$1" out="$2" src type
  [ -f "$dir/CMakeCache.txt" ] || { echo "web_speed.sh: $dir is no CMake build" >&2; exit 2; }
  src="$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$dir/CMakeCache.txt")"
  type="$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$dir/CMakeCache.txt")"
  [ "$type" = Release ] || echo "web_speed.sh: warning: $dir is a '$type' build, not Release" >&2
  cmake --build "$dir" -j "$jobs" --target korvelande >>"$art/cmake.log"
  # Linked as the build links the program (its libraries, relative to the
  # build folder), the program's main() replaced by the benchmark's.
  local libs
  libs="$(sed -n 's/.* -o korvelande  *//p' "$dir/CMakeFiles/korvelande.dir/link.txt")"
  [ -n "$libs" ] || { echo "web_speed.sh: $dir links no korvelande" >&2; exit 2; }
  # shellcheck disable=SC2086  # the link line's words
  (cd "$dir" && g++ -std=c++20 -O2 -I"$src" "$tree/bench/web_speed.cc" $libs -pthread -o "$out")
}

: >"$art/cmake.log"
if [ ! -f "$native/CMakeCache.txt" ]; then
  cmake -S . -B "$native" -DCMAKE_BUILD_TYPE=Release -DKORVELANDE_TESTS=OFF >>"$art/cmake.log"
fi
build_native "$native" "$art/web_speed_native"
side_args=(--web "$web" --native "$art/web_speed_native")
if [ -n "$old_build" ]; then
  build_native "$old_build" "$art/web_speed_native-old"
  side_args+=(--old-web "$old_web" --old-native "$art/web_speed_native-old")
fi

# One X server per screen size: the program fits its largest mode to it
# (1024x768: the mode the page also shows, fitted to a 1024x768 room).
xvfbs=()
cleanup() {
  local i
  for i in "${xvfbs[@]}"; do
    kill "$i" 2>/dev/null
    wait "$i" 2>/dev/null
  done
  return 0
}
trap cleanup EXIT
trap 'exit 130' INT TERM
displays=()
for s in ${sizes//,/ }; do
  : >"$art/display-$s"
  timeout 3600 Xvfb -displayfd 3 -screen 0 "${s}x24" -nolisten tcp -noreset 3>"$art/display-$s" \
    >"$art/xvfb-$s.log" 2>&1 &
  xvfbs+=($!)
  for _ in $(seq 100); do [ -s "$art/display-$s" ] && break; sleep 0.05; done
  [ -s "$art/display-$s" ] || { echo "Xvfb $s gave no display (see $art/xvfb-$s.log)" >&2; exit 1; }
  displays+=(--display "$s=:$(head -n 1 "$art/display-$s")")
done

bash tests/web/run.sh --setup
node bench/web_speed.mjs "${side_args[@]}" "${displays[@]}" --art "$art" --seconds "$seconds" \
  --rounds "$rounds" --quotas "$quotas" --rates "$rates"
