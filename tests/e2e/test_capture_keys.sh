#!/usr/bin/env bash
# F8 and F9 in the real window (mode 4, 1024 x 768 on a screen of that size),
# with a home of the test's own whose user-dirs.dirs names the pictures
# folder "Bilder", as a German desktop does: F8 writes a PNG into
# Bilder/KORVELANDE that is the window's picture pixel for pixel; F9 shows
# the red mark in the window's top right corner, F9 again removes it and
# writes a GIF there with as many frames as the console says, ImageMagick
# reading it; a film still recording when the program ends is written
# before it ends.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

# The console's bytes as they are (CP437), matched byte by byte.
export LC_ALL=C
export HOME="$E2E_ART/home"
export XDG_CONFIG_HOME="$HOME/.config"
unset XDG_PICTURES_DIR
mkdir -p "$XDG_CONFIG_HOME"
# shellcheck disable=SC2016  # $HOME is for the program to expand
echo 'XDG_PICTURES_DIR="$HOME/Bilder"' >"$XDG_CONFIG_HOME/user-dirs.dirs"
PICTURES="$HOME/Bilder/KORVELANDE"
RED="255 0 0"
# The mark: a disc of radius 6 whose centre is 6 + 6 pixels in from the top
# and the right edge.
MARK_X=$((1024 - 1 - 12 - 6)) MARK_Y=0 MARK_W=13 MARK_H=25

mark_pixels() { e2e_count_colour "$1" "$RED" "$MARK_X" "$MARK_Y" "$MARK_W" "$MARK_H"; }

# path_after PREFIX_REGEX EXT: the last path the console gave after PREFIX.
path_after() { sed -nE "s/^$1 : (.*\\.$2)( \\(.*)?\$/\\1/p" "$E2E_OUT" | tail -n 1; }

e2e_start_x 1024x768
e2e_start_program
e2e_expect_window "KORVELANDE 5.4.2g RV 1024x768" 1024 768
xdotool windowactivate --sync "$E2E_WID" 2>/dev/null || true
e2e_wait_demo 100 50 392 "$E2E_ART/after-demo.png"
[ -e "$HOME/Bilder" ] && e2e_fail "the program made a folder before any key asked for a file"

# F8 on a still picture, the pointer in the bottom right corner (drawn over
# the last rows only).
xdotool mousemove 1023 767 key p
sleep 0.5
xdotool key F8
e2e_wait_line 'Image enregistr.* : .*\.png' 10 || e2e_fail "no line for the picture: $(cat "$E2E_OUT")"
png="$(path_after 'Image enregistr.*e' png)"
e2e_log "picture: $png"
[ "$(dirname "$png")" = "$PICTURES" ] || e2e_fail "the picture went to $png, not into $PICTURES"
[ -s "$png" ] || e2e_fail "no file at $png"
size="$(/usr/bin/identify -format '%w %h %m' "$png")"
[ "$size" = "1024 768 PNG" ] || e2e_fail "the picture is '$size', not a 1024 x 768 PNG"
e2e_screenshot "$E2E_ART/still.png"
want="$(e2e_checksum "$E2E_ART/still.png" 0 0 1024 760)"
got="$(e2e_checksum "$png" 0 0 1024 760)"
[ "$want" = "$got" ] || e2e_fail "the PNG is not the window's picture ($got, window $want; see still.png)"
[ "$(mark_pixels "$E2E_ART/still.png")" = 0 ] || e2e_fail "red in the corner before any film"

# F9 on the running animation, F9 again two seconds later.
xdotool key P F9
e2e_wait_line 'Film en cours.*' 5 || e2e_fail "no line for the film's start: $(cat "$E2E_OUT")"
sleep 1
e2e_screenshot "$E2E_ART/recording.png"
red="$(mark_pixels "$E2E_ART/recording.png")"
e2e_log "the mark while recording: $red red pixels"
[ "$red" -ge 100 ] || e2e_fail "no red mark in the corner while recording (see recording.png)"
sleep 1
xdotool key F9
e2e_wait_line 'Film enregistr.* : .*\.gif \([0-9]+ images, [0-9.]+ s\)' 15 ||
  e2e_fail "no line for the film: $(cat "$E2E_OUT")"
gif="$(path_after 'Film enregistr.' gif)"
said="$(sed -nE 's/^Film enregistr.* \(([0-9]+) images, ([0-9.]+) s\)$/\1 \2/p' "$E2E_OUT" | tail -n 1)"
e2e_log "film: $gif, $said (images, s); $(grep -a 'laiss' "$E2E_OUT" | tail -n 1)"
[ "$(dirname "$gif")" = "$PICTURES" ] || e2e_fail "the film went to $gif, not into $PICTURES"
read -r frames seconds <<<"$said"
decoded="$(/usr/bin/identify -format '%m %W %H\n' "$gif" | sort | uniq -c | awk '{print $1, $2, $3, $4}')"
[ "$decoded" = "$frames GIF 1024 768" ] || e2e_fail "ImageMagick reads '$decoded', the console said $frames frames"
# About two seconds of a moving picture, at most 25 frames a second.
awk -v f="$frames" -v s="$seconds" 'BEGIN { exit !(s >= 1.5 && s <= 4 && f >= 5 && f <= 25 * s + 2) }' ||
  e2e_fail "$frames frames in $seconds s"
sleep 0.5
e2e_screenshot "$E2E_ART/after-film.png"
[ "$(mark_pixels "$E2E_ART/after-film.png")" = 0 ] || e2e_fail "the mark stays after the film (see after-film.png)"

# A film running when the program ends.
xdotool key F9
e2e_wait_line 'Film en cours.*' 5 || e2e_fail "the second film did not start"
sleep 1
e2e_quit_by_question "leaving while recording"
[ "$(e2e_count_lines 'Film enregistr.* : .*\.gif \([0-9]+ images, [0-9.]+ s\)')" = 2 ] ||
  e2e_fail "the film running at the end was not written: $(cat "$E2E_OUT")"
[ "$(find "$PICTURES" -name '*.gif' | wc -l)" = 2 ] || e2e_fail "not two films in $PICTURES"
[ -s "$E2E_ERR" ] && e2e_fail "the program wrote to its error stream"
e2e_log "PASS"
