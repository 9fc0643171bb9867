/*
 * Gives panel tests the steps a user and an eye would perform: finding a box, pressing a key,
 * polling a click and comparing drawn text with the font. The functions work directly on the
 * program's global state and current screen, so both must be set up first.
 */
#include "tests/support/panel_helpers.h"

#include <cstring>

#include "app/dispatch.h"
#include "core/sim_state.h"
#include "screen/key_boxes.h"

namespace panel {

Point centreOf(int i) {
  const BoxCorner o = BoxOrigin(i);
  return {o.x + keyBoxes[i].w / 2, o.y + keyBoxes[i].h / 2};
}

void pressKey(int key) {
  dispatch(key);
}

// The event is left in the global inputEvent, since ClickToKey is passed only the range of boxes.
int pollClick(int first, int last) {
  GrMouseGetEventT(GR_M_EVENT, &inputEvent, 0);
  return ClickToKey(first, last);
}

// Text longer than the field is cut: "abc" in 2 cells gives "ab", in 4 cells "abc" and one space.
std::string cellsOf(const char* text, int cells) {
  std::string s;
  const std::size_t n = std::strlen(text);
  for (int k = 0; k < cells; ++k) s += static_cast<std::size_t>(k) < n ? text[k] : ' ';
  return s;
}

int textMismatch(int x, int y, const char* text, int cells, const GrFont* font, GrColor fg,
                 GrColor bg, int maxX, int maxY) {
  const GrContext* screen = GrScreenContext();
  const std::size_t n = std::strlen(text);
  // Glyph rows are padded to whole bytes: a width of 9 takes (9 + 7) / 8 = 2.
  const int rowBytes = (font->width + 7) / 8;
  int bad = 0;
  for (int k = 0; k < cells; ++k) {
    const bool blank = static_cast<std::size_t>(k) >= n;
    const int ch = blank ? 0 : static_cast<unsigned char>(text[k]);
    // Blank cells and characters the font lacks are expected to be plain background.
    const bool held = !blank && ch >= font->minChar && ch < font->minChar + font->numChars;
    const std::uint8_t* glyph =
        held ? font->bits + static_cast<std::size_t>(ch - font->minChar) * font->height * rowBytes
             : nullptr;
    for (int gy = 0; gy < font->height; ++gy) {
      for (int gx = 0; gx < font->width; ++gx) {
        // The leftmost pixel is the highest bit: gx = 10 tests byte 1 with mask 0x80 >> 2 = 0x20.
        const bool on = glyph != nullptr && (glyph[gy * rowBytes + gx / 8] & (0x80 >> (gx % 8)));
        const GrColor want = on ? fg : bg;
        const int px = x + k * font->width + gx, py = y + gy;
        if (px <= maxX && py <= maxY && GrPixelC(screen, px, py) != want) ++bad;
      }
    }
  }
  return bad;
}

}  // namespace panel
