/*
 * Runs 4000 seeded random trials of the twins' return and prints how they ended; nothing is
 * asserted. Each trial draws its constants, steps S1, then copies it to S2 and steps S2 away.
 * After a coast and '/', it repeats the pass lambda until twinsReturn drops.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <random>
#include <algorithm>
#include "core/clocks.h"
#include "core/kinematics.h"
#include "core/main_loop.h"
#include "core/sim_state.h"
#include "core/twins.h"
#include "platform/memory_driver.h"
#include "screen/key_boxes.h"
TEST(ZZTrace, Random) {
  memdrv::use(1024, 768); startUp(); sim.demoIndex = DEMO_STEPS;
  // A fixed seed makes the run repeatable; a draw added or moved shifts all later trials.
  std::mt19937 rng(11);
  int maxAppr = 0, gaveUp = 0, notEnded = 0, finished = 0; long maxPasses = 0;
  for (int n = 0; n < 4000; ++n) {
    resetAll(); if (!sim.s2Shown) toggleThirdSystem();
    std::uniform_real_distribution<double> u(0, 1);
    const double cs[] = {5, 1, 20, 0.5}; sim.c = cs[n % 4];
    sim.dv = 0.0005 + 0.0395 * u(rng); deriveStepBoost();
    sim.x0 = 4 * u(rng); const double dts[] = {0.0001, 0.001, 0.01, 0.03, 0.05, 0.1};
    sim.dt = dts[rng() % 6];
    const int evs[] = {1, 1, 3, 13}; int every = evs[rng() % 4];
    int passno = 0;
    auto pass = [&](int key) {
      if (sim.twinsReturn) { sim.distS1 = (sim.S1.b - 1) * sim.x0 + (sim.S1.v * sim.t + sim.S1.frameShift);
        sim.distS2 = (sim.S2.b - 1) * sim.x0 + (sim.S2.v * sim.t + sim.S2.frameShift); }
      if (++passno % every == 0) sim.t += sim.dt;
      // -1 means no key pressed. Only then does twinsKey() supply one, which the tests below act
      // on.
      if (sim.twinsReturn && key == -1) { key = twinsKey(); if (key == -2) ToggleKeyBox(62); }
      if (key == 'V') stepVelocity(sim.S2, 1); if (key == 'v') stepVelocity(sim.S2, -1);
      if (key == '/') startReturn(); if (key == '=') copyS1ToS2();
      return key;
    };
    // Number of equal rapidity steps up to 0.9995c: c=1, dv=0.02 gives 4.147 / 0.0200, so 207.
    const int maxSteps = (int)(std::atanh(0.9995) / std::atanh(sim.dv / sim.c));
    int s1Steps = (int)((u(rng) * 2 - 1) * maxSteps);
    for (int i = 0; i < std::abs(s1Steps); ++i) stepVelocity(sim.S1, s1Steps > 0 ? 1 : -1);
    pass('=');
    int send = (int)((u(rng) * 2 - 1) * maxSteps * 0.3);
    int coast = rng() % 300;
    for (int i = 0; i < std::abs(send); ++i) pass(send > 0 ? 'V' : 'v');
    for (int i = 0; i < coast; ++i) pass(-1);
    pass('/');
    long p = 0; int last = 0;
    while (sim.twinsReturn && p++ < 3000000) last = pass(-1);
    // Still returning here means the pass cap was hit, so the return is ended by hand. A last key
    // other than -2 counts as given up, including 0 when '/' started no return.
    if (sim.twinsReturn) { ++notEnded; sim.twinsReturn = 0; ToggleKeyBox(62); }
    else if (last == -2) { ++finished; maxAppr = std::max(maxAppr, twinsApproachCount()); maxPasses = std::max(maxPasses, p); }
    else { ++gaveUp; if (std::fabs(sim.S1.v / sim.c) <= 0.999) printf("gave up: c=%g v1=%g appr=%d dv=%g dt=%g every=%d q=%g\n", sim.c, sim.S1.v/sim.c, twinsApproachCount(), sim.dv, sim.dt, every, sim.dv*sim.dt); }
  }
  printf("finished %d gaveUp %d notEnded %d maxAppr %d maxPasses %ld\n", finished, gaveUp, notEnded, maxAppr, maxPasses);
}
