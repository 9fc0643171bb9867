// Turning the 8-bit screen into 32-bit pixels for a window, and the pointer
// drawn over them.
#include <cstdint>

#include "platform/driver.h"
#include "platform/gr.h"

namespace gr_internal {

// One present per display refresh: a plain table look-up, eight pixels a step,
// with no branch per pixel, so that it costs about as much as copying the
// 32-bit frame it writes.
void convertFrame(const GrContext& screen, const std::uint32_t* palette, std::uint32_t* out,
                  int pitch) {
  if (screen.pixels == nullptr || out == nullptr || palette == nullptr) return;
  const int w = screen.w;
  const int blocks = w / 8;
  for (int y = 0; y < screen.h; ++y) {
    const std::uint8_t* __restrict s = screen.pixels + static_cast<std::size_t>(y) * w;
    std::uint32_t* __restrict d = out + static_cast<std::size_t>(y) * pitch;
    const std::uint32_t* __restrict pal = palette;
    for (int b = 0; b < blocks; ++b) {
      d[0] = pal[s[0]];
      d[1] = pal[s[1]];
      d[2] = pal[s[2]];
      d[3] = pal[s[3]];
      d[4] = pal[s[4]];
      d[5] = pal[s[5]];
      d[6] = pal[s[6]];
      d[7] = pal[s[7]];
      s += 8;
      d += 8;
    }
    for (int x = blocks * 8; x < w; ++x) *d++ = pal[*s++];
  }
}

namespace {

// The pointer: an arrow of 12 x 16 whose hot spot is the pixel one in from
// its top-left corner. 'F' is the pointer colour, 'B' its outline.
constexpr int kArrowW = 12;
constexpr int kArrowH = 16;
constexpr int kHotX = 1;
constexpr int kHotY = 1;
constexpr const char* kArrow[kArrowH] = {
    "BB..........",  //
    "BFB.........",  //
    "BFFB........",  //
    "BFFFB.......",  //
    "BFFFFB......",  //
    "BFFFFFB.....",  //
    "BFFFFFFB....",  //
    "BFFFFFFFB...",  //
    "BFFFFFFFFB..",  //
    "BFFFFFFFFFB.",  //
    "BFFFFFFBBBBB",  //
    "BFFFBFFB....",  //
    "BFFB.BFFB...",  //
    "BFB..BFFB...",  //
    "BB....BFFB..",  //
    "......BBB...",  //
};

}  // namespace

void drawCursor(const CursorState& cursor, std::uint32_t* out, int w, int h, int pitch) {
  if (!cursor.shown || out == nullptr) return;
  for (int row = 0; row < kArrowH; ++row) {
    const std::int64_t y = std::int64_t{cursor.y} - kHotY + row;
    if (y < 0 || y >= h) continue;
    for (int col = 0; col < kArrowW; ++col) {
      const std::int64_t x = std::int64_t{cursor.x} - kHotX + col;
      if (x < 0 || x >= w) continue;
      const char cell = kArrow[row][col];
      if (cell == '.') continue;
      out[y * pitch + x] = cell == 'F' ? cursor.fg : cursor.bg;
    }
  }
}

}  // namespace gr_internal
