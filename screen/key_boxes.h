// The 99 clickable boxes that stand for keys: their records, the key of each,
// the lit flags, the layout per graphics mode, repainting, and the
// translation of a mouse event into a key.
//
// Layer screen/: everything drawn on the screen and read from it; may include
// platform/, waves/, core/ and screen/.
#pragma once

#include <cstdint>

#include "platform/gr.h"

constexpr int KEY_BOX_COUNT = 99;
constexpr int KEY_BOX_LINES = 12;
// Cells drawn for each text line of the value panels 12..18 (what follows a
// label clears its value's place).
constexpr int PANEL_LINE_CELLS = 8;

// Mouse behaviour of a box.
constexpr int BOX_PANEL = 0;    // container, no key
constexpr int BOX_PRESS = 1;    // key on press
constexpr int BOX_RELEASE = 2;  // key on release inside the pressed box
constexpr int BOX_REPEAT = 3;   // key on press, after 500 ms, then every 25 ms

constexpr std::int64_t REPEAT_DELAY_US = 500000;
constexpr std::int64_t REPEAT_PERIOD_US = 25000;

// Index ranges of the table.
constexpr int FIRST_SMALL_BOX = 21;  // small key boxes of the main grid: 21..58
constexpr int LAST_MAIN_BOX = 58;
constexpr int S2_PANEL_BOX = 59;  // the S2 panel 59 with its keys 60..62
constexpr int LAST_S2_BOX = 62;
constexpr int EDITOR_PANEL_BOX = 80;  // the wave editor's panel 80 with its keys 81..98
constexpr int LAST_EDITOR_BOX = 98;

struct KeyBoxLine {
  char text[20];  // NUL-terminated CP437
  int x;          // relative to the box's absolute corner
  int y;
};

struct KeyBox {
  int w, h;
  int x, y;  // relative to the parent's corner (absolute for a top-level box)
  int kind;
  int parent;  // -1 for a top-level box
  int lineCount;
  KeyBoxLine lines[KEY_BOX_LINES];
  GrColor frameColor;
};

struct BoxCorner {
  int x, y;
};

extern KeyBox keyBoxes[KEY_BOX_COUNT];
extern const int keyOfBox[KEY_BOX_COUNT];
extern int boxLit[KEY_BOX_COUNT];

// Off-screen contexts made by the layout: the scratch of one wave box's size
// in which every label and thumbnail is composed, and the composed S2 and
// editor panels with room to save what they cover.
extern GrContext* scratchContext;
extern GrContext* s2PanelImage;
extern GrContext* s2PanelUnder;
extern GrContext* editorPanelImage;
extern GrContext* editorPanelUnder;
// The wave editor's range for ClickToKey.
extern int activeFirstBox;
extern int activeLastBox;

// Absolute corner of box i (its position plus those of its ancestors).
BoxCorner BoxOrigin(int i);
// True when (x, y) lies strictly inside box i: its frame line is outside.
bool BoxContains(int i, int x, int y);
// Fills keyBoxes for mode (0..4) and draws the whole panel on the screen.
void LayoutKeyBoxes(int mode);
// Destroys the five contexts above and sets them to nullptr (the layout
// calls it first, so that the mode switch may or may not have done it).
void DestroyKeyBoxContexts();
// Flips the lit flag of box i and repaints the box.
void ToggleKeyBox(int i);
// The key of the last mouse event (inputEvent) over boxes first..last, or -1.
int ClickToKey(int first, int last);
// The mode of the last layout, -1 before the first one.
int KeyBoxLayoutMode();
// True while the S2 panel (box 59 with its keys 60..62) is on the screen:
// S2 shown in a wide mode. Narrower windows have no room for it, and its
// boxes then take no click and are never painted.
bool S2PanelOnScreen();
