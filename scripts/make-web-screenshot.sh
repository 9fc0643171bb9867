#!/usr/bin/env bash
# Makes the README's screenshot of the browser page again: serves the web
# folder on 127.0.0.1, opens it in headless Chromium with the viewport
# that gives the 1024x768 mode beside the page's side column (about
# 1304x768), waits for the start-up demonstration to end (box 16 reads
# "dly=1", as the browser tests wait for it) and saves the whole page.
#
#   scripts/make-web-screenshot.sh [WEB_FOLDER] [OUT.png]
#
# Defaults: build-web/web, docs/screenshot-web.png. Needs node and chromium
# (scripts/install-deps.sh web) and playwright-core in tests/web/node_modules
# (bash tests/web/run.sh --setup, which this runs). Exits non-zero when the
# page did not come up or the demonstration did not end; the browser and the
# server are closed whatever happens.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
web="$(realpath "${1:-$root/build-web/web}")"
out="$(realpath -m "${2:-$root/docs/screenshot-web.png}")"

[ -f "$web/index.html" ] || { echo "$0: no index.html in $web (build it: see HACKING.md)" >&2; exit 2; }
bash "$root/tests/web/run.sh" --setup

work="$(mktemp -d)"
# Beside lib.mjs, so that its relative import and node_modules are found.
shot="$root/tests/web/.make-web-screenshot.$$.mjs"
trap 'rm -rf "$work" "$shot"' EXIT
cat >"$shot" <<'EOF'
import { afterDemo, sleep, start } from './lib.mjs';

const [webDir, art, out] = process.argv.slice(2);
const t = await start(import.meta.url, [webDir, art]);
// The viewport that gives the 1024x768 mode beside the page's side column
// (about 1304x768), the demonstration watched until it ends.
await afterDemo(t);
// The program draws its own pointer: put it on the empty panel area right
// of the boxes, where it hides nothing.
await t.page.mouse.move(1000, 530);
await sleep(300);
await t.page.screenshot({ path: out, animations: 'allow' });
t.log(`${out}: '${await t.page.title()}'`);
await t.pass();
EOF
timeout 200 node "$shot" "$web" "$work" "$out"
echo "$out"
