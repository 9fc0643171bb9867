#!/usr/bin/env bash
# Makes the README's screenshot again: starts a private X server of 1024x768,
# runs the program there (it opens its 1024x768 mode, which fills that
# screen), waits for the start-up demonstration to end, and saves the screen.
#
#   scripts/make-screenshot.sh [KORVELANDE_BINARY] [OUT.png] [WAIT_SECONDS]
#
# Defaults: build/korvelande, docs/screenshot-1024x768.png, 6 seconds.
# Needs Xvfb, xdotool and ImageMagick's import (scripts/install-deps.sh test).
# Exits non-zero when the program does not show its window or the picture
# could not be taken. Everything it starts is stopped before it returns.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
bin="${1:-$root/build/korvelande}"
out="${2:-$root/docs/screenshot-1024x768.png}"
wait_s="${3:-6}"
title='KORVELANDE 5.4.2g RV 1024x768'

for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null || { echo "$0: $tool is missing" >&2; exit 2; }
done
[ -x "$bin" ] || { echo "$0: not an executable: $bin" >&2; exit 2; }

work="$(mktemp -d)"
xvfb_pid=""
prog_pid=""
cleanup() {
  set +e  # a process that already ended must not stop the rest
  if [ -n "$prog_pid" ]; then
    kill "$prog_pid" 2>/dev/null
    wait "$prog_pid" 2>/dev/null
  fi
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# A free display number, chosen by the server itself.
unset WAYLAND_DISPLAY SDL_VIDEODRIVER
timeout 120 Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset \
  3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.05
done
[ -s "$work/display" ] || { echo "$0: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
DISPLAY=":$(head -n 1 "$work/display")"
export DISPLAY

# The README's picture is the program's own French, whatever this machine's locale.
KORVELANDE_LANG=fr timeout 120 "$bin" </dev/null >"$work/program.out" 2>"$work/program.err" &
prog_pid=$!

shown=""
for _ in $(seq 200); do
  if xdotool search --onlyvisible --name "^${title}\$" >/dev/null 2>&1; then
    shown=yes
    break
  fi
  kill -0 "$prog_pid" 2>/dev/null || break
  sleep 0.05
done
if [ -z "$shown" ]; then
  echo "$0: no window named '$title'" >&2
  cat "$work/program.err" >&2
  exit 1
fi

sleep "$wait_s"  # the start-up demonstration's 313 passes
kill -0 "$prog_pid" 2>/dev/null || { echo "$0: the program ended" >&2; exit 1; }

# The program draws its own pointer; put it on the empty panel area right
# of the boxes, where it hides nothing.
xdotool mousemove 1000 530
sleep 0.3

mkdir -p "$(dirname "$out")"
import -window root "$work/shot.png"
mv "$work/shot.png" "$out"
echo "$out"
