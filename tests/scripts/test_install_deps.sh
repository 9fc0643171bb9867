#!/usr/bin/env bash
# scripts/install-deps.sh as a user who is not root, against fakes of id,
# dpkg-query (every package missing), apt-get and sudo on a PATH of their
# own: nothing is installed and no root is needed. On a terminal (a
# pseudo-terminal from script(1)) sudo is asked as it is, so that it may
# prompt for the password; without one (CI) only sudo -n, and a sudo that
# needs a password gives the hint, which updates first and installs without
# the recommended packages, as the script does.
#   bash test_install_deps.sh [source dir]
set -uo pipefail

SRC="${1:-$(cd "$(dirname "$0")/../.." && pwd)}"
SCRIPT="$SRC/scripts/install-deps.sh"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# The fakes log every call to $CALLS. FAKE_SUDO: password (sudo -n refuses,
# plain sudo runs the command once it has a terminal to prompt on), nopasswd,
# refused (the user may not sudo), absent (no sudo command at all).
mkdir "$WORK/bin"
for tool in bash env grep true; do ln -s "$(type -P "$tool")" "$WORK/bin/$tool"; done
cat >"$WORK/bin/id" <<'EOF'
#!/bin/bash
[ "$1" = -u ] && echo "${FAKE_UID:-1000}"
EOF
cat >"$WORK/bin/dpkg-query" <<'EOF'
#!/bin/bash
exit 1
EOF
cat >"$WORK/bin/apt-get" <<'EOF'
#!/bin/bash
echo "apt-get $*" >>"$CALLS"
EOF
cat >"$WORK/bin/sudo" <<'EOF'
#!/bin/bash
tty=; [ -t 0 ] && tty=" (terminal)"
echo "sudo $*$tty" >>"$CALLS"
if [ "$1" = -n ]; then
  shift
  [ "$FAKE_SUDO" = nopasswd ] || { echo "sudo: a password is required" >&2; exit 1; }
elif [ "$FAKE_SUDO" = refused ]; then
  echo "Sorry, user may not run sudo on this host." >&2
  exit 1
elif [ "$FAKE_SUDO" = password ] && ! [ -t 0 ]; then
  echo "sudo: a terminal is required to read the password" >&2
  exit 1
fi
exec "$@"
EOF
chmod +x "$WORK/bin/"*
cp -r "$WORK/bin" "$WORK/bin-nosudo"
rm "$WORK/bin-nosudo/sudo"

# What `test` installs: every package it names is missing here.
PKGS="$(bash -c 'source <(sed -n "/^run_packages=/,/^case /p" "$1" | sed "\$d")
  echo "${test_packages[*]}"' _ "$SCRIPT")"
case " $PKGS " in *" fluxbox "*) ;; *) fail "the test packages lack fluxbox: $PKGS" ;; esac
case " $PKGS " in *" openbox "*) ;; *) fail "the test packages lack openbox: $PKGS" ;; esac
# The Debian package's build (rsvg-convert, file) and its checks.
for p in librsvg2-bin file dpkg-dev lintian desktop-file-utils appstream man-db groff-base; do
  case " $PKGS " in *" $p "*) ;; *) fail "the test packages lack $p: $PKGS" ;; esac
done

INSTALL="env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $PKGS"
UPDATE="env DEBIAN_FRONTEND=noninteractive apt-get update"
HINT="These Debian packages are missing and cannot be installed without root or sudo:
  $PKGS
Install them with:
  sudo env DEBIAN_FRONTEND=noninteractive apt-get update
  sudo env DEBIAN_FRONTEND=noninteractive apt-get install --no-install-recommends $PKGS"
HINT_NO_TTY="These Debian packages are missing and cannot be installed without root or sudo:
  $PKGS
(sudo needs a password, and standard input is not a terminal to ask for it.)
Install them with:
  sudo env DEBIAN_FRONTEND=noninteractive apt-get update
  sudo env DEBIAN_FRONTEND=noninteractive apt-get install --no-install-recommends $PKGS"

# check NAME TERMINAL(yes|no) FAKE_SUDO UID STATUS CALLS [OUTPUT]: runs the
# script and compares its exit status, the fakes' calls in order and, when
# given, what it wrote (terminal output has its carriage returns removed).
check() {
  local name="$1" terminal="$2" sudo="$3" uid="$4" want_status="$5" want_calls="$6"
  local bin="$WORK/bin" status out calls run
  [ "$sudo" = absent ] && bin="$WORK/bin-nosudo"
  export CALLS="$WORK/$name.calls" FAKE_SUDO="$sudo" FAKE_UID="$uid"
  : >"$CALLS"
  run="PATH='$bin' '$(type -P bash)' '$SCRIPT' test"
  if [ "$terminal" = yes ]; then
    out="$(SHELL="$(type -P bash)" timeout 20 script -qefc "$run" /dev/null </dev/null | tr -d '\r')"
    status=${PIPESTATUS[0]}
  else
    out="$(timeout 20 bash -c "$run" 2>&1 </dev/null)"
    status=$?
  fi
  calls="$(cat "$CALLS")"
  [ "$status" = "$want_status" ] || fail "$name: exit status $status, not $want_status"$'\n'"$out"
  [ "$calls" = "$want_calls" ] ||
    fail "$name: calls"$'\n'"$calls"$'\n'"instead of"$'\n'"$want_calls"
  if [ $# -ge 7 ] && [ "$out" != "$7" ]; then
    fail "$name: output"$'\n'"$out"$'\n'"instead of"$'\n'"$7"
  fi
}

check terminal-password yes password 1000 0 "sudo true (terminal)
sudo $UPDATE (terminal)
apt-get update
sudo $INSTALL (terminal)
apt-get install -y --no-install-recommends $PKGS" \
  "Installing missing Debian packages with sudo: $PKGS"
check terminal-refused yes refused 1000 1 "sudo true (terminal)" \
  "Installing missing Debian packages with sudo: $PKGS
Sorry, user may not run sudo on this host.
$HINT"
check no-terminal-password no password 1000 1 "sudo -n true" "$HINT_NO_TTY"
check no-terminal-nopasswd no nopasswd 1000 0 "sudo -n true
sudo -n $UPDATE
apt-get update
sudo -n $INSTALL
apt-get install -y --no-install-recommends $PKGS" \
  "Installing missing Debian packages with sudo: $PKGS"
check terminal-no-sudo yes absent 1000 1 "" "$HINT"
check no-terminal-no-sudo no absent 1000 1 "" "$HINT"
check root no absent 0 0 "apt-get update
apt-get install -y --no-install-recommends $PKGS"

if [ "$failures" -gt 0 ]; then
  echo "$failures failed" >&2
  exit 1
fi
echo "PASS"
