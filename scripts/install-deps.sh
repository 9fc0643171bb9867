#!/usr/bin/env bash
# Installs the Debian packages that `run` (build and start the program) or
# `test` (build and run every test) or `web` (build the browser folder) or
# `package` (build the Debian package) needs, only those that are missing.
#   scripts/install-deps.sh run|test|web|package
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive  # console-data asks for a keymap otherwise

run_packages=(build-essential cmake g++ libsdl2-dev console-data nlohmann-json3-dev
              # the PNG and GIF encoders of pictures and films
              libstb-dev zlib1g-dev libgif-dev)
test_packages=("${run_packages[@]}" libgtest-dev googletest libbenchmark-dev
               xvfb xauth xdotool x11-utils x11-xserver-utils x11-xkb-utils x11-apps imagemagick
               openbox fluxbox wmctrl python3
               # desktops with a task bar or a panel for the full-screen window: icewm,
               # and weston's own with Xwayland
               icewm weston xwayland
               # the end-to-end tests' diagnosis of a stalled program holds its threads' stacks
               gdb
               # a second test run recompiles only what changed
               ccache)
# The browser build adds Debian's Emscripten (which brings Python, the page's
# server) to `run` (cmake, the host compiler for the font converter, the
# console fonts), and rsvg-convert for the web app's icons.
# stb's PNG writer builds into the browser build too, and patch applies
# Debian's patches to the giflib sources it fetches.
web_packages=(emscripten librsvg2-bin libstb-dev patch)
# The browser tests: the browser build, Debian's Chromium and Firefox ESR run
# headless, and Node.js with npm for playwright-core and puppeteer-core.
test_packages+=("${web_packages[@]}" chromium firefox-esr nodejs npm)
# WebKitGTK's smoke test: its WebDriver and the MiniBrowser it drives.
test_packages+=(webkit2gtk-driver libwebkit2gtk-4.1-0)
# The Debian package: the icon's PNG sizes are drawn from its SVG
# (rsvg-convert); CPack finds the binaries for dpkg-shlibdeps with file(1).
package_packages=("${run_packages[@]}" dpkg-dev file librsvg2-bin)
# Its checks: Debian's package checker, the menu entry's and the AppStream
# metadata's validators, and the manual pages rendered by man and groff.
test_packages+=("${package_packages[@]}" lintian desktop-file-utils appstream man-db groff-base)

case "${1:-}" in
  run) wanted=("${run_packages[@]}") ;;
  test) wanted=("${test_packages[@]}") ;;
  web) wanted=("${web_packages[@]}") ;;
  package) wanted=("${package_packages[@]}") ;;
  *)
    echo "usage: $0 run|test|web|package" >&2
    exit 2
    ;;
esac

missing=()
for p in "${wanted[@]}"; do
  # A Node.js from outside Debian (NodeSource's) carries its own npm and
  # conflicts with Debian's npm package: its npm command is enough.
  if [ "$p" = npm ] && command -v npm >/dev/null 2>&1; then continue; fi
  if ! dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

# On a terminal sudo may ask for the password (it prompts there); without
# one (CI) it must not wait for a password nobody can type.
if [ -t 0 ]; then sudo=(sudo); else sudo=(sudo -n); fi

# Whether sudo runs commands for this user; on a terminal it asks for the
# password now, once for the whole installation.
sudo_allowed() {
  command -v sudo >/dev/null 2>&1 || return 1
  if [ -t 0 ]; then
    echo "Installing missing Debian packages with sudo: ${missing[*]}" >&2
    sudo true
  else
    sudo -n true 2>/dev/null &&
      echo "Installing missing Debian packages with sudo: ${missing[*]}" >&2
  fi
}

if [ "$(id -u)" -eq 0 ]; then
  echo "Installing missing Debian packages: ${missing[*]}" >&2
  apt-get update
  apt-get install -y --no-install-recommends "${missing[@]}"
elif sudo_allowed; then
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
    "${missing[@]}"
else
  echo "These Debian packages are missing and cannot be installed without root or sudo:" >&2
  echo "  ${missing[*]}" >&2
  if command -v sudo >/dev/null 2>&1 && ! [ -t 0 ]; then
    echo "(sudo needs a password, and standard input is not a terminal to ask for it.)" >&2
  fi
  echo "Install them with:" >&2
  echo "  sudo env DEBIAN_FRONTEND=noninteractive apt-get update" >&2
  echo "  sudo env DEBIAN_FRONTEND=noninteractive apt-get install --no-install-recommends" \
    "${missing[*]}" >&2
  exit 1
fi
