// The third system and the twins' return, driven the way the frame loop
// drives it: each pass stores the red-point distances, advances t, asks the
// controller for a key and dispatches 'V'/'v' as velocity steps of S2.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <algorithm>

#include "core/clocks.h"
#include "core/kinematics.h"
#include "core/sim_state.h"
#include "core/twins.h"
#include "screen/key_boxes.h"
#include "waves/wave_table.h"

namespace {

constexpr int RETURN_BOX = 62;

// The pass of the frame loop reduced to what the return touches.
struct Loop {
  int advanceEvery = 1;  // t advances on every n-th pass (slow pacing)
  int pass = 0;
  double tau1 = 0, tau2 = 0;  // integral of b dt along each frame's history
  double maxSpeed = 0;        // largest |v|/c of S2 seen

  int step() {
    if (sim.twinsReturn) {
      const MovingFrame& s1 = sim.S1;
      const MovingFrame& s2 = sim.S2;
      sim.distS1 = (s1.b - 1) * sim.x0 + (s1.v * sim.t + s1.frameShift);
      sim.distS2 = (s2.b - 1) * sim.x0 + (s2.v * sim.t + s2.frameShift);
    }
    ++pass;
    if (pass % advanceEvery == 0) {
      tau1 += sim.S1.b * sim.dt;
      tau2 += sim.S2.b * sim.dt;
      sim.t += sim.dt;
    }
    int key = -1;
    if (sim.twinsReturn) {
      key = twinsKey();
      if (key == -2) ToggleKeyBox(RETURN_BOX);
    }
    dispatchKey(key);
    return key;
  }
  void dispatchKey(int key) {
    if (key == 'V') stepVelocity(sim.S2, +1);
    if (key == 'v') stepVelocity(sim.S2, -1);
    const double s = std::fabs(sim.S2.v / sim.c);
    if (s > maxSpeed) maxSpeed = s;
  }
};

class Twins : public ::testing::Test {
 protected:
  void SetUp() override {
    initWaveTable();
    deriveStepBoost();
    sim.gmode = 0;  // no panel: pure logic
  }
};

TEST_F(Twins, Explore) {
  struct Case { const char* name; int s1Steps; int sendSteps; int coast; double x0; double dt; int every; double dv;};
  Case cases[] = {
    {"ahead", 0, 200, 300, 0, 0.01, 1, 0.02},
    {"behind", 0, -150, 300, 0, 0.01, 1, 0.02},
    {"s1 moving ahead", 50, 100, 200, 1.5, 0.01, 1, 0.02},
    {"s1 neg behind", -80, -60, 500, 0.7, 0.01, 1, 0.02},
    {"s1 0.998 ahead", 860, 100, 200, 0, 0.01, 1, 0.02},
    {"s1 0.998 behind", 860, -100, 200, 0, 0.01, 1, 0.02},
    {"s1 -0.998 ahead", -860, 100, 200, 0, 0.01, 1, 0.02},
    {"s1 0.9991", 960, 100, 200, 0, 0.01, 1, 0.02},
    {"far", 0, 400, 3000, 0, 0.01, 1, 0.02},
    {"dt .03", 0, 200, 300, 0, 0.03, 1, 0.02},
    {"dv .04", 0, 100, 300, 0, 0.01, 1, 0.04},
    {"slow pacing", 0, 200, 300, 0, 0.01, 13, 0.02},
    {"slow far", 0, 400, 3000, 0, 0.01, 13, 0.02},
    {"tiny gap", 0, 1, 30, 0, 0.01, 1, 0.02},
    {"limit", 0, 3000, 300, 0, 0.01, 1, 0.02},
  };
  for (const Case& c : cases) {
    sim = SimState{}; initWaveTable(); sim.dv = c.dv; deriveStepBoost(); sim.gmode = 0;
    sim.x0 = c.x0; sim.dt = c.dt; sim.s2Shown = 1;
    Loop loop; loop.advanceEvery = c.every;
    for (int i = 0; i < std::abs(c.s1Steps); ++i) stepVelocity(sim.S1, c.s1Steps > 0 ? 1 : -1);
    copyS1ToS2();
    for (int i = 0; i < std::abs(c.sendSteps); ++i) { loop.dispatchKey(c.sendSteps > 0 ? 'V' : 'v'); loop.step(); }
    for (int i = 0; i < c.coast; ++i) loop.step();
    startReturn();
    int start = loop.pass; int last = 0;
    while (sim.twinsReturn && loop.pass - start < 1000000) last = loop.step();
    printf("%-18s v1=%.5f passes=%d last=%d approaches=%d d=%.5f dv=%.2e maxv=%.6f dil=%.4f/%.4f\n", c.name, sim.S1.v/sim.c,
       loop.pass - start, last, twinsApproachCount(), sim.distS2 - sim.distS1, sim.S2.v - sim.S1.v, loop.maxSpeed,
       loop.tau1 - loop.tau2, 0.0);
  }
}

TEST_F(Twins, Random) {
  std::mt19937 rng(7);
  int maxAppr = 0, maxPasses = 0, gaveUp = 0, notEnded = 0, finished = 0;
  for (int n = 0; n < 3000; ++n) {
    sim = SimState{};
    std::uniform_real_distribution<double> u(0, 1);
    const double cs[] = {5, 1, 20, 0.5};
    sim.c = cs[n % 4];
    initWaveTable();
    sim.dv = 0.0005 + 0.0395 * u(rng); deriveStepBoost(); sim.gmode = 0;
    sim.x0 = 4 * u(rng); const double dts[] = {0.0001, 0.001, 0.01, 0.03, 0.05};
    sim.dt = dts[rng() % 5]; sim.s2Shown = 1;
    Loop loop; const int evs[] = {1, 1, 3, 13}; loop.advanceEvery = evs[rng() % 4];
    const int maxSteps = (int)(std::atanh(0.9995) / std::atanh(sim.dv / sim.c));
    int s1Steps = (int)((u(rng) * 2 - 1) * maxSteps);
    for (int i = 0; i < std::abs(s1Steps); ++i) stepVelocity(sim.S1, s1Steps > 0 ? 1 : -1);
    copyS1ToS2();
    int send = (int)((u(rng) * 2 - 1) * maxSteps);
    int coast = rng() % 3000;
    for (int i = 0; i < std::abs(send); ++i) { loop.dispatchKey(send > 0 ? 'V' : 'v'); loop.step(); }
    for (int i = 0; i < coast; ++i) loop.step();
    startReturn();
    int start = loop.pass; int last = 0;
    while (sim.twinsReturn && loop.pass - start < 2000000) last = loop.step();
    const int passes = loop.pass - start;
    if (sim.twinsReturn) { ++notEnded; printf("not ended: c=%g v1=%g appr=%d dv=%g dt=%g every=%d d=%g stage=%d phase=%d G=%g sw=%g\n", sim.c, sim.S1.v/sim.c, twinsApproachCount(), sim.dv, sim.dt, loop.advanceEvery, sim.distS2-sim.distS1, sim.twinsStage, sim.approachPhase, sim.startGap, sim.switchGap);} else if (last == -2) ++finished; else {
      ++gaveUp;
      if (std::fabs(sim.S1.v / sim.c) <= 0.999) printf("gave up: c=%g v1=%g appr=%d dv=%g dt=%g every=%d\n", sim.c, sim.S1.v/sim.c, twinsApproachCount(), sim.dv, sim.dt, loop.advanceEvery);
    }
    if (last == -2) { maxAppr = std::max(maxAppr, twinsApproachCount()); maxPasses = std::max(maxPasses, passes); }
    ASSERT_LT(loop.maxSpeed, 1.0);
  }
  printf("finished %d gaveUp %d notEnded %d maxAppr %d maxPasses %d\n", finished, gaveUp, notEnded, maxAppr, maxPasses);
}

TEST_F(Twins, Trace) {
  sim = SimState{}; sim.c = 20; initWaveTable(); sim.dv = 0.0125385; deriveStepBoost(); sim.gmode = 0;
  sim.dt = 0.05; sim.s2Shown = 1; sim.x0 = 1;
  Loop loop;
  copyS1ToS2();
  for (int i = 0; i < 100; ++i) stepVelocity(sim.S1, -1);
  copyS1ToS2();
  for (int i = 0; i < 20; ++i) { loop.dispatchKey('V'); loop.step(); }
  for (int i = 0; i < 300; ++i) loop.step();
  startReturn();
  int start = loop.pass;
  while (sim.twinsReturn && loop.pass - start < 100000) {
    int k = loop.step();
    if (twinsApproachCount() > 3 && twinsApproachCount() < 8)
      printf("appr %d key %3d d=%+.5f G=%+.5f sw=%+.5f ph=%d st=%d rap=%+.3f\n", twinsApproachCount(), k, sim.distS2 - sim.distS1, sim.startGap, sim.switchGap, sim.approachPhase, sim.twinsStage, (std::log(sim.S2.Dplus)-std::log(sim.S1.Dplus))/std::log(sim.Ddvplus));
  }
  printf("end appr %d\n", twinsApproachCount());
}

}  // namespace
