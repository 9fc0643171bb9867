// The moving frames checked against the physics they stand for: relativistic
// velocity addition, a boost that leaves the red point where it is, nodes
// that travel with the frame.
#include "core/kinematics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "core/sim_state.h"
#include "waves/wave_table.h"

namespace {

class Kinematics : public ::testing::Test {
 protected:
  void SetUp() override {
    initWaveTable();
    deriveStepBoost();
    sim.gmode = 0;  // no read-outs: pure logic
  }

  static void steps(MovingFrame& f, int n, int sign) {
    for (int i = 0; i < n; ++i) stepVelocity(f, sign);
  }
};

// The two profile arguments of a frame at S0 position X, time t.
struct Arguments {
  double a, beta;
};
Arguments argumentsAt(const MovingFrame& f, double X, double t) {
  const double ct = sim.c * t;
  return {f.Dplus * (ct - X) + f.phasePlus, f.Dminus * (ct + X) + f.phaseMinus};
}
double redPoint(const MovingFrame& f) {
  return frameStart(f) + f.b * sim.x0;
}

TEST(RoundAway, HalvesGoAwayFromZero) {
  struct Case {
    double x, expected;
  } cases[] = {{-0.5, -1},           {0.49, 0}, {0.5, 1}, {2.5, 3}, {-2.5, -3}, {0, 0}, {-0.49, 0},
               {1e9 + 0.5, 1e9 + 1}, {-7.2, -7}};
  for (const Case& c : cases) EXPECT_EQ(roundAway(c.x), c.expected) << c.x;
}

TEST(WrapX, ColumnsWindAroundTheScreen) {
  sim.W = 100;
  struct Case {
    double p, expected;
  } cases[] = {{0, 0}, {99, 99}, {100, 0}, {250, 50}, {-1, 99}, {-200, 0}, {-250, 50}};
  for (const Case& c : cases) EXPECT_EQ(wrapX(c.p), c.expected) << c.p;
}

TEST_F(Kinematics, VelocitiesAddRelativistically) {
  const double c = sim.c, dv = sim.dv;
  stepVelocity(sim.S1, +1);
  EXPECT_NEAR(sim.S1.v, 0.02, 1e-15);
  EXPECT_NEAR(sim.S1.b, std::sqrt(1 - (0.02 / 5) * (0.02 / 5)), 1e-15);
  int done = 1;
  for (int n : {10, 100, 500, 1000, 1500}) {
    steps(sim.S1, n - done, +1);
    done = n;
    const double expected = c * std::tanh(n * std::atanh(dv / c));
    EXPECT_NEAR(sim.S1.v, expected, 1e-9 * c) << n;
    EXPECT_NEAR(sim.S1.b, std::sqrt(1 - expected * expected / (c * c)), 1e-9) << n;
    EXPECT_LT(sim.S1.v, c);
  }
  // Down steps undo Up steps.
  steps(sim.S1, 1500, -1);
  EXPECT_NEAR(sim.S1.v, 0, 1e-9 * c);
}

TEST_F(Kinematics, StepRefusedAtTheLimitInItsOwnDirection) {
  const double c = sim.c;
  setFrameVelocity(sim.S2, 0.99999 * c);
  const MovingFrame before = sim.S2;
  stepVelocity(sim.S2, +1);
  EXPECT_EQ(sim.S2.v, before.v);
  EXPECT_EQ(sim.S2.Dplus, before.Dplus);
  stepVelocity(sim.S2, -1);
  EXPECT_LT(sim.S2.v, before.v);

  // From just below the limit one more step ends beyond it, yet below c.
  setFrameVelocity(sim.S1, -0.99998995 * c);
  stepVelocity(sim.S1, -1);
  EXPECT_LT(sim.S1.v / c, -0.99999);
  EXPECT_GT(sim.S1.v, -c);
  const double v = sim.S1.v;
  stepVelocity(sim.S1, -1);
  EXPECT_EQ(sim.S1.v, v);
}

// A step is a boost about the event (red point, now): the red point keeps
// its S0 position and the wave's arguments there keep their values.
TEST_F(Kinematics, StepLeavesTheRedPointAndItsPhase) {
  struct Case {
    double t, x0;
    int before;  // steps made earlier, at t = 0
    int sign;
  } cases[] = {{0, 0, 0, +1},      {3.7, 2.5, 0, +1},   {12.1, 4, 40, -1},
               {-2, 1.3, -30, +1}, {250, 7.5, 200, +1}, {0.01, 9.99, 120, -1}};
  for (const Case& c : cases) {
    for (MovingFrame* f : {&sim.S1, &sim.S2}) {
      *f = MovingFrame{};
      sim.t = 0;
      sim.x0 = c.x0;
      steps(*f, std::abs(c.before), c.before >= 0 ? +1 : -1);
      sim.t = c.t;
      const double X = redPoint(*f);
      const Arguments before = argumentsAt(*f, X, c.t);
      const Displacement dBefore = displacement(f, X, c.t);
      stepVelocity(*f, c.sign);
      const double scale = 1 + std::fabs(before.a) + std::fabs(before.beta);
      EXPECT_NEAR(redPoint(*f), X, 1e-12 * (1 + std::fabs(X))) << c.t << " " << c.x0;
      const Arguments after = argumentsAt(*f, X, c.t);
      EXPECT_NEAR(after.a, before.a, 1e-12 * scale);
      EXPECT_NEAR(after.beta, before.beta, 1e-12 * scale);
      const Displacement dAfter = displacement(f, X, c.t);
      EXPECT_NEAR(dAfter.vertical, dBefore.vertical, 1e-9);
    }
  }
}

TEST_F(Kinematics, RealignPutsEveryRedPointOnTheOrigin) {
  sim.x0 = 3;
  sim.t = 4.2;
  steps(sim.S1, 120, +1);
  sim.t = 9.1;
  steps(sim.S2, 70, -1);
  sim.t = 15;
  realign();
  EXPECT_EQ(sim.t, 0);
  for (const MovingFrame* f : {&sim.S1, &sim.S2}) {
    EXPECT_NEAR(redPoint(*f), 3, 1e-12);
    const Arguments args = argumentsAt(*f, 3, 0);
    EXPECT_NEAR(args.a, -3, 1e-12);  // S0's arguments at x0, t = 0
    EXPECT_NEAR(args.beta, 3, 1e-12);
  }
}

TEST_F(Kinematics, DopplerFactorsStayReciprocal) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> coin(0, 1);
  int sign = +1;
  for (int i = 0; i < 10000; ++i) {
    if (i % 700 == 0) sign = -sign;
    sim.t += 0.37;
    stepVelocity(sim.S1, coin(rng) ? sign : -sign);
    stepVelocity(sim.S2, sign);
    ASSERT_NEAR(sim.S1.Dplus * sim.S1.Dminus, 1, 1e-12) << i;
    ASSERT_NEAR(sim.S2.Dplus * sim.S2.Dminus, 1, 1e-12) << i;
  }
}

// The stationary points of S1 are found from the displacement alone: a
// straight world line X0 + u*t along which the vertical displacement stays 0
// over a stretch of time. Its slope must be S1's velocity.
double nodeMisfit(double X0, double u, double t0, double span) {
  double sum = 0;
  for (int j = 0; j < 24; ++j) {
    const double t = t0 + span * (j / 23.0 - 0.5);  // centred: start and slope decouple
    const double y = displacement(&sim.S1, X0 + u * (t - t0), t).vertical;
    sum += y * y;
  }
  return sum;
}

TEST_F(Kinematics, NodesOfS1TravelAlongS0AtItsVelocity) {
  for (int slot : {0, 3}) {
    initWaveTable();
    sim.slot = slot;
    sim.evalA = sim.evalB = slot;
    sim.evalC = sim.evalD = 24;
    sim.S1 = MovingFrame{};
    sim.x0 = 1.5;
    sim.t = 2.0;
    steps(sim.S1, 150, +1);  // about 2.7, a sizeable fraction of c
    const double v1 = sim.c * std::tanh(150 * std::atanh(sim.dv / sim.c));
    const double t0 = 6.3;

    // Search over slopes |u| < c (the other zeros of a moving standing wave
    // run faster than c) and starts within one period; each round narrows
    // the window and watches the line over a longer time.
    const double p = waveTable.period[slot];
    double bestX = 0, bestU = 0, best = 0;
    double xLo = 0, xHi = p, uLo = -sim.c * 0.999, uHi = sim.c * 0.999;
    double span = 0.1;
    for (int round = 0; round < 22; ++round, span = std::min(span * 2, 20.0)) {
      const int n = 60;
      best = 1e300;
      for (int i = 0; i <= n; ++i) {
        for (int k = 0; k <= n; ++k) {
          const double X0 = xLo + (xHi - xLo) * i / n;
          const double u = uLo + (uHi - uLo) * k / n;
          const double m = nodeMisfit(X0, u, t0, span);
          if (m < best) best = m, bestX = X0, bestU = u;
        }
      }
      const double wx = (xHi - xLo) / 6, wu = (uHi - uLo) / 6;
      xLo = bestX - wx, xHi = bestX + wx, uLo = bestU - wu, uHi = bestU + wu;
    }
    EXPECT_LT(best, 1e-10) << "slot " << slot;
    EXPECT_NEAR(bestU, v1, 1e-7) << "slot " << slot;
    EXPECT_NEAR(bestU, sim.S1.v, 1e-7) << "slot " << slot;
  }
}

TEST_F(Kinematics, RandomStepsNeverReachTheSpeedOfWaves) {
  std::mt19937 rng(20240611);
  std::uniform_real_distribution<double> unit(0, 1);
  int runLeft = 0, sign = 1, frame = 0;
  auto check = [](const MovingFrame& f, int i) {
    const double vals[] = {f.v, f.b, f.Dplus, f.Dminus, f.frameShift, f.phasePlus, f.phaseMinus};
    for (double x : vals) ASSERT_TRUE(std::isfinite(x)) << i;
    ASSERT_LT(std::fabs(f.v), sim.c) << i;
    ASSERT_GT(f.b, 0) << i;
    ASSERT_NEAR(f.Dplus * f.Dminus, 1, 1e-12) << i;
    ASSERT_NEAR(f.b, std::sqrt(1 - (f.v / sim.c) * (f.v / sim.c)), 1e-9) << i;
  };
  for (int i = 0; i < 60000; ++i) {
    if (runLeft == 0) {
      runLeft = 1 + static_cast<int>(unit(rng) * 2500);  // long runs reach the limit
      sign = unit(rng) < 0.5 ? -1 : 1;
      frame = unit(rng) < 0.5 ? 1 : 2;
    }
    --runLeft;
    sim.t += unit(rng) * 0.05;
    stepVelocity(frame == 1 ? sim.S1 : sim.S2, sign);
    if (unit(rng) < 0.0005) {
      // The console dialog: new c and dv; a velocity the new c forbids is
      // brought back to rest.
      sim.c = 0.5 + unit(rng) * 16.5;
      sim.dv = 0.0001 + unit(rng) * 0.0399;
      if (unit(rng) < 0.3) sim.S1.v = sim.c * (2 * unit(rng) - 1) * 0.9999999;
      rederive();
    }
    check(sim.S1, i);
    check(sim.S2, i);
  }
}

TEST_F(Kinematics, OriginMovesOnTheGridOfAnEightiethPeriod) {
  struct Case {
    double x0;
    bool sameSlot;  // the arrows last moved x0 on this slot
    int dir;
    double expected;
  } cases[] = {
      {0.11, false, +1, 0.125},  // k = trunc(0.11 * 80 / 2) = 4, then one step
      {0.11, false, -1, 0.075}, {0.11, true, +1, 0.135}, {0, true, -1, 0},  // Left stops at 0
      {0.01, false, -1, 0},     {10, true, +1, 10},  // Right stops at L = 2 * 10 / 2
      {9.99, false, +1, 10},
  };
  for (const Case& c : cases) {
    sim.slot = 0;  // period 2
    sim.halfPeriods = 10;
    sim.x0 = c.x0;
    sim.lastArrowSlot = c.sameSlot ? 0 : 3;
    moveOrigin(c.dir);
    EXPECT_NEAR(sim.x0, c.expected, 1e-15) << c.x0 << " dir " << c.dir;
    EXPECT_EQ(sim.lastArrowSlot, 0);
  }
}

TEST_F(Kinematics, PixelColumnsOfAContractedString) {
  sim.slot = 3;  // period 2c = 10, two half-periods: L = 10
  sim.halfPeriods = 2;

  // At rest, x0 = 0: the moving string lies on S0 but its curve leaves out
  // the two end columns, which lie exactly on its ends.
  FramePixels s1 = movingPixels(sim.S1);
  EXPECT_EQ(s1.red, 0);
  EXPECT_EQ(s1.left, 0);
  EXPECT_EQ(s1.right, 250);
  EXPECT_EQ(s1.first, 1);
  EXPECT_EQ(s1.last, 249);

  sim.x0 = 2.03;
  setFrameVelocity(sim.S1, 3);  // b = 0.8
  realign();                    // left end at x0 - b x0 = 0.406
  s1 = movingPixels(sim.S1);
  EXPECT_EQ(s1.red, 51);     // 25 * 2.03 = 50.75
  EXPECT_EQ(s1.left, 10);    // 51 - round(25 * 1.624 = 40.6)
  EXPECT_EQ(s1.right, 210);  // 51 + round(25 * (8 - 1.624) = 159.4): b L ux = 200 long
  EXPECT_EQ(s1.first, 11);   // 10 lies left of the exact end 10.15
  EXPECT_EQ(s1.last, 210);   // 210 lies left of the exact end 210.15
  EXPECT_NEAR(s1.redPos, 2.03, 1e-15);

  const FramePixels s0 = s0Pixels();
  EXPECT_EQ(s0.red, 51);
  EXPECT_EQ(s0.first, 0);
  EXPECT_EQ(s0.last, 250);
  EXPECT_EQ(s0.right, 250);

  sim.slot = 4;  // period 2 pi: L * ux = 157.08 is drawn to column 157
  EXPECT_EQ(s0Pixels().last, 157);
  sim.slot = 6;  // 4 pi: 314.16 to 314
  EXPECT_EQ(s0Pixels().last, 314);
}

TEST_F(Kinematics, FollowModeKeepsS1sRedPointOnItsColumn) {
  sim.W = 1024;
  sim.xScroll = 256;
  sim.x0 = 1.2;
  steps(sim.S1, 80, +1);
  followAdjust();
  toggleFollow();
  EXPECT_EQ(sim.followS1, 1);
  const double column = movingPixels(sim.S1).red + sim.xScroll;
  for (int i = 0; i < 300; ++i) {
    sim.t += 0.01;
    if (i == 100) steps(sim.S1, 30, +1);
    followAdjust();
    EXPECT_EQ(movingPixels(sim.S1).red + sim.xScroll, column) << i;
  }
  toggleFollow();
  const double scroll = sim.xScroll;
  sim.t += 1;
  followAdjust();
  EXPECT_EQ(sim.xScroll, scroll);
}

TEST_F(Kinematics, RederiveAfterTheDialog) {
  sim.x0 = 2;
  sim.t = 3;
  steps(sim.S1, 100, +1);
  sim.S2.v = -1.5;
  sim.c = 4;
  sim.dv = 0.04;
  sim.S1.v = 3.9;
  rederive();
  EXPECT_EQ(sim.t, 0);
  EXPECT_DOUBLE_EQ(waveTable.period[1], 8);
  EXPECT_NEAR(sim.bdv, std::sqrt(1 - 0.0001), 1e-15);
  EXPECT_NEAR(sim.S1.b, std::sqrt(1 - (3.9 / 4) * (3.9 / 4)), 1e-15);
  EXPECT_NEAR(sim.S2.Dplus, std::sqrt((1 - 1.5 / 4) / (1 + 1.5 / 4)), 1e-15);
  for (const MovingFrame* f : {&sim.S1, &sim.S2}) {
    EXPECT_NEAR(redPoint(*f), 2, 1e-12);
    EXPECT_NEAR(argumentsAt(*f, 2, 0).a, -2, 1e-12);
    EXPECT_NEAR(argumentsAt(*f, 2, 0).beta, 2, 1e-12);
  }
  // A step with the new dv adds relativistically under the new c.
  stepVelocity(sim.S2, +1);
  EXPECT_NEAR(sim.S2.v, (-1.5 + 0.04) / (1 - 1.5 * 0.04 / 16), 1e-12);
}

}  // namespace
