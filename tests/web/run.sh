#!/usr/bin/env bash
# Runs one browser test, or prepares them:
#   bash tests/web/run.sh --setup                      playwright-core and puppeteer-core
#                                                      into tests/web/node_modules
#   [KORVELANDE_WEB_ENGINE=firefox] bash tests/web/run.sh <web folder> <artefact dir> <test_X.mjs>
# The test runs in Debian's Chromium (playwright-core), or in Debian's Firefox
# ESR (puppeteer-core over WebDriver BiDi) with KORVELANDE_WEB_ENGINE=firefox.
# The setup installs the versions package-lock.json pins (npm ci, from npm's
# cache when it has it) unless node_modules already holds those versions;
# neither package downloads a browser.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
drivers=(playwright-core puppeteer-core)

installed_matches_lock() {
  local d want got
  for d in "${drivers[@]}"; do
    want="$(node -e 'console.log(require(process.argv[1]).packages["node_modules/" + process.argv[2]].version)' \
      "$here/package-lock.json" "$d")" || return 1
    got="$(node -e 'console.log(require(process.argv[1]).version)' \
      "$here/node_modules/$d/package.json" 2>/dev/null)" || return 1
    [ "$want" = "$got" ] || return 1
  done
}

if [ "${1:-}" = "--setup" ]; then
  command -v node >/dev/null || { echo "node is missing (apt-get install nodejs)" >&2; exit 1; }
  command -v chromium >/dev/null || { echo "chromium is missing (apt-get install chromium)" >&2; exit 1; }
  command -v firefox-esr >/dev/null || { echo "firefox-esr is missing (apt-get install firefox-esr)" >&2; exit 1; }
  installed_matches_lock && exit 0
  command -v npm >/dev/null || { echo "npm is missing (apt-get install npm)" >&2; exit 1; }
  cd "$here"
  PUPPETEER_SKIP_DOWNLOAD=1 npm ci --prefer-offline --no-audit --no-fund
  installed_matches_lock
  exit 0
fi

[ $# -eq 3 ] || { echo "usage: $0 --setup | <web folder> <artefact dir> <test_X.mjs>" >&2; exit 2; }
installed_matches_lock || { echo "${drivers[*]} not installed as package-lock.json pins: bash $0 --setup" >&2; exit 1; }
# A test that hangs is ended; the script's own limit comes first.
exec timeout 280 node "$here/$(basename "$3")" "$1" "$2"
