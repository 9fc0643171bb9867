// The help text of the pane below the control panel: French, CP437 bytes.
//
// Layer screen/: everything drawn on the screen and read from it; may include
// platform/, waves/, core/ and screen/.
#pragma once

constexpr int HELP_LINE_COUNT = 121;

// One NUL-terminated CP437 string per line; blank lines hold a single space.
extern const char* const helpLines[HELP_LINE_COUNT];
