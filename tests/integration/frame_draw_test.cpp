// The animation frame as it reaches the screen of a 1024 x 768 memory-driver
// window (mode 4: W 1024, H 392, yS0 131, yS1 261, xScroll 256): rest lines,
// curves, ticks, red points, labels, wrapping, the order of the strings, and
// the components drawn.
#include "screen/frame_draw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <vector>

#include "app/main_loop.h"
#include "core/kinematics.h"
#include "core/sim_state.h"
#include "core/wave_selection.h"
#include "platform/gr.h"
#include "platform/memory_driver.h"
#include "screen/modes.h"
#include "waves/wave_table.h"

namespace {

// A profile that lifts the string by a known amount: with ampDivisor 2 and
// uy 20, f = 1 is 10 pixels.
double constantOne(double) {
  return 1;
}

class FrameDraw : public ::testing::Test {
 protected:
  void SetUp() override {
    memdrv::use(1024, 768);
    startUp();
    ASSERT_EQ(sim.W, 1024);
    ASSERT_EQ(sim.H, 392);
    ASSERT_EQ(sim.yS0, 131);
    ASSERT_EQ(sim.yS1, 261);
    ASSERT_EQ(sim.xScroll, 256);
  }

  // Slot 3 (period 10, so 2 half-periods are 250 pixels) replaced by f = 1,
  // right-going component only: every string stands 10 pixels above its
  // rest line.
  static void liftedStrings() {
    waveTable.function[3] = constantOne;
    sim.evalA = 3;
    sim.evalB = sim.evalC = sim.evalD = ZERO_SLOT;
  }
  static void flatStrings() { sim.evalA = sim.evalB = sim.evalC = sim.evalD = ZERO_SLOT; }

  static GrColor px(int x, int y) { return GrPixelC(GrScreenContext(), x, y); }

  struct Expected {
    int x, y;
    GrColor colour;
    const char* what;
  };
  static void check(std::initializer_list<Expected> cases) {
    for (const Expected& e : cases) {
      EXPECT_EQ(px(e.x, e.y), e.colour) << e.what << " at (" << e.x << ", " << e.y << ")";
    }
  }

  // Pixels of colour c in [x1, x2) x [y1, y2) of the screen.
  static int count(GrColor c, int x1, int y1, int x2, int y2) {
    int n = 0;
    for (int y = y1; y < y2; ++y) {
      for (int x = x1; x < x2; ++x) n += px(x, y) == c;
    }
    return n;
  }
};

TEST_F(FrameDraw, RestLinesCoverWhatTheVibratingSegmentDoesNot) {
  liftedStrings();
  sim.movingColor = clOrange;
  drawFrame();
  int r = -1, g = -1, b = -1;
  GrQueryColor(px(100, 50), &r, &g, &b);
  EXPECT_EQ(r * 65536 + g * 256 + b, 140) << "navy background";
  check({
      // S0: rest line 0..256 and 506..W at row 131, curve 256..506 at row 121.
      {0, 131, clWhite, "S0 rest line, left"},
      {255, 131, clWhite, "S0 rest line up to the left end"},
      {300, 131, clNavy, "under the lifted S0 segment"},
      {505, 131, clNavy, "under the lifted S0 segment"},
      {507, 131, clWhite, "S0 rest line after the right end"},
      {1023, 131, clWhite, "S0 rest line, right"},
      {300, 121, clWhite, "S0 curve"},
      {506, 121, clWhite, "S0 curve's last column"},
      {507, 121, clNavy, "after the S0 curve"},
      {250, 121, clNavy, "before the S0 curve"},
      {506, 128, clWhite, "S0 right end tick"},
      {506, 134, clWhite, "S0 right end tick"},
      {256, 134, clRed, "S0 red tick over the left end"},
      {256, 121, clRed, "S0 red point, lifted with the string"},
      {258, 121, clRed, "S0 red point, radius 2"},
      // S1 at rest, in the moving colour: curve from column 257 to 505 (both
      // ends excluded), end ticks in the ink.
      {0, 261, clOrange, "S1 rest line, left"},
      {300, 261, clNavy, "under the lifted S1 segment"},
      {507, 261, clOrange, "S1 rest line, right"},
      {300, 251, clOrange, "S1 curve"},
      {505, 251, clOrange, "S1 curve's last column"},
      {507, 251, clNavy, "after the S1 curve"},
      {506, 258, clWhite, "S1 right end tick, in the ink"},
      {506, 264, clWhite, "S1 right end tick, in the ink"},
      {256, 264, clRed, "S1 red tick"},
      {256, 251, clRed, "S1 red point"},
      {600, 200, clNavy, "between the strings"},
      {100, 391, clNavy, "last row of the animation"},
  });
  EXPECT_EQ(px(100, 392), clNight) << "the panel below is not drawn over";
}

TEST_F(FrameDraw, RedPointsStandWhereTheFramesCarryThem) {
  flatStrings();
  // Column = xScroll + round(ux * S0 position); a moving frame's red point is
  // at v t + b x0 (its left end moves at v, its length is contracted by b).
  struct Case {
    double x0, v, t;
    int s0Column, s1Column;
  } cases[] = {
      {1, 0, 0, 281, 281},
      {1, 2.5, 0, 281, 256 + 22},                // b = 0.866: 21.65 points
      {1, 2.5, 2, 281, 256 + 147},               // 5 + 0.866 units
      {0, -2.5, 4, 256, 6},                      // -10 units: -250 + 256
      {0, 2.5, 40, 256, 256 + 2500 - 2 * 1024},  // wound twice around the screen
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "x0 " << c.x0 << " v " << c.v << " t " << c.t);
    sim.x0 = c.x0;
    sim.t = c.t;
    setFrameVelocity(sim.S1, c.v);
    sim.S1.frameShift = sim.S1.phasePlus = sim.S1.phaseMinus = 0;
    drawFrame();
    // The tick's ends lie outside the radius-2 disc.
    check({{c.s0Column, 134, clRed, "S0 red tick"},
           {c.s0Column, 131, clRed, "S0 red point"},
           {c.s1Column, 264, clRed, "S1 red tick"},
           {c.s1Column, 258, clRed, "S1 red tick"},
           {c.s1Column, 261, clRed, "S1 red point"}});
    EXPECT_EQ(count(clRed, 0, 0, 1024, 125), 0) << "nothing red elsewhere";
    EXPECT_EQ(count(clRed, 0, 265, 1024, 392), 0) << "nothing red elsewhere";
    EXPECT_EQ(count(clRed, 0, 128, 1024, 135),
              count(clRed, c.s0Column - 2, 128, c.s0Column + 3, 135))
        << "on S0 only its tick and disc";
  }
}

TEST_F(FrameDraw, AStringLongerThanThreeQuartersOfTheWidthWraps) {
  liftedStrings();
  sim.halfPeriods = 8;  // 1000 pixels: from column 256 round to column 232
  drawFrame();
  check({
      {100, 121, clWhite, "S0 curve's right part, shown from column 0"},
      {600, 121, clWhite, "S0 curve's left part"},
      {232, 121, clWhite, "S0 curve's last column"},
      {245, 121, clNavy, "the gap between the wound ends"},
      {240, 131, clWhite, "S0 rest line only between the ends"},
      {100, 131, clNavy, "no rest line under the curve"},
      {600, 131, clNavy, "no rest line under the curve"},
      {232, 128, clWhite, "S0 right end tick"},
      {100, 251, clWhite, "S1 curve wraps too"},
      {240, 261, clWhite, "S1 rest line between the ends"},
      {100, 261, clNavy, "no S1 rest line under the curve"},
      {1023, 261, clNavy, "no S1 rest line under the curve"},
  });
}

TEST_F(FrameDraw, S0IsDrawnOverS1) {
  liftedStrings();
  sim.yS1 = sim.yS0;  // the two curves on the same pixels
  sim.movingColor = clOrange;
  drawFrame();
  EXPECT_EQ(px(300, 121), clWhite);
  sim.showS0 = 0;
  drawFrame();
  EXPECT_EQ(px(300, 121), clOrange) << "S1 is there underneath";
}

TEST_F(FrameDraw, FrameLabelsOnlyWhileS2IsShown) {
  flatStrings();
  // Grey ink of an upward 2-character label in the 8 x 8 font, standing 18
  // rows above its rest line at column 0.
  const auto labelInk = [](double yFrame) {
    const int y = static_cast<int>(yFrame) - 18;
    return count(clGrey, 0, y - 16, 16, y + 16);
  };
  drawFrame();
  EXPECT_EQ(count(clGrey, 0, 0, 1024, 392), 0) << "no labels without S2";

  sim.s2Shown = 1;
  sim.yS2 = 98;
  sim.yS0 = 196;
  sim.yS1 = 294;
  drawFrame();
  EXPECT_GT(labelInk(sim.yS0), 0) << "So";
  EXPECT_GT(labelInk(sim.yS1), 0) << "S1";
  EXPECT_GT(labelInk(sim.yS2), 0) << "S2";
  EXPECT_EQ(px(300, 98), clWhite) << "S2's rest line";

  sim.showMoving = 0;
  drawFrame();
  EXPECT_GT(labelInk(sim.yS0), 0) << "So";
  EXPECT_EQ(labelInk(sim.yS1), 0) << "S1 hidden";
  EXPECT_EQ(labelInk(sim.yS2), 0) << "S2 hidden";
}

TEST_F(FrameDraw, NothingButTheBackgroundWhenBothStringsAreHidden) {
  sim.s2Shown = 1;
  sim.yS2 = 98;
  sim.showS0 = 0;
  sim.showMoving = 0;
  for (GrColor background : {clNavy, clBlack, clWhite2}) {
    sim.animBackground = background;
    drawFrame();
    EXPECT_EQ(count(background, 0, 0, 1024, 392), 1024 * 392);
  }
}

// Column of the crest of S0 (the topmost or bottommost ink pixel between the
// string's ends), and its row.
struct Crest {
  double column;
  int row;
};
Crest s0Crest(bool upward) {
  const GrContext* screen = GrScreenContext();
  int best = upward ? 1 << 30 : -1;
  double sum = 0;
  int n = 0;
  for (int y = 0; y < 392; ++y) {
    for (int x = 257; x < 456; ++x) {
      if (GrPixelC(screen, x, y) != clWhite) continue;
      if (upward ? y < best : y > best) {
        best = y;
        sum = 0;
        n = 0;
      }
      if (y == best) {
        sum += x;
        ++n;
      }
    }
  }
  return {n ? sum / n : -1, best};
}

TEST_F(FrameDraw, OneComponentTravelsAtTheWaveSpeed) {
  // Slot 9: a single crest 4 sin(3r) of width pi/3 every 8 units; 2
  // half-periods are 200 pixels. Between the two times the wave moves
  // c * 0.5 = 2.5 units, 62.5 pixels: to the right for '>', to the left for
  // '<', which also draws -f and so points down.
  sim.showMoving = 0;
  struct Case {
    int mode;
    bool upward;
    double shift;
  } cases[] = {{COMPONENT_RIGHT, true, 62.5}, {COMPONENT_LEFT, false, -62.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode == COMPONENT_RIGHT ? "'>'" : "'<'");
    selectSlot(9, c.mode, -1);
    ASSERT_EQ(sim.halfPeriods, 2);
    sim.t = 0.3;
    drawFrame();
    const Crest first = s0Crest(c.upward);
    sim.t = 0.8;
    drawFrame();
    const Crest second = s0Crest(c.upward);
    EXPECT_NEAR(second.column - first.column, c.shift, 2);
    // Amplitude 4 at ampDivisor 2 and uy 20: 40 pixels from the rest line.
    EXPECT_EQ(first.row, c.upward ? 131 - 40 : 131 + 40);
    EXPECT_EQ(second.row, first.row);
    // A single travelling component never crosses to the other side.
    if (c.upward) {
      EXPECT_EQ(count(clWhite, 257, 132, 456, 392), 0);
    } else {
      EXPECT_EQ(count(clWhite, 257, 0, 456, 131), 0);
    }
  }
}

TEST_F(FrameDraw, AnyStateDrawsOnlyInsideTheAnimationArea) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    double xScroll, x0, v, t, halfPeriods, yS0;
    int ux;
  } cases[] = {
      {"huge scroll", 1e15, 0, 0, 0, 2, 131, 25},
      {"huge negative scroll", -1e300, 0, 0, 0, 2, 131, 25},
      {"a billion half-periods", 256, 3, 4.9, 7, 1e9, 131, 25},
      {"far origin near c", 256, 1e12, 4.99995, 1e6, 8, 131, 100},
      {"late time", 256, 0, -3, 1e18, 8, 131, 25},
      {"rows far off", 256, 0, 0, 0, 8, -1e12, 25},
      {"undefined time", 256, 0, 0, nan, 8, 131, 25},
  };
  selectSlot(0, COMPONENT_BOTH, -1);
  sim.s2Shown = 1;
  sim.yS2 = 60;
  // Below the animation area the screen must stay as it is now.
  const GrContext* screen = GrScreenContext();
  const std::vector<std::uint8_t> panel(screen->pixels + 392 * 1024,
                                        screen->pixels + screen->w * screen->h);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sim.xScroll = c.xScroll;
    sim.x0 = c.x0;
    sim.t = c.t;
    sim.halfPeriods = c.halfPeriods;
    sim.yS0 = c.yS0;
    sim.ux = c.ux;
    setFrameVelocity(sim.S1, c.v);
    setFrameVelocity(sim.S2, -c.v);
    const auto start = std::chrono::steady_clock::now();
    drawFrame();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 5) << "the column loop is bounded";
    const auto diff = std::mismatch(panel.begin(), panel.end(), screen->pixels + 392 * 1024);
    EXPECT_TRUE(diff.first == panel.end())
        << "changed at offset " << (diff.first - panel.begin()) << " of the panel";
    EXPECT_EQ(GrCurrentContext(), GrScreenContext());
  }
}

}  // namespace
