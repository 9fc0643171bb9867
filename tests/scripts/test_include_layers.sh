#!/usr/bin/env bash
# The include-direction check passes on the source tree, and fails on a small
# tree with one upward include, naming that line.
#   test_include_layers.sh SOURCE_DIR
set -uo pipefail
src="${1:?usage: test_include_layers.sh SOURCE_DIR}"
check="$src/scripts/check-include-layers.sh"
fail() { echo "FAIL: $*"; exit 1; }

out="$(bash "$check" "$src")" || fail "the source tree has includes that point the wrong way:"$'\n'"$out"
echo "$out"

tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree"/{platform,waves,core,screen,editor,app}
printf '#pragma once\n#include "platform/gr.h"\n' >"$tree/waves/wave_table.h"
printf '#include "core/sim_state.h"\n#include "waves/wave_table.h"\n' >"$tree/screen/modes.cpp"
printf '#include <cmath>\n\n#include "waves/wave_table.h"\n  #  include "screen/modes.h"\n' >"$tree/core/clocks.cpp"
printf '#include "fonts.h"\n#include "editor/grid.h"\n' >"$tree/app/main.cpp"
out="$(bash "$check" "$tree")" && fail "an upward include was let through"
grep -q '^core/clocks.cpp:4: includes screen/modes.h: core/ is below screen/$' <<<"$out" ||
  fail "the upward include was not named: $out"
[ "$(grep -c 'includes' <<<"$out")" -eq 1 ] || fail "includes that point down were reported: $out"

printf '#include "tests/support/random_user.h"\n' >"$tree/editor/grid.cpp"
out="$(bash "$check" "$tree")" && fail "an include outside the layers was let through"
grep -q '^editor/grid.cpp:1: includes tests/support/random_user.h, outside' <<<"$out" || fail "$out"
echo "PASS"
