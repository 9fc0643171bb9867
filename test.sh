#!/usr/bin/env bash
# Installs what the tests need, builds, and runs every test:
#   release build in build/      -> unit + integration (parallel), then end to end (serial)
#   browser build in build-web/       -> its page in headless browsers (serial)
#   Debian package in build-package/  -> checked with Debian's tools (parallel)
#   ASan + UBSan build in build-asan/ -> unit + integration again (parallel)
# The release build comes first; the browser, package and sanitizer builds
# then run in the background at the lowest priority while the tests run in
# the foreground (the end-to-end and browser tests run one at a time and
# leave most of the CPU to the compiler), so a two-core machine is not idle
# half the run. Each background build's log is shown at its stage.
# Every stage runs even when an earlier one failed. The last line is
# "N passed, N failed" over all the test runs; a build that fails counts as
# one failure, a test that could not run here (skipped) as neither. Exits
# non-zero when anything failed.
set -uo pipefail
cd "$(dirname "$0")"

jobs="$(nproc)"
passed=0
failed=0
skipped=0

note() { printf '\n=== %s\n' "$*"; }

# A second run on the same machine recompiles only what changed.
launcher=()
if command -v ccache >/dev/null 2>&1; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi

# build DIR TARGET... -- CMAKE_ARGS...
build() {
  local dir="$1"
  shift
  local targets=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do
    targets+=(--target "$1")
    shift
  done
  shift
  cmake -S . -B "$dir" -DKORVELANDE_TESTS=ON -DKORVELANDE_WERROR=ON "${launcher[@]}" "$@" &&
    cmake --build "$dir" -j "$jobs" "${targets[@]}"
}

# run_ctest DIR CTEST_ARGS...: adds the run's counts to the totals.
run_ctest() {
  local dir="$1"
  shift
  local log
  log="$(mktemp)"
  ctest --test-dir "$dir" --output-on-failure --no-tests=error "$@" 2>&1 | tee "$log"
  local rc=${PIPESTATUS[0]}
  # "100% tests passed, 0 tests failed out of 42"
  local summary s
  summary="$(grep -E '[0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1)"
  # ctest counts a skipped test among those that passed: "  8 - name (Skipped)".
  s="$(grep -cE '^[[:space:]]+[0-9]+ - .* \(Skipped\)$' "$log")"
  rm -f "$log"
  if [ -n "$summary" ]; then
    local f total
    f="$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/' <<<"$summary")"
    total="$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\2/' <<<"$summary")"
    passed=$((passed + total - f - s))
    skipped=$((skipped + s))
    failed=$((failed + f))
    if [ "$rc" -ne 0 ] && [ "$f" -eq 0 ]; then failed=$((failed + 1)); fi
  elif [ "$rc" -ne 0 ]; then
    failed=$((failed + 1))  # ctest itself failed (no tests found, ...)
  fi
}

note "Dependencies"
if ! scripts/install-deps.sh test; then
  echo "Missing packages: nothing can be built."
  echo "0 passed, 1 failed"
  exit 1
fi

note "Release build (build/)"
# build/ also registers the browser tests, run against build-web/web below.
release_ok=0
if build build -- -DCMAKE_BUILD_TYPE=Release -DKORVELANDE_SANITIZE=OFF \
  -DKORVELANDE_WEB_TESTS=ON -DKORVELANDE_WEB_TEST_DIR="$PWD/build-web/web"; then
  release_ok=1
else
  echo "Release build failed"
  failed=$((failed + 1))
fi

# The other builds, one after the other, in the background at nice 19: each
# leaves NAME.log and NAME.rc (its exit status) in $bg.
bg="$(mktemp -d)"
background_build() {
  local name="$1"
  shift
  "$@" >"$bg/$name.log" 2>&1
  echo $? >"$bg/$name.rc"
}
web_build() {
  # Debian's Emscripten finds its JavaScript modules (acorn, ...) there, also
  # when the node on PATH is not Debian's.
  NODE_PATH="${NODE_PATH:-/usr/share/nodejs}" emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release &&
    NODE_PATH="${NODE_PATH:-/usr/share/nodejs}" cmake --build build-web -j "$jobs" --target korvelande
}
(
  renice -n 19 -p "$BASHPID" >/dev/null 2>&1
  background_build web web_build
  # The Debian package, built with Debian's build flags in its own folder
  # (build/ stays as it is).
  background_build package scripts/build-package.sh build-package
  background_build asan build build-asan korvelande_tests -- -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVELANDE_SANITIZE=ON
) &
bg_pid=$!
trap 'kill "$bg_pid" 2>/dev/null; pkill -P "$bg_pid" 2>/dev/null; rm -rf "$bg"' EXIT

# wait_build NAME: waits for a background build, shows its log, returns its status.
wait_build() {
  while [ ! -f "$bg/$1.rc" ]; do
    if ! kill -0 "$bg_pid" 2>/dev/null && [ ! -f "$bg/$1.rc" ]; then
      echo "the background builds ended before $1"
      return 1
    fi
    sleep 2
  done
  cat "$bg/$1.log"
  return "$(cat "$bg/$1.rc")"
}

if [ "$release_ok" = 1 ]; then
  note "Unit and integration tests (build/)"
  run_ctest build -L unit -j "$jobs"
  note "End-to-end tests (build/)"
  run_ctest build -L e2e
fi

note "Browser build (build-web/) and browser tests"
if wait_build web; then
  if [ "$release_ok" = 1 ]; then
    run_ctest build -L web
  else
    echo "No browser tests: they are registered by the release build, which failed"
  fi
else
  echo "Browser build failed"
  failed=$((failed + 1))
fi

note "Package (build-package/)"
if wait_build package; then
  run_ctest build-package -L package -j "$jobs"
else
  echo "Package build failed"
  failed=$((failed + 1))
fi

note "Sanitizer build (build-asan/)"
if wait_build asan; then
  note "Unit and integration tests under ASan + UBSan (build-asan/)"
  run_ctest build-asan -L unit -j "$jobs"
else
  echo "Sanitizer build failed"
  failed=$((failed + 1))
fi

echo
[ "$skipped" -eq 0 ] || echo "${skipped} skipped (could not run here; neither passed nor failed)"
echo "${passed} passed, ${failed} failed"
[ "$failed" -eq 0 ]
