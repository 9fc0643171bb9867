// The help text of the pane below the control panel: French, CP437 bytes.
#pragma once

constexpr int HELP_LINE_COUNT = 121;

// One NUL-terminated CP437 string per line; blank lines hold a single space.
extern const char* const helpLines[HELP_LINE_COUNT];
