// The mode switch through the memory driver: window, title, colours, the
// values it resets for the animation, the lit boxes, the pointer, and the
// fatal failure on a screen too small for any mode.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/main_loop.h"
#include "core/sim_state.h"
#include "platform/gr.h"
#include "platform/memory_driver.h"
#include "screen/key_boxes.h"
#include "screen/modes.h"
#include "screen/readouts.h"
#include "waves/wave_table.h"

namespace {

// The mode is stored in sim.gmode by hand before the switch, because no key passes through the
// dispatcher here. Tests can therefore set the simulation state first and see only what the switch
// itself does with it.
void enterMode(int k) {
  sim.gmode = k;
  SetGraphicsModeTwice(k);
}

// Pixels of colour c in the screen rectangle [x1, x2) x [y1, y2).
int countScreen(GrColor c, int x1, int y1, int x2, int y2) {
  // Reads the visible screen, not animContext, so only what has reached the window counts. The
  // right and bottom edges are excluded.
  const GrContext* screen = GrScreenContext();
  int n = 0;
  for (int y = y1; y < y2; ++y) {
    for (int x = x1; x < x2; ++x) n += GrPixelC(screen, x, y) == c;
  }
  return n;
}

TEST(ModeSwitch, EveryModeOfA1024x768Screen) {
  memdrv::use(1024, 768);
  startUp();
  struct Case {
    int k;
    int w, h, H;
    const char* title;
  } cases[] = {
      {0, 320, 250, 216, "KORVELANDE  5.4.2g RV 320x250"},
      {1, 640, 400, 255, "KORVELANDE 5.4.2g RV 640x400"},
      {2, 640, 480, 288, "KORVELANDE 5.4.2g RV 640x480"},
      {3, 800, 648, 392, "KORVELANDE 5.4.2g RV 800x648"},
      {4, 1024, 768, 392, "KORVELANDE 5.4.2g RV 1024x768"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.k);
    // Both values are seeded wrong on every turn, so the checks below cannot pass on leftovers:
    // xScroll must become a quarter of the width (80 in mode 0, 256 in mode 4) and followS1 must
    // drop to 0.
    sim.xScroll = 17;
    sim.followS1 = 1;
    enterMode(c.k);
    EXPECT_EQ(memdrv::windowW(), c.w);
    EXPECT_EQ(memdrv::windowH(), c.h);
    // The comparison is exact: mode 0's title has two spaces after the first word, the others one.
    EXPECT_EQ(memdrv::title(), c.title);
    EXPECT_EQ(sim.W, c.w);
    EXPECT_EQ(sim.H, c.H);
    // Integer division throughout: for H = 392 the two lines stand at 196 - 65 = 131 and 196 + 65
    // = 261.
    EXPECT_EQ(sim.yS0, c.H / 2 - c.H / 6);
    EXPECT_EQ(sim.yS1, c.H / 2 + c.H / 6);
    EXPECT_EQ(sim.xScroll, c.w / 4);
    EXPECT_EQ(sim.followS1, 0);
    EXPECT_EQ(sim.ampDivisor, c.k == 0 ? 3 : 2);
    EXPECT_EQ(sim.tickHalf, c.k == 0 ? 2 : 3);
    ASSERT_NE(animContext, nullptr);
    EXPECT_EQ(animContext->w, c.w);
    EXPECT_EQ(animContext->h, c.H);
    EXPECT_EQ(GrCurrentContext(), GrScreenContext());
    // The pointer starts in the middle of the area below the animation.
    EXPECT_EQ(memdrv::pointerX(), c.w / 2);
    EXPECT_EQ(memdrv::pointerY(), (c.h + c.H) / 2);
  }
}

TEST(ModeSwitch, LightsTheBoxesOfTheCurrentState) {
  memdrv::use(1024, 768);
  startUp();
  struct Case {
    int k;
    double dt;
    int nClocks, showClockValues, showClockLabels;
    std::initializer_list<int> lit;
  } cases[] = {
      {4, 0.01, 0, 1, 1, {32, 39, 57, 58}},
      // No clocks left ('k' removed the last): the hidden labels still show,
      // so that the next clock finds its boxes right.
      {3, 0.0, 0, 0, 0, {31, 38, 48, 51, 57, 58}},
      {2, 0.02, 3, 0, 1, {32, 37, 48, 57, 58}},
      {1, 0.02, 3, 1, 0, {32, 36, 51, 57, 58}},
      {0, 0.0, 3, 0, 0, {31, 35}},  // mode 0 shows only p/P and F1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.k);
    for (int& lit : boxLit) lit = 1;  // whatever was lit before is forgotten
    sim.dt = c.dt;
    sim.nClocks = c.nClocks;
    sim.showClockValues = c.showClockValues;
    sim.showClockLabels = c.showClockLabels;
    // Cleared so that the 1s checked below can only come from the switch. They return in mode 0
    // too, although boxes 57 and 58 stay unlit there.
    sim.showS0 = sim.showMoving = 0;
    enterMode(c.k);
    // Starts all zero, so a box missing from the case's list must be dark. Outside mode 0 the
    // lists follow the state: 35 + k for the mode, 31 when dt is 0 and otherwise 32, 48 when
    // showClockValues is 0, 51 when showClockLabels is 0, and 57 and 58 throughout. Mode 2 with dt
    // 0.02 and hidden values thus gives 32, 37, 48, 57, 58.
    int expected[KEY_BOX_COUNT] = {};
    for (int i : c.lit) expected[i] = 1;
    for (int i = 0; i < KEY_BOX_COUNT; ++i) EXPECT_EQ(boxLit[i], expected[i]) << "box " << i;
    EXPECT_EQ(sim.showS0, 1);
    EXPECT_EQ(sim.showMoving, 1);
  }
}

TEST(ModeSwitch, AllocatesTheThirteenColoursInOrderAndResetsTheRoles) {
  memdrv::use(1024, 768);
  startUp();
  // 0 is the index of clBlack, which none of these roles should end with, so each check further
  // down proves a real reset.
  sim.animBackground = sim.ink = sim.movingColor = sim.savedInk = sim.savedMovingColor = 0;
  enterMode(4);
  struct Case {
    GrColor colour;
    int r, g, b;
  } cases[] = {
      {clBlack, 0, 0, 0},       {clNavy, 0, 0, 140},     {clWhite, 255, 255, 255},
      {clRed, 255, 0, 0},       {clOrange, 255, 200, 0}, {clWhite2, 255, 255, 255},
      {clTaupe, 120, 100, 100}, {clTeal, 0, 150, 150},   {clForest, 0, 50, 20},
      {clGrey, 128, 128, 128},  {clBrown, 140, 100, 40}, {clGreen, 0, 200, 0},
      {clNight, 0, 0, 60},
  };
  for (int i = 0; i < 13; ++i) {
    const Case& c = cases[i];
    EXPECT_EQ(c.colour, i) << "allocation order";
    // No colour component can be -1, so a query that leaves these unwritten fails even for black.
    int r = -1, g = -1, b = -1;
    GrQueryColor(c.colour, &r, &g, &b);
    EXPECT_EQ(r, c.r) << i;
    EXPECT_EQ(g, c.g) << i;
    EXPECT_EQ(b, c.b) << i;
  }
  // Two whites, told apart by the colour keys.
  EXPECT_NE(clWhite, clWhite2);
  EXPECT_EQ(sim.animBackground, clNavy);
  EXPECT_EQ(sim.ink, clWhite);
  EXPECT_EQ(sim.movingColor, clWhite);
  EXPECT_EQ(sim.savedInk, clWhite);
  EXPECT_EQ(sim.savedMovingColor, clWhite);
  // The panel area is the screen background.
  EXPECT_EQ(GrPixelC(GrScreenContext(), 1023, 767), clNight);
  // The exit question's font: 24 x 48 cells for 'A'..127, centred by W/2 - 144.
  ASSERT_NE(bigFont, nullptr);
  EXPECT_EQ(bigFont->width, 24);
  EXPECT_EQ(bigFont->height, 48);
  EXPECT_EQ(bigFont->minChar, 'A');
  // Both ends count: 127 - 65 + 1 = 63 characters.
  EXPECT_EQ(bigFont->numChars, 127 - 'A' + 1);
  EXPECT_EQ(bigText.font, bigFont);
}

TEST(ModeSwitch, CaptionUnderTheAnimationDependsOnTheMode) {
  memdrv::use(1024, 768);
  startUp();
  struct Case {
    int k;
    bool caption;
  } cases[] = {{0, true}, {1, false}, {2, false}, {3, true}, {4, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.k);
    enterMode(c.k);
    // "Korvelande:Ruben Vask." or the keyboard caption, pc8x14 from (0, H - 1).
    const int grey = countScreen(clGrey, 0, sim.H - 1, 180, sim.H + 12);
    // 50 pixels is a loose floor that tells text from none without fixing the glyphs; a mode
    // without a caption must leave the strip entirely free of grey.
    if (c.caption) {
      EXPECT_GT(grey, 50);
    } else {
      EXPECT_EQ(grey, 0);
    }
  }
  // Mode 0's caption is longer than the credit caption (36 cells, 288 points).
  enterMode(0);
  // The credit caption has 22 cells of 8 points and ends at 176, so grey from 200 on can only
  // belong to the 36-cell caption.
  EXPECT_GT(countScreen(clGrey, 200, sim.H - 1, 288, sim.H + 12), 0);
  enterMode(4);
  EXPECT_EQ(countScreen(clGrey, 200, sim.H - 1, 288, sim.H + 12), 0);
}

TEST(ModeSwitch, DistanceLabelsOnlyWithClocks) {
  memdrv::use(1024, 768);
  startUp();
  // The places are read at each call, so the strip follows the layout of the latest switch.
  const auto labelInk = [] {
    const DistanceLabelPlaces& p = distancePlaces;
    return countScreen(clGrey, p.s1LabelX, p.y, p.s1LabelX + 160, p.y + 8);
  };
  sim.nClocks = 0;
  enterMode(4);
  EXPECT_EQ(labelInk(), 0);
  sim.nClocks = 1;
  sim.clockX[0] = 0;
  enterMode(4);
  EXPECT_GT(labelInk(), 0);
}

TEST(ModeSwitch, HalfPeriodsShrinkToWhatTheNewWidthHolds) {
  memdrv::use(1024, 768);
  startUp();
  // Slot 3 has period 2c = 10: 8 half-periods are 1000 pixels at ux 25.
  sim.halfPeriods = 8;
  enterMode(0);
  // At ux 25 one half-period takes 125 pixels: two fill 250 of mode 0's 320, three would need 375.
  EXPECT_EQ(sim.halfPeriods, 2);
  EXPECT_LE(waveTable.period[sim.slot] * sim.halfPeriods * 0.5 * sim.ux, sim.W);
}

TEST(ModeSwitch, StandardSizesAfterF6On1366x768) {
  memdrv::use(1366, 768);
  startUp();
  ASSERT_EQ(bestMode, 4);
  RestoreStdModes();
  // Set by hand along with the standard sizes; the title checked below then carries the "-1"
  // suffix.
  sim.layoutToggled = 1;
  enterMode(2);
  EXPECT_EQ(memdrv::title(), "KORVELANDE 5.4.2g RV 640x480-1");
  EXPECT_EQ(memdrv::windowW(), 640);
  EXPECT_EQ(memdrv::windowH(), 480);
  EXPECT_EQ(sim.H, 288);

  // Back to the fitted sizes: the same mode 2 now opens 682 wide instead of 640, with the height
  // still 480.
  FitModesToScreen();
  sim.layoutToggled = 0;
  enterMode(2);
  EXPECT_EQ(memdrv::title(), "KORVELANDE 5.4.2g RV 682x480");
  EXPECT_EQ(memdrv::windowW(), 682);
  EXPECT_EQ(memdrv::windowH(), 480);
}

// The usual 250 lines of mode 0 do not fit on 240, so it opens with 200 and a lower animation, 165
// instead of 216. startUp alone must choose this; no switch follows.
TEST(ModeSwitch, A320x240ScreenStartsInTheSmallMode0) {
  memdrv::use(320, 240);
  startUp();
  EXPECT_EQ(bestMode, 0);
  EXPECT_EQ(sim.gmode, 0);
  EXPECT_EQ(memdrv::title(), "KORVELANDE  5.4.2g RV 320x200");
  EXPECT_EQ(memdrv::windowW(), 320);
  EXPECT_EQ(memdrv::windowH(), 200);
  EXPECT_EQ(sim.H, 165);
}

TEST(ModeSwitch, WithoutAMouseThePointerIsLeftAlone) {
  memdrv::use(1024, 768);
  memdrv::setMousePresent(false);
  // The mouse has to be gone before this call, which opens the window and would place the pointer.
  startUp();
  EXPECT_TRUE(memdrv::windowOpen());
  // 580 is where the pointer lands in mode 4 when there is a mouse.
  EXPECT_NE(memdrv::pointerY(), (768 + 392) / 2);
}

TEST(ModeSwitchDeathTest, AScreenTooSmallForAnyModeEndsTheProgram) {
  // This style runs the test program afresh for the child instead of going on from a bare fork.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Case {
    int w, h;
  } cases[] = {{200, 150}, {319, 480}, {640, 199}};
  // The smallest mode needs 320 x 200: the first screen fails both ways, the second is one column
  // short, the third one line short.
  for (const Case& c : cases) {
    EXPECT_EXIT(
        {
          memdrv::use(c.w, c.h);
          startUp();
        },
        testing::ExitedWithCode(1), "GrSetMode: could not find suitable video mode")
        << c.w << "x" << c.h;
  }
}

TEST(ModeSwitchDeathTest, NoDisplayEndsTheProgramWithThePlatformsReason) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The size would allow mode 4, so only the driver's failure can end the program. The pattern
  // stops before "(no display)", since parentheses are special in a regular expression.
  EXPECT_EXIT(
      {
        memdrv::use(1024, 768);
        memdrv::setOpenFailure("could not find suitable video driver (no display)");
        startUp();
      },
      testing::ExitedWithCode(1), "GrSetMode: could not find suitable video driver");
}

}  // namespace
