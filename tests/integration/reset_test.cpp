// Reset ('i') and the follow toggle ('g') on the running program: what they
// restore, the boxes they flip, and what they leave alone.
#include <gtest/gtest.h>

#include "app/main_loop.h"
#include "core/kinematics.h"
#include "core/sim_state.h"
#include "platform/memory_driver.h"
#include "screen/key_boxes.h"
#include "tests/support/panel_helpers.h"
#include "waves/wave_table.h"

namespace {

class Reset : public ::testing::Test {
 protected:
  void SetUp() override {
    memdrv::use(1024, 768);
    startUp();
    sim.demoIndex = DEMO_STEPS;
    ASSERT_TRUE(mainLoopPass());
  }
};

TEST_F(Reset, BringsFramesToRestAndRestoresTheViews) {
  sim.x0 = 2.5;
  sim.t = 7;
  for (int i = 0; i < 40; ++i) stepVelocity(sim.S1, +1);
  for (int i = 0; i < 25; ++i) stepVelocity(sim.S2, -1);
  sim.unitOrigin = 1.25;
  sim.nClocks = 3;
  sim.dialogChanged = 1;
  // Labels and S0 hidden, the way their keys leave them: flag 0, box flipped.
  for (int box : {51, 57}) ToggleKeyBox(box);
  sim.showClockLabels = 0;
  sim.showS0 = 0;
  const int lit51 = boxLit[51], lit57 = boxLit[57], lit48 = boxLit[48], lit58 = boxLit[58];
  sim.xScroll = 99;
  sim.followS1 = 1;
  const double dv = sim.dv, c = sim.c, halfPeriods = sim.halfPeriods;
  const int slot = sim.slot;

  panel::pressKey('i');

  for (const MovingFrame* f : {&sim.S1, &sim.S2}) {
    EXPECT_EQ(f->v, 0);
    EXPECT_EQ(f->b, 1);
    EXPECT_EQ(f->Dplus, 1);
    EXPECT_EQ(f->Dminus, 1);
    EXPECT_EQ(f->frameShift, 0);
    EXPECT_EQ(f->phasePlus, 0);
    EXPECT_EQ(f->phaseMinus, 0);
  }
  EXPECT_EQ(sim.x0, 0);
  EXPECT_EQ(sim.t, 0);
  EXPECT_EQ(sim.unitOrigin, 0);
  EXPECT_EQ(sim.nClocks, 0);
  EXPECT_EQ(sim.dialogChanged, 0);
  EXPECT_EQ(sim.showClockLabels, 1);
  EXPECT_EQ(sim.showClockValues, 1);
  EXPECT_EQ(sim.showS0, 1);
  EXPECT_EQ(sim.showMoving, 1);
  // Only the boxes of flags that were off are flipped.
  EXPECT_EQ(boxLit[51], 1 - lit51);
  EXPECT_EQ(boxLit[57], 1 - lit57);
  EXPECT_EQ(boxLit[48], lit48);
  EXPECT_EQ(boxLit[58], lit58);
  // Settings that reset leaves alone.
  EXPECT_EQ(sim.dv, dv);
  EXPECT_EQ(sim.c, c);
  EXPECT_EQ(sim.slot, slot);
  EXPECT_EQ(sim.halfPeriods, halfPeriods);
  EXPECT_EQ(sim.xScroll, 99);
  EXPECT_EQ(sim.followS1, 1);
  EXPECT_TRUE(mainLoopPass());
}

TEST_F(Reset, FollowToggleLightsItsBoxOutsideModeZero) {
  ASSERT_NE(sim.gmode, 0);
  const int lit = boxLit[52];
  panel::pressKey('g');
  EXPECT_EQ(sim.followS1, 1);
  EXPECT_EQ(boxLit[52], 1 - lit);
  panel::pressKey('g');
  EXPECT_EQ(sim.followS1, 0);
  EXPECT_EQ(boxLit[52], lit);
}

}  // namespace
