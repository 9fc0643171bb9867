// The twins experiment through the real frame loop on the memory driver:
// the start-up demonstration shows S2, copies S1 into it and gives it a
// velocity of its own while the picture stands still; once time runs S2
// moves away, and '/' brings it back. The twins meet again with the same velocity, and the
// clocks of the one that travelled are behind by the proper time its
// history predicts.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/main_loop.h"
#include "core/clocks.h"
#include "core/kinematics.h"
#include "core/sim_state.h"
#include "platform/memory_driver.h"
#include "screen/key_boxes.h"
#include "tests/support/panel_helpers.h"

namespace {

constexpr int RETURN_BOX = 62;
constexpr int COPY_PASS = 112;  // the demonstration's '='

struct ProperTime {
  double s1 = 0, s2 = 0;
};

// One pass of the real loop, adding each frame's b dt of that pass.
void pass(ProperTime& lived) {
  const double t = sim.t, b1 = sim.S1.b, b2 = sim.S2.b;
  ASSERT_TRUE(mainLoopPass());
  lived.s1 += b1 * (sim.t - t);
  lived.s2 += b2 * (sim.t - t);
  ASSERT_LT(std::fabs(sim.S2.v), sim.c);
}

double redPointGap() {
  return frameStart(sim.S2) + sim.S2.b * sim.x0 - (frameStart(sim.S1) + sim.S1.b * sim.x0);
}

class TwinsLoop : public ::testing::Test {
 protected:
  void SetUp() override {
    memdrv::use(1024, 768);
    startUp();
  }
};

TEST_F(TwinsLoop, DemonstrationSendsS2AwayAndSlashBringsItBackYounger) {
  ProperTime lived;
  for (int n = 1; n <= COPY_PASS; ++n) pass(lived);
  ASSERT_EQ(lastDispatchedKey(), '=');
  ASSERT_EQ(sim.s2Shown, 1);
  ASSERT_GT(sim.nClocks, 2);
  lived = ProperTime{};
  std::vector<double> tau1, tau2;
  for (int i = 0; i < sim.nClocks; ++i) {
    tau1.push_back(clockTime(CLOCK_FRAME_S1, i));
    tau2.push_back(clockTime(CLOCK_FRAME_S2, i));
  }
  for (int n = COPY_PASS + 1; n <= 313; ++n) pass(lived);
  ASSERT_EQ(sim.demoIndex, DEMO_STEPS);
  for (int k = 0; k < 300; ++k) pass(lived);
  ASSERT_GT(std::fabs(redPointGap()), 1.0);
  ASSERT_GT(sim.S2.v - sim.S1.v, 1.0);

  memdrv::key('/');
  pass(lived);
  EXPECT_EQ(sim.twinsReturn, 1);
  EXPECT_EQ(boxLit[RETURN_BOX], 1);
  int n = 0;
  while (sim.twinsReturn && n < 20000) {
    pass(lived);
    ++n;
  }
  ASSERT_EQ(sim.twinsReturn, 0);
  EXPECT_EQ(lastDispatchedKey(), -2);
  EXPECT_EQ(boxLit[RETURN_BOX], 0);
  EXPECT_LT(std::fabs(redPointGap()), 0.005 + std::fabs(sim.S2.v - sim.S1.v) * sim.dt);
  EXPECT_LT(std::fabs(sim.S2.v - sim.S1.v), 1e-4);

  const double younger = lived.s1 - lived.s2;
  EXPECT_GT(younger, 0.05 * lived.s1);
  for (int i = 0; i < sim.nClocks; ++i) {
    const double shown1 = clockTime(CLOCK_FRAME_S1, i) - tau1[i];
    const double shown2 = clockTime(CLOCK_FRAME_S2, i) - tau2[i];
    EXPECT_NEAR(shown1, lived.s1, 1e-6 * lived.s1) << "clock " << i;
    EXPECT_NEAR(shown1 - shown2, younger, 0.01 * younger) << "clock " << i;
  }
}

TEST_F(TwinsLoop, RightClickOnTheCopyBoxStartsTheReturnAndAnyOtherKeyStopsIt) {
  ProperTime lived;
  for (int n = 1; n <= 313; ++n) pass(lived);
  const panel::Point p = panel::centreOf(RETURN_BOX);
  memdrv::click(2, p.x, p.y);
  pass(lived);
  pass(lived);
  ASSERT_EQ(sim.twinsReturn, 1);
  for (int k = 0; k < 20; ++k) pass(lived);
  memdrv::key('p');
  pass(lived);
  EXPECT_EQ(sim.twinsReturn, 0);
  EXPECT_EQ(boxLit[RETURN_BOX], 0);
  EXPECT_EQ(sim.dt, 0);  // and 'p' did its own work
}

}  // namespace
