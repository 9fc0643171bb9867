// Drawing primitives, contexts, palette and presentation of the platform layer,
// on off-screen contexts (no mode set needed).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/driver.h"
#include "platform/gr.h"
#include "platform/state.h"

namespace {

// The context as rows of characters: '.' for 0, the digit for 1..9, '#' else.
std::string Picture(const GrContext* c) {
  // Reads through GrPixelC, so c need not be the current context. Each row ends in a newline, the
  // last one too, which Rows has to match.
  std::string s;
  for (int y = 0; y < c->h; ++y) {
    for (int x = 0; x < c->w; ++x) {
      const int v = GrPixelC(c, x, y);
      s += v == 0 ? '.' : (v < 10 ? static_cast<char>('0' + v) : '#');
    }
    s += '\n';
  }
  return s;
}

std::string Rows(std::initializer_list<const char*> rows) {
  std::string s;
  for (const char* r : rows) s += std::string(r) + "\n";
  return s;
}

// A copy, so later drawing does not alter it; it serves as the "before" state in the overlap test.
// It relies on rows lying end to end, without padding.
std::vector<std::uint8_t> Pixels(const GrContext* c) {
  return std::vector<std::uint8_t>(c->pixels, c->pixels + static_cast<std::size_t>(c->w) * c->h);
}

// A fresh current off-screen context, cleared to 0.
GrContext* Fresh(int w, int h) {
  GrContext* c = GrCreateContext(w, h);
  // Left current for the caller, who has to select another context before destroying this one:
  // GrDestroyContext does nothing to the current context.
  GrSetContext(c);
  GrClearContext(0);
  return c;
}

// Fills c with a pattern in which every pixel differs from its neighbours.
void Pattern(GrContext* c) {
  // The value is 1 + x + 17 * y, so (2, 1) holds 20. At the sizes used here it does not reach 256
  // and wrap to 0, which keeps pattern pixels apart from cleared ones. In contexts wider than 17
  // values repeat: (17, 0) and (0, 1) are both 18.
  for (int y = 0; y < c->h; ++y) {
    for (int x = 0; x < c->w; ++x)
      c->pixels[y * c->w + x] = static_cast<std::uint8_t>(1 + x + 17 * y);
  }
}

// ---------------------------------------------------------------------------
// Contexts and palette
// ---------------------------------------------------------------------------

TEST(PlatformContext, UnusableSizesGiveAnEmptyContextOnWhichDrawingDoesNothing) {
  // Besides zero, negative and huge areas, 1 << 20 by 1 is refused although its area is modest, so
  // a side is limited on its own.
  const int sizes[][2] = {
      {0, 0},       {-5, 10},        {10, -1}, {INT_MIN, INT_MIN}, {INT_MAX, INT_MAX},
      {1 << 20, 1}, {100000, 100000}};
  for (const auto& s : sizes) {
    GrContext* c = GrCreateContext(s[0], s[1]);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->w, 0);
    EXPECT_EQ(c->h, 0);
    GrSetContext(c);
    EXPECT_EQ(GrSizeX(), 0);
    EXPECT_EQ(GrMaxY(), -1);
    GrClearContext(3);
    GrFilledBox(INT_MIN, INT_MIN, INT_MAX, INT_MAX, 3);
    EXPECT_EQ(GrPixel(0, 0), 0);
    // The empty context is current here and could not be destroyed, so the screen is selected
    // first.
    GrSetContext(nullptr);
    GrDestroyContext(c);
  }
}

TEST(PlatformContext, NewContextIsWholeClipBoxAndSelectable) {
  GrContext* c = GrCreateContext(30, 20);
  // Creating a context does not select it; the screen stays current until GrSetContext.
  EXPECT_EQ(GrCurrentContext(), GrScreenContext());
  GrSetContext(c);
  EXPECT_EQ(GrCurrentContext(), c);
  EXPECT_EQ(GrSizeX(), 30);
  EXPECT_EQ(GrSizeY(), 20);
  EXPECT_EQ(GrMaxX(), 29);
  EXPECT_EQ(GrMaxY(), 19);
  int x1, y1, x2, y2;
  // The clip box corners are inclusive, so a 30 x 20 context gives 29 and 19, not 30 and 20.
  GrGetClipBox(&x1, &y1, &x2, &y2);
  EXPECT_EQ(x1, 0);
  EXPECT_EQ(y1, 0);
  EXPECT_EQ(x2, 29);
  EXPECT_EQ(y2, 19);
  // The current context, the screen and null are never destroyed.
  GrDestroyContext(c);
  GrDestroyContext(nullptr);
  GrDestroyContext(GrScreenContext());
  // Writes the last pixel of c after the attempt to destroy it: reading 4 back shows that c kept
  // its memory and stayed current.
  GrPlot(29, 19, 4);
  EXPECT_EQ(GrPixel(29, 19), 4);
  GrSetContext(nullptr);
  EXPECT_EQ(GrCurrentContext(), GrScreenContext());
  EXPECT_TRUE(GrScreenContext()->isScreen);
  GrDestroyContext(c);
}

TEST(PlatformPalette, CellsInAllocationOrderEvenForEqualColoursThenNearest) {
  // The palette is shared by the whole process, so cell numbers start at 0 only after a reset.
  gr_internal::resetPalette();
  EXPECT_EQ(GrAllocColor(0, 0, 0), 0);
  EXPECT_EQ(GrAllocColor(255, 255, 255), 1);
  EXPECT_EQ(GrAllocColor(255, 255, 255), 2);  // same RGB, its own cell
  EXPECT_EQ(GrAllocColor(300, -4, 128), 3);   // clamped
  int r, g, b;
  GrQueryColor(3, &r, &g, &b);
  EXPECT_EQ(r, 255);
  EXPECT_EQ(g, 0);
  EXPECT_EQ(b, 128);
  // Cells are stored as alpha, red, green, blue from the high byte down, with alpha at 0xFF: (255,
  // 0, 128) becomes 0xFFFF0080.
  EXPECT_EQ(gr_internal::layer().palette[3], 0xFFFF0080u);
  EXPECT_EQ(gr_internal::layer().palette[200], 0xFF000000u);  // free cells are black

  // Takes the remaining 252 cells; cell i then holds (i, 10, 10), which makes the nearest match
  // easy to work out.
  for (int i = 4; i < 256; ++i) GrAllocColor(i, 10, 10);
  // (254, 1, 129) is one off cell 3 in each component, whereas cell 254 matches in red but is 119
  // away in blue. Below, (100, 12, 9) is nearest to cell 100, as cells 99 and 101 are also one off
  // in red.
  EXPECT_EQ(GrAllocColor(254, 1, 129), 3);  // full: the nearest existing colour
  EXPECT_EQ(GrAllocColor(100, 12, 9), 100);

  gr_internal::resetPalette();
  EXPECT_EQ(GrAllocColor(1, 2, 3), 0);
  EXPECT_EQ(gr_internal::layer().palette[1], 0xFF000000u);
}

// ---------------------------------------------------------------------------
// Primitives: exact pixels
// ---------------------------------------------------------------------------

struct PictureCase {
  const char* name;
  // Draws on the current context, which is a cleared 10 x 7 one in each case.
  std::function<void()> draw;
  std::string expected;
};

TEST(PlatformDraw, PrimitivesDrawExactlyTheirPixels) {
  // Both larger discs fit the limit dx*dx + dy*dy <= r * (r + 1). For radius 2 that is 6, so (2,
  // 1) with 5 is in and the corner (2, 2) with 8 is out. The shallow line rounds y = x * 3 / 9 to
  // the nearest row: columns 0 and 1 stay on row 0, columns 2 to 4 go to row 1.
  const PictureCase cases[] = {
      {"plot", [] { GrPlot(0, 0, 1), GrPlot(9, 6, 2); },
       Rows({"1.........", "..........", "..........", "..........", "..........", "..........",
             ".........2"})},
      {"hline reversed ends", [] { GrHLine(7, 2, 1, 3); },
       Rows({"..........", "..333333..", "..........", "..........", "..........", "..........",
             ".........."})},
      {"vline reversed ends", [] { GrVLine(4, 5, 2, 3); },
       Rows({"..........", "..........", "....3.....", "....3.....", "....3.....", "....3.....",
             ".........."})},
      {"box outline, corners sorted", [] { GrBox(8, 5, 1, 1, 5); },
       Rows({"..........", ".55555555.", ".5......5.", ".5......5.", ".5......5.", ".55555555.",
             ".........."})},
      {"box of one column", [] { GrBox(3, 1, 3, 4, 5); },
       Rows({"..........", "...5......", "...5......", "...5......", "...5......", "..........",
             ".........."})},
      {"filled box", [] { GrFilledBox(6, 4, 2, 2, 7); },
       Rows({"..........", "..........", "..77777...", "..77777...", "..77777...", "..........",
             ".........."})},
      {"disc radius 2: 5x5 without corners", [] { GrFilledCircle(4, 3, 2, 9); },
       Rows({"..........", "...999....", "..99999...", "..99999...", "..99999...", "...999....",
             ".........."})},
      {"disc radius 0 and negative",
       [] { GrFilledCircle(1, 1, 0, 9), GrFilledCircle(5, 5, -1, 9); },
       Rows({"..........", ".9........", "..........", "..........", "..........", "..........",
             ".........."})},
      {"disc radius 3", [] { GrFilledCircle(4, 3, 3, 2); },  // dx*dx + dy*dy <= 12
       Rows({"...222....", "..22222...", ".2222222..", ".2222222..", ".2222222..", "..22222...",
             "...222...."})},
      {"line, shallow, both ends", [] { GrLine(0, 0, 9, 3, 1); },
       Rows({"11........", "..111.....", ".....111..", "........11", "..........", "..........",
             ".........."})},
      {"line, steep, upward", [] { GrLine(2, 6, 4, 0, 1); },
       Rows({"....1.....", "....1.....", "...1......", "...1......", "...1......", "..1.......",
             "..1......."})},
      {"line, diagonal", [] { GrLine(6, 0, 0, 6, 4); },
       Rows({"......4...", ".....4....", "....4.....", "...4......", "..4.......", ".4........",
             "4........."})},
  };
  for (const PictureCase& c : cases) {
    SCOPED_TRACE(c.name);
    GrContext* ctx = Fresh(10, 7);
    c.draw();
    // Compares the whole context, so a stray pixel fails the case as much as a missing one.
    EXPECT_EQ(Picture(ctx), c.expected);
    GrSetContext(nullptr);
    GrDestroyContext(ctx);
  }
}

TEST(PlatformDraw, LinesAreConnectedWithOnePixelPerStepInEveryOctant) {
  // The differences are 20 by 7 or 7 by 20 with each pair of signs, which gives one line per
  // octant.
  const int ends[][4] = {{5, 5, 25, 12},  {5, 5, 12, 25}, {25, 5, 5, 12},  {25, 5, 18, 25},
                         {5, 25, 25, 18}, {5, 25, 12, 5}, {25, 25, 5, 18}, {25, 25, 18, 5}};
  for (const auto& e : ends) {
    SCOPED_TRACE(testing::Message() << e[0] << "," << e[1] << " -> " << e[2] << "," << e[3]);
    GrContext* ctx = Fresh(31, 31);
    GrLine(e[0], e[1], e[2], e[3], GrXOR | 1);
    EXPECT_EQ(GrPixel(e[0], e[1]), 1);
    EXPECT_EQ(GrPixel(e[2], e[3]), 1);
    // A line takes one step along its longer axis: 20 steps for each of these, so 21 pixels. As
    // the pixels are 0 or 1, the sum below is also their count.
    const int steps = std::max(std::abs(e[2] - e[0]), std::abs(e[3] - e[1]));
    int lit = 0;
    for (std::uint8_t p : Pixels(ctx)) lit += p;
    EXPECT_EQ(lit, steps + 1);  // exclusive or: a pixel visited twice would vanish
    // Every lit pixel but the ends has exactly two lit 8-neighbours.
    for (int y = 0; y < 31; ++y) {
      for (int x = 0; x < 31; ++x) {
        // The ends are left out because they have one lit neighbour, not two. The lines stay
        // within 5 to 25, so the neighbours of a lit pixel lie inside the context.
        if (GrPixel(x, y) == 0 || (x == e[0] && y == e[1]) || (x == e[2] && y == e[3])) continue;
        int n = 0;
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) n += (dx || dy) ? GrPixel(x + dx, y + dy) : 0;
        }
        EXPECT_EQ(n, 2) << "at " << x << "," << y;
      }
    }
    GrSetContext(nullptr);
    GrDestroyContext(ctx);
  }
}

// ---------------------------------------------------------------------------
// Clipping
// ---------------------------------------------------------------------------

// Each primitive straddles the clip box (2, 1)-(11, 7) of a 14 x 10 context on
// some edge; the clipped result must be the unclipped one cut to the box.
TEST(PlatformClip, EveryPrimitiveIsCutExactlyAtEveryEdgeOfTheClipBox) {
  GrContext* src = GrCreateContext(14, 10);
  Pattern(src);
  // Each entry is run twice, without and with the clip box, so it has to draw the same thing each
  // time and must address the current context.
  const std::pair<const char*, std::function<void()>> draws[] = {
      {"plots",
       [] {
         // In C++ -1 % 10 is -1, so the first point is (-1, -1). Of the rest, (2, 2) to (7, 7) and
         // (11, 1) fall inside the clip box.
         for (int i = -1; i < 15; ++i) GrPlot(i, i % 10, 3);
       }},
      {"point lists",
       [] {
         // INT_MIN..INT_MAX points are clipped; the XOR pair at (5, 5) cancels.
         const GrPoint pts[] = {{-1, 0}, {0, 0}, {13, 9}, {14, 9}, {2, 1}, {11, 7},
                                {INT_MIN, 3}, {3, INT_MAX}, {6, 4}, {1, 8}};
         GrPlotPoints(pts, 10, 3);
         const GrPoint twice[] = {{5, 5}, {5, 5}, {7, 2}};
         GrPlotPoints(twice, 3, GrXOR | 6);
         // A null list and a negative count are both to be taken as no points.
         GrPlotPoints(nullptr, 5, 4);
         GrPlotPoints(pts, -1, 4);
       }},
      {"hlines", [] { GrHLine(-5, 20, 1, 3), GrHLine(0, 13, 7, 4), GrHLine(3, 4, 0, 5); }},
      {"vlines", [] { GrVLine(2, -3, 30, 3), GrVLine(11, 0, 9, 4), GrVLine(12, 2, 5, 5); }},
      {"boxes", [] { GrBox(1, 0, 11, 8, 6), GrBox(3, 2, 13, 5, 7); }},
      {"filled box", [] { GrFilledBox(0, 3, 13, 9, 6); }},
      {"discs", [] { GrFilledCircle(2, 4, 3, 7), GrFilledCircle(11, 7, 4, 8); }},
      {"lines",
       [] {
         GrLine(-3, -2, 16, 11, 3), GrLine(13, 0, 0, 9, 4), GrLine(5, -10, 8, 20, 5);
         GrLine(-10, 6, 30, 2, 6);
       }},
      {"clear clip box", [] { GrClearClipBox(9); }},
      {"blit", [src] { GrBitBlt(nullptr, -1, -2, src, 0, 0, 13, 9, GrWRITE); }},
      {"text",
       [] {
         GrTextOption o;
         o.font = &GrFont_PC8x8;
         o.fg = 1;
         o.bg = 2;
         GrDrawString("Wave", 4, 0, -3, &o);
         o.direction = GR_TEXT_UP;
         GrDrawString("ab", 2, 8, 0, &o);
       }},
  };
  for (const auto& [name, draw] : draws) {
    SCOPED_TRACE(name);
    GrContext* whole = Fresh(14, 10);
    draw();
    // Fresh makes the new context current, so the clip box set next belongs to it alone and the
    // whole drawing is left as it was.
    GrContext* clipped = Fresh(14, 10);
    GrSetClipBox(11, 7, 2, 1);  // corners sorted
    draw();
    int changedInside = 0;
    for (int y = 0; y < 10; ++y) {
      for (int x = 0; x < 14; ++x) {
        const bool inside = x >= 2 && x <= 11 && y >= 1 && y <= 7;
        // Inside the box the pixel must equal the unclipped one; outside it must still be the 0
        // that Fresh left.
        EXPECT_EQ(GrPixelC(clipped, x, y), inside ? GrPixelC(whole, x, y) : 0)
            << "at " << x << "," << y;
        changedInside += inside && GrPixelC(whole, x, y) != 0;
      }
    }
    // Without this, a case that draws nothing in the box would compare 0 with 0 and pass.
    EXPECT_GT(changedInside, 0);
    GrSetContext(nullptr);
    GrDestroyContext(whole);
    GrDestroyContext(clipped);
  }
  GrDestroyContext(src);
}

// Long lines far outside the context, clipped, must hit exactly the pixels the
// same line drawn whole in a big context hits there.
TEST(PlatformClip, ClippedLineMatchesTheWholeLine) {
  // The lines differ in slope and direction, because clipping must not restart the rounding: a
  // line redrawn from its cut ends could step to the next row at another column.
  const int lines[][4] = {{0, 0, 1999, 1234},  {1999, 3, 0, 1100},   {17, 1999, 1203, 0},
                          {900, 0, 950, 1999}, {0, 1000, 1999, 990}, {1500, 1999, 0, 0}};
  GrContext* big = GrCreateContext(2000, 2000);
  GrContext* small = GrCreateContext(40, 30);
  for (const auto& l : lines) {
    // The window origins reach 1960 and 1970, so the last 40 x 30 window ends exactly at the far
    // corner of the 2000 x 2000 context.
    for (int ox : {0, 600, 940, 1960}) {
      for (int oy : {0, 500, 995, 1970}) {
        SCOPED_TRACE(testing::Message() << "line " << l[0] << "," << l[1] << " -> " << l[2] << ","
                                        << l[3] << " window " << ox << "," << oy);
        GrSetContext(big);
        GrClearContext(0);
        GrLine(l[0], l[1], l[2], l[3], 1);
        GrSetContext(small);
        GrClearContext(0);
        // The same line shifted by the window origin, so pixel (x, y) here stands for (ox + x, oy
        // + y) in the big context. Windows the line misses are compared too and must stay empty.
        GrLine(l[0] - ox, l[1] - oy, l[2] - ox, l[3] - oy, 1);
        for (int y = 0; y < 30; ++y) {
          for (int x = 0; x < 40; ++x) {
            ASSERT_EQ(GrPixelC(small, x, y), GrPixelC(big, ox + x, oy + y)) << x << "," << y;
          }
        }
      }
    }
  }
  GrSetContext(nullptr);
  GrDestroyContext(big);
  GrDestroyContext(small);
}

TEST(PlatformClip, ClipBoxIsSortedClampedAndABoxWhollyOutsideChangesNothing) {
  GrContext* ctx = Fresh(20, 10);
  auto clip = [] {
    int b[4];
    GrGetClipBox(&b[0], &b[1], &b[2], &b[3]);
    return std::vector<int>(b, b + 4);
  };
  GrSetClipBox(15, 8, 3, 2);
  EXPECT_EQ(clip(), (std::vector<int>{3, 2, 15, 8}));
  // Each corner is clamped on its own: -5 and -100 become 0, 40 becomes 19, and 5 stays.
  GrSetClipBox(-5, -100, 40, 5);
  EXPECT_EQ(clip(), (std::vector<int>{0, 0, 19, 5}));
  // These touch the context from just outside, such as a right edge at -1 or a left edge at 20, or
  // lie far away. Each leaves the box of the call above in force instead of giving an empty one.
  const int outside[][4] = {{-10, 0, -1, 9},           {20, 0, 30, 9},
                            {0, -8, 19, -1},           {0, 10, 19, 400},
                            {INT_MIN, 0, -1, INT_MAX}, {INT_MAX, 1, 20, 2}};
  for (const auto& o : outside) {
    GrSetClipBox(o[0], o[1], o[2], o[3]);
    EXPECT_EQ(clip(), (std::vector<int>{0, 0, 19, 5}));
  }
  // Clearing the context ignores the clip box; clearing the clip box does not.
  GrSetClipBox(2, 1, 3, 2);
  GrClearContext(1);
  for (std::uint8_t p : Pixels(ctx)) EXPECT_EQ(p, 1);
  GrClearClipBox(2);
  int twos = 0;
  for (std::uint8_t p : Pixels(ctx)) twos += p == 2;
  // The box (2, 1)-(3, 2) has inclusive corners, so it holds 2 x 2 pixels.
  EXPECT_EQ(twos, 4);
  EXPECT_EQ(GrPixel(3, 2), 2);
  GrResetClipBox();
  EXPECT_EQ(clip(), (std::vector<int>{0, 0, 19, 9}));
  GrSetContext(nullptr);
  GrDestroyContext(ctx);
}

// ---------------------------------------------------------------------------
// Colour operations
// ---------------------------------------------------------------------------

TEST(PlatformDraw, OperationsCombineWithThePixelAndNoColorLeavesIt) {
  // Every shape is shrunk to the single pixel (1, 1), so one expected value serves for all the
  // primitives.
  const std::pair<const char*, std::function<void(GrColor)>> prims[] = {
      {"plot", [](GrColor c) { GrPlot(1, 1, c); }},
      {"hline", [](GrColor c) { GrHLine(1, 1, 1, c); }},
      {"vline", [](GrColor c) { GrVLine(1, 1, 1, c); }},
      {"line", [](GrColor c) { GrLine(1, 1, 1, 1, c); }},
      {"box", [](GrColor c) { GrBox(1, 1, 1, 1, c); }},
      {"filled box", [](GrColor c) { GrFilledBox(1, 1, 1, 1, c); }},
      {"disc", [](GrColor c) { GrFilledCircle(1, 1, 0, c); }},
      {"clear clip", [](GrColor c) { GrSetClipBox(1, 1, 1, 1), GrClearClipBox(c); }},
  };
  // The operation is combined with the colour by |. Over 0x5A, the value 0x0F gives 0x55 by
  // exclusive or, 0x5F by or and 0x0A by and.
  const std::pair<GrColor, int> ops[] = {
      {GrWRITE | 0x0F, 0x0F}, {GrXOR | 0x0F, 0x5A ^ 0x0F}, {GrOR | 0x0F, 0x5F},
      {GrAND | 0x0F, 0x0A},   {GrNOCOLOR, 0x5A},
  };
  for (const auto& [name, draw] : prims) {
    for (const auto& [colour, expected] : ops) {
      SCOPED_TRACE(testing::Message() << name << " colour " << std::hex << colour);
      GrContext* ctx = Fresh(3, 3);
      // The background is not 0, since over 0 writing, exclusive or and or would give the same
      // 0x0F.
      GrClearContext(0x5A);
      draw(colour);
      EXPECT_EQ(GrPixel(1, 1), expected);
      EXPECT_EQ(GrPixel(0, 0), 0x5A);
      GrSetContext(nullptr);
      GrDestroyContext(ctx);
    }
  }
}

// ---------------------------------------------------------------------------
// User window
// ---------------------------------------------------------------------------

TEST(PlatformUserWindow, MapsLinearlyTruncatingTowardZeroWithYUpward) {
  // A wave box of 89 x 42: about 50 units a pixel, x from a left margin of
  // 10 pixels, y upward with 0 at mid-height.
  GrContext* ctx = Fresh(89, 42);
  // Passing the larger y first turns the axis upward: 1050 is the top row. The 88 pixel steps
  // cover 4400 units, hence 50 units a pixel.
  GrSetUserWindow(-500, 1050, 3900, -1050);
  // u and v are the user coordinates; x and y are the pixel they must reach.
  struct Case {
    int u, v, x, y;
  } cases[] = {
      {0, 0, 10, 20},                              // (500 * 88) / 4400, (-1050 * 41) / -2100 = 20.5
      {-1, 0, 9, 20},                              // 9.98 truncated
      {-525, 1050, 0, 0},                          // -0.5 truncated toward zero: column 0, top row
      {3900, -1050, 88, 41}, {1000, 525, 30, 10},  // y 10.25
  };
  for (const Case& c : cases) {
    GrClearContext(0);
    GrUsrPlot(c.u, c.v, 3);
    EXPECT_EQ(GrPixel(c.x, c.y), 3) << c.u << "," << c.v;
    int lit = 0;
    for (std::uint8_t p : Pixels(ctx)) lit += p != 0;
    EXPECT_EQ(lit, 1);
  }
  // Outside the window on the left: -1.02 is not drawn.
  GrClearContext(0);
  // (-551 + 500) * 88 / 4400 is -1.02, which truncates to column -1, while the -0.5 in the table
  // above became column 0.
  GrUsrPlot(-551, 0, 3);
  for (std::uint8_t p : Pixels(ctx)) EXPECT_EQ(p, 0);
  // Each context keeps its own window.
  GrContext* other = Fresh(11, 11);
  GrSetUserWindow(0, 0, 100, 100);
  // 59 * 10 / 100 is 5.9, truncated to 5. Here y is not turned over, so 100 lands on the last row,
  // 10.
  GrUsrPlot(59, 100, 4);
  EXPECT_EQ(GrPixel(5, 10), 4);
  GrSetContext(ctx);
  EXPECT_EQ(ctx->userX2, 3900);
  // A window of no width or height draws nothing (and does not divide by 0).
  GrClearContext(0);
  // First a window of zero width, then one of zero height, so that each axis meets its own zero
  // divisor.
  GrSetUserWindow(7, 0, 7, 10);
  GrUsrPlot(7, 5, 3);
  GrSetUserWindow(0, 3, 10, 3);
  GrUsrPlot(5, 3, 3);
  for (std::uint8_t p : Pixels(ctx)) EXPECT_EQ(p, 0);
  GrSetContext(nullptr);
  GrDestroyContext(ctx);
  GrDestroyContext(other);
}

// ---------------------------------------------------------------------------
// Bit-block transfer
// ---------------------------------------------------------------------------

TEST(PlatformBlit, CopiesSortedRectangleClippedToSourceAndDestination) {
  GrContext* src = GrCreateContext(6, 5);
  Pattern(src);
  GrContext* dst = Fresh(8, 6);
  // Corners given in any order.
  GrBitBlt(dst, 1, 2, src, 3, 2, 1, 1, GrWRITE);
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 8; ++x) {
      // The corners sort to (1, 1)-(3, 2), so 3 x 2 pixels land from (1, 2) on: the column is
      // unchanged and the source row is one less.
      const bool in = x >= 1 && x <= 3 && y >= 2 && y <= 3;
      EXPECT_EQ(GrPixel(x, y), in ? GrPixelC(src, x, y - 1) : 0) << x << "," << y;
    }
  }
  // A source rectangle starting left of and above the source moves the
  // destination with it; the destination is cut by its clip box.
  GrClearContext(0);
  GrSetClipBox(0, 0, 4, 5);
  GrBitBlt(nullptr, 0, 0, src, -2, -1, 10, 10, GrWRITE);
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 8; ++x) {
      // Source pixel (0, 0) is two right and one down of the requested corner, so it lands at (2,
      // 1). The clip box then ends the copy at column 4, though the source would reach column 7.
      const bool in = x >= 2 && x <= 4 && y >= 1 && y <= 5;
      EXPECT_EQ(GrPixel(x, y), in ? GrPixelC(src, x - 2, y - 1) : 0) << x << "," << y;
    }
  }
  GrSetContext(nullptr);
  GrDestroyContext(src);
  GrDestroyContext(dst);
}

TEST(PlatformBlit, ExclusiveOrTwiceRestoresAndOrAndCombine) {
  GrContext* src = GrCreateContext(6, 5);
  Pattern(src);
  GrContext* dst = Fresh(6, 5);
  GrClearContext(0x33);
  GrBitBlt(dst, 0, 0, src, 0, 0, 5, 4, GrXOR);
  // The pattern holds 20, or 0x14, at (2, 1), so the result is 0x33 ^ 0x14 = 0x27.
  EXPECT_EQ(GrPixel(2, 1), 0x33 ^ GrPixelC(src, 2, 1));
  GrBitBlt(dst, 0, 0, src, 0, 0, 5, 4, GrXOR);
  for (std::uint8_t p : Pixels(dst)) EXPECT_EQ(p, 0x33);
  GrBitBlt(dst, 0, 0, src, 0, 0, 5, 4, GrOR);
  // The second exclusive or has brought back 0x33, and the or starts from that: 0x33 | 0x38 =
  // 0x3B.
  EXPECT_EQ(GrPixel(4, 3), 0x33 | GrPixelC(src, 4, 3));
  GrClearContext(0x0F);
  GrBitBlt(dst, 0, 0, src, 0, 0, 5, 4, GrAND);
  EXPECT_EQ(GrPixel(5, 2), 0x0F & GrPixelC(src, 5, 2));
  GrSetContext(nullptr);
  GrDestroyContext(src);
  GrDestroyContext(dst);
}

TEST(PlatformBlit, OverlappingCopyWithinOneContextActsAsThroughACopy) {
  // Shifts to all sides, since a fixed copy order fails for some of them: going left to right with
  // shift (1, 0) would read pixels it had just written and smear column 3 along the row. With
  // these shifts the destination stays inside the 12 x 10 context, so clipping plays no part.
  const int shifts[][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {2, 3}, {-3, -2}, {3, -1}, {-2, 2}};
  for (GrColor op : {GrWRITE, GrXOR}) {
    for (const auto& s : shifts) {
      SCOPED_TRACE(testing::Message() << "shift " << s[0] << "," << s[1] << " op " << op);
      GrContext* ctx = Fresh(12, 10);
      Pattern(ctx);
      const std::vector<std::uint8_t> before = Pixels(ctx);
      GrBitBlt(nullptr, 3 + s[0], 3 + s[1], nullptr, 3, 3, 8, 6, op);
      for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 12; ++x) {
          const int sx = x - s[0], sy = y - s[1];
          std::uint8_t want = before[y * 12 + x];
          // (sx, sy) is where this pixel came from. Both it and the old destination value are
          // taken from the snapshot, so an exclusive or uses the pixels as they were before the
          // blit.
          if (sx >= 3 && sx <= 8 && sy >= 3 && sy <= 6) {
            const std::uint8_t from = before[sy * 12 + sx];
            want = op == GrWRITE ? from : static_cast<std::uint8_t>(want ^ from);
          }
          EXPECT_EQ(GrPixel(x, y), want) << x << "," << y;
        }
      }
      GrSetContext(nullptr);
      GrDestroyContext(ctx);
    }
  }
}

// ---------------------------------------------------------------------------
// Hostile arguments: nothing outside memory (the sanitizer build checks), and
// nothing slow: the work is bounded by the clip box, not by the arguments.
// ---------------------------------------------------------------------------

TEST(PlatformHostile, ExtremeArgumentsStayInsideAndFinishAtOnce) {
  constexpr int kMin = INT_MIN, kMax = INT_MAX;
  GrContext* other = GrCreateContext(16, 16);
  const std::pair<const char*, std::function<void()>> calls[] = {
      {"plot", [] { GrPlot(kMin, kMax, 1), GrPlot(-1, 0, 1), GrPlot(16, 15, 1); }},
      {"hline", [] { GrHLine(kMin, kMax, 3, 1), GrHLine(kMax, kMin, kMin, 1); }},
      {"vline", [] { GrVLine(kMax, kMin, kMax, 1), GrVLine(5, kMax, kMin, 1); }},
      {"lines across 2e9",
       [] {
         // The ends span up to 4294967295 in one axis, more than an int holds, so even their
         // difference needs a wider type.
         GrLine(-1000000000, -1000000000, 1000000000, 1000000000, 1);
         GrLine(kMin, kMin, kMax, kMax, 2);
         GrLine(kMin, 3, kMax, 4, 3);
         GrLine(5, kMin, 6, kMax, 4);
         GrLine(kMax, kMin, kMin, kMax, 5);
         GrLine(kMin, kMax, kMin + 1, kMin, 6);
       }},
      {"boxes", [] { GrBox(kMin, kMin, kMax, kMax, 1), GrFilledBox(kMax, kMax, kMin, kMin, 2); }},
      {"discs",
       [] {
         GrFilledCircle(0, 0, kMax, 1), GrFilledCircle(kMin, kMax, kMax, 2);
         GrFilledCircle(kMax, 3, 5, 3), GrFilledCircle(8, 8, kMin, 4);
       }},
      {"clip box", [] { GrSetClipBox(kMin, kMin, kMax, kMax), GrClearClipBox(7); }},
      {"user window",
       [] {
         // The width of this window is also 4294967295, and it is multiplied by the pixel size on
         // top. The second window goes backwards and is one unit wide.
         GrSetUserWindow(kMin, kMax, kMax, kMin), GrUsrPlot(kMax, kMin, 1), GrUsrPlot(0, 0, 1);
         GrSetUserWindow(kMax, kMax, kMax - 1, kMax - 1), GrUsrPlot(kMin, kMin, 1);
       }},
      {"blits",
       [other] {
         // The blits use the context under test as source, as destination and as both, with
         // corners in either order.
         GrBitBlt(nullptr, kMin, kMin, other, kMin, kMin, kMax, kMax, GrWRITE);
         GrBitBlt(nullptr, kMax, kMax, other, 0, 0, 15, 15, GrXOR);
         GrBitBlt(other, -8, -8, nullptr, kMax, kMax, kMin, kMin, GrOR);
         GrBitBlt(nullptr, 4, 4, nullptr, kMin, kMin, kMax, kMax, GrWRITE);
         GrBitBlt(other, 3, 3, other, 0, 0, 15, 15, GrAND);
       }},
      {"text",
       [] {
         GrTextOption o;
         o.bg = 3;
         for (int dir = 0; dir < 4; ++dir) {
           for (int al = 0; al < 4; ++al) {
             o.direction = dir, o.xAlign = al, o.yAlign = al;
             // The count is far beyond the 4 bytes of "abc", so the terminator has to end the
             // text. A negative count and a null string follow.
             GrDrawString("abc", kMax, 0, 0, &o);
             GrDrawString("abc", kMax, kMin, kMax, &o);
             GrDrawString("abc", kMax, kMax, kMin, &o);
             GrDrawString("abc", kMin, 0, 0, &o);
             GrDrawString(nullptr, 1000, 2, 2, &o);
           }
         }
         GrDrawString("abc", 3, 0, 0, nullptr);
         GrTextXY(kMin, kMin, "x", 1, 2);
         GrTextXY(kMax, kMax, "x", 1, 2);
       }},
  };
  // Size 1 makes each pixel an edge, and size 0 gives the empty context, which has no pixel to
  // write.
  for (int size : {16, 1, 0}) {
    for (const auto& [name, call] : calls) {
      SCOPED_TRACE(testing::Message() << name << " in a context of " << size);
      GrContext* ctx = Fresh(size, size);
      const auto start = std::chrono::steady_clock::now();
      call();
      const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::steady_clock::now() - start)
                          .count();
      // Walking billions of steps or rows one by one could not finish in 200 ms, so this catches a
      // loop that runs over the arguments.
      EXPECT_LT(ms, 200);
      GrSetContext(nullptr);
      GrDestroyContext(ctx);
    }
  }
  GrDestroyContext(other);
}

TEST(PlatformHostile, ExtremeShapesStillDrawTheirVisiblePart) {
  GrContext* ctx = Fresh(16, 16);
  // Checks the other side of the bound: extreme shapes must not simply be dropped, and clipping
  // must keep the line exactly on the diagonal.
  GrLine(-1000000000, -1000000000, 1000000000, 1000000000, 1);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(GrPixel(i, i), 1);
  GrLine(INT_MIN, 3, INT_MAX, 3, 2);
  for (int x = 0; x < 16; ++x) EXPECT_EQ(GrPixel(x, 3), 2);
  GrClearContext(0);
  // r * (r + 1) is about 4.6e18 here, too large for 32 bits but within a signed 64-bit integer.
  // The disc covers the whole context.
  GrFilledCircle(8, 8, INT_MAX, 5);
  for (std::uint8_t p : Pixels(ctx)) EXPECT_EQ(p, 5);
  GrSetContext(nullptr);
  GrDestroyContext(ctx);
}

// ---------------------------------------------------------------------------
// The screen
// ---------------------------------------------------------------------------

TEST(PlatformScreen, DrawingOnTheScreenBeforeAModeSetIsFatal) {
  // The cases need a layer in which no mode has been set yet. One has an off-screen context
  // current, and clearing the screen must be fatal there as well.
  const std::pair<const char*, std::function<void()>> calls[] = {
      {"plot", [] { GrPlot(0, 0, 1); }},
      {"hline", [] { GrHLine(0, 5, 0, 1); }},
      {"line", [] { GrLine(0, 0, 5, 5, 1); }},
      {"box", [] { GrBox(0, 0, 5, 5, 1); }},
      {"disc", [] { GrFilledCircle(0, 0, 2, 1); }},
      {"clear context", [] { GrClearContext(1); }},
      {"clear screen from an off-screen context",
       [] { GrSetContext(GrCreateContext(4, 4)), GrClearScreen(1); }},
      {"user plot", [] { GrUsrPlot(0, 0, 1); }},
      {"blit to the screen", [] { GrBitBlt(nullptr, 0, 0, GrCreateContext(4, 4), 0, 0, 3, 3, 0); }},
      {"text", [] { GrTextXY(0, 0, "Korvelande", 1, 0); }},
  };
  for (const auto& [name, call] : calls) {
    SCOPED_TRACE(name);
    // EXPECT_EXIT runs the call in a child process, so neither the exit nor the contexts created
    // by the calls affect the other cases. The message is matched against standard error.
    EXPECT_EXIT(call(), testing::ExitedWithCode(1),
                "GRX Error: graphics operation attempted before mode set");
  }
}

TEST(PlatformScreen, AfterAModeSetScreenDrawingMarksItChangedAndClearScreenIgnoresCurrent) {
  gr_internal::LayerState& s = gr_internal::layer();
  gr_internal::resizeScreen(20, 10);
  // Stands in for a real mode set, without opening a driver. It stays true for the rest of the
  // process, so a test that needs no mode has to run before this one.
  s.modeSet = true;
  EXPECT_EQ(GrCurrentContext(), GrScreenContext());
  EXPECT_EQ(GrSizeX(), 20);
  // Reset by hand before a drawing, so that a true flag afterwards can come only from what was
  // drawn in between.
  s.screenDirty = false;
  GrPlot(19, 9, 3);
  EXPECT_TRUE(s.screenDirty);
  EXPECT_EQ(GrPixelC(GrScreenContext(), 19, 9), 3);

  GrContext* off = Fresh(5, 5);
  s.screenDirty = false;
  GrFilledBox(0, 0, 4, 4, 6);
  EXPECT_FALSE(s.screenDirty);  // off-screen drawing is not the screen's change
  GrSetClipBox(1, 1, 2, 2);
  GrClearScreen(4);
  EXPECT_TRUE(s.screenDirty);
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 20; ++x) EXPECT_EQ(GrPixelC(GrScreenContext(), x, y), 4);
  }
  // The current off-screen context still holds the 6 of the filled box, so the clear went to the
  // screen alone, and its clip box did not limit it.
  EXPECT_EQ(GrPixel(0, 0), 6);
  // A resize gives a black screen of the new size, current again.
  gr_internal::resizeScreen(7, 3);
  EXPECT_EQ(GrCurrentContext(), GrScreenContext());
  EXPECT_EQ(GrMaxX(), 6);
  EXPECT_EQ(Picture(GrScreenContext()), Rows({".......", ".......", "......."}));
  // The resize made the screen current, so off can be destroyed without selecting another context
  // first.
  GrDestroyContext(off);
}

// ---------------------------------------------------------------------------
// Presentation
// ---------------------------------------------------------------------------

TEST(PlatformPresent, ConvertsEveryPixelThroughThePaletteIntoPitchedRows) {
  std::uint32_t palette[256];
  // Gives distinct colours for the pattern values used: entry 20 is 0xFF14283C. The high byte is
  // 0xFF, so no entry can equal the filler 0xDEADBEEF.
  for (int i = 0; i < 256; ++i) palette[i] = 0xFF000000u | (i * 0x010203u);
  // Widths below, at and beyond 8, not all multiples of it, so a conversion taking several pixels
  // per step also has to get its remainder right.
  for (int w : {1, 7, 8, 13, 33}) {
    GrContext* ctx = GrCreateContext(w, 3);
    Pattern(ctx);
    const int pitch = w + 5;
    // pitch counts pixels, not bytes, and leaves 5 unused ones after each row. The extra element
    // at the end shows a write past the last row.
    std::vector<std::uint32_t> out(static_cast<std::size_t>(pitch) * 3 + 1, 0xDEADBEEF);
    gr_internal::convertFrame(*ctx, palette, out.data(), pitch);
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < pitch; ++x) {
        const std::uint32_t want =
            x < w ? palette[GrPixelC(ctx, x, y)] : 0xDEADBEEFu;  // padding untouched
        EXPECT_EQ(out[y * pitch + x], want) << "w " << w << " at " << x << "," << y;
      }
    }
    EXPECT_EQ(out.back(), 0xDEADBEEFu);
    GrDestroyContext(ctx);
  }
}

TEST(PlatformPresent, PointerIsAnOutlinedArrowAtItsHotSpotClippedToTheFrame) {
  constexpr int kW = 40, kH = 30, kPitch = 48;
  // Three different colours, so each frame pixel can be told apart as background, arrow or
  // outline.
  constexpr std::uint32_t kBack = 0x11111111, kFg = 0xFFFFC800, kBg = 0xFF000000;
  gr_internal::CursorState cur;
  cur.shown = true;
  cur.fg = kFg;
  cur.bg = kBg;
  cur.x = 10;
  cur.y = 5;
  std::vector<std::uint32_t> out(kPitch * kH, kBack);
  gr_internal::drawCursor(cur, out.data(), kW, kH, kPitch);
  auto at = [&](int x, int y) { return out[y * kPitch + x]; };
  EXPECT_EQ(at(10, 5), kFg);  // the hot spot is the tip
  EXPECT_EQ(at(9, 4), kBg);   // the corner one pixel up and left is outline
  EXPECT_EQ(at(11, 5), kBg);
  EXPECT_EQ(at(9, 5), kBg);
  // The bounds start reversed, so the first pixel that is not background sets all four.
  int fg = 0, bg = 0, minX = kW, maxX = -1, minY = kH, maxY = -1;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      if (at(x, y) == kBack) continue;
      (at(x, y) == kFg ? fg : bg)++;
      minX = std::min(minX, x), maxX = std::max(maxX, x);
      minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
  }
  EXPECT_GT(fg, 30);
  EXPECT_GT(bg, 20);
  // The outline adds a pixel around the arrow, so the figure starts at (9, 4) for a hot spot at
  // (10, 5). Its 12 x 16 pixels end at (20, 19), well inside the frame, and nothing is cut here.
  EXPECT_EQ(maxX - minX + 1, 12);
  EXPECT_EQ(maxY - minY + 1, 16);
  EXPECT_EQ(minX, 9);
  EXPECT_EQ(minY, 4);

  // Hidden: nothing. At the edges: cut, never outside the frame.
  std::vector<std::uint32_t> clean(kPitch * kH, kBack);
  cur.shown = false;
  gr_internal::drawCursor(cur, clean.data(), kW, kH, kPitch);
  EXPECT_EQ(clean, std::vector<std::uint32_t>(kPitch * kH, kBack));
  cur.shown = true;
  // The spots put the arrow across the left, top, right and bottom edges and wholly outside. For
  // INT_MIN even the outline's column x - 1 does not fit an int.
  const std::pair<int, int> spots[] = {
      {0, 0}, {kW - 1, kH - 1}, {-5, 12}, {kW + 3, -2}, {INT_MIN, INT_MAX}};
  for (const auto& p : spots) {
    std::vector<std::uint32_t> frame(kPitch * kH, kBack);
    cur.x = p.first;
    cur.y = p.second;
    gr_internal::drawCursor(cur, frame.data(), kW, kH, kPitch);
    for (int y = 0; y < kH; ++y) {
      // Columns 40 to 47 are padding. With the hot spot at column 39 the figure would reach column
      // 50, so a missing cut at the right would show up here.
      for (int x = kW; x < kPitch; ++x) EXPECT_EQ(frame[y * kPitch + x], kBack);
    }
  }
}

}  // namespace
