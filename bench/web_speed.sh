#!/usr/bin/env bash
# The browser build's speed against the native program's, one run on this
# machine (see bench/web_speed.mjs for what is printed):
#   bench/web_speed.sh [WEB_FOLDER [SECONDS [ROUNDS [NATIVE_BUILD_DIR]]]]
# WEB_FOLDER defaults to build-web/web (build it first: emcmake cmake -S . -B
# build-web && cmake --build build-web); the native side is bench/web_speed.cc
# linked against NATIVE_BUILD_DIR's libraries (default build-webspeed, built
# here as a release build), run in its SDL window on a private 1024x768 Xvfb.
# Each of ROUNDS rounds (default 3) measures SECONDS (default 5) per figure
# on each side, the two sides in turn.
set -euo pipefail
cd "$(dirname "$0")/.."
web="${1:-build-web/web}"
seconds="${2:-5}"
rounds="${3:-3}"
native="${4:-build-webspeed}"
art="$native/web-speed"
mkdir -p "$art"

cmake -S . -B "$native" -DCMAKE_BUILD_TYPE=Release -DKORVELANDE_TESTS=OFF >"$art/cmake.log"
cmake --build "$native" -j "$(nproc)" --target korvelande_core >>"$art/cmake.log"
# shellcheck disable=SC2046
g++ -std=c++20 -O2 -I. bench/web_speed.cc "$native/libkorvelande_core.a" "$native/libplatform.a" \
  $(pkg-config --libs sdl2 x11 xrandr) -pthread -o "$native/web_speed_native"

# The native program on a screen of 1024x768: its largest mode is 1024x768,
# as the page's, fitted to a 1024x768 room.
: >"$art/display"
timeout 900 Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$art/display" >"$art/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null' EXIT
for _ in $(seq 100); do [ -s "$art/display" ] && break; sleep 0.05; done
[ -s "$art/display" ] || { echo "Xvfb gave no display" >&2; exit 1; }

bash tests/web/run.sh --setup
DISPLAY=":$(head -n 1 "$art/display")" node bench/web_speed.mjs "$web" "$seconds" "$rounds" \
  "$PWD/$native/web_speed_native" "$art"
