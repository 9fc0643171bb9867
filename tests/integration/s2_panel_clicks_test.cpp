// The S2 panel's keys through the real main loop: in windows too narrow for
// the panel (mode 0, and mode 2 on screens 1282..1559 wide) a click where
// its boxes 60..62 would lie does nothing and paints nothing, while the
// keyboard still reaches V, v and =; in a wide window the panel's keys
// answer clicks as before.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/main_loop.h"
#include "core/sim_state.h"
#include "platform/gr.h"
#include "platform/memory_driver.h"
#include "screen/key_boxes.h"
#include "screen/modes.h"
#include "tests/support/panel_helpers.h"

namespace {

constexpr int FASTER_BOX = 60;  // 'V'
constexpr int RETURN_BOX = 62;  // '=', a right click: '/'

// A screen rectangle's pixels, row by row, clipped to the window.
struct Patch {
  int x1, y1, x2, y2;  // inclusive
  std::vector<GrColor> pixels;
};

Patch grab(int x1, int y1, int x2, int y2) {
  Patch p{x1, y1, std::min(x2, memdrv::windowW() - 1), std::min(y2, memdrv::windowH() - 1), {}};
  for (int y = p.y1; y <= p.y2; ++y) {
    for (int x = p.x1; x <= p.x2; ++x) p.pixels.push_back(GrPixelC(GrScreenContext(), x, y));
  }
  return p;
}

int countColour(const Patch& p, GrColor c) {
  int n = 0;
  for (GrColor px : p.pixels) n += px == c;
  return n;
}

// The screen from the middle of the start-up demonstration's end, S2 shown
// and sent away (v2 differs from v1), in the mode of `modeKey`.
void startIn(int screenW, int screenH, int modeKey) {
  memdrv::use(screenW, screenH);
  startUp();
  while (sim.demoIndex < DEMO_STEPS) ASSERT_TRUE(mainLoopPass());
  memdrv::key(modeKey);
  ASSERT_TRUE(mainLoopPass());
  ASSERT_EQ(sim.s2Shown, 1);
  ASSERT_NE(sim.S2.v, sim.S1.v);
  ASSERT_EQ(sim.twinsReturn, 0);
  ASSERT_NE(sim.dt, 0) << "the return could start";
  ASSERT_TRUE(mainLoopPass());
}

TEST(S2PanelClicks, WhereThePanelIsNotDrawnItsKeysTakeNoClickAndPaintNothing) {
  struct Case {
    const char* name;
    int screenW, screenH, modeKey;
    int windowW;  // the narrow window of that mode
    int box;      // the key box laid out there
    int x, y;     // a point inside it and inside the window
    int button;   // 1 left, 2 right
  } cases[] = {
      // Mode 0: box 59 at (259, 228), box 60 at (261, 228) 9 x 3.
      {"mode 0, V", 1024, 768, GrKey_F1, 320, FASTER_BOX, 265, 229, 1},
      // 1366x768: F3 is 682x480, box 60 at (639, 303) 19 x 16.
      {"1366x768 F3, V", 1366, 768, GrKey_F3, 682, FASTER_BOX, 648, 311, 1},
      // 1440x900: F3 is 720x562, box 62 at (713, 396) 10 x 10, cut by the edge.
      {"1440x900 F3, =", 1440, 900, GrKey_F3, 720, RETURN_BOX, 716, 401, 1},
      {"1440x900 F3, right click on =", 1440, 900, GrKey_F3, 720, RETURN_BOX, 716, 401, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startIn(c.screenW, c.screenH, c.modeKey);
    ASSERT_EQ(memdrv::windowW(), c.windowW);
    ASSERT_LT(sim.W, WIDE_WIDTH);
    const double v2 = sim.S2.v;
    // The whole place of the panel, frame included, as far as the window goes.
    const BoxCorner o = BoxOrigin(S2_PANEL_BOX);
    const KeyBox& panelBox = keyBoxes[S2_PANEL_BOX];
    ASSERT_TRUE(BoxContains(c.box, c.x, c.y));
    ASSERT_LT(c.x, memdrv::windowW());
    const Patch before = grab(o.x, o.y, o.x + panelBox.w, o.y + panelBox.h);
    ASSERT_EQ(countColour(before, clNight), static_cast<int>(before.pixels.size()))
        << "blank background where the panel would be";

    memdrv::buttonDown(c.button, c.x, c.y);
    ASSERT_TRUE(mainLoopPass());
    // A held key box is lit while the button is down: nothing may show.
    EXPECT_EQ(grab(before.x1, before.y1, before.x2, before.y2).pixels, before.pixels)
        << "painted while pressed";
    memdrv::buttonUp(c.button, c.x, c.y);
    for (int n = 0; n < 3; ++n) ASSERT_TRUE(mainLoopPass());

    EXPECT_EQ(grab(before.x1, before.y1, before.x2, before.y2).pixels, before.pixels)
        << "painted after the release";
    EXPECT_EQ(sim.S2.v, v2);
    EXPECT_EQ(sim.twinsReturn, 0);
    for (int i = S2_PANEL_BOX; i <= LAST_S2_BOX; ++i) EXPECT_EQ(boxLit[i], 0) << "box " << i;

    // The keyboard still reaches S2, and paints nothing either.
    memdrv::key('V');
    ASSERT_TRUE(mainLoopPass());
    EXPECT_GT(sim.S2.v, v2);
    memdrv::key('/');
    ASSERT_TRUE(mainLoopPass());
    EXPECT_EQ(sim.twinsReturn, 1);
    EXPECT_EQ(boxLit[RETURN_BOX], 1) << "the return's flag is kept";
    EXPECT_EQ(grab(before.x1, before.y1, before.x2, before.y2).pixels, before.pixels)
        << "painted by the keyboard's return";
  }
}

TEST(S2PanelClicks, InAWideWindowThePanelsKeysAnswerAsBefore) {
  // 1366x768: F4 is 1067x648, wide; the panel shows box 60 at its place.
  startIn(1366, 768, GrKey_F4);
  ASSERT_GE(sim.W, WIDE_WIDTH);
  const double v2 = sim.S2.v;
  const panel::Point p = panel::centreOf(FASTER_BOX);
  memdrv::buttonDown(1, p.x, p.y);
  ASSERT_TRUE(mainLoopPass());
  EXPECT_GT(sim.S2.v, v2) << "V on the press";
  EXPECT_EQ(boxLit[FASTER_BOX], 1);
  const BoxCorner o = BoxOrigin(FASTER_BOX);
  const KeyBox& b = keyBoxes[FASTER_BOX];
  const auto interior = [&] { return grab(o.x + 1, o.y + 1, o.x + b.w - 1, o.y + b.h - 1); };
  EXPECT_GT(countColour(interior(), clRed), 0) << "lit while held";
  memdrv::buttonUp(1, p.x, p.y);
  ASSERT_TRUE(mainLoopPass());
  EXPECT_EQ(boxLit[FASTER_BOX], 0);
  EXPECT_EQ(countColour(interior(), clRed), 0) << "unlit after the release";
  EXPECT_GT(countColour(interior(), clNavy), 0);

  const panel::Point q = panel::centreOf(RETURN_BOX);
  memdrv::click(2, q.x, q.y);
  ASSERT_TRUE(mainLoopPass());
  EXPECT_EQ(sim.twinsReturn, 1) << "a right click on = starts the return";
  EXPECT_EQ(boxLit[RETURN_BOX], 1);
}

}  // namespace
