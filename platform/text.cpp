// The built-in CP437 bitmap fonts, scaled fonts, and text drawing in the four
// directions.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <new>

#include "platform/font_data.h"
#include "platform/gr.h"
#include "platform/pixel_ops.h"
#include "platform/state.h"

// Baselines: the bottom row of the capitals in each table.
const GrFont GrFont_PC8x8 = {8, 8, 6, 0, 256, gr_internal::kFontBits8x8, false};
const GrFont GrFont_PC8x14 = {8, 14, 11, 0, 256, gr_internal::kFontBits8x14, false};
const GrFont GrFont_PC8x16 = {8, 16, 11, 0, 256, gr_internal::kFontBits8x16, false};

namespace {

using gr_internal::Box;
using gr_internal::clipBoxOf;
using gr_internal::putPixel;
using I64 = std::int64_t;

// Larger cells than this are a caller's mistake, not a font.
constexpr int kMaxCellSide = 1024;

// True when colour c leaves every pixel as it is (GrNOCOLOR among others).
bool isNoOp(GrColor c) {
  const int v = c & GR_COLOR_MASK;
  switch (c & GR_OP_MASK) {
    case GrXOR:
    case GrOR:
      return v == 0;
    case GrAND:
      return v == 0xFF;
    default:
      return false;
  }
}

bool fontUsable(const GrFont* f) {
  return f != nullptr && f->bits != nullptr && f->width > 0 && f->height > 0 &&
         f->width <= kMaxCellSide && f->height <= kMaxCellSide && f->numChars > 0;
}

const std::uint8_t* glyphOf(const GrFont* f, int ch) {
  if (ch < f->minChar || ch - f->minChar >= f->numChars) return nullptr;
  const std::size_t rowBytes = static_cast<std::size_t>(f->width + 7) / 8;
  return f->bits + static_cast<std::size_t>(ch - f->minChar) * f->height * rowBytes;
}

bool glyphBit(const std::uint8_t* glyph, int rowBytes, int gx, int gy) {
  return (glyph[gy * rowBytes + gx / 8] & (0x80 >> (gx % 8))) != 0;
}

// Any cell, any colour operation: pixel by pixel.
void drawCellEach(GrContext* ctx, const Box& clip, const GrFont* f, const std::uint8_t* glyph,
                  int dir, I64 cx, I64 cy, GrColor fg, GrColor bg) {
  const int cw = f->width, ch = f->height;
  const bool turned = dir == GR_TEXT_DOWN || dir == GR_TEXT_UP;
  const int sw = turned ? ch : cw, sh = turned ? cw : ch;
  const I64 x1 = std::max(cx, clip.x1), x2 = std::min(cx + sw - 1, clip.x2);
  const I64 y1 = std::max(cy, clip.y1), y2 = std::min(cy + sh - 1, clip.y2);
  if (x1 > x2 || y1 > y2) return;
  const bool drawFg = !isNoOp(fg), drawBg = !isNoOp(bg);
  const int rowBytes = (cw + 7) / 8;
  for (I64 y = y1; y <= y2; ++y) {
    std::uint8_t* row = ctx->pixels + y * ctx->w;
    const int py = static_cast<int>(y - cy);
    for (I64 x = x1; x <= x2; ++x) {
      const int px = static_cast<int>(x - cx);
      bool on = false;
      if (glyph != nullptr) {
        // The glyph pixel (gx, gy) shown at (px, py) of the cell.
        int gx = px, gy = py;
        switch (dir) {
          case GR_TEXT_DOWN:  // quarter turn clockwise
            gx = py;
            gy = ch - 1 - px;
            break;
          case GR_TEXT_LEFT:  // half turn
            gx = cw - 1 - px;
            gy = ch - 1 - py;
            break;
          case GR_TEXT_UP:  // quarter turn anticlockwise
            gx = cw - 1 - py;
            gy = px;
            break;
          default:
            break;
        }
        on = glyphBit(glyph, rowBytes, gx, gy);
      }
      if (on ? drawFg : drawBg) putPixel(row + x, on ? fg : bg);
    }
  }
}

// Cells of fonts up to this many pixels a side take the quick way.
constexpr int kQuickSide = 64;

// The bits of a byte in the opposite order: a glyph row's leftmost pixel is
// its byte's high bit, a mask's is its low bit.
constexpr std::array<std::uint8_t, 256> kReversed = [] {
  std::array<std::uint8_t, 256> r{};
  for (int b = 0; b < 256; ++b) {
    int v = 0;
    for (int i = 0; i < 8; ++i) v |= ((b >> i) & 1) << (7 - i);
    r[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(v);
  }
  return r;
}();

// Each byte of a word; and the eight bytes of a word for a mask byte, 0xFF
// where its bit is on (bit i the pixel at address i).
constexpr std::uint64_t kEachByte = 0x0101010101010101u;
constexpr std::array<std::uint64_t, 256> kSpread = [] {
  std::array<std::uint64_t, 256> r{};
  for (int b = 0; b < 256; ++b) {
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) {
      if (((b >> i) & 1) == 0) continue;
      const int shift = std::endian::native == std::endian::little ? 8 * i : 56 - 8 * i;
      v |= std::uint64_t{0xFF} << shift;
    }
    r[static_cast<std::size_t>(b)] = v;
  }
  return r;
}();

std::uint64_t lowBits(int n) {
  return n >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1;
}

// Glyph row gy as a mask, bit gx its pixel gx (a width of at most 64).
std::uint64_t glyphRow(const std::uint8_t* glyph, int rowBytes, int cw, int gy) {
  const std::uint8_t* p = glyph + static_cast<std::size_t>(gy) * rowBytes;
  std::uint64_t m = 0;
  for (int i = 0; i < rowBytes; ++i) m |= std::uint64_t{kReversed[p[i]]} << (8 * i);
  return m & lowBits(cw);
}

std::uint64_t reverseBits(std::uint64_t m, int n) {
  std::uint64_t r = 0;
  for (int i = 0; i < 8; ++i) r |= std::uint64_t{kReversed[(m >> (8 * i)) & 0xFF]} << (56 - 8 * i);
  return r >> (64 - n);
}

// The columns of a glyph eight pixels wide, as masks: bit gy of cols[gx] is
// its pixel (gx, gy). Eight rows at a time, as a transposed 8 x 8 matrix of
// bits (row k the byte k of a word, its pixel gx the bit 7 - gx).
void glyphColumns8(const std::uint8_t* glyph, int ch, std::uint64_t* cols) {
  for (int gx = 0; gx < 8; ++gx) cols[gx] = 0;
  for (int gy0 = 0; gy0 < ch; gy0 += 8) {
    std::uint64_t x = 0;
    for (int k = 0; k < 8 && gy0 + k < ch; ++k) x |= std::uint64_t{glyph[gy0 + k]} << (8 * k);
    std::uint64_t t = (x ^ (x >> 7)) & 0x00AA00AA00AA00AAu;
    x ^= t ^ (t << 7);
    t = (x ^ (x >> 14)) & 0x0000CCCC0000CCCCu;
    x ^= t ^ (t << 14);
    t = (x ^ (x >> 28)) & 0x00000000F0F0F0F0u;
    x ^= t ^ (t << 28);
    // Byte c of x is now column 7 - c.
    for (int c = 0; c < 8; ++c) cols[7 - c] |= ((x >> (8 * c)) & 0xFF) << gy0;
  }
}

// The rows of a cell as shown in direction dir, as masks: bit px of
// shown[py] is on when the glyph pixel shown at (px, py) is.
void shownRows(const GrFont* f, const std::uint8_t* glyph, int rowBytes, int dir,
               std::uint64_t* shown) {
  const int cw = f->width, ch = f->height;
  const bool turned = dir == GR_TEXT_DOWN || dir == GR_TEXT_UP;
  std::uint64_t cols[kQuickSide];
  if (turned) {
    if (cw == 8) {
      glyphColumns8(glyph, ch, cols);
    } else {
      for (int gx = 0; gx < cw; ++gx) cols[gx] = 0;
      for (int gy = 0; gy < ch; ++gy) {
        const std::uint64_t row = glyphRow(glyph, rowBytes, cw, gy);
        for (int gx = 0; gx < cw; ++gx) cols[gx] |= ((row >> gx) & 1) << gy;
      }
    }
  }
  switch (dir) {
    case GR_TEXT_DOWN:  // (px, py) shows glyph pixel (py, ch - 1 - px)
      for (int py = 0; py < cw; ++py) shown[py] = reverseBits(cols[py], ch);
      break;
    case GR_TEXT_UP:  // (px, py) shows glyph pixel (cw - 1 - py, px)
      for (int py = 0; py < cw; ++py) shown[py] = cols[cw - 1 - py];
      break;
    case GR_TEXT_LEFT:  // (px, py) shows glyph pixel (cw - 1 - px, ch - 1 - py)
      for (int py = 0; py < ch; ++py) {
        shown[py] = reverseBits(glyphRow(glyph, rowBytes, cw, ch - 1 - py), cw);
      }
      break;
    default:
      for (int py = 0; py < ch; ++py) shown[py] = glyphRow(glyph, rowBytes, cw, py);
      break;
  }
}

// Draws one character cell whose top-left corner on the context is (cx, cy);
// glyph nullptr is a blank cell. The cell's on-screen size depends on the
// direction: turned cells are height wide and width tall. The labels of the
// animation are redrawn at every shown frame: cells of the usual fonts,
// written or left alone, go a screen row at a time from masks of the
// glyph's rows; the rest pixel by pixel.
void drawCell(GrContext* ctx, const Box& clip, const GrFont* f, const std::uint8_t* glyph, int dir,
              I64 cx, I64 cy, GrColor fg, GrColor bg) {
  const bool turned = dir == GR_TEXT_DOWN || dir == GR_TEXT_UP;
  const bool fgWrite = (fg & GR_OP_MASK) == GrWRITE, bgWrite = (bg & GR_OP_MASK) == GrWRITE;
  const bool fgKept = isNoOp(fg), bgKept = isNoOp(bg);
  if (f->width > kQuickSide || (turned && f->height > kQuickSide) || !(fgWrite || fgKept) ||
      !(bgWrite || bgKept)) {
    drawCellEach(ctx, clip, f, glyph, dir, cx, cy, fg, bg);
    return;
  }
  const int cw = f->width, ch = f->height;
  const int sw = turned ? ch : cw, sh = turned ? cw : ch;
  const I64 x1 = std::max(cx, clip.x1), x2 = std::min(cx + sw - 1, clip.x2);
  const I64 y1 = std::max(cy, clip.y1), y2 = std::min(cy + sh - 1, clip.y2);
  if (x1 > x2 || y1 > y2 || (fgKept && bgKept)) return;
  const int rowBytes = (cw + 7) / 8;
  // The cell's screen rows: at most kQuickSide turned, any number straight.
  std::uint64_t few[kQuickSide];
  const bool quickRows = turned || ch <= kQuickSide;
  if (glyph != nullptr && quickRows) shownRows(f, glyph, rowBytes, dir, few);
  const auto fv = static_cast<std::uint8_t>(fg & GR_COLOR_MASK);
  const auto bv = static_cast<std::uint8_t>(bg & GR_COLOR_MASK);
  const std::uint64_t fg8 = fv * kEachByte, bg8 = bv * kEachByte;
  const int skip = static_cast<int>(x1 - cx);
  const int cells = static_cast<int>(x2 - x1 + 1);
  for (I64 y = y1; y <= y2; ++y) {
    std::uint8_t* p = ctx->pixels + y * ctx->w + x1;
    const int n = cells;
    std::uint64_t m = 0;
    if (glyph != nullptr) {
      const int py = static_cast<int>(y - cy);
      if (quickRows) {
        m = few[py];
      } else if (dir == GR_TEXT_LEFT) {
        m = reverseBits(glyphRow(glyph, rowBytes, cw, ch - 1 - py), cw);
      } else {
        m = glyphRow(glyph, rowBytes, cw, py);
      }
      m >>= skip;
    }
    // Eight pixels at a time from a byte of the mask, then one by one.
    int i = 0;
    for (; i + 8 <= n; i += 8) {
      const std::uint64_t on = kSpread[(m >> i) & 0xFF];
      std::uint64_t v;
      if (fgWrite && bgWrite) {
        v = (on & fg8) | (~on & bg8);
      } else {
        std::memcpy(&v, p + i, sizeof v);
        v = fgWrite ? (v & ~on) | (on & fg8) : (v & on) | (~on & bg8);
      }
      std::memcpy(p + i, &v, sizeof v);
    }
    for (; i < n; ++i) {
      const bool on = ((m >> i) & 1) != 0;
      if (on ? fgWrite : bgWrite) p[i] = on ? fv : bv;
    }
  }
}

}  // namespace

GrFont* GrBuildConvertedFont(const GrFont* src, int flags, int w, int h, int minCh, int maxCh) {
  (void)flags;  // resizing is the only conversion there is
  if (!fontUsable(src) || w <= 0 || h <= 0 || w > kMaxCellSide || h > kMaxCellSide) {
    return nullptr;
  }
  minCh = std::max(minCh, 0);
  maxCh = std::min(maxCh, 255);
  if (maxCh < minCh) return nullptr;
  const int count = maxCh - minCh + 1;
  const int rowBytes = (w + 7) / 8;
  const std::size_t glyphBytes = static_cast<std::size_t>(rowBytes) * h;
  auto* bits = new (std::nothrow) std::uint8_t[glyphBytes * count]();
  if (bits == nullptr) return nullptr;
  const int srcRowBytes = (src->width + 7) / 8;
  for (int i = 0; i < count; ++i) {
    const std::uint8_t* from = glyphOf(src, minCh + i);
    if (from == nullptr) continue;  // a character the source lacks stays blank
    std::uint8_t* to = bits + glyphBytes * i;
    for (int y = 0; y < h; ++y) {
      const int sy = static_cast<int>(static_cast<I64>(y) * src->height / h);
      for (int x = 0; x < w; ++x) {
        const int sx = static_cast<int>(static_cast<I64>(x) * src->width / w);
        if (glyphBit(from, srcRowBytes, sx, sy)) to[y * rowBytes + x / 8] |= 0x80 >> (x % 8);
      }
    }
  }
  auto* font = new GrFont;
  font->width = w;
  font->height = h;
  font->baseline = static_cast<int>(static_cast<I64>(src->baseline) * h / src->height);
  font->minChar = minCh;
  font->numChars = count;
  font->bits = bits;
  font->owned = true;
  return font;
}

void GrUnloadFont(GrFont* font) {
  if (font == nullptr || !font->owned) return;
  delete[] font->bits;
  delete font;
}

void GrDrawString(const char* text, int length, int x, int y, const GrTextOption* opt) {
  GrContext* ctx = gr_internal::layer().current;
  gr_internal::requireModeIfScreen(ctx);
  if (opt == nullptr || length <= 0 || !fontUsable(opt->font)) return;
  const GrFont* f = opt->font;
  const int dir = opt->direction & 3;
  const bool turned = dir == GR_TEXT_DOWN || dir == GR_TEXT_UP;
  const I64 cw = f->width, ch = f->height;
  const I64 along = I64{length} * cw;  // the text's extent along its direction
  const I64 bw = turned ? ch : along, bh = turned ? along : ch;

  I64 bx = x;
  if (opt->xAlign == GR_ALIGN_CENTER) bx = x - bw / 2;
  if (opt->xAlign == GR_ALIGN_RIGHT) bx = x - bw + 1;
  I64 by = y;
  if (opt->yAlign == GR_ALIGN_CENTER) by = y - bh / 2;
  if (opt->yAlign == GR_ALIGN_BOTTOM || (opt->yAlign == GR_ALIGN_BASELINE && turned)) {
    by = y - bh + 1;
  }
  if (opt->yAlign == GR_ALIGN_BASELINE && !turned) by = I64{y} - f->baseline;

  // Only the cells that meet the clip box are visited, however long the text.
  const Box clip = clipBoxOf(ctx);
  if (clip.empty()) return;
  const I64 lo = turned ? clip.y1 - by : clip.x1 - bx;  // clip box along the text,
  const I64 hi = turned ? clip.y2 - by : clip.x2 - bx;  // relative to the box start
  if (hi < 0 || lo >= along) return;
  const I64 first = std::max<I64>(lo, 0) / cw;  // slots from the box start
  const I64 last = std::min<I64>(hi, along - 1) / cw;
  // Characters are read only up to the terminating zero.
  const bool reversed = dir == GR_TEXT_LEFT || dir == GR_TEXT_UP;
  const I64 kMax = reversed ? length - 1 - first : last;
  I64 n = 0;
  if (text != nullptr) {
    while (n <= kMax && text[n] != '\0') ++n;
  }

  for (I64 slot = first; slot <= last; ++slot) {
    const I64 k = reversed ? length - 1 - slot : slot;  // index of the character
    const std::uint8_t* glyph = k < n ? glyphOf(f, static_cast<unsigned char>(text[k])) : nullptr;
    const I64 cx = turned ? bx : bx + slot * cw;
    const I64 cy = turned ? by + slot * cw : by;
    drawCell(ctx, clip, f, glyph, dir, cx, cy, opt->fg, opt->bg);
  }
  gr_internal::touchedRows(ctx, std::max(by, clip.y1), std::min(by + bh - 1, clip.y2));
}

void GrTextXY(int x, int y, const char* text, GrColor fg, GrColor bg) {
  GrTextOption opt;
  opt.font = &GrFont_PC8x14;
  opt.fg = fg;
  opt.bg = bg;
  const std::size_t len = text != nullptr ? std::strlen(text) : 0;
  GrDrawString(text, static_cast<int>(std::min<std::size_t>(len, 0x7FFFFFFF)), x, y, &opt);
}

int GrFontStringWidth(const GrFont* font, const char* text, int length, int chrType) {
  (void)text;  // fixed-width cells: the characters themselves do not matter
  (void)chrType;
  if (font == nullptr || length <= 0) return 0;
  const I64 w = I64{length} * font->width;
  return static_cast<int>(std::min<I64>(w, 0x7FFFFFFF));
}

int GrFontStringHeight(const GrFont* font, const char* text, int length, int chrType) {
  (void)text;
  (void)chrType;
  (void)length;
  return font != nullptr ? font->height : 0;
}
