// The third system S2 and the twins' return, driven the way the frame loop
// drives it: each pass stores the red-point distances, advances t, asks the
// controller for a key and carries out 'V'/'v' as velocity steps of S2.
// Checked against physics: the twins meet again at the same place with the
// same velocity, and the clocks of the one that travelled are behind by the
// proper time the velocity history predicts.
#include "core/twins.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "app/main_loop.h"
#include "core/clocks.h"
#include "core/kinematics.h"
#include "core/sim_state.h"
#include "platform/memory_driver.h"
#include "screen/key_boxes.h"
#include "screen/third_system.h"
#include "tests/support/panel_helpers.h"
#include "waves/wave_table.h"

namespace {

constexpr int RETURN_BOX = 62;
constexpr int T_BOX = 40;

// The passes of the frame loop, reduced to what the return touches.
struct Flight {
  int advanceEvery = 1;  // t advances on every n-th pass (the slow pacing regime)
  int passes = 0;
  double properS1 = 0;  // integral of b dt along each frame's history
  double properS2 = 0;
  double fastest = 0;        // largest |v|/c of S2 seen
  std::vector<int> keys;     // the controller's keys, one per pass of the return
  std::vector<double> gaps;  // the gap S2 - S1 each of them was chosen on

  // One pass; `key` is the key of the pass before the return replaces it.
  void pass(int key = NO_KEY) {
    if (sim.twinsReturn) {
      const MovingFrame& s1 = sim.S1;
      const MovingFrame& s2 = sim.S2;
      sim.distS1 = (s1.b - 1) * sim.x0 + (s1.v * sim.t + s1.frameShift);
      sim.distS2 = (s2.b - 1) * sim.x0 + (s2.v * sim.t + s2.frameShift);
    }
    ++passes;
    if (passes % advanceEvery == 0) {
      properS1 += sim.S1.b * sim.dt;
      properS2 += sim.S2.b * sim.dt;
      sim.t += sim.dt;
    }
    if (sim.twinsReturn && (key == NO_KEY || key == '/')) {
      key = twinsKey();
      keys.push_back(key);
      gaps.push_back(sim.distS2 - sim.distS1);
      if (!sim.twinsReturn) ToggleKeyBox(RETURN_BOX);  // as the pass does
    }
    if (key == 'V') stepVelocity(sim.S2, +1);
    if (key == 'v') stepVelocity(sim.S2, -1);
    if (key == '/' && startReturn()) ToggleKeyBox(RETURN_BOX);  // as the dispatcher does
    if (key == '=') copyS1ToS2();
    const double speed = std::fabs(sim.S2.v / sim.c);
    if (speed > fastest) fastest = speed;
    ASSERT_LT(speed, 1.0);
    ASSERT_GT(sim.S2.b, 0.0);
  }
  void repeat(int n, int key = NO_KEY) {
    for (int i = 0; i < n; ++i) pass(key);
  }
  // Runs the return to its end or for at most `limit` passes; the last key.
  int runReturn(int limit) {
    pass('/');
    int n = 1;
    while (sim.twinsReturn && n < limit) {
      pass();
      ++n;
    }
    return keys.empty() ? 0 : keys.back();
  }
};

double gap() {
  return sim.distS2 - sim.distS1;
}
double redPoint(const MovingFrame& f) {
  return frameStart(f) + f.b * sim.x0;
}

void stepS1(int n) {
  for (int i = 0; i < std::abs(n); ++i) stepVelocity(sim.S1, n > 0 ? +1 : -1);
}

// The real program in its largest mode, after the demonstration, with S2 shown.
class Twins : public ::testing::Test {
 protected:
  void SetUp() override {
    memdrv::use(1024, 768);
    startUp();
    sim.demoIndex = DEMO_STEPS;
    resetAll();
    toggleThirdSystem();
    ASSERT_EQ(sim.s2Shown, 1);
  }
};

TEST_F(Twins, ReturnIsRefusedUnlessS2ShownRunningAndUnchangedByTheDialog) {
  struct Case {
    const char* name;
    bool hideS2;
    double dt;
    int dialogChanged;
    bool starts;
  } cases[] = {
      {"all conditions met", false, 0.01, 0, true},
      {"S2 hidden", true, 0.01, 0, false},
      {"picture frozen", false, 0, 0, false},
      {"console dialog changed a value", false, 0.01, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.hideS2) toggleThirdSystem();
    sim.dt = c.dt;
    sim.dialogChanged = c.dialogChanged;
    panel::pressKey('/');
    EXPECT_EQ(sim.twinsReturn, c.starts ? 1 : 0);
    EXPECT_EQ(boxLit[RETURN_BOX], c.starts ? 1 : 0);
    // Back to the fixture's state.
    if (sim.twinsReturn) {
      sim.twinsReturn = 0;
      ToggleKeyBox(RETURN_BOX);
    }
    if (c.hideS2) toggleThirdSystem();
  }
  // '=' clears the dialog's mark, and the return is allowed again.
  sim.dialogChanged = 1;
  copyS1ToS2();
  startReturn();
  EXPECT_EQ(sim.twinsReturn, 1);
}

TEST_F(Twins, AfterTheCopyTheReturnFinishesOnItsFirstPass) {
  Flight flight;
  stepS1(30);
  flight.repeat(50);
  flight.pass('=');
  EXPECT_EQ(flight.runReturn(10), -2);
  EXPECT_EQ(flight.keys.size(), 1u);
  EXPECT_EQ(sim.twinsReturn, 0);
  EXPECT_EQ(boxLit[RETURN_BOX], 0);  // lit by '/', unlit at the end
}

TEST_F(Twins, S2SentAheadSpeedsBackOverHalfTheGapThenBrakes) {
  Flight flight;
  flight.repeat(60, 'V');  // sent ahead while time runs
  flight.repeat(300);
  flight.repeat(60, 'v');  // and brought to S1's velocity
  ASSERT_NEAR(sim.S2.v, sim.S1.v, 1e-12);
  ASSERT_GT(redPoint(sim.S2) - redPoint(sim.S1), 1.0);

  flight.runReturn(20000);
  ASSERT_EQ(sim.twinsReturn, 0);
  EXPECT_EQ(flight.keys.back(), -2);

  // The first approach: 'v' while more than half the gap is left, then 'V'.
  const std::vector<double>& gaps = flight.gaps;
  const double startGap = gaps[0];
  std::size_t i = 0;
  while (i < flight.keys.size() && flight.keys[i] == 'v') {
    EXPECT_GT(gaps[i], startGap / 2);
    ++i;
  }
  EXPECT_GT(i, 10u);
  ASSERT_LT(i, flight.keys.size());
  EXPECT_LE(gaps[i], startGap / 2);
  EXPECT_EQ(flight.keys[i], 'V');

  EXPECT_LT(std::fabs(redPoint(sim.S2) - redPoint(sim.S1)), 0.005 + std::fabs(sim.S2.v) * sim.dt);
  EXPECT_LT(std::fabs(gap()), 0.005);
  EXPECT_LT(std::fabs(sim.S2.v - sim.S1.v), 1e-4);
  EXPECT_LT(std::fabs(sim.S2.b - sim.S1.b), 1e-4);
  EXPECT_EQ(boxLit[RETURN_BOX], 0);
}

// Starting gaps and velocities of both signs, S1 moving, coarse time steps,
// the slow pacing regime: the return always ends, no velocity reaches c, and
// when the twins meet again the one that travelled is younger by the proper
// time its history predicts.
TEST_F(Twins, ReturnAlwaysEndsAndTheTravellerIsYounger) {
  enum Outcome { FINISHES, GIVES_UP };
  struct Case {
    const char* name;
    int s1Steps;    // velocity steps of S1 before the copy
    int sendSteps;  // 'V' (> 0) or 'v' (< 0) passes sending S2 away
    int coast;      // passes S2 then travels freely
    double x0;
    double dt;
    double dv;
    int advanceEvery;
    Outcome outcome;
  } cases[] = {
      {"S2 ahead", 0, 200, 300, 0, 0.01, 0.02, 1, FINISHES},
      {"S2 behind", 0, -150, 300, 0, 0.01, 0.02, 1, FINISHES},
      {"S1 moving right, red point off the end", 50, 100, 200, 1.5, 0.01, 0.02, 1, FINISHES},
      {"S1 moving left, S2 behind", -80, -60, 500, 0.7, 0.01, 0.02, 1, FINISHES},
      {"S1 at 0.998 c, S2 ahead", 860, 100, 200, 0, 0.01, 0.02, 1, FINISHES},
      {"S1 at 0.998 c, S2 behind", 860, -100, 200, 0, 0.01, 0.02, 1, FINISHES},
      {"S1 at -0.998 c, S2 ahead", -860, 100, 200, 0, 0.01, 0.02, 1, FINISHES},
      {"S2 at the speed limit, far away", 0, 3000, 300, 0, 0.01, 0.02, 1, FINISHES},
      {"coarse time step", 0, 200, 300, 0, 0.03, 0.02, 1, FINISHES},
      {"coarse time and velocity steps", 0, 20, 300, 1, 0.05, 0.04, 1, FINISHES},
      {"largest velocity step", 0, 100, 300, 0, 0.01, 0.04, 1, FINISHES},
      {"slow pacing: t advances every 13th pass", 0, 200, 300, 0, 0.01, 0.02, 13, FINISHES},
      {"a gap of one step", 0, 1, 30, 0, 0.01, 0.02, 1, FINISHES},
      {"S1 above 0.999 c", 960, 100, 200, 0, 0.01, 0.02, 1, GIVES_UP},
      {"S1 above -0.999 c", -960, -50, 200, 0, 0.01, 0.02, 1, GIVES_UP},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    resetAll();
    sim.dv = c.dv;
    deriveStepBoost();
    sim.x0 = c.x0;
    sim.dt = sim.dtStep = c.dt;
    sim.halfPeriods = 4;
    toggleAllClocks();
    ASSERT_GT(sim.nClocks, 2);
    Flight flight;
    flight.advanceEvery = c.advanceEvery;
    stepS1(c.s1Steps);
    flight.repeat(7);
    flight.pass('=');
    const Flight start = flight;
    std::vector<double> tau1, tau2;
    for (int i = 0; i < sim.nClocks; ++i) {
      tau1.push_back(clockTime(CLOCK_FRAME_S1, i));
      tau2.push_back(clockTime(CLOCK_FRAME_S2, i));
      ASSERT_NEAR(tau1[i], tau2[i], 1e-12);
    }
    flight.repeat(std::abs(c.sendSteps), c.sendSteps > 0 ? 'V' : 'v');
    flight.repeat(c.coast);

    const int last = flight.runReturn(400000);
    ASSERT_EQ(sim.twinsReturn, 0) << "still running after " << flight.keys.size() << " passes";
    EXPECT_EQ(boxLit[RETURN_BOX], 0);
    EXPECT_LT(flight.fastest, 1.0);
    if (c.outcome == GIVES_UP) {
      EXPECT_EQ(last, -1);
      EXPECT_EQ(flight.keys.size(), 1u);
      continue;
    }
    ASSERT_EQ(last, -2) << twinsApproachCount() << " approaches";
    EXPECT_LT(std::fabs(gap()), 0.005);
    EXPECT_LT(std::fabs(sim.S2.v - sim.S1.v), 1e-4);
    EXPECT_LT(std::fabs(sim.S2.b - sim.S1.b), 1e-4);

    // Proper times since the copy: S1 never changed velocity; S2 did.
    const double lived1 = flight.properS1 - start.properS1;
    const double lived2 = flight.properS2 - start.properS2;
    const double younger = lived1 - lived2;
    EXPECT_GT(younger, 0);
    const double tolerance = std::max(0.01 * younger, 1e-9);
    for (int i = 0; i < sim.nClocks; ++i) {
      const double shown1 = clockTime(CLOCK_FRAME_S1, i) - tau1[i];
      const double shown2 = clockTime(CLOCK_FRAME_S2, i) - tau2[i];
      EXPECT_NEAR(shown1, lived1, 1e-9 * lived1) << "clock " << i;
      EXPECT_LT(shown2, shown1) << "clock " << i;
      // Side by side at the meeting, S2's clock is behind S1's by the
      // difference of proper times.
      EXPECT_NEAR(clockTime(CLOCK_FRAME_S1, i) - clockTime(CLOCK_FRAME_S2, i), younger, tolerance)
          << "clock " << i;
    }
  }
}

TEST_F(Twins, VelocitiesOffTheStepGridAreGivenUpNotChasedForEver) {
  // Velocities that no sequence of steps can match (as set apart from the
  // steps): the finish test could never be met.
  Flight flight;
  setFrameVelocity(sim.S2, 0.013);
  flight.pass('/');
  while (sim.twinsReturn && flight.passes < 100) flight.pass();
  EXPECT_EQ(sim.twinsReturn, 0);
  EXPECT_LT(flight.keys.size(), 5u);
  EXPECT_EQ(boxLit[RETURN_BOX], 0);
}

TEST_F(Twins, ThirdSystemShowsAboveAndHidesBackToTheSavedRows) {
  const int H = sim.H;
  EXPECT_EQ(sim.yS0, H / 2);
  EXPECT_EQ(sim.yS1, H / 2 + H / 4);
  EXPECT_EQ(sim.yS2, H / 2 - H / 4);
  EXPECT_EQ(sim.boxLimit, 62);
  EXPECT_EQ(boxLit[T_BOX], 1);

  toggleThirdSystem();
  EXPECT_EQ(sim.s2Shown, 0);
  EXPECT_EQ(sim.yS0, H / 2 - H / 6);
  EXPECT_EQ(sim.yS1, H / 2 + H / 6);
  EXPECT_EQ(sim.boxLimit, 58);
  EXPECT_EQ(boxLit[T_BOX], 0);
}

TEST(ThirdSystem, FirstShowCopiesS1AndLaterShowsKeepS2WhereItWasLeft) {
  memdrv::use(1024, 768);
  startUp();
  sim.demoIndex = DEMO_STEPS;
  stepS1(40);
  sim.t = 2;
  toggleThirdSystem();
  EXPECT_EQ(sim.S2.v, sim.S1.v);
  EXPECT_EQ(sim.S2.phasePlus, sim.S1.phasePlus);
  EXPECT_EQ(sim.S2.frameShift, sim.S1.frameShift);
  EXPECT_EQ(sim.firstT, 0);

  toggleThirdSystem();
  for (int i = 0; i < 25; ++i) stepVelocity(sim.S2, +1);  // V acts while S2 is hidden
  const MovingFrame left = sim.S2;
  stepS1(-10);
  toggleThirdSystem();
  EXPECT_EQ(sim.S2.v, left.v);
  EXPECT_EQ(sim.S2.frameShift, left.frameShift);
  EXPECT_NE(sim.S2.v, sim.S1.v);

  // '=' copies whether S2 is shown or not.
  toggleThirdSystem();
  copyS1ToS2();
  EXPECT_EQ(sim.S2.v, sim.S1.v);
  EXPECT_EQ(sim.S2.phaseMinus, sim.S1.phaseMinus);
}

}  // namespace
