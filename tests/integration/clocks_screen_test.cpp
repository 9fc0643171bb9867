// Clocks, red-point distances and the S2 panel as they reach the pixels of a
// 1024 x 768 memory-driver window (mode 4: W 1024, H 392, box 100 x 50; the
// distance labels at x 350 and 633, their values at 512 and 795, row 394;
// the S2 panel, box 59, at (714, 404)).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "app/main_loop.h"
#include "core/clocks.h"
#include "core/kinematics.h"
#include "core/sim_state.h"
#include "core/twins.h"
#include "platform/gr.h"
#include "platform/memory_driver.h"
#include "screen/clock_drawing.h"
#include "screen/key_boxes.h"
#include "screen/modes.h"
#include "screen/third_system.h"
#include "tests/support/panel_helpers.h"
#include "waves/wave_table.h"

namespace {

constexpr int S1_LABEL_X = 350, S1_VALUE_X = 512;
constexpr int S2_LABEL_X = 633, S2_VALUE_X = 795;
constexpr int DISTANCE_Y = 394;
constexpr GrColor UNUSED = 250;  // a palette cell the program never allocates

// Pixels of ctx that differ from `cells` cells of text drawn with opt at
// (x, y), the reference drawn by the same text routine into a blank copy;
// -1 when the text would leave no pixel inside ctx.
int textMismatch(const GrContext* ctx, const char* text, int cells, int x, int y,
                 const GrTextOption& opt) {
  GrContext* current = GrCurrentContext();
  GrContext* ref = GrCreateContext(ctx->w, ctx->h);
  GrSetContext(ref);
  GrClearContext(UNUSED);
  GrDrawString(text, cells, x, y, &opt);
  GrSetContext(current == GrScreenContext() ? nullptr : current);
  int drawn = 0, bad = 0;
  for (int py = 0; py < ctx->h; ++py) {
    for (int px = 0; px < ctx->w; ++px) {
      const GrColor want = GrPixelC(ref, px, py);
      if (want == UNUSED) continue;
      ++drawn;
      bad += GrPixelC(ctx, px, py) != want;
    }
  }
  GrDestroyContext(ref);
  return drawn == 0 ? -1 : bad;
}

std::string formatted(const char* fmt, double v) {
  char text[512];
  std::snprintf(text, sizeof text, fmt, v);
  return text;
}

int count(const GrContext* ctx, GrColor c, int x1, int y1, int x2, int y2) {
  int n = 0;
  for (int y = y1; y < y2; ++y) {
    for (int x = x1; x < x2; ++x) n += GrPixelC(ctx, x, y) == c;
  }
  return n;
}

// `cells` cells of smallText on the screen at (x, y) spell text.
bool screenShows(int x, int y, const char* text, int cells) {
  return panel::textMismatch(x, y, text, cells, smallFont, clGrey, clNight) == 0;
}
// ... or are blank (35 spaces erase a label).
bool screenBlank(int x, int y, int cells) {
  return screenShows(x, y, "", cells);
}

class ClockScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    memdrv::use(1024, 768);
    startUp();
    sim.demoIndex = DEMO_STEPS;
    panel::pressKey('i');
    ASSERT_EQ(sim.W, 1024);
    ASSERT_EQ(sim.H, 392);
    waveTable.period[sim.slot] = 2;  // clocks 12.5 pixels apart on S0
    sim.halfPeriods = 10;
  }
  // The clocks of the given frames alone, in the animation context.
  static void drawClocksOf(std::initializer_list<int> frames) {
    GrSetContext(animContext);
    GrClearContext(clNavy);
    for (int f : frames) drawClocks(f);
    GrSetContext(nullptr);
  }
};

TEST_F(ClockScreen, TicksAndLabelsStandWhereEachFrameCarriesItsClocks) {
  panel::pressKey('K');
  for (int i = 0; i < 40; ++i) stepVelocity(sim.S1, +1);  // b about 0.97
  sim.t = 3.37;
  sim.unitOrigin = 1.5;
  drawClocksOf({CLOCK_FRAME_S0, CLOCK_FRAME_S1});
  const int tick = static_cast<int>(sim.tickHalf);
  for (int frame : {CLOCK_FRAME_S0, CLOCK_FRAME_S1}) {
    const int y = static_cast<int>(frame == CLOCK_FRAME_S0 ? sim.yS0 : sim.yS1);
    for (int i = 0; i < sim.nClocks; ++i) {
      SCOPED_TRACE(testing::Message() << "frame " << frame << ", clock " << i);
      const int x = clockColumn(frame, i);
      // The tick is where the clock is on S0's scale, to the pixel.
      const double place = clockPlace(frame, i) * sim.ux + sim.xScroll;
      EXPECT_LE(std::fabs(x - place), 1.0);
      for (int r = y - tick; r <= y + tick; ++r) EXPECT_EQ(GrPixelC(animContext, x, r), clGrey);
      const std::string time = formatted("%.4f", clockTime(frame, i));
      EXPECT_EQ(textMismatch(animContext, time.c_str(), static_cast<int>(time.size()), x - 3,
                             y - 15, upText),
                0)
          << time;
      const std::string at = formatted("%.2f", sim.clockX[i] - sim.unitOrigin);
      EXPECT_EQ(textMismatch(animContext, at.c_str(), static_cast<int>(at.size()), x - 3, y + 10,
                             upText2),
                0)
          << at;
    }
  }
  EXPECT_EQ(formatted("%.4f", clockTime(CLOCK_FRAME_S0, 0)), "3.3700");

  // Without labels only the ticks are left.
  panel::pressKey('h');
  panel::pressKey('u');
  drawClocksOf({CLOCK_FRAME_S0});
  EXPECT_EQ(count(animContext, clGrey, 0, 0, sim.W, sim.H), sim.nClocks * (2 * tick + 1));
  EXPECT_EQ(count(animContext, clBrown, 0, 0, sim.W, sim.H), 0);
}

TEST_F(ClockScreen, ExtremeStatesDrawEveryTickInsideTheArea) {
  sim.halfPeriods = 1e6;
  panel::pressKey('K');
  ASSERT_EQ(sim.nClocks, 400);
  for (int i = 0; i < 3000; ++i) stepVelocity(sim.S1, +1);  // at the speed limit
  sim.S2 = sim.S1;
  sim.t = 1e15;
  sim.x0 = 1e9;
  sim.xScroll = -3e17;
  toggleThirdSystem();
  for (int frame : {CLOCK_FRAME_S0, CLOCK_FRAME_S1, CLOCK_FRAME_S2}) {
    drawClocksOf({frame});
    for (int i = 0; i < sim.nClocks; ++i) {
      const int x = clockColumn(frame, i);
      EXPECT_GE(x, 0);
      EXPECT_LT(x, sim.W);
    }
  }
}

TEST_F(ClockScreen, DistanceLabelsComeAndGoWithTheClocks) {
  // S2 hidden: 'k' shows the S1 label only; its removal blanks both places.
  panel::pressKey('k');
  EXPECT_TRUE(screenShows(S1_LABEL_X, DISTANCE_Y, "S0 S1 red pts dist.=", 20));
  EXPECT_TRUE(screenBlank(S2_LABEL_X, DISTANCE_Y, 20));
  panel::pressKey('k');
  EXPECT_TRUE(screenBlank(S1_LABEL_X, DISTANCE_Y, 35));
  EXPECT_TRUE(screenBlank(S2_LABEL_X, DISTANCE_Y, 35));

  // S2 shown: 'K' shows both; showing S2 with clocks adds its label.
  panel::pressKey('K');
  EXPECT_TRUE(screenBlank(S2_LABEL_X, DISTANCE_Y, 20));
  toggleThirdSystem();
  EXPECT_TRUE(screenShows(S2_LABEL_X, DISTANCE_Y, "S0 S2 red pts dist.=", 20));
  panel::pressKey('K');  // removes them all
  EXPECT_TRUE(screenBlank(S1_LABEL_X, DISTANCE_Y, 35));
  EXPECT_TRUE(screenBlank(S2_LABEL_X, DISTANCE_Y, 35));
  panel::pressKey('K');
  EXPECT_TRUE(screenShows(S1_LABEL_X, DISTANCE_Y, "S0 S1 red pts dist.=", 20));
  EXPECT_TRUE(screenShows(S2_LABEL_X, DISTANCE_Y, "S0 S2 red pts dist.=", 20));
  toggleThirdSystem();  // hiding S2 blanks its label
  EXPECT_TRUE(screenBlank(S2_LABEL_X, DISTANCE_Y, 35));
  EXPECT_TRUE(screenShows(S1_LABEL_X, DISTANCE_Y, "S0 S1 red pts dist.=", 20));
}

TEST_F(ClockScreen, RedPointDistancesShowHowFarEachRedPointMovedFromTheRedUnit) {
  panel::pressKey('K');
  sim.x0 = 1.5;
  for (int i = 0; i < 90; ++i) stepVelocity(sim.S1, +1);
  sim.t = 2.25;
  const double moved1 = frameStart(sim.S1) + sim.S1.b * sim.x0 - sim.x0;
  ASSERT_GT(moved1, 0.5);
  drawRedPointDistances();
  EXPECT_TRUE(screenShows(S1_VALUE_X, DISTANCE_Y, formatted("%.2f", moved1).c_str(), 8));
  EXPECT_TRUE(screenBlank(S2_VALUE_X, DISTANCE_Y, 8));  // S2 hidden

  toggleThirdSystem();
  for (int i = 0; i < 30; ++i) stepVelocity(sim.S2, -1);
  sim.t = 3;
  const double moved2 = frameStart(sim.S2) + sim.S2.b * sim.x0 - sim.x0;
  drawRedPointDistances();
  EXPECT_TRUE(screenShows(S2_VALUE_X, DISTANCE_Y, formatted("%.2f", moved2).c_str(), 8));

  // A value of 300 digits is cut to its 8 cells; the next cell is untouched.
  sim.S1.frameShift = 1e300;
  GrFilledBox(S1_VALUE_X + 64, DISTANCE_Y, S1_VALUE_X + 71, DISTANCE_Y + 7, clRed);
  drawRedPointDistances();
  EXPECT_TRUE(screenShows(S1_VALUE_X, DISTANCE_Y, formatted("%.2f", 1e300).c_str(), 8));
  EXPECT_EQ(
      count(GrScreenContext(), clRed, S1_VALUE_X + 64, DISTANCE_Y, S1_VALUE_X + 72, DISTANCE_Y + 8),
      64);
}

TEST_F(ClockScreen, S2PanelCoversItsPlaceInWideModesAndLeavesItAsItWas) {
  const BoxCorner at = BoxOrigin(59);
  ASSERT_EQ(at.x, 714);
  ASSERT_EQ(at.y, 404);
  const int w = keyBoxes[59].w, h = keyBoxes[59].h;
  ASSERT_NE(s2PanelImage, nullptr);
  // Something recognisable where the panel goes.
  GrFilledBox(at.x, at.y, at.x + w, at.y + h, clOrange);
  GrPlot(at.x + 5, at.y + 7, clGreen);

  toggleThirdSystem();
  int differ = 0;
  for (int y = 0; y <= h; ++y) {
    for (int x = 0; x <= w; ++x) {
      // The read-outs write their values into the panel once it is shown.
      if (GrPixelC(GrScreenContext(), at.x + x, at.y + y) != GrPixelC(s2PanelImage, x, y)) ++differ;
    }
  }
  EXPECT_LT(differ, (w + 1) * (h + 1) / 4);
  EXPECT_EQ(GrPixelC(GrScreenContext(), at.x, at.y), clTeal);  // the panel's frame
  EXPECT_EQ(GrPixelC(GrScreenContext(), at.x + w, at.y + h), clTeal);
  EXPECT_EQ(count(GrScreenContext(), clOrange, at.x, at.y, at.x + w + 1, at.y + h + 1), 0);

  toggleThirdSystem();
  EXPECT_EQ(count(GrScreenContext(), clOrange, at.x, at.y, at.x + w + 1, at.y + h + 1),
            (w + 1) * (h + 1) - 1);
  EXPECT_EQ(GrPixelC(GrScreenContext(), at.x + 5, at.y + 7), clGreen);
}

TEST(ClockScreenNarrow, S2PanelIsNotShownInNarrowModes) {
  memdrv::use(640, 480);
  startUp();
  sim.demoIndex = DEMO_STEPS;
  ASSERT_LT(modeWidth[sim.gmode], WIDE_WIDTH);
  const std::vector<std::uint8_t> before(GrScreenContext()->pixels,
                                         GrScreenContext()->pixels + 640 * 480);
  const BoxCorner at = BoxOrigin(59);
  toggleThirdSystem();
  EXPECT_EQ(sim.s2Shown, 1);
  EXPECT_EQ(sim.boxLimit, 58) << "the mouse does not reach the keys of a panel not drawn";
  // Only box 40 ('T') was repainted, lit.
  const GrContext* screen = GrScreenContext();
  int changed = 0;
  for (int y = at.y; y < at.y + keyBoxes[59].h + 1 && y < 480; ++y) {
    for (int x = at.x; x < at.x + keyBoxes[59].w + 1 && x < 640; ++x) {
      changed += screen->pixels[y * 640 + x] != before[y * 640 + x];
    }
  }
  EXPECT_EQ(changed, 0);
}

}  // namespace
