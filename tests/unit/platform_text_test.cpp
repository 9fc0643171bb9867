// Fonts and text drawing of the platform layer, on off-screen contexts.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/gr.h"

namespace {

// Checks glyphs and drawn text against the font's own bits: Bit reads one glyph pixel from the
// table, LitIn and TopRow count and search with it, and the drawing tests build an expected image
// from it, through Turned where text is rotated, then compare pixel by pixel. Fresh makes its new
// context the current one, and the drawing and reading calls after it act on that context without
// naming it. The context is detached before it is destroyed, usually by Drop.
bool Bit(const GrFont* f, int ch, int gx, int gy) {
  // Rows are padded to whole bytes: a width of 8 takes 1 byte, 24 takes 3, and 70 takes (70 + 7) /
  // 8 = 9.
  const int rowBytes = (f->width + 7) / 8;
  // Glyphs lie one after the other from minChar on, so 'A' in the 8x16 font starts at byte (65 -
  // 0) * 16 * 1 = 1040. The caller must keep ch within the font's range, as it is not checked
  // here.
  const std::uint8_t* g =
      f->bits + static_cast<std::size_t>(ch - f->minChar) * f->height * rowBytes;
  // The leftmost pixel is the high bit of its byte: gx = 9 reads byte 1 shifted right by 7 - 1 =
  // 6.
  return (g[gy * rowBytes + gx / 8] >> (7 - gx % 8)) & 1;
}

// Both corners belong to the rectangle, so callers pass width - 1 and height - 1; a rectangle
// whose end lies before its start counts 0.
int LitIn(const GrFont* f, int ch, int x1, int y1, int x2, int y2) {
  int n = 0;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) n += Bit(f, ch, x, y);
  }
  return n;
}

// A blank glyph gives the font's height, one past the last row, and so compares as lower than any
// glyph with ink.
int TopRow(const GrFont* f, int ch) {
  for (int y = 0; y < f->height; ++y) {
    if (LitIn(f, ch, 0, y, f->width - 1, y) > 0) return y;
  }
  return f->height;
}

// The caller owns the context returned and must destroy it.
GrContext* Fresh(int w, int h, GrColor fill = 0) {
  GrContext* c = GrCreateContext(w, h);
  GrSetContext(c);
  GrClearContext(fill);
  return c;
}

// Detaches first, so that the current context is never one already destroyed.
void Drop(GrContext* c) {
  GrSetContext(nullptr);
  GrDestroyContext(c);
}

// Leaves the alignment alone; tests that need one set xAlign and yAlign on the result.
GrTextOption Option(const GrFont* font, GrColor fg, GrColor bg, int dir = GR_TEXT_RIGHT) {
  GrTextOption o;
  o.font = font;
  o.fg = fg;
  o.bg = bg;
  o.direction = dir;
  return o;
}

// Bounding box of the pixels that differ from `fill`: {x1, y1, x2, y2}.
std::vector<int> Extent(const GrContext* c, int fill = 0) {
  // Starts inside out, so a context where nothing differs from the fill gives {w, h, -1, -1}
  // instead of a real box.
  std::vector<int> b{c->w, c->h, -1, -1};
  for (int y = 0; y < c->h; ++y) {
    for (int x = 0; x < c->w; ++x) {
      if (GrPixelC(c, x, y) == fill) continue;
      b[0] = std::min(b[0], x), b[1] = std::min(b[1], y);
      b[2] = std::max(b[2], x), b[3] = std::max(b[3], y);
    }
  }
  return b;
}

// ---------------------------------------------------------------------------
// Built-in fonts
// ---------------------------------------------------------------------------

TEST(PlatformFonts, BuiltInFontsHoldTheCodePage437Glyphs) {
  const std::pair<const GrFont*, int> fonts[] = {
      {&GrFont_PC8x8, 8}, {&GrFont_PC8x14, 14}, {&GrFont_PC8x16, 16}};
  for (const auto& [f, h] : fonts) {
    SCOPED_TRACE(testing::Message() << "8x" << h);
    EXPECT_EQ(f->width, 8);
    EXPECT_EQ(f->height, h);
    EXPECT_EQ(f->minChar, 0);
    EXPECT_EQ(f->numChars, 256);
    EXPECT_GT(f->baseline, h / 2);
    EXPECT_LT(f->baseline, h);
    const int last = f->width - 1, mid = h / 2;
    EXPECT_EQ(LitIn(f, ' ', 0, 0, last, h - 1), 0);
    EXPECT_GT(LitIn(f, 'A', 0, 0, last, h - 1), 10);
    // The capitals stand on the baseline.
    EXPECT_GT(LitIn(f, 'H', 0, f->baseline, last, f->baseline), 0);
    // Together with the check before it, this makes the baseline the lowest row of 'H' that holds
    // ink. If the baseline were the last row, the range would be empty and count 0.
    EXPECT_EQ(LitIn(f, 'H', 0, f->baseline + 1, last, h - 1), 0);
    // Arrows point where their names say: more ink at the broad end.
    EXPECT_GT(LitIn(f, 0x1E, 0, mid, last, h - 1), LitIn(f, 0x1E, 0, 0, last, mid - 1)) << "up";
    EXPECT_GT(LitIn(f, 0x1F, 0, 0, last, mid - 1), LitIn(f, 0x1F, 0, mid, last, h - 1)) << "down";
    EXPECT_GT(LitIn(f, 0x10, 0, 0, 3, h - 1), LitIn(f, 0x10, 4, 0, last, h - 1)) << "right";
    EXPECT_GT(LitIn(f, 0x11, 4, 0, last, h - 1), LitIn(f, 0x11, 0, 0, 3, h - 1)) << "left";
    // Accented letters of the French texts: the base letter with ink above it.
    const std::pair<int, int> accented[] = {{0x82, 'e'}, {0x85, 'a'}, {0x8A, 'e'}, {0x88, 'e'}};
    for (const auto& [code, base] : accented) {
      // Rows count from the top, so ink that starts higher up gives the smaller number.
      EXPECT_LT(TopRow(f, code), TopRow(f, base)) << std::hex << code;
    }
    EXPECT_NE(LitIn(f, 0x82, 0, 0, 3, mid), LitIn(f, 0x8A, 0, 0, 3, mid));  // acute vs grave
  }
}

// 24 / 8 and 48 / 16 are both 3, so every source pixel must become a block of 3 x 3, and x / 3, y
// / 3 leads back to it.
TEST(PlatformFonts, ConvertedFontIsTheSourceScaledAndHoldsOnlyItsRange) {
  GrFont* big = GrBuildConvertedFont(&GrFont_PC8x16, GR_FONTCVT_RESIZE, 24, 48, 'A', 0x7F);
  ASSERT_NE(big, nullptr);
  EXPECT_EQ(big->width, 24);
  EXPECT_EQ(big->height, 48);
  EXPECT_EQ(big->minChar, 65);
  // Both ends of the range are included: 0x7F - 'A' + 1 = 127 - 65 + 1 = 63.
  EXPECT_EQ(big->numChars, 63);
  for (int ch = 65; ch <= 127; ++ch) {
    for (int y = 0; y < 48; ++y) {
      for (int x = 0; x < 24; ++x) {
        ASSERT_EQ(Bit(big, ch, x, y), Bit(&GrFont_PC8x16, ch, x / 3, y / 3))
            << ch << " at " << x << "," << y;
      }
    }
  }
  GrUnloadFont(big);
  // Built-in fonts and null are left alone; nonsense sizes give no font.
  GrUnloadFont(const_cast<GrFont*>(&GrFont_PC8x16));
  GrUnloadFont(nullptr);
  // The glyph must still have its ink after the built-in font was passed to GrUnloadFont.
  EXPECT_GT(LitIn(&GrFont_PC8x16, 'A', 0, 0, 7, 15), 0);
  EXPECT_EQ(GrBuildConvertedFont(nullptr, GR_FONTCVT_RESIZE, 24, 48, 65, 127), nullptr);
  EXPECT_EQ(GrBuildConvertedFont(&GrFont_PC8x16, GR_FONTCVT_RESIZE, 0, 48, 65, 127), nullptr);
  // At 3 bytes a row, INT_MAX rows would need over 6 GB for one glyph, a size that does not fit in
  // an int.
  EXPECT_EQ(GrBuildConvertedFont(&GrFont_PC8x16, GR_FONTCVT_RESIZE, 24, INT_MAX, 65, 127), nullptr);
  // The last character comes before the first, so the range is empty.
  EXPECT_EQ(GrBuildConvertedFont(&GrFont_PC8x16, GR_FONTCVT_RESIZE, 24, 48, 127, 65), nullptr);
}

// ---------------------------------------------------------------------------
// Drawing strings
// ---------------------------------------------------------------------------

// Where glyph pixel (gx, gy) of character k of n lands for each direction,
// relative to the text box's top-left corner.
std::pair<int, int> Turned(int dir, const GrFont* f, int n, int k, int gx, int gy) {
  const int cw = f->width, ch = f->height;
  switch (dir) {
    // A quarter turn clockwise, first character on top: with an 8x16 font, k = 1 and glyph pixel
    // (0, 0) land at (15, 8).
    case GR_TEXT_DOWN:
      return {ch - 1 - gy, k * cw + gx};
    // Upside down, first character at the right: with n = 3 and an 8x16 font, pixel (0, 0) of
    // character 0 lands at (2 * 8 + 7, 15) = (23, 15).
    case GR_TEXT_LEFT:
      return {(n - 1 - k) * cw + cw - 1 - gx, ch - 1 - gy};
    // A quarter turn the other way, first character at the bottom: the same pixel lands at (0,
    // 23).
    case GR_TEXT_UP:
      return {gy, (n - 1 - k) * cw + cw - 1 - gx};
    default:
      return {k * cw + gx, gy};
  }
}

TEST(PlatformText, EachDirectionShowsTheGlyphsTurnedAndInOrder) {
  const char* text = "Kq\x1E";  // no glyph here is symmetric under a turn
  const int n = 3;
  for (const GrFont* f : {&GrFont_PC8x8, &GrFont_PC8x16}) {
    for (int dir = 0; dir < 4; ++dir) {
      SCOPED_TRACE(testing::Message() << "font height " << f->height << " direction " << dir);
      GrContext* ctx = Fresh(60, 60);
      const GrTextOption o = Option(f, 1, 2, dir);
      GrDrawString(text, n, 3, 2, &o);
      // Pixels outside the cells stay 0, the fill of Fresh, so the comparison also catches drawing
      // beyond the text box.
      std::vector<int> want(60 * 60, 0);
      for (int k = 0; k < n; ++k) {
        for (int gy = 0; gy < f->height; ++gy) {
          for (int gx = 0; gx < f->width; ++gx) {
            const auto [x, y] = Turned(dir, f, n, k, gx, gy);
            want[(2 + y) * 60 + 3 + x] =
                Bit(f, static_cast<unsigned char>(text[k]), gx, gy) ? 1 : 2;
          }
        }
      }
      for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 60; ++x) ASSERT_EQ(GrPixel(x, y), want[y * 60 + x]) << x << "," << y;
      }
      Drop(ctx);
    }
  }
}

// Every font size (the usual ones and scaled ones, up to past 64 pixels a
// cell side), direction and colour operation, with the clip box cutting
// through cells on every side: each pixel of the clip box is the glyph
// pixel shown there with its colour applied, every other pixel untouched.
TEST(PlatformText, ClippedCellsAreTheirGlyphPixelsInsideTheClipBoxAndNothingOutside) {
  // The wide and huge fonts have rows of 3 and 9 bytes, and huge and tall each pass 64 pixels on
  // one side. Expected pixels come from the converted fonts' own bits, so how the scaling rounds
  // 70 / 8 does not matter here.
  GrFont* wide = GrBuildConvertedFont(&GrFont_PC8x16, GR_FONTCVT_RESIZE, 24, 48, 0, 255);
  GrFont* huge = GrBuildConvertedFont(&GrFont_PC8x16, GR_FONTCVT_RESIZE, 70, 20, 0, 255);
  GrFont* tall = GrBuildConvertedFont(&GrFont_PC8x8, GR_FONTCVT_RESIZE, 16, 66, 0, 255);
  ASSERT_TRUE(wide && huge && tall);
  const char* text = "Kq\x1E";  // no glyph here is symmetric under a turn
  const int n = 3;
  // The longest text is 3 * 70 = 210 pixels, which from x0 = 40 ends at column 249 and from y0 =
  // 30 at row 239, so the whole text box fits in 260. The fill has bits set in both halves of the
  // byte, so each operation below changes it.
  constexpr int kFill = 0x35, kSide = 260;
  // The expected result of one colour on one pixel. GrNOCOLOR has no case of its own: its
  // operation and colour bits go through the same switch as the others.
  const auto apply = [](GrColor c, int old) {
    const int v = static_cast<int>(c & GR_COLOR_MASK);
    switch (c & GR_OP_MASK) {
      case GrXOR:
        return old ^ v;
      case GrOR:
        return old | v;
      case GrAND:
        return old & v;
      default:
        return v;
    }
  };
  // On the fill 0x35 the operations give 0x35 ^ 0x0F = 0x3A, 0x35 | 0x40 = 0x75 and 0x35 & 0xF0 =
  // 0x30.
  const std::pair<GrColor, GrColor> colours[] = {{1, 2},           {1, GrNOCOLOR},
                                                 {GrNOCOLOR, 2},   {GrXOR | 0x0F, 2},
                                                 {3, GrOR | 0x40}, {GrAND | 0xF0, GrNOCOLOR}};
  for (const GrFont* f :
       {&GrFont_PC8x8, &GrFont_PC8x14, &GrFont_PC8x16, static_cast<const GrFont*>(wide),
        static_cast<const GrFont*>(huge), static_cast<const GrFont*>(tall)}) {
    for (int dir = 0; dir < 4; ++dir) {
      const bool turned = dir == GR_TEXT_DOWN || dir == GR_TEXT_UP;
      // A turned text runs along y, so the box's width is the cell height and its height is the
      // length of the text.
      const int bw = turned ? f->height : n * f->width, bh = turned ? n * f->width : f->height;
      // Clip boxes cutting the text box's left and top, right and bottom,
      // and a narrow one through its middle.
      const int x0 = 40, y0 = 30;
      // Corners are inclusive. For unturned 8x8 text the box is 40,30 to 63,37; the first clip
      // starts at 43,35, the second ends at 60,32, and the third is 49,32 to 54,34, lying wholly
      // inside the text.
      const int clips[][4] = {{x0 + 3, y0 + 5, x0 + bw + 10, y0 + bh + 10},
                              {x0 - 10, y0 - 10, x0 + bw - 4, y0 + bh - 6},
                              {x0 + bw / 2 - 3, y0 + bh / 3, x0 + bw / 2 + 2, y0 + bh / 2}};
      for (const auto& [fg, bg] : colours) {
        for (const auto& clip : clips) {
          SCOPED_TRACE(testing::Message()
                       << "font " << f->width << "x" << f->height << " direction " << dir
                       << " colours " << std::hex << fg << "/" << bg << std::dec << " clip "
                       << clip[0] << "," << clip[1] << "-" << clip[2] << "," << clip[3]);
          GrContext* ctx = Fresh(kSide, kSide, kFill);
          GrSetClipBox(clip[0], clip[1], clip[2], clip[3]);
          const GrTextOption o = Option(f, fg, bg, dir);
          GrDrawString(text, n, x0, y0, &o);
          GrResetClipBox();
          std::vector<int> want(kSide * kSide, kFill);
          for (int k = 0; k < n; ++k) {
            for (int gy = 0; gy < f->height; ++gy) {
              for (int gx = 0; gx < f->width; ++gx) {
                const auto [x, y] = Turned(dir, f, n, k, gx, gy);
                const int px = x0 + x, py = y0 + y;
                if (px < clip[0] || px > clip[2] || py < clip[1] || py > clip[3]) continue;
                const bool on = Bit(f, static_cast<unsigned char>(text[k]), gx, gy);
                // Cells do not overlap, so each pixel takes one operation, applied to the plain
                // fill.
                want[py * kSide + px] = apply(on ? fg : bg, kFill);
              }
            }
          }
          for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x)
              ASSERT_EQ(GrPixel(x, y), want[y * kSide + x]) << x << "," << y;
          }
          Drop(ctx);
        }
      }
    }
  }
  GrUnloadFont(wide);
  GrUnloadFont(huge);
  GrUnloadFont(tall);
}

TEST(PlatformText, AlignmentPlacesTheTextBoxAroundThePoint) {
  // Three cells of 8 x 16: 24 x 16 along the text, 16 x 24 when turned.
  const int kCenter = GR_ALIGN_CENTER, kRight = GR_ALIGN_RIGHT, kBottom = GR_ALIGN_BOTTOM,
            kBase = GR_ALIGN_BASELINE;
  // The box is {x1, y1, x2, y2} with both corners inside it. Centring 24 x 16 on 50,50 starts at
  // 50 - 12 = 38 and 50 - 8 = 42; right and bottom put the point on the last column and row, so
  // they start at 50 - 24 + 1 = 27 and 50 - 16 + 1 = 35.
  struct Case {
    int dir, xAlign, yAlign;
    std::vector<int> box;
  } cases[] = {
      {0, 0, 0, {50, 50, 73, 65}},
      {0, kCenter, kCenter, {38, 42, 61, 57}},
      {0, kRight, kBottom, {27, 35, 50, 50}},
      {0, 0, kBase, {50, 39, 73, 54}},  // baseline row 11 at y
      {2, kRight, kBase, {27, 39, 50, 54}},
      {1, 0, 0, {50, 50, 65, 73}},
      {1, kCenter, kCenter, {42, 38, 57, 61}},
      {1, kRight, kBottom, {35, 27, 50, 50}},
      {3, 0, kBase, {50, 27, 65, 50}},  // vertical text: baseline acts as bottom
      {3, kRight, 0, {35, 50, 50, 73}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "dir " << c.dir << " align " << c.xAlign << "," << c.yAlign);
    GrContext* ctx = Fresh(100, 100);
    GrTextOption o = Option(&GrFont_PC8x16, 1, 2, c.dir);
    o.xAlign = c.xAlign;
    o.yAlign = c.yAlign;
    GrDrawString("abc", 3, 50, 50, &o);
    // The background colour fills whole cells, so the extent is that of the text box and not just
    // of the ink.
    EXPECT_EQ(Extent(ctx), c.box);
    Drop(ctx);
  }
}

// The length counts cells, not characters: a cell with no character, or with one the font lacks,
// still takes its place, and the cells after it do not move up.
TEST(PlatformText, CellsPastTheEndAndMissingGlyphsAreBlankBackground) {
  GrFont* big = GrBuildConvertedFont(&GrFont_PC8x16, GR_FONTCVT_RESIZE, 24, 48, 'A', 0x7F);
  struct Case {
    const GrFont* font;
    const char* text;
    int length;
    std::vector<bool> blank;  // per cell
  } cases[] = {
      {&GrFont_PC8x16, "A", 3, {false, true, true}},
      {&GrFont_PC8x16, "", 2, {true, true}},
      {big, "A?B", 3, {false, true, false}},           // '?' is below the big font's range
      {big, "Y\x82z", 4, {false, true, false, true}},  // and 0x82 above it
  };
  for (const Case& c : cases) {
    for (GrColor bg : {GrColor{2}, GrNOCOLOR}) {
      SCOPED_TRACE(testing::Message() << '"' << c.text << "\" length " << c.length << " bg " << bg);
      const int cw = c.font->width, ch = c.font->height;
      GrContext* ctx = Fresh(cw * c.length, ch, 7);
      const GrTextOption o = Option(c.font, 1, bg);
      GrDrawString(c.text, c.length, 0, 0, &o);
      // Without a background colour, pixels off the glyph keep the context's fill of 7.
      const int other = bg == GrNOCOLOR ? 7 : 2;
      for (int k = 0; k < c.length; ++k) {
        int fg = 0;
        for (int y = 0; y < ch; ++y) {
          for (int x = k * cw; x < (k + 1) * cw; ++x) {
            const int p = GrPixel(x, y);
            fg += p == 1;
            if (p != 1) {
              ASSERT_EQ(p, other) << "cell " << k << " at " << x << "," << y;
            }
          }
        }
        // A single foreground pixel is enough to make a cell count as not blank.
        EXPECT_EQ(fg == 0, c.blank[k]) << "cell " << k;
      }
      Drop(ctx);
    }
  }
  GrUnloadFont(big);
}

TEST(PlatformText, ForegroundOperationsApplyAndExclusiveOrTextUndoesItself) {
  GrContext* ctx = Fresh(40, 16, 0x30);
  const GrTextOption o = Option(&GrFont_PC8x16, GrXOR | 0x0F, GrNOCOLOR);
  GrDrawString("Ab", 2, 3, 0, &o);
  EXPECT_EQ(GrPixel(3 + 1, 5), Bit(&GrFont_PC8x16, 'A', 1, 5) ? 0x3F : 0x30);
  int changed = 0;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 40; ++x) changed += GrPixel(x, y) != 0x30;
  }
  // The two cells lie side by side and fit in the context, so the changed pixels are exactly the
  // ink of both glyphs.
  EXPECT_EQ(changed,
            LitIn(&GrFont_PC8x16, 'A', 0, 0, 7, 15) + LitIn(&GrFont_PC8x16, 'b', 0, 0, 7, 15));
  GrDrawString("Ab", 2, 3, 0, &o);
  // The second draw gives 0x3F ^ 0x0F = 0x30 again, and the inside-out box means that no pixel
  // differs from the fill.
  EXPECT_EQ(Extent(ctx, 0x30), (std::vector<int>{40, 16, -1, -1}));
  Drop(ctx);
}

TEST(PlatformText, NeverReadsPastTheTerminatingZeroAndHugeLengthsAreCheap) {
  // Exactly three bytes on the heap: reading a fourth would be caught by the
  // address sanitizer.
  std::unique_ptr<char[]> text(new char[3]{'N', 'o', '\0'});
  for (int dir = 0; dir < 4; ++dir) {
    for (int align = 0; align < 3; ++align) {
      // INT_MAX cells of 8 pixels are longer than an int can hold, which matters most for the
      // centred and right alignments, where the start depends on the whole length.
      for (int length : {50, 100000, INT_MAX}) {
        SCOPED_TRACE(testing::Message()
                     << "dir " << dir << " align " << align << " length " << length);
        GrContext* ctx = Fresh(64, 64);
        GrTextOption o = Option(&GrFont_PC8x8, 1, 2, dir);
        o.xAlign = align;
        o.yAlign = align;
        const auto start = std::chrono::steady_clock::now();
        GrDrawString(text.get(), length, 20, 20, &o);
        // Visiting INT_MAX cells one by one would not fit in this time; only a few of them can
        // touch a context of 64 x 64.
        EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now() - start)
                      .count(),
                  200);
        Drop(ctx);
      }
    }
  }
  // Left to right from the left edge: the two characters, then blank cells
  // to the end of the context.
  GrContext* ctx = Fresh(64, 8);
  const GrTextOption o = Option(&GrFont_PC8x8, 1, 2);
  GrDrawString(text.get(), INT_MAX, 0, 0, &o);
  EXPECT_GT(LitIn(&GrFont_PC8x8, 'N', 0, 0, 7, 7), 0);
  EXPECT_EQ(GrPixel(1, 3), Bit(&GrFont_PC8x8, 'N', 1, 3) ? 1 : 2);
  // Column 9 is column 1 of the second cell.
  EXPECT_EQ(GrPixel(9, 3), Bit(&GrFont_PC8x8, 'o', 1, 3) ? 1 : 2);
  for (int y = 0; y < 8; ++y) {
    for (int x = 16; x < 64; ++x) ASSERT_EQ(GrPixel(x, y), 2);
  }
  Drop(ctx);
}

TEST(PlatformText, TextXYIsThe8x14FontLeftTopForTheWholeString) {
  GrContext* viaXY = Fresh(100, 20);
  // The 'c' is written as \x63 because a plain c after \x82 would be read as one more hex digit.
  // The string is 8 characters long.
  GrTextXY(2, 3, "F5 \x82\x63ran", 5, 6);
  GrContext* viaOption = Fresh(100, 20);
  const GrTextOption o = Option(&GrFont_PC8x14, 5, 6);
  GrDrawString("F5 \x82\x63ran", 8, 2, 3, &o);
  // Compares the raw pixels of both contexts, one byte each, so the first one has to stay alive
  // while the second is drawn.
  EXPECT_EQ(std::memcmp(viaXY->pixels, viaOption->pixels, 100 * 20), 0);
  // 8 cells of 8 pixels from x = 2 end at 65, and 14 rows from y = 3 end at 16.
  EXPECT_EQ(Extent(viaXY), (std::vector<int>{2, 3, 65, 16}));
  GrSetContext(nullptr);
  GrDestroyContext(viaXY);
  GrDestroyContext(viaOption);
}

TEST(PlatformText, StringWidthIsCellsTimesWidthAndHeightTheCellHeight) {
  GrFont* big = GrBuildConvertedFont(&GrFont_PC8x16, GR_FONTCVT_RESIZE, 24, 48, 'A', 0x7F);
  // A negative length counts as no cells, and the height stays that of a cell even then. INT_MAX
  // cells of 24 pixels must stop at INT_MAX instead of wrapping round.
  struct Case {
    const GrFont* font;
    int length, width, height;
  } cases[] = {
      {&GrFont_PC8x16, 3, 24, 16}, {&GrFont_PC8x8, 1, 8, 8}, {&GrFont_PC8x14, 0, 0, 14},
      {&GrFont_PC8x16, -4, 0, 16}, {big, 2, 48, 48},         {big, INT_MAX, INT_MAX, 48},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GrFontStringWidth(c.font, "abcdef", c.length, GR_BYTE_TEXT), c.width) << c.length;
    EXPECT_EQ(GrFontStringHeight(c.font, "abcdef", c.length, GR_BYTE_TEXT), c.height);
  }
  GrUnloadFont(big);
}

}  // namespace
