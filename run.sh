#!/usr/bin/env bash
# Installs what is missing, builds a release build into build/ and starts the program.
#   ./run.sh          the desktop program
#   ./run.sh --web    the browser build: builds build-web/web and serves it on 127.0.0.1
#   ./run.sh --package  the Debian package: builds build-package/korvelande_<version>_<arch>.deb
set -euo pipefail
cd "$(dirname "$0")"
if [ "${1:-}" = "--package" ]; then
  exec scripts/build-package.sh build-package
fi
scripts/install-deps.sh run
if [ "${1:-}" = "--web" ]; then
  scripts/install-deps.sh web
  # Debian's Emscripten finds its JavaScript modules (acorn, ...) there.
  export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
  emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release
  cmake --build build-web -j "$(nproc)" --target korvelande
  port="${KORVELANDE_WEB_PORT:-8000}"
  echo "KORVELANDE in the browser: open http://127.0.0.1:${port}/ (Ctrl+C stops the server)"
  exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web/web
fi
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DKORVELANDE_TESTS=OFF
cmake --build build -j "$(nproc)" --target korvelande
exec build/korvelande
