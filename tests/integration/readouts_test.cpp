// The numeric read-outs: their texts and cell counts, and what the screen
// shows at their places, read back against the fonts' own glyphs.
#include "screen/readouts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "app/dispatch.h"
#include "app/main_loop.h"
#include "core/sim_state.h"
#include "platform/gr.h"
#include "platform/memory_driver.h"
#include "screen/key_boxes.h"
#include "screen/modes.h"
#include "tests/support/panel_helpers.h"

namespace {

std::string shown(const ReadoutText& r) {
  return panel::cellsOf(r.text, r.cells);
}

TEST(ReadoutText, ValuesToCells) {
  struct Case {
    const char* what;
    ReadoutText text;
    const char* cells;
  } cases[] = {
      {"dt 0.02 drops its leading 0", FormatDtStep(0.02), ".0200"},
      {"dt 0.1", FormatDtStep(0.1), ".1000"},
      {"dt 0.0001", FormatDtStep(0.0001), ".0001"},
      {"negative dt keeps its 0, cut to 5 cells", FormatDtStep(-0.02), "-0.02"},
      {"v 0.5 shows four decimals", FormatVelocity(0.5), "0.5000"},
      {"v -0.5 shows three", FormatVelocity(-0.5), "-0.500"},
      {"b 0.994987", FormatVelocity(0.994987), "0.9949"},
      {"v near c", FormatVelocity(4.99995), "4.9999"},
      {"nhp truncated", FormatHalfPeriods(12.9), "12  "},
      {"nhp 8 erases a longer count", FormatHalfPeriods(8), "8   "},
      {"nhp 0", FormatHalfPeriods(0), "0   "},
      {"dly 250", FormatDelay(250), "250 "},
      {"dly 0", FormatDelay(0), "0   "},
      {"c", FormatC(5), "5.000 "},
      {"c of S2 in modes 1..3", FormatS2C(5, 3), "5.00"},
      {"c of S2 in mode 4", FormatS2C(5, 4), "5.000"},
      {"or", FormatOrigin(0.125), "0.125"},
      {"or beyond 10", FormatOrigin(12.5), "12.50"},
  };
  for (const Case& c : cases) EXPECT_EQ(shown(c.text), c.cells) << c.what;
}

TEST(ReadoutText, DistanceLabelPlaces) {
  memdrv::use(1024, 768);
  startUp();
  struct Case {
    int mode;
    DistanceLabelPlaces want;
  } cases[] = {
      {1, {1, 163, 311, 473, 255 + 2}},    // 640 wide: narrow placement
      {3, {311, 473, 563, 725, 392 + 2}},  // 89-point boxes, wide
      {4, {350, 512, 633, 795, 392 + 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode);
    const DistanceLabelPlaces p = ComputeDistancePlaces(c.mode);
    EXPECT_EQ(p.s1LabelX, c.want.s1LabelX);
    EXPECT_EQ(p.s1ValueX, c.want.s1ValueX);
    EXPECT_EQ(p.s2LabelX, c.want.s2LabelX);
    EXPECT_EQ(p.s2ValueX, c.want.s2ValueX);
    EXPECT_EQ(p.y, c.want.y);
    EXPECT_EQ(distancePlaces.s2ValueX, c.want.s2ValueX) << "kept for the clocks";
  }
}

// The program in mode `mode` of a 1024 x 768 screen.
void startInMode(int mode) {
  memdrv::use(1024, 768);
  startUp();
  int key = GrKey_F1 + mode;
  dispatch(key);
  ASSERT_EQ(sim.gmode, mode);
}

struct OnScreen {
  const char* what;
  void (*set)();
  int x, y;  // where the value's first cell stands
  const char* text;
  int cells;
  bool small;  // 8 x 8 font instead of 8 x 16
};

// Places by the layout rules for 89 x 42 boxes (mode 3, panel at 392): the
// value panels are columns 4 and 5 of the grid, each value just after its
// label, which starts 25 points into the panel.
TEST(ReadoutsOnScreen, SpellTheirValuesAtTheirPlaces) {
  startInMode(3);
  const int top = 392 + 12;
  const std::vector<OnScreen> cases = {
      {"dt",
       [] {
         sim.dtStep = 0.02;
         ShowDtStep();
       },
       364 + 25 + 24, top + 88 + 13, ".0200", 5, false},
      {"nhp 100",
       [] {
         sim.halfPeriods = 100;
         ShowHalfPeriods();
       },
       455 + 25 + 32, top + 13, "100", 4, false},
      {"nhp 8 after 100",
       [] {
         sim.halfPeriods = 8;
         ShowHalfPeriods();
       },
       455 + 25 + 32, top + 13, "8", 4, false},
      {"dly",
       [] {
         sim.dly = 250;
         ShowDelay();
       },
       455 + 25 + 32, top + 44 + 13, "250", 4, false},
      {"or",
       [] {
         sim.x0 = 2.5;
         ShowOrigin();
       },
       364 + 25 + 24, top + 44 + 13, "2.500", 5, false},
      {"v of S1",
       [] {
         sim.S1.v = -0.5;
         ShowS1Velocity();
       },
       364 + 25 + 16, top + 1, "-0.500", 6, false},
      {"b of S1",
       [] {
         sim.S1.b = 0.994987;
         ShowS1Velocity();
       },
       364 + 25 + 16, top + 25, "0.9949", 6, false},
      {"c, 4 points lower in 8 x 8", [] { ShowC(); }, 364 + 25 + 16, top + 13 + 4, "5.000", 6,
       true},
  };
  for (const OnScreen& c : cases) {
    c.set();
    EXPECT_EQ(panel::textMismatch(c.x, c.y, c.text, c.cells, c.small ? smallFont : labelFont,
                                  clGrey, clNight),
              0)
        << c.what;
  }
  EXPECT_EQ(GrCurrentContext(), GrScreenContext());
}

// The S2 read-outs are written on the S2 panel, which only wide modes show.
TEST(ReadoutsOnScreen, S2ValuesOnlyInWideModes) {
  struct Case {
    int mode;
    int x, y;  // first cell of v2, at the panel's line 0
    int cY;    // first cell of c
    const char* c;
    bool smallV;
  } cases[] = {
      {3, 7 * 91 + 25 + 16, 392 + 12 + 1 + 4, 392 + 12 + 13 + 4, "5.00", true},
      {4, 7 * 102 + 28 + 16, 392 + 12 + 1, 392 + 12 + 16 + 4, "5.000", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode);
    startInMode(c.mode);
    int key = 'T';
    dispatch(key);
    ASSERT_EQ(sim.s2Shown, 1);
    sim.S2.v = 0.5;
    ShowS2Velocity(c.mode);
    ShowS2C(c.mode);
    EXPECT_EQ(panel::textMismatch(c.x, c.y, "0.5000", 6, c.smallV ? smallFont : labelFont, clGrey,
                                  clNight),
              0);
    EXPECT_EQ(panel::textMismatch(c.x, c.cY, c.c, static_cast<int>(std::string(c.c).size()),
                                  smallFont, clGrey, clNight),
              0);
  }

  startInMode(1);  // 640 wide
  int key = 'T';
  dispatch(key);
  const GrContext* screen = GrScreenContext();
  const std::vector<std::uint8_t> before(screen->pixels, screen->pixels + screen->w * screen->h);
  sim.S2.v = 0.5;
  ShowS2Velocity(1);
  ShowS2C(1);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), screen->pixels)) << "mode 1 drew";
}

// Mode 0 has no place for values: the read-outs leave the screen alone.
TEST(ReadoutsOnScreen, ModeZeroDrawsNothing) {
  startInMode(0);
  const GrContext* screen = GrScreenContext();
  const std::vector<std::uint8_t> before(screen->pixels, screen->pixels + screen->w * screen->h);
  sim.dly = 12;
  sim.x0 = 3;
  ShowS1Velocity();
  ShowC();
  ShowOrigin();
  ShowDtStep();
  ShowHalfPeriods();
  ShowDelay();
  EXPECT_TRUE(std::equal(before.begin(), before.end(), screen->pixels));
}

}  // namespace
