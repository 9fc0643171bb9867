#!/usr/bin/env bash
# check_package.sh leaves the machine and its folders as it found them:
# - a check name that is not a check deletes nothing (status 2), and a run
#   removes from WORKDIR/CHECK only what an earlier run made there;
# - the install check skips (77, one line naming what it found) when a
#   korvelande is on PATH or a file or symlink stands at a path the package
#   ships, and leaves that file as it was;
# - beside a copy installed by hand under /usr/local, off PATH, it runs, passes
#   and leaves that copy as it was.
# What it puts under /usr it puts only where nothing is, and removes again
# whatever happens. Root only (skipped, 77, otherwise).
#   bash test_check_package.sh DEB [CHECK_SCRIPT]
set -uo pipefail

DEB="${1:?usage: $0 DEB [CHECK_SCRIPT]}"
CHECK_SCRIPT="${2:-$(cd "$(dirname "$0")" && pwd)/check_package.sh}"
if [ "$(id -u)" -ne 0 ]; then
  echo "SKIPPED: the install check's cases put files under /usr: root only"
  exit 77
fi
WORK="$(mktemp -d)"
failures=0
MADE=()

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# Removes what make_path made, the deepest first: files and links, then the
# directories it created with what came into them meanwhile (a trigger's
# cache), which was not there before either.
unmake() {
  local i
  for ((i = ${#MADE[@]} - 1; i >= 0; i--)); do rm -rf "${MADE[i]:?}"; done
  MADE=()
}
trap 'unmake; rm -rf "$WORK"' EXIT
trap 'exit 130' INT TERM

# make_path PATH file|link: a file (its text names this test) or a dangling
# symlink at PATH, with the folders above it that are missing; refuses a PATH
# that exists.
make_path() {
  local p="$1" kind="$2" d missing=()
  if [ -e "$p" ] || [ -L "$p" ]; then
    echo "SKIPPED: $p exists already; this test makes it only where nothing is"
    exit 77
  fi
  d="$(dirname "$p")"
  while ! [ -e "$d" ]; do
    missing=("$d" "${missing[@]}")
    d="$(dirname "$d")"
  done
  for d in "${missing[@]}"; do mkdir "$d" && MADE+=("$d") || return 1; done
  case "$kind" in
    file) printf 'made by hand by %s\n' "$0" >"$p" ;;
    link) ln -s "/nonexistent/made-by-${0##*/}" "$p" ;;
  esac && MADE+=("$p")
}

# same_as_made PATH KIND: PATH is still what make_path made.
same_as_made() {
  case "$2" in
    file) [ -f "$1" ] && [ "$(cat "$1")" = "made by hand by $0" ] ;;
    link) [ "$(readlink "$1")" = "/nonexistent/made-by-${0##*/}" ] ;;
  esac
}

# run NAME ARGS...: the check script, its output in $WORK/NAME.out, its status in $rc.
run() {
  local name="$1"
  shift
  bash "$CHECK_SCRIPT" "$@" >"$WORK/$name.out" 2>&1
  rc=$?
}

# --- check names: a folder named like a mistyped check survives --------------
mkdir -p "$WORK/wd/instal" "$WORK/elsewhere"
echo mine >"$WORK/wd/instal/keep.txt"
echo mine >"$WORK/elsewhere/keep.txt"
for name in instal ../elsewhere "install/.." ""; do
  run names "$name" "$DEB" "$WORK/wd"
  [ "$rc" -eq 2 ] || fail "check '$name': status $rc, not 2: $(cat "$WORK/names.out")"
done
[ -f "$WORK/wd/instal/keep.txt" ] || fail "a mistyped check name removed $WORK/wd/instal"
[ -f "$WORK/elsewhere/keep.txt" ] || fail "a check name with a path removed $WORK/elsewhere"

# --- a run again: what an earlier run made goes, nothing else ------------------
mkdir -p "$WORK/wd/contents/root" "$WORK/wd/contents/notes"
echo stale >"$WORK/wd/contents/root/stale.txt"
echo mine >"$WORK/wd/contents/notes/keep.txt"
run contents contents "$DEB" "$WORK/wd"
[ "$rc" -eq 0 ] || fail "the contents check beside a file of someone else's: status $rc: $(cat "$WORK/contents.out")"
[ -f "$WORK/wd/contents/notes/keep.txt" ] || fail "the contents check removed a folder it did not make"
! [ -e "$WORK/wd/contents/root/stale.txt" ] || fail "the contents check kept an earlier run's unpacked package"

# --- install: a korvelande on PATH ---------------------------------------------
mkdir "$WORK/bin"
printf '#!/bin/sh\necho hand-made\n' >"$WORK/bin/korvelande"
chmod +x "$WORK/bin/korvelande"
PATH="$WORK/bin:$PATH" run path install "$DEB" "$WORK/wd"
[ "$rc" -eq 77 ] || fail "with $WORK/bin/korvelande on PATH the install check's status is $rc, not 77"
grep -q "^SKIPPED: .*$WORK/bin/korvelande" "$WORK/path.out" ||
  fail "the skip does not name $WORK/bin/korvelande: $(cat "$WORK/path.out")"
[ "$(PATH="$WORK/bin:$PATH" korvelande)" = hand-made ] || fail "the korvelande on PATH changed"

# --- install: something at a path the package ships ----------------------------
# A file in the package's own folder, a link in a folder other packages share.
for case in "/usr/share/doc/korvelande/copyright file" "/usr/share/man/man1/korvelande.1.gz link"; do
  read -r p kind <<<"$case"
  make_path "$p" "$kind" || fail "could not make $p"
  run shipped install "$DEB" "$WORK/wd"
  [ "$rc" -eq 77 ] || fail "with a $kind at $p the install check's status is $rc, not 77"
  if ! [[ "$(cat "$WORK/shipped.out")" == "SKIPPED: $p exists already "* ]] ||
    [ "$(wc -l <"$WORK/shipped.out")" -ne 1 ]; then
    fail "the skip is not one line naming $p: $(cat "$WORK/shipped.out")"
  fi
  same_as_made "$p" "$kind" || fail "the install check changed or removed the $kind at $p"
  unmake
done

# --- install: beside a copy under /usr/local, off PATH -------------------------
# The one case that installs (four dpkg runs, half a minute). The copy's
# documentation folder is named after the program, as the package's is.
LOCAL=(/usr/local/share/doc/korvelande/README.md /usr/local/share/doc/korvelande/docs/screenshot-1024x768.png)
for p in "${LOCAL[@]}"; do make_path "$p" file || fail "could not make $p"; done
run local install "$DEB" "$WORK/wd"
[ "$rc" -eq 0 ] || fail "beside a copy under /usr/local the install check's status is $rc: $(cat "$WORK/local.out")"
for p in "${LOCAL[@]}"; do
  same_as_made "$p" file || fail "the install check changed or removed $p"
done

if [ "$failures" -gt 0 ]; then
  echo "$failures failed" >&2
  exit 1
fi
echo "check_package.sh leaves the machine as it found it: PASS"
