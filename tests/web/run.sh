#!/usr/bin/env bash
# Runs one browser test, or prepares them:
#   bash tests/web/run.sh --setup                      playwright-core into tests/web/node_modules
#   bash tests/web/run.sh <web folder> <artefact dir> <test_X.mjs>
# The setup installs the version package-lock.json pins (npm ci, from npm's
# cache when it has it) unless node_modules already holds that version.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"

installed_matches_lock() {
  local want got
  want="$(node -e 'console.log(require(process.argv[1]).packages["node_modules/playwright-core"].version)' \
    "$here/package-lock.json")" || return 1
  got="$(node -e 'console.log(require(process.argv[1]).version)' \
    "$here/node_modules/playwright-core/package.json" 2>/dev/null)" || return 1
  [ "$want" = "$got" ]
}

if [ "${1:-}" = "--setup" ]; then
  command -v node >/dev/null || { echo "node is missing (apt-get install nodejs)" >&2; exit 1; }
  command -v chromium >/dev/null || { echo "chromium is missing (apt-get install chromium)" >&2; exit 1; }
  installed_matches_lock && exit 0
  command -v npm >/dev/null || { echo "npm is missing (apt-get install npm)" >&2; exit 1; }
  cd "$here"
  npm ci --prefer-offline --no-audit --no-fund
  installed_matches_lock
  exit 0
fi

[ $# -eq 3 ] || { echo "usage: $0 --setup | <web folder> <artefact dir> <test_X.mjs>" >&2; exit 2; }
installed_matches_lock || { echo "playwright-core is not installed: bash $0 --setup" >&2; exit 1; }
# A test that hangs is ended; the script's own limit comes first.
exec timeout 280 node "$here/$(basename "$3")" "$1" "$2"
