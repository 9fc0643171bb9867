#!/usr/bin/env bash
# scripts/build-package.sh reads its build folder as any command reads a path:
# a relative one against the caller's directory, and prints the package's
# absolute path last. Run from a copy of the script in a scratch repository,
# against fakes of install-deps.sh, dpkg-buildflags, cmake and cpack: nothing
# is built or installed, a second or so.
#   bash test_build_package.sh [source dir]
set -uo pipefail

SRC="${1:-$(cd "$(dirname "$0")/../.." && pwd)}"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
WORK="$(realpath "$WORK")"
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

REPO="$WORK/repo"
mkdir -p "$REPO/scripts" "$WORK/bin" "$WORK/caller/sub"
cp "$SRC/scripts/build-package.sh" "$REPO/scripts/"
export CALLS="$WORK/calls.txt"
cat >"$REPO/scripts/install-deps.sh" <<'EOF'
#!/bin/bash
echo "install-deps $*" >>"$CALLS"
EOF
cat >"$WORK/bin/dpkg-buildflags" <<'EOF'
#!/bin/bash
echo "-O2"
EOF
# cmake makes the -B folder and logs where it ran; cpack writes the package
# into the folder it runs in.
cat >"$WORK/bin/cmake" <<'EOF'
#!/bin/bash
echo "cmake $1 (in $PWD)" >>"$CALLS"
while [ $# -gt 0 ]; do
  [ "$1" = -B ] && { echo "build folder $2" >>"$CALLS"; mkdir -p "$2"; }
  shift
done
EOF
cat >"$WORK/bin/cpack" <<'EOF'
#!/bin/bash
echo deb >korvelande_9.9_amd64.deb
EOF
chmod +x "$REPO/scripts/"*.sh "$WORK/bin/"*
export PATH="$WORK/bin:$PATH"

# caller directory | argument ("-" none) | where the package is expected
cases="caller|rel/dir|$WORK/caller/rel/dir
caller/sub|../up|$WORK/caller/up
caller|with space|$WORK/caller/with space
caller|$WORK/abs|$WORK/abs
caller|-|$REPO/build-package"
while IFS='|' read -r from arg want; do
  : >"$CALLS"
  args=()
  [ "$arg" = - ] || args=("$arg")
  out="$(cd "$WORK/$from" && bash "$REPO/scripts/build-package.sh" "${args[@]}" 2>&1)"
  rc=$?
  what="build-package.sh '$arg' from $from"
  [ "$rc" -eq 0 ] || { fail "$what: status $rc: $out"; continue; }
  [ -f "$want/korvelande_9.9_amd64.deb" ] || fail "$what: no package in $want (calls: $(cat "$CALLS"))"
  [ "$(tail -n 1 <<<"$out")" = "Debian package: $want/korvelande_9.9_amd64.deb" ] ||
    fail "$what: the last line is '$(tail -n 1 <<<"$out")'"
  # The sources are the repository's, wherever the caller is.
  grep -qx "cmake -S (in $REPO)" "$CALLS" || fail "$what: cmake -S did not run in the repository: $(cat "$CALLS")"
  grep -qx "install-deps package" "$CALLS" || fail "$what: install-deps.sh package did not run"
done <<<"$cases"

if [ "$failures" -gt 0 ]; then
  echo "$failures failed" >&2
  exit 1
fi
echo "build-package.sh: PASS"
