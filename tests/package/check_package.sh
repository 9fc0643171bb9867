#!/usr/bin/env bash
# One check of the Debian package, with Debian's own tools:
#   bash check_package.sh CHECK DEB WORKDIR
# CHECK is one of
#   contents       the files a classroom machine needs are there, and the
#                  control file, changelog, metainfo and manual pages agree
#                  on the version
#   lintian        no error and no warning; no override left unused
#   desktop-entry  desktop-file-validate, and the entry's icon and command
#                  are in the package
#   appstream      appstreamcli validate-tree over the unpacked package
#   manual-pages   man renders the English and French pages, groff -ww silent
#   window         the program unpacked with dpkg-deb -x opens its window
#                  under Xvfb, runs the start-up demonstration and leaves
#                  with status 0
#   depends        every library the program needs comes from Depends
#   install        dpkg -i, -r, -P, twice (the first time -i twice, the
#                  second over the first): nothing of the package's own is
#                  left and no other package changed (root or sudo -n).
#                  Skipped (exit 77, the reason on one line) when the
#                  machine has korvelande already: as a package, at any
#                  path the package ships (installed by hand: dpkg would
#                  take it over and the purge remove it), or on PATH
# Everything it makes goes into WORKDIR/CHECK; a run removes what an earlier
# one made there, and nothing else.
set -uo pipefail

HERE="$(cd "$(dirname "$0")" && pwd)"
CHECK="${1:-}"
DEB="${2:-}"
CHECKS="contents lintian desktop-entry appstream manual-pages window depends install"
if [ -z "$CHECK" ] || ! [ -f "$DEB" ] || [ -z "${3:-}" ]; then
  echo "usage: $0 CHECK DEB WORKDIR (CHECK: one of $CHECKS; DEB: '$DEB')" >&2
  exit 2
fi
# The check's name becomes a folder: a name that is not a check (a typing
# error, a path) touches nothing.
known=0
for c in $CHECKS; do [ "$c" = "$CHECK" ] && known=1; done
if [ "$known" = 0 ]; then
  echo "unknown check '$CHECK' (one of $CHECKS)" >&2
  exit 2
fi
DEB="$(realpath "$DEB")"
WORK="$3/$CHECK"
ROOT="$WORK/root"
mkdir -p "$WORK" || exit 2
# What the checks write into WORK (the window check's folder is e2e/lib.sh's,
# which clears it itself).
for made in root mime lintian.txt lintian.err en.txt fr.txt dpkg.log before.txt after.txt changed.txt \
  files.txt shipped.txt created-dirs.txt names-before.txt names-after.txt; do
  rm -rf "${WORK:?}/$made"
done
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

unpack() { dpkg-deb -x "$DEB" "$ROOT" || { echo "FAIL: dpkg-deb -x $DEB" >&2; exit 1; }; }

APP_ID=org.korvelande.korvelande
VERSION="$(dpkg-deb -f "$DEB" Version)"

check_contents() {
  unpack
  local arch
  arch="$(dpkg-deb -f "$DEB" Architecture)"
  [ "$(dpkg-deb -f "$DEB" Package)" = korvelande ] || fail "package name '$(dpkg-deb -f "$DEB" Package)'"
  [ "$(basename "$DEB")" = "korvelande_${VERSION}_${arch}.deb" ] ||
    fail "file name $(basename "$DEB") for version $VERSION on $arch"
  local p
  for p in usr/bin/korvelande \
    usr/share/applications/$APP_ID.desktop \
    usr/share/metainfo/$APP_ID.metainfo.xml \
    usr/share/mime/packages/$APP_ID.xml \
    usr/share/icons/hicolor/scalable/apps/$APP_ID.svg \
    usr/share/icons/hicolor/{16x16,24x24,32x32,48x48,64x64,128x128,256x256}/apps/$APP_ID.png \
    usr/share/man/man1/korvelande.1.gz usr/share/man/fr/man1/korvelande.1.gz \
    usr/share/doc/korvelande/{README.md.gz,copyright,changelog.gz} \
    usr/share/doc/korvelande/docs/{screenshot-1024x768.png,screenshot-web.png} \
    usr/share/lintian/overrides/korvelande; do
    [ -s "$ROOT/$p" ] || fail "the package lacks /$p"
  done
  # Each PNG is the size its folder names.
  local png size
  for png in "$ROOT"/usr/share/icons/hicolor/*x*/apps/"$APP_ID".png; do
    size="$(basename "$(dirname "$(dirname "$png")")")"
    file -b "$png" | grep -q "PNG image data, ${size/x/ x }," || fail "$png is $(file -b "$png")"
  done
  # One version everywhere.
  local v
  v="$(zcat "$ROOT/usr/share/doc/korvelande/changelog.gz" | head -n 1 | sed -E 's/^korvelande \(([^)]*)\).*/\1/')"
  [ "$v" = "$VERSION" ] || fail "changelog.gz's last entry is $v, the package $VERSION"
  v="$(grep -o '<release version="[^"]*"' "$ROOT/usr/share/metainfo/$APP_ID.metainfo.xml" | head -n 1 | cut -d'"' -f2)"
  [ "$v" = "$VERSION" ] || fail "the metainfo's last release is $v, the package $VERSION"
  local f
  for p in usr/share/man/man1/korvelande.1.gz usr/share/man/fr/man1/korvelande.1.gz; do
    zcat "$ROOT/$p" | grep -q "^\.TH KORVELANDE 1 .* \"korvelande $VERSION\"" ||
      fail "/$p does not name version $VERSION: $(zcat "$ROOT/$p" | grep '^\.TH')"
    # The files a page names are in the package.
    for f in $(zcat "$ROOT/$p" | sed -n 's|^\.I \(/usr/.*\)|\1|p'); do
      [ -e "$ROOT$f" ] || fail "/$p names $f, which the package does not hold"
    done
  done
}

check_lintian() {
  local out="$WORK/lintian.txt" rc
  lintian --fail-on error,warning --display-info --pedantic "$DEB" >"$out" 2>"$WORK/lintian.err"
  rc=$?
  cat "$out"
  [ "$rc" -eq 0 ] || fail "lintian exit status $rc (errors or warnings above)"
  # An override that matches nothing hides nothing: the package changed.
  if grep -E 'unused-override|mismatched-override' "$out" >/dev/null; then
    fail "lintian overrides that match nothing"
  fi
}

check_desktop_entry() {
  unpack
  local entry="$ROOT/usr/share/applications/$APP_ID.desktop" out
  out="$(desktop-file-validate "$entry" 2>&1)" || fail "desktop-file-validate: $out"
  # Hints are advice; errors and warnings are not.
  grep -E ': (error|warning):' <<<"$out" && fail "desktop-file-validate complains"
  [ -n "$out" ] && echo "$out"
  local key want got
  for want in "Terminal=true" "Categories=Education;Science;Physics;" "Exec=korvelande %f" \
    "Icon=$APP_ID" "MimeType=application/x-korvelande-scene;"; do
    key="${want%%=*}"
    got="$(grep -E "^$key=" "$entry")"
    [ "$got" = "$want" ] || fail "the entry has '$got', not '$want'"
  done
  for key in Name GenericName Comment; do
    grep -qE "^$key=." "$entry" || fail "the entry has no English $key"
    grep -qE "^$key\[fr\]=." "$entry" || fail "the entry has no French $key"
  done
  [ -x "$ROOT/usr/bin/korvelande" ] || fail "the entry's command is not in the package"
  # The type the entry opens is the package's own: the shared MIME database
  # built from its file alone knows the type and its extension.
  local mime="$WORK/mime"
  rm -rf "$mime"
  mkdir -p "$mime/packages"
  cp "$ROOT/usr/share/mime/packages/$APP_ID.xml" "$mime/packages/" || fail "no MIME type file"
  out="$(XDG_DATA_DIRS="$WORK" update-mime-database "$mime" 2>&1)" || fail "update-mime-database: $out"
  [ -n "$out" ] && fail "update-mime-database complains: $out"
  [ -f "$mime/application/x-korvelande-scene.xml" ] || fail "the MIME database lacks the scene type"
  grep -qx 'application/x-korvelande-scene:\*\.korvelande' <(cut -d: -f2- "$mime/globs2") ||
    fail "the MIME database does not give *.korvelande the scene type"
  ls "$ROOT"/usr/share/icons/hicolor/*/apps/"$APP_ID".png >/dev/null 2>&1 ||
    fail "the entry's icon $APP_ID is not in the package"
}

check_appstream() {
  unpack
  # The machine may have no Internet: the screenshot's address is not fetched.
  appstreamcli validate-tree --no-net --pedantic --explain "$ROOT" || fail "appstreamcli validate-tree"
  local metainfo="$ROOT/usr/share/metainfo/$APP_ID.metainfo.xml"
  grep -q '<summary xml:lang="fr">' "$metainfo" || fail "no French summary in the metainfo"
  grep -q '<p xml:lang="fr">' "$metainfo" || fail "no French description in the metainfo"
  grep -q '<screenshot type="default">' "$metainfo" || fail "no screenshot in the metainfo"
}

check_manual_pages() {
  unpack
  local page lang sections err out s
  for page in "en|usr/share/man/man1/korvelande.1.gz|NAME|SYNOPSIS|KEYS|THE SETTINGS DIALOG|EXIT STATUS|ENVIRONMENT" \
    "fr|usr/share/man/fr/man1/korvelande.1.gz|NOM|SYNOPSIS|TOUCHES|LE DIALOGUE DES RÉGLAGES|CODE DE RETOUR|ENVIRONNEMENT"; do
    IFS='|' read -r -a sections <<<"$page"
    lang="${sections[0]}"
    page="${sections[1]}"
    out="$WORK/$lang.txt"
    err="$(LC_ALL=C.UTF-8 MANROFFOPT=-ww MANWIDTH=80 man --warnings -E UTF-8 -l "$ROOT/$page" 2>&1 >"$out")" ||
      fail "man -l $page failed"
    [ -z "$err" ] || fail "man -l $page warns: $err"
    for s in "${sections[@]:2}"; do
      grep -qx "$s" "$out" || fail "$page has no section '$s'"
    done
    echo "$page: $(wc -l <"$out") lines${err:+ and warnings}"
  done
  grep -q "la fenêtre" "$WORK/fr.txt" || fail "the French page's accents do not come out (see $WORK/fr.txt)"
}

check_window() {
  unpack
  local bin="$ROOT/usr/bin/korvelande"
  (
    unset LD_LIBRARY_PATH
    cd "$WORK" || exit 1
    # shellcheck source=../e2e/lib.sh
    source "$HERE/../e2e/lib.sh"
    # shellcheck disable=SC2034 # lib.sh names the artefact folder after it
    E2E_NAME=window
    e2e_init "$bin" "$WORK"
    e2e_start_x 1024x768
    e2e_start_program
    e2e_wait_window "^KORVELANDE .* 1024x768\$" 30
    read -r cx cy cw ch <<<"$(e2e_client_geometry "$E2E_WID")"
    [ "$cw $ch" = "1024 768" ] || e2e_fail "client area ${cw}x${ch}, not 1024x768"
    shot="$E2E_ART/after-demo.png"
    e2e_wait_demo 100 50 392 "$shot"
    # The animation area (392 rows) is mostly the navy background.
    navy="$(e2e_count_colour "$shot" "0 0 140" "$cx" "$cy" 1024 392)"
    [ "$navy" -gt $((1024 * 392 * 85 / 100)) ] || e2e_fail "only $navy navy pixels in the animation (see $shot)"
    e2e_log "window $cw x $ch, $navy navy pixels in the animation area"
    e2e_quit_by_question
    [ -s "$E2E_ERR" ] && e2e_fail "the program wrote to its error stream"
    exit 0
  ) || fail "the packaged program's window (see $WORK/window)"
}

# The names of the packages a Depends value names (versions, alternatives
# and architecture qualifiers dropped), one a line.
depends_names() { tr ',|' '\n\n' | sed -E 's/\(.*\)//; s/:.*//; s/[[:space:]]//g' | grep -v '^$' | sort -u; }

# owners PATH...: "PATH PACKAGE" for each path a package holds, whichever
# of the merged /usr spellings the database knows it by; one dpkg -S for all.
owners() {
  local p c
  declare -A alias=()
  for p in "$@"; do
    for c in "$p" "$(realpath "$p")" "${p#/usr}" "/usr$p" "$(realpath "$p" | sed 's|^/usr||')"; do
      alias[$c]="$p"
    done
  done
  dpkg -S "${!alias[@]}" 2>/dev/null | while IFS= read -r line; do
    # "pkg1, pkg2: /path"; diversions are not packages.
    case "$line" in diversion*) continue ;; esac
    echo "${alias[${line#*: }]} $(cut -d, -f1 <<<"${line%%: *}" | cut -d: -f1)"
  done | sort -u -k1,1
}

check_depends() {
  unpack
  local bin="$ROOT/usr/bin/korvelande" depends needed lib path pkg
  depends="$(dpkg-deb -f "$DEB" Depends | depends_names)"
  echo "Depends: $(paste -sd' ' <<<"$depends")"
  # Every package that Depends pulls in, through their own dependencies.
  local closure="$depends" todo="$depends" next
  while [ -n "$todo" ]; do
    # shellcheck disable=SC2086 # one package name a word
    next="$(dpkg-query -W -f='${Depends}, ${Pre-Depends}\n' $todo 2>/dev/null | depends_names)"
    todo="$(comm -13 <(sort -u <<<"$closure") <(sort -u <<<"$next"))"
    closure="$(sort -u <<<"$closure"$'\n'"$todo")"
  done
  needed="$(objdump -p "$bin" | awk '$1 == "NEEDED" { print $2 }')"
  [ -n "$needed" ] || fail "objdump finds no NEEDED library in $bin"
  local ldd_out
  ldd_out="$(env -u LD_LIBRARY_PATH ldd "$bin")" || fail "ldd $bin"
  grep -q 'not found' <<<"$ldd_out" && fail "libraries not found: $(grep 'not found' <<<"$ldd_out")"
  local paths map
  paths="$(awk '$2 == "=>" { print $3 } $1 ~ /^\// { print $1 }' <<<"$ldd_out")"
  # shellcheck disable=SC2086
  map="$(owners $paths)"
  # The libraries the program names itself: each one's package is in Depends.
  for lib in $needed; do
    path="$(awk -v l="$lib" '$1 == l && $2 == "=>" { print $3 }' <<<"$ldd_out")"
    pkg="$(awk -v p="$path" '$1 == p { print $2 }' <<<"$map")"
    if [ -z "$pkg" ]; then
      fail "$lib ($path) belongs to no package"
    elif grep -qx "$pkg" <<<"$depends"; then
      echo "$lib: $pkg, in Depends"
    else
      fail "$lib comes from $pkg, which Depends does not name"
    fi
  done
  # Everything the loader maps: each from a package that Depends pulls in.
  for path in $paths; do
    pkg="$(awk -v p="$path" '$1 == p { print $2 }' <<<"$map")"
    if [ -z "$pkg" ]; then
      fail "$path belongs to no package"
    else
      grep -qx "$pkg" <<<"$closure" || fail "$path comes from $pkg, which Depends does not pull in"
    fi
  done
  echo "$(wc -l <<<"$ldd_out") libraries mapped, each from a package that Depends pulls in"
}

# --- install, reinstall, remove, purge ------------------------------------------

SUDO=()
# as_root CMD...: dpkg as root, waiting while another program holds its lock.
as_root() {
  local out rc
  for _ in $(seq 60); do
    out="$("${SUDO[@]}" "$@" 2>&1)"
    rc=$?
    grep -q 'lock' <<<"$out" && [ "$rc" -ne 0 ] && { sleep 2; continue; }
    [ -n "$out" ] && printf '%s\n' "$out" >>"$WORK/dpkg.log"
    [ "$rc" -eq 0 ] || printf '%s\n' "$out" >&2
    return "$rc"
  done
  echo "$out" >&2
  return "$rc"
}

package_state() { dpkg-query -W -f='${db:Status-Abbrev}${Version}' korvelande 2>/dev/null; }

# Every package of the machine with its version and state.
machine_packages() { dpkg-query -W -f='${binary:Package} ${Version} ${db:Status-Abbrev}\n' | sort; }

# The package's files and symlinks (dpkg-deb -c without the directories) and
# its directories, one a line, from the unpacked package.
shipped_paths() { (cd "$ROOT" && find . -mindepth 1 ! -type d) | sed 's|^\.||' | sort; }
shipped_dirs() { (cd "$ROOT" && find . -mindepth 1 -type d) | sed 's|^\.||' | sort; }

# The paths named after the program where a package, its scripts or a
# trigger could leave one.
named_paths() { find /etc /usr /var/lib/dpkg/info -name '*korvelande*' 2>/dev/null | sort; }

# One line saying why the machine has korvelande already, or nothing. dpkg
# takes over a file that no package holds without a word, and the purge then
# removes it: a program installed by hand over the package's paths would be
# gone. A korvelande elsewhere on PATH would be the one that runs.
present_reason() {
  local state p
  state="$(package_state)"
  if [ -n "$state" ] && [ "${state:0:2}" != un ]; then
    echo "korvelande is on this machine already as a package ($state): the check would purge it;" \
      "remove it first (sudo apt purge korvelande) to run the check"
    return
  fi
  while IFS= read -r p; do
    if [ -e "$p" ] || [ -L "$p" ]; then
      echo "$p exists already (installed by hand?): the check would take it over and remove it"
      return
    fi
  done <"$WORK/shipped.txt"
  p="$(type -P korvelande)"
  [ -z "$p" ] || echo "$p is on PATH (installed by hand?): the check could not tell it from the package's program"
}

# gone_check WHEN LISTFILE [purged]: nothing of the package's own is left: none
# of its files, none of the directories it created (unless another package
# holds one now); dpkg -S knows none of its files. The directories that were
# there before it (/usr/share/man/man1, ...) are not its own and stay. Once
# purged, nothing named after the program appeared under /etc, /usr or dpkg's
# scripts, and nothing of that name that was there before (a copy installed
# elsewhere, /usr/local/...) went.
gone_check() {
  local when="$1" list="$2" p dirs=() shared=0 orphans before="$failures"
  while IFS= read -r p; do
    [ "$p" = /. ] && continue
    if [ -d "$p" ] && ! [ -L "$p" ]; then
      if grep -qxF -- "$p" "$WORK/created-dirs.txt"; then dirs+=("$p"); else shared=$((shared + 1)); fi
    elif [ -e "$p" ] || [ -L "$p" ]; then
      fail "$when: $p is left"
    fi
  done <"$list"
  # One dpkg -S for all the directories it created that are left: those it
  # finds no package for.
  if [ ${#dirs[@]} -gt 0 ]; then
    orphans="$(dpkg -S "${dirs[@]}" 2>&1 >/dev/null | sed -n 's/^dpkg-query: no path found matching pattern //p')"
    [ -z "$orphans" ] || fail "$when: directories it created are left, and no package holds them: $orphans"
  fi
  p="$(dpkg -S '*korvelande*' 2>/dev/null)"
  [ -z "$p" ] || fail "$when: dpkg -S still finds: $p"
  p="$(package_state)"
  [ -z "$p" ] || [ "${p:0:2}" = un ] || fail "$when: the package's state is '$p'"
  if [ "${3:-}" = purged ]; then
    named_paths >"$WORK/names-after.txt"
    p="$(comm -13 "$WORK/names-before.txt" "$WORK/names-after.txt" | head)"
    [ -z "$p" ] || fail "$when: left: $p"
    p="$(comm -23 "$WORK/names-before.txt" "$WORK/names-after.txt" | head)"
    [ -z "$p" ] || fail "$when: gone, though the package did not put it there: $p"
  fi
  [ "$failures" -eq "$before" ] &&
    echo "$when: nothing left ($shared directories that were there before stay)"
}

check_install() {
  unpack
  shipped_paths >"$WORK/shipped.txt"
  local reason
  reason="$(present_reason)"
  if [ -n "$reason" ]; then
    echo "SKIPPED: $reason"
    exit 77
  fi
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
      SUDO=(sudo -n)
    else
      echo "SKIPPED: installing the package needs root or sudo without a password"
      exit 77
    fi
  fi
  # The package's own directories are those it is about to create.
  local d
  while IFS= read -r d; do
    [ -e "$d" ] || [ -L "$d" ] || echo "$d"
  done < <(shipped_dirs) >"$WORK/created-dirs.txt"
  named_paths >"$WORK/names-before.txt"
  machine_packages >"$WORK/before.txt"
  # Whatever happens below, the machine is left without the package.
  trap 'as_root dpkg --purge korvelande >/dev/null 2>&1' EXIT
  local round list="$WORK/files.txt"
  for round in 1 2; do
    as_root dpkg -i "$DEB" || fail "round $round: dpkg -i (see $WORK/dpkg.log)"
    [ "$(package_state)" = "ii $VERSION" ] || fail "round $round: after dpkg -i the state is '$(package_state)'"
    dpkg -L korvelande >"$list"
    local p missing=0
    while IFS= read -r p; do
      [ -e "$p" ] || { missing=$((missing + 1)); fail "round $round: $p is listed but not there"; }
    done <"$list"
    [ "$(command -v korvelande)" = /usr/bin/korvelande ] || fail "round $round: korvelande is not /usr/bin/korvelande"
    echo "round $round: installed, $(wc -l <"$list") paths, $missing missing"
    # The same version over itself (once): dpkg unpacks and configures it again.
    if [ "$round" = 1 ]; then
      as_root dpkg -i "$DEB" || fail "round $round: second dpkg -i (see $WORK/dpkg.log)"
      [ "$(package_state)" = "ii $VERSION" ] ||
        fail "round $round: after the second dpkg -i the state is '$(package_state)'"
      cmp -s "$list" <(dpkg -L korvelande) || fail "round $round: the second install lists other files"
      for p in /usr/bin/korvelande /usr/share/doc/korvelande/copyright; do
        [ -e "$p" ] || fail "round $round: $p is gone after the second install"
      done
      echo "round $round: installed again over itself"
    fi
    as_root dpkg -r korvelande || fail "round $round: dpkg -r (see $WORK/dpkg.log)"
    gone_check "round $round, after dpkg -r" "$list"
    as_root dpkg -P korvelande || fail "round $round: dpkg -P (see $WORK/dpkg.log)"
    gone_check "round $round, after dpkg -P" "$list" purged
  done
  machine_packages >"$WORK/after.txt"
  diff "$WORK/before.txt" "$WORK/after.txt" >"$WORK/changed.txt" ||
    fail "other packages changed: $(cat "$WORK/changed.txt")"
}

"check_${CHECK//-/_}"

if [ "$failures" -gt 0 ]; then
  echo "$CHECK: $failures failed" >&2
  exit 1
fi
echo "$CHECK: PASS"
