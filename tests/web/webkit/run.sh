#!/usr/bin/env bash
# Runs the WebKitGTK smoke test: Debian's MiniBrowser driven by WebKitWebDriver
# on a private Xvfb display, which is removed with everything on it at the end.
#   bash tests/web/webkit/run.sh <web folder> <artefact dir>
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
[ $# -eq 2 ] || { echo "usage: $0 <web folder> <artefact dir>" >&2; exit 2; }

need() { command -v "$1" >/dev/null || { echo "$1 is missing (apt-get install $2)" >&2; exit 1; }; }
need node nodejs
need Xvfb xvfb
need WebKitWebDriver webkit2gtk-driver
need python3 python3
# The demonstration is watched from outside the page: the display, the title.
need import imagemagick
need xdotool xdotool
minibrowser=""
for d in /usr/lib/*/webkit2gtk-4.1 /usr/lib/*/webkit2gtk-4.0; do
  [ -x "$d/MiniBrowser" ] && { minibrowser="$d/MiniBrowser"; break; }
done
[ -n "$minibrowser" ] || { echo "no MiniBrowser (apt-get install libwebkit2gtk-4.1-0)" >&2; exit 1; }

mkdir -p "$2"
work="$(mktemp -d)"
xvfb_pid=""
test_pid=""
cleanup() {
  set +e
  [ -n "$test_pid" ] && kill "$test_pid" 2>/dev/null
  # A script ended by the time limit leaves its WebKitWebDriver behind; the
  # browser goes with the display.
  [ -s "$work/driver.pid" ] && kill "$(cat "$work/driver.pid")" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 143' TERM INT

# A display of its own: the number Xvfb picks is written to fd 3.
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$work/display" >"$2/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || { echo "Xvfb did not start (see $2/xvfb.log)" >&2; exit 1; }
  sleep 0.1
done
[ -s "$work/display" ] || { echo "Xvfb gave no display" >&2; exit 1; }

# Without a GPU, WebKitGTK's DMA-BUF renderer makes the page's process abort
# after seconds to minutes, even on a plain page: the shared-memory renderer
# draws the same pixels without that crash.
export WEBKIT_DISABLE_DMABUF_RENDERER=1
export DISPLAY=":$(head -n1 "$work/display")"
export KORVELANDE_MINIBROWSER="$minibrowser"
export KORVELANDE_WEBKIT_DRIVER_PID="$work/driver.pid"
# Now and then (three runs in some eighty here) WebKit's web process spins
# without answering the driver, or stops the page in its first seconds: the
# script then exits 3, and one fresh browser is tried. The timeout ends a
# hang of the driver; the script ends itself earlier.
for try in 1 2; do
  rm -f "$work/driver.pid"
  rc=0
  timeout 100 node "$here/test_smoke.mjs" "$1" "$2" &
  test_pid=$!
  wait "$test_pid" || rc=$?
  test_pid=""
  [ -s "$work/driver.pid" ] && kill "$(cat "$work/driver.pid")" 2>/dev/null || true
  [ "$rc" -eq 3 ] && [ "$try" -eq 1 ] && { echo "WebKit stopped the page: once more in a fresh browser" >&2; continue; }
  exit "$rc"
done
