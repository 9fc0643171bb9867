// Turning the 8-bit screen into 32-bit pixels for a window, and the pointer
// drawn over them.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "platform/driver.h"
#include "platform/gr.h"
#include "platform/present_observer.h"

namespace gr_internal {

namespace {

// Two pixels at a time: the 32-bit colours of every pair of palette indices,
// rebuilt only when the palette changes (a mode set, a colour allocation).
// 512 KB, which stays in the second-level cache while a frame is converted.
struct PairTable {
  bool valid = false;
  std::uint32_t palette[256] = {};
  std::uint64_t pairs[65536] = {};
};

PairTable& pairTable(const std::uint32_t* palette) {
  static PairTable table;
  if (!table.valid || std::memcmp(table.palette, palette, sizeof table.palette) != 0) {
    std::memcpy(table.palette, palette, sizeof table.palette);
    for (int second = 0; second < 256; ++second) {
      // The first pixel is the low half: memory order on a little-endian machine.
      const std::uint64_t high = std::uint64_t{palette[second]} << 32;
      std::uint64_t* row = table.pairs + second * 256;
      for (int first = 0; first < 256; ++first) row[first] = high | palette[first];
    }
    table.valid = true;
  }
  return table;
}

}  // namespace

// One present per display refresh: table look-ups with no branch per pixel,
// eight pixels from one 64-bit load and two pixels per look-up, so that it
// costs little more than copying the 32-bit frame it writes. Called from the
// thread that draws only (the pair table is shared).
void convertFrame(const GrContext& screen, const std::uint32_t* palette, std::uint32_t* out,
                  int pitch) {
  if (screen.pixels == nullptr || out == nullptr || palette == nullptr) return;
  const int w = screen.w;
  const std::uint32_t* __restrict pal = palette;
  if constexpr (std::endian::native == std::endian::little) {
    const std::uint64_t* __restrict pairs = pairTable(palette).pairs;
    const int blocks = w / 8;
    for (int y = 0; y < screen.h; ++y) {
      const std::uint8_t* __restrict s = screen.pixels + static_cast<std::size_t>(y) * w;
      std::uint32_t* __restrict d = out + static_cast<std::size_t>(y) * pitch;
      for (int b = 0; b < blocks; ++b) {
        std::uint64_t q;
        std::memcpy(&q, s, sizeof q);
        const std::uint64_t o[4] = {pairs[q & 0xFFFF], pairs[(q >> 16) & 0xFFFF],
                                    pairs[(q >> 32) & 0xFFFF], pairs[q >> 48]};
        std::memcpy(d, o, sizeof o);
        s += 8;
        d += 8;
      }
      for (int x = blocks * 8; x < w; ++x) *d++ = pal[*s++];
    }
  } else {
    for (int y = 0; y < screen.h; ++y) {
      const std::uint8_t* __restrict s = screen.pixels + static_cast<std::size_t>(y) * w;
      std::uint32_t* __restrict d = out + static_cast<std::size_t>(y) * pitch;
      for (int x = 0; x < w; ++x) d[x] = pal[s[x]];
    }
  }
}

// The same conversion for the eight-pixel blocks that differ from
// `before` (the frame the output was converted from last, same layout as
// the screen): a moving curve changes a few blocks of the rows it crosses.
// Only the rows marked in `rows`, and in each only the columns of its span,
// when they are given. Returns the columns converted, from the first changed
// block to the end of the last.
ColumnSpan convertChanged(const GrContext& screen, const std::uint8_t* before,
                          const std::uint32_t* palette, std::uint32_t* out, int pitch,
                          const std::uint8_t* rows, const ColumnSpan* spans) {
  ColumnSpan span;
  if (screen.pixels == nullptr || before == nullptr || out == nullptr || palette == nullptr) {
    return span;
  }
  const int w = screen.w;
  // A few blocks a row change: the palette itself (a kilobyte, at hand)
  // rather than the pair table (half a megabyte, far) for their pixels.
  const std::uint32_t* __restrict pal = palette;
  for (int y = 0; y < screen.h; ++y) {
    if (rows != nullptr && rows[y] == 0) continue;
    const int x1 = spans != nullptr ? std::max(spans[y].x1, 0) : 0;
    const int x2 = spans != nullptr ? std::min(spans[y].x2, w) : w;
    if (x2 <= x1) continue;
    const std::size_t at = static_cast<std::size_t>(y) * w + static_cast<std::size_t>(x1);
    const std::uint8_t* __restrict s = screen.pixels + at;
    const std::uint8_t* __restrict b = before + at;
    std::uint32_t* __restrict d = out + static_cast<std::size_t>(y) * pitch + x1;
    if constexpr (std::endian::native != std::endian::little) {
      for (int x = x1; x < x2; ++x, ++s, ++d) *d = pal[*s];
      span.x1 = std::min(span.x1, x1);
      span.x2 = std::max(span.x2, x2);
      continue;
    }
    const int blocks = (x2 - x1) / 8;
    int k = 0;
    while (k < blocks) {
      // Most of a row is as it was: four blocks looked at together.
      if (k + 4 <= blocks) {
        std::uint64_t q4[4], p4[4];
        std::memcpy(q4, s, sizeof q4);
        std::memcpy(p4, b, sizeof p4);
        if (((q4[0] ^ p4[0]) | (q4[1] ^ p4[1]) | (q4[2] ^ p4[2]) | (q4[3] ^ p4[3])) == 0) {
          k += 4;
          s += 32;
          b += 32;
          d += 32;
          continue;
        }
      }
      std::uint64_t q, p;
      std::memcpy(&q, s, sizeof q);
      std::memcpy(&p, b, sizeof p);
      if (q != p) {
        for (int i = 0; i < 8; ++i) d[i] = pal[s[i]];
        span.x1 = std::min(span.x1, x1 + 8 * k);
        span.x2 = std::max(span.x2, x1 + 8 * k + 8);
      }
      ++k;
      s += 8;
      b += 8;
      d += 8;
    }
    if (x1 + blocks * 8 < x2) {
      span.x1 = std::min(span.x1, x1 + blocks * 8);
      span.x2 = std::max(span.x2, x2);
    }
    for (int x = x1 + blocks * 8; x < x2; ++x) *d++ = pal[*s++];
  }
  return span;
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

void markPointerRows(const CursorState& cursor, std::uint8_t* rows, int h) {
  if (cursor.mark) markRecordingRows(rows, h);
  if (!cursor.shown) return;
  const std::int64_t from = std::max<std::int64_t>(std::int64_t{cursor.y} - kHotY, 0);
  const std::int64_t to = std::min<std::int64_t>(std::int64_t{cursor.y} - kHotY + kArrowH, h);
  for (std::int64_t y = from; y < to; ++y) rows[y] = 1;
}

void drawCursor(const CursorState& cursor, std::uint32_t* out, int w, int h, int pitch) {
  if (cursor.mark) drawRecordingMark(cursor.markColour, out, w, h, pitch);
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
