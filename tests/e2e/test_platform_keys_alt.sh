#!/usr/bin/env bash
# The right Alt key: where the layout makes it a plain Alt (the US layout of
# the X server: Alt_R), Right Alt + a letter is an Alt combination as with
# the left Alt, not the letter; where it is AltGr (a German layout), the
# character it types goes as today.
#
# xdotool adds the left Alt to any Alt it sends, so the keys go through the
# X test extension by keycode.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

# keys +CODE|-CODE...: presses and releases by keycode, 30 ms apart.
keys() {
  python3 - "$@" <<'PY'
import ctypes, sys, time
x = ctypes.cdll.LoadLibrary("libX11.so.6")
t = ctypes.cdll.LoadLibrary("libXtst.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
d = ctypes.c_void_p(x.XOpenDisplay(None))
for tok in sys.argv[1:]:
    t.XTestFakeKeyEvent(d, int(tok[1:]), 1 if tok[0] == "+" else 0, 0)
    x.XFlush(d)
    time.sleep(0.03)
x.XCloseDisplay(d)
PY
}
code() { xmodmap -pke | awk -v k="$1" '$4 == k { print $2; exit }'; }

e2e_start_x 1280x1024
e2e_start_program
e2e_wait_window '^KORVELANDE platform test' 10
e2e_wait_line 'FRAME [0-9]+ [0-9]+ [0-9a-f]{16}' 5 || e2e_fail "no first FRAME line"

ralt=$(code Alt_R)
lalt=$(code Alt_L)
s=$(code s)
[ -n "$ralt" ] && [ -n "$s" ] || e2e_fail "no Alt_R or s in the keymap"
# Right Alt + s, left Alt + s, then a plain s as a marker: 0x11F is Alt+s.
keys "+$ralt" "+$s" "-$s" "-$ralt" "+$lalt" "+$s" "-$s" "-$lalt" "+$s" "-$s"
e2e_wait_line 'KEY 115' 5 || e2e_fail "no plain s"
got="$(grep -E '^KEY ' "$E2E_OUT" | tr '\n' ';')"
[ "$got" = 'KEY 287;KEY 287;KEY 115;' ] || e2e_fail "US layout: $got, not Alt+s twice and s"

setxkbmap -layout de || e2e_fail "setxkbmap de failed"
sleep 0.3
altgr=$(code ISO_Level3_Shift)
q=$(code q)
seven=$(code 7)
[ -n "$altgr" ] || e2e_fail "no ISO_Level3_Shift in the German keymap"
n=$(grep -c '' "$E2E_OUT")
# AltGr + q types @, AltGr + 7 types {, then a plain q.
keys "+$altgr" "+$q" "-$q" "+$seven" "-$seven" "-$altgr" "+$q" "-$q"
e2e_wait_line 'KEY 113' 5 || e2e_fail "no plain q"
got="$(tail -n +$((n + 1)) "$E2E_OUT" | grep -E '^KEY ' | tr '\n' ';')"
[ "$got" = 'KEY 64;KEY 123;KEY 113;' ] || e2e_fail "German layout: $got, not @ { q"

xdotool key Escape
e2e_wait_exit 15
[ "$E2E_STATUS" = 0 ] || e2e_fail "exit status after Escape: $E2E_STATUS"
e2e_log "PASS"
