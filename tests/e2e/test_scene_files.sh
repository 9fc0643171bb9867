#!/usr/bin/env bash
# Scenes in the real window (mode 4, 1024 x 768 on a screen of that size),
# with a home of the test's own whose user-dirs.dirs names the documents
# folder "Mes documents": F7 writes the scene into Mes documents/KORVELANDE
# (made then, not before), the console and the help pane say where;
# `korvelande FILE` opens it in place of the start-up demonstration and
# shows the same window pixel for pixel (the pointer's rows aside); a file that is no scene is said in
# one line on the error stream and over the help pane, and the program
# starts as without one; two arguments are refused with status 2.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

# The console's bytes as they are (CP437), matched byte by byte.
export LC_ALL=C
export HOME="$E2E_ART/home"
export XDG_CONFIG_HOME="$HOME/.config"
unset XDG_DOCUMENTS_DIR
mkdir -p "$XDG_CONFIG_HOME"
# shellcheck disable=SC2016  # $HOME is for the program to expand
echo 'XDG_DOCUMENTS_DIR="$HOME/Mes documents"' >"$XDG_CONFIG_HOME/user-dirs.dirs"
SCENES="$HOME/Mes documents/KORVELANDE"
ORANGE="255,200,0"
# The help pane's first line: below the animation (392 rows), a band of 18
# and three rows of boxes of 50.
PANE_Y=$((392 + 18 + 3 * 50))

e2e_start_x 1024x768
e2e_start_program
e2e_expect_window "KORVELANDE 5.4.2g RV 1024x768" 1024 768
xdotool windowactivate --sync "$E2E_WID" 2>/dev/null || true
e2e_wait_demo 100 50 392 "$E2E_ART/after-demo.png"
[ -e "$HOME/Mes documents" ] && e2e_fail "the program made a folder before any key asked for a file"

# A scene of the teacher's own: another wave, the black background, the
# moving strings in orange, the strings spread apart, S2 hidden; frozen
# ('p') and then time back to 0 ('o'), so that the window shows the
# picture at time 0, which is what opening the scene shows.
xdotool mousemove 1023 767
for k in 5 c C m m m m T p o; do
  xdotool key "$k"
  sleep 0.15
done
sleep 0.5
e2e_screenshot "$E2E_ART/before-save.png"
xdotool key F7
e2e_wait_line "Sc.ne enregistr.e : .*\\.korvelande" 10 || e2e_fail "no line for the scene: $(cat "$E2E_OUT")"
scene="$(sed -nE 's/^Sc.ne enregistr.e : (.*\.korvelande)$/\1/p' "$E2E_OUT" | tail -n 1)"
e2e_log "scene: $scene"
[ "$(dirname "$scene")" = "$SCENES" ] || e2e_fail "the scene went to '$scene', not into $SCENES"
[ -s "$scene" ] || e2e_fail "no file at $scene"
case "$(basename "$scene")" in
  scene-[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]_[0-9][0-9]-[0-9][0-9]-[0-9][0-9].korvelande) ;;
  *) e2e_fail "the scene's name '$(basename "$scene")' has no date and time" ;;
esac
python3 -c 'import json, sys; d = json.load(open(sys.argv[1])); sys.exit(d["format"] != "korvelande-scene" or d["version"] != 1)' "$scene" ||
  e2e_fail "the file is not a JSON scene of version 1"
[ "$(find "$SCENES" -mindepth 1 | wc -l)" = 1 ] || e2e_fail "more than the scene in $SCENES: $(ls -A "$SCENES")"
sleep 0.3
e2e_screenshot "$E2E_ART/notice.png"
notice="$(e2e_text "$E2E_ART/notice.png" 0 "$PANE_Y" 21 --fg "$ORANGE")"
[ "$notice" = "Scène enregistrée : /" ] || e2e_fail "the help pane reads '$notice' (see notice.png)"
e2e_quit_by_question "after F7"

# The scene opened at start: the same window, without the demonstration.
e2e_start_program "$scene"
e2e_expect_window "KORVELANDE 5.4.2g RV 1024x768" 1024 768
e2e_wait_line "Sc.ne ouverte : .*" 15 || e2e_fail "no line for the opened scene: $(cat "$E2E_OUT")"
# The pointer where it was (the program draws it over the last rows only;
# the mode switch put it in the panel's middle).
xdotool mousemove 1023 767
sleep 1
e2e_screenshot "$E2E_ART/opened.png"
want="$(e2e_checksum "$E2E_ART/before-save.png" 0 0 1024 760)"
got="$(e2e_checksum "$E2E_ART/opened.png" 0 0 1024 760)"
[ "$want" = "$got" ] ||
  e2e_fail "the opened scene shows another picture ($got, saved $want; see before-save.png and opened.png)"
[ -s "$E2E_ERR" ] && e2e_fail "the program wrote to its error stream"
e2e_quit_by_question "the opened scene"

# A file that is no scene: one line on the error stream and over the help
# pane, and the program starts as it always does.
bad="$E2E_ART/bad.korvelande"
printf '{"format": "korvelande-scene", "version": 1, "c": 0}\n' >"$bad"
e2e_start_program "$bad"
e2e_expect_window "KORVELANDE 5.4.2g RV 1024x768" 1024 768
sleep 0.5
e2e_screenshot "$E2E_ART/bad.png"
line="Scène non ouverte : $bad : c = 0 : hors limites [0.5 ; 17]"
printf '%s\n' "$line" | iconv -f UTF-8 -t CP437 | cmp -s - "$E2E_ERR" ||
  e2e_fail "the error stream holds '$(cat -v "$E2E_ERR")'"
notice="$(e2e_text "$E2E_ART/bad.png" 0 "$PANE_Y" 18 --fg "$ORANGE")"
[ "$notice" = "Scène non ouverte " ] || e2e_fail "the help pane reads '$notice' (see bad.png)"
e2e_wait_demo 100 50 392 "$E2E_ART/bad-after-demo.png"
e2e_quit_by_question "after a bad file"

# Two arguments: the command's form, status 2, no window.
"$E2E_BIN" "$scene" "$bad" >"$E2E_ART/two.out" 2>"$E2E_ART/two.err"
status=$?
[ "$status" = 2 ] || e2e_fail "two arguments: status $status, not 2"
grep -q '^usage : korvelande \[FICHIER.korvelande\]$' "$E2E_ART/two.err" ||
  e2e_fail "two arguments: '$(cat "$E2E_ART/two.err")'"
e2e_log "PASS"
