// Helpers for tests of the control panel: where boxes are, gestures of the
// left button through the real input layer, and reading text back from the
// screen against the font's own glyph bits.
#pragma once

#include <string>

#include "platform/gr.h"

namespace panel {

struct Point {
  int x, y;
};

// The middle of box i's interior, in screen points.
Point centreOf(int i);

// Runs key through the dispatcher, as a pass does with the key it read.
void pressKey(int key);

// Polls the input layer once, as the main loop does, and returns what
// ClickToKey(first, last) makes of the event.
int pollClick(int first = 0, int last = 58);

// The text of `cells` character cells as a read-out draws it: text, then
// blank cells after its end.
std::string cellsOf(const char* text, int cells);

// Number of pixels of the screen at (x, y) that differ from `cells` cells of
// text drawn in font, fg on bg. 0 means the screen spells exactly that text.
// Pixels right of maxX or below maxY are not compared (text cut by a box).
int textMismatch(int x, int y, const char* text, int cells, const GrFont* font, GrColor fg,
                 GrColor bg, int maxX = 1 << 30, int maxY = 1 << 30);

}  // namespace panel
