// Clocks on the strings: where 'k' and 'K' put them, the label switches,
// and the time each clock shows, checked against relativity: moving clocks
// run slow by b, disagree on simultaneity by v*dx/c^2, and a boost about the
// red point leaves the red point's clock where it was.
#include "core/clocks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/main_loop.h"
#include "core/kinematics.h"
#include "core/sim_state.h"
#include "platform/memory_driver.h"
#include "screen/key_boxes.h"
#include "tests/support/panel_helpers.h"
#include "waves/wave_table.h"

namespace {

constexpr int U_BOX = 48;
constexpr int H_BOX = 51;

std::vector<double> clocks() {
  return std::vector<double>(sim.clockX, sim.clockX + sim.nClocks);
}

void setClocks(const std::vector<double>& xs) {
  sim.nClocks = static_cast<int>(xs.size());
  for (int i = 0; i < sim.nClocks; ++i) sim.clockX[i] = xs[i];
}

void steps(MovingFrame& f, int n) {
  for (int i = 0; i < std::abs(n); ++i) stepVelocity(f, n > 0 ? +1 : -1);
}

// The real program in its largest mode, after the demonstration, at rest.
class Clocks : public ::testing::Test {
 protected:
  void SetUp() override {
    memdrv::use(1024, 768);
    startUp();
    sim.demoIndex = DEMO_STEPS;
    resetAll();
    waveTable.period[sim.slot] = 2;
  }
};

TEST_F(Clocks, PredefinedSetIsAClockEveryQuarterPeriodAlongTheString) {
  sim.halfPeriods = 10;
  panel::pressKey('K');
  ASSERT_EQ(sim.nClocks, 21);
  for (int i = 0; i < 21; ++i) EXPECT_DOUBLE_EQ(sim.clockX[i], 0.5 * i);
  EXPECT_DOUBLE_EQ(sim.clockX[20], stringLength());  // from one end to the other

  // Hide both kinds of labels; 'K' removes every clock and shows them again.
  panel::pressKey('h');
  panel::pressKey('u');
  ASSERT_EQ(boxLit[H_BOX], 1);
  ASSERT_EQ(boxLit[U_BOX], 1);
  panel::pressKey('K');
  EXPECT_EQ(sim.nClocks, 0);
  EXPECT_EQ(sim.showClockLabels, 1);
  EXPECT_EQ(sim.showClockValues, 1);
  EXPECT_EQ(boxLit[H_BOX], 0);
  EXPECT_EQ(boxLit[U_BOX], 0);

  panel::pressKey('K');
  EXPECT_EQ(sim.nClocks, 21);
}

TEST_F(Clocks, PredefinedSetIsCappedAt400) {
  struct Case {
    double halfPeriods;
    int expected;
  } cases[] = {{1, 3}, {10, 21}, {199.7, 399}, {200, 400}, {1e9, 400}, {1e300, 400}};
  for (const Case& c : cases) {
    sim.nClocks = 0;
    sim.halfPeriods = c.halfPeriods;
    toggleAllClocks();
    EXPECT_EQ(sim.nClocks, c.expected) << c.halfPeriods;
    EXPECT_DOUBLE_EQ(sim.clockX[sim.nClocks - 1], 0.5 * (sim.nClocks - 1));
  }
}

TEST_F(Clocks, KeyKTogglesTheClockAtTheRedUnit) {
  struct Case {
    const char* name;
    std::vector<double> before;
    double x0;
    int ux;
    std::vector<double> after;
  } cases[] = {
      {"added to none", {}, 1.3, 25, {1.3}},
      {"added in order", {0.5, 2}, 1.3, 25, {0.5, 1.3, 2}},
      {"removed when there", {0.5, 1.3, 2}, 1.3, 25, {0.5, 2}},
      {"closer than 1/ux: removed", {1.0}, 1.025, 25, {}},
      {"1/ux or more below: kept, x0 added", {0.95}, 1.025, 25, {0.95, 1.025}},
      {"closer on the right: removed", {1.06}, 1.025, 25, {}},
      {"a coarser unit removes from further", {0.95}, 1.025, 10, {}},
      // Two within reach: the one that moves into the freed place is not
      // examined again, the next place is.
      {"two within reach: the first goes", {1.0, 1.01}, 1.005, 25, {1.01}},
      {"three within reach: first and third go", {1.0, 1.01, 1.02}, 1.01, 25, {1.01}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setClocks(c.before);
    sim.x0 = c.x0;
    sim.ux = c.ux;
    toggleClockAtOrigin();
    EXPECT_EQ(clocks(), c.after);
  }
}

TEST_F(Clocks, KeyKTwiceAddsThenRemovesAndA401stClockIsRefused) {
  sim.x0 = 0.7;
  toggleClockAtOrigin();
  EXPECT_EQ(clocks(), std::vector<double>{0.7});
  toggleClockAtOrigin();
  EXPECT_EQ(sim.nClocks, 0);

  std::vector<double> full;
  for (int i = 0; i < 400; ++i) full.push_back(10 + i);
  setClocks(full);
  sim.x0 = 0.7;
  toggleClockAtOrigin();
  EXPECT_EQ(clocks(), full);  // refused: none at the red unit, no room
  sim.x0 = 42;
  toggleClockAtOrigin();
  EXPECT_EQ(sim.nClocks, 399);  // one at the red unit is still removed
  toggleClockAtOrigin();
  EXPECT_EQ(clocks(), full);
}

TEST_F(Clocks, LabelKeysActOnlyWithClocksAndLightTheirBoxesOnlyWithBoxes) {
  struct Case {
    int gmode;
    int nClocks;
    bool acts;
    bool boxes;
  } cases[] = {{4, 0, false, false}, {4, 3, true, true}, {0, 0, false, false}, {0, 3, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.gmode << ", clocks " << c.nClocks);
    sim.gmode = c.gmode;
    sim.nClocks = c.nClocks;
    sim.showClockLabels = sim.showClockValues = 1;
    boxLit[H_BOX] = boxLit[U_BOX] = 0;
    panel::pressKey('h');
    panel::pressKey('u');
    EXPECT_EQ(sim.showClockLabels, c.acts ? 0 : 1);
    EXPECT_EQ(sim.showClockValues, c.acts ? 0 : 1);
    EXPECT_EQ(boxLit[H_BOX], c.boxes ? 1 : 0);
    EXPECT_EQ(boxLit[U_BOX], c.boxes ? 1 : 0);
  }
}

// The moving states the physics checks run through: velocities of both
// signs, reached by steps while time runs, origin off the end, realigned.
struct Motion {
  const char* name;
  int s1Steps, s2Steps;
  double x0;
  bool realign;
};
const Motion MOTIONS[] = {
    {"at rest", 0, 0, 0, false},
    {"S1 right, S2 left", 60, -45, 0, false},
    {"fast, red unit at 3", 700, -300, 3, false},
    {"realigned at x0 = 2.5", 120, 240, 2.5, true},
};

void enter(const Motion& m) {
  resetAll();
  sim.halfPeriods = 8;
  toggleAllClocks();
  sim.x0 = m.x0;
  for (int i = 0; i < 3; ++i) {
    steps(sim.S1, m.s1Steps / 3);
    steps(sim.S2, m.s2Steps / 3);
    sim.t += 1.7;
  }
  if (m.realign) {
    realign();
    sim.t = 0.9;
  }
}

TEST_F(Clocks, EachClockShowsTheTimeTheWaveCarriesAtItsPlace) {
  for (const Motion& m : MOTIONS) {
    SCOPED_TRACE(m.name);
    enter(m);
    const double c = sim.c;
    for (int i = 0; i < sim.nClocks; ++i) {
      EXPECT_EQ(clockTime(CLOCK_FRAME_S0, i), sim.t);
      EXPECT_EQ(clockPlace(CLOCK_FRAME_S0, i), sim.clockX[i]);
      for (int frame : {CLOCK_FRAME_S1, CLOCK_FRAME_S2}) {
        const MovingFrame& f = frame == CLOCK_FRAME_S1 ? sim.S1 : sim.S2;
        // The clock is carried by its frame, contracted by b.
        const double X = frameStart(f) + f.b * sim.clockX[i];
        EXPECT_NEAR(clockPlace(frame, i), X, 1e-12 * (1 + std::fabs(X)));
        // The two profile arguments of the frame there.
        const double a = f.Dplus * (c * sim.t - X) + f.phasePlus;
        const double beta = f.Dminus * (c * sim.t + X) + f.phaseMinus;
        EXPECT_NEAR(clockTime(frame, i), (a + beta) / (2 * c), 1e-9) << "frame " << frame;
      }
    }
  }
}

TEST_F(Clocks, MovingClocksRunSlowAndDisagreeOnSimultaneity) {
  for (const Motion& m : MOTIONS) {
    SCOPED_TRACE(m.name);
    enter(m);
    const double c = sim.c;
    for (int frame : {CLOCK_FRAME_S1, CLOCK_FRAME_S2}) {
      const MovingFrame& f = frame == CLOCK_FRAME_S1 ? sim.S1 : sim.S2;
      std::vector<double> before;
      for (int i = 0; i < sim.nClocks; ++i) before.push_back(clockTime(frame, i));
      const double t1 = sim.t;
      sim.t += 3.25;
      for (int i = 0; i < sim.nClocks; ++i) {
        // d(tau)/dt = b for a clock at rest in the moving frame.
        EXPECT_NEAR((clockTime(frame, i) - before[i]) / (sim.t - t1), f.b, 1e-9);
        // Seen at one S0 instant, clocks further along read earlier by
        // v * (rest distance) / c^2.
        EXPECT_NEAR(clockTime(frame, i) - clockTime(frame, 0),
                    -(sim.clockX[i] - sim.clockX[0]) * f.v / (c * c), 1e-9);
      }
      sim.t = t1;
    }
  }
}

TEST_F(Clocks, AVelocityStepKeepsTheRedPointClockAndShiftsTheOthersBySimultaneity) {
  sim.halfPeriods = 8;
  toggleAllClocks();
  sim.x0 = 2;  // a clock of the predefined set sits on the red unit
  sim.t = 4.2;
  steps(sim.S1, 150);
  const int red = 4;
  ASSERT_DOUBLE_EQ(sim.clockX[red], sim.x0);
  const double c = sim.c;
  for (int sign : {+1, -1}) {
    std::vector<double> before;
    for (int i = 0; i < sim.nClocks; ++i) before.push_back(clockTime(CLOCK_FRAME_S1, i));
    const double redPlace = clockPlace(CLOCK_FRAME_S1, red);
    const double v = sim.S1.v;
    stepVelocity(sim.S1, sign);
    const double dv = sim.S1.v - v;
    EXPECT_NEAR(clockPlace(CLOCK_FRAME_S1, red), redPlace, 1e-12);
    EXPECT_NEAR(clockTime(CLOCK_FRAME_S1, red), before[red], 1e-12);
    for (int i = 0; i < sim.nClocks; ++i) {
      EXPECT_NEAR(clockTime(CLOCK_FRAME_S1, i) - before[i],
                  -(sim.clockX[i] - sim.x0) * dv / (c * c), 1e-12)
          << "clock " << i;
    }
  }
}

}  // namespace
