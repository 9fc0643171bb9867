// The real frame loop on the memory driver: the start-up demonstration,
// pacing by dly on the virtual clock, the order in which the key of a pass
// is determined, and the end of the loop.
#include "app/main_loop.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/sim_state.h"
#include "platform/gr.h"
#include "platform/memory_driver.h"
#include "screen/key_boxes.h"

namespace {

class MainLoop : public ::testing::Test {
 protected:
  void SetUp() override {
    memdrv::use(1024, 768);
    startUp();
  }
  static void skipDemonstration() { sim.demoIndex = DEMO_STEPS; }
  static int pass() {
    EXPECT_TRUE(mainLoopPass());
    return lastDispatchedKey();
  }
};

// The demonstration, pass by pass: first pass and key of each stretch.
struct Stretch {
  int from, to, key;
};
constexpr Stretch DEMONSTRATION[] = {
    {1, 1, 'p'},     {2, 2, 'T'},     {3, 14, 'm'},    {15, 15, 'i'},   {16, 16, '2'},
    {17, 17, 'K'},   {18, 18, '1'},   {19, 58, 333},   {59, 59, 'z'},   {60, 110, 328},
    {111, 111, 'o'}, {112, 112, '='}, {113, 312, 'V'}, {313, 313, 'P'},
};
int demonstrationKey(int passNumber) {
  for (const Stretch& s : DEMONSTRATION) {
    if (passNumber >= s.from && passNumber <= s.to) return s.key;
  }
  return -99;
}

TEST_F(MainLoop, DemonstrationIgnoresInputButNotTheWheel) {
  constexpr int WHEEL_PASS = 200;
  std::vector<int> keys;
  for (int n = 1; n <= 313; ++n) {
    if (n == 20) memdrv::key('q');
    if (n == 30) memdrv::click(1, 100, 500);
    if (n == 150) memdrv::key(GrKey_Escape);
    if (n == WHEEL_PASS) memdrv::wheel(1);  // one notch: a DOWN then an UP event
    if (n == 313) {
      EXPECT_EQ(sim.dly, 0);
    }
    keys.push_back(pass());
  }
  int pageUps = 0;
  for (int n = 1; n <= 313; ++n) {
    if (n == WHEEL_PASS) {
      EXPECT_EQ(keys[n - 1], GrKey_PageUp);
    } else {
      EXPECT_EQ(keys[n - 1], demonstrationKey(n)) << "pass " << n;
    }
    if (keys[n - 1] == GrKey_PageUp) ++pageUps;
  }
  EXPECT_EQ(pageUps, 1);
  // The wheel's pass still counted: the demonstration ended on pass 313.
  EXPECT_EQ(sim.demoIndex, DEMO_STEPS);
  EXPECT_EQ(sim.dly, 1);

  memdrv::key('r');
  EXPECT_EQ(pass(), 'r');  // free use from now on
}

// A right click still acts during the demonstration: on the '=' box it
// starts the twins' return by making the key of the pass '/'.
TEST_F(MainLoop, RightClickActsDuringTheDemonstration) {
  for (int n = 1; n < 50; ++n) pass();
  const BoxCorner corner = BoxOrigin(62);
  const int x = corner.x + keyBoxes[62].w / 2, y = corner.y + keyBoxes[62].h / 2;
  memdrv::buttonDown(2, x, y);
  EXPECT_EQ(pass(), '/');
  memdrv::buttonUp(2, x, y);
  EXPECT_EQ(pass(), GrKey_Right);  // pass 51: the demonstration goes on
  for (int n = 52; n <= 313; ++n) pass();
  EXPECT_EQ(sim.demoIndex, DEMO_STEPS);
}

TEST_F(MainLoop, ShortDelaysSleepAndAdvanceEveryPass) {
  skipDemonstration();
  pass();
  for (int dly : {0, 1, 24}) {
    sim.dly = dly;
    sim.dt = 0.01;
    const double t0 = sim.t;
    const std::int64_t start = memdrv::now();
    for (int i = 0; i < 10; ++i) pass();
    EXPECT_NEAR(sim.t, t0 + 10 * 0.01, 1e-12) << "dly " << dly;
    EXPECT_EQ(memdrv::now() - start, 10 * dly) << "dly " << dly;
  }
}

// With dly >= 25 a pass sleeps 20 ms and t advances only once dly ms have
// passed since the previous advance: every second pass for 25 ms.
void expectSlowAdvances(int passes, int expectedEvery) {
  double t = sim.t;
  std::int64_t lastAdvance = -1;
  int sinceAdvance = 0, advances = 0;
  for (int i = 0; i < passes; ++i) {
    const std::int64_t before = memdrv::now();
    EXPECT_TRUE(mainLoopPass());
    EXPECT_EQ(memdrv::now() - before, 20);
    ++sinceAdvance;
    if (sim.t != t) {
      EXPECT_NEAR(sim.t - t, sim.dt, 1e-12);
      if (lastAdvance >= 0) {
        EXPECT_EQ(sinceAdvance, expectedEvery) << "pass " << i << " at " << memdrv::now();
        EXPECT_GE(memdrv::now() - lastAdvance, sim.dly);
      }
      lastAdvance = memdrv::now();
      sinceAdvance = 0;
      t = sim.t;
      ++advances;
    }
  }
  EXPECT_GE(advances, passes / expectedEvery - 1);
}

TEST_F(MainLoop, LongDelaysAdvanceByTheClock) {
  skipDemonstration();
  pass();
  sim.dly = 25;
  expectSlowAdvances(20, 2);
  sim.dly = 250;  // 13 passes of 20 ms
  expectSlowAdvances(60, 13);
}

// The clock readings are held in 32 bits of microseconds; they wrap every
// 2^32 us (about 71.6 minutes). Pacing must not notice the wrap, nor the
// point where a signed product would overflow (2^31 us).
TEST_F(MainLoop, PacingCrossesTheWrapOfTheClockReadings) {
  skipDemonstration();
  pass();
  sim.dly = 25;
  for (std::int64_t wrapMs : {2147484LL, 4294968LL, 3 * 4294967LL}) {
    memdrv::advance(wrapMs - 100 - memdrv::now());
    expectSlowAdvances(4, 2);  // settle on the new time
    expectSlowAdvances(20, 2);
  }
}

TEST_F(MainLoop, FrozenPictureKeepsItsTime) {
  skipDemonstration();
  pass();
  sim.dt = 0;
  for (int dly : {0, 10, 30}) {
    sim.dly = dly;
    const double t0 = sim.t;
    for (int i = 0; i < 8; ++i) pass();
    EXPECT_EQ(sim.t, t0) << "dly " << dly;
  }
}

// Paused, every pass draws the same picture: the window is not sent it
// again, however many passes run; running again sends it at each refresh.
TEST_F(MainLoop, APausedPictureIsNotSentAgain) {
  skipDemonstration();
  sim.dly = 1;
  for (int i = 0; i < 40; ++i) pass();
  memdrv::key('p');
  for (int i = 0; i < 40; ++i) pass();
  const int paused = memdrv::presentCount();
  const std::int64_t t0 = memdrv::now();
  for (int i = 0; i < 2000; ++i) pass();
  EXPECT_GE(memdrv::now() - t0, 2000);
  EXPECT_EQ(memdrv::presentCount(), paused);
  memdrv::key('P');
  for (int i = 0; i < 400; ++i) pass();
  // 400 passes of at least 1 ms at one present per 16-ms refresh at most.
  EXPECT_GE(memdrv::presentCount() - paused, 20);
}

TEST_F(MainLoop, OverrideAndWheelComeAfterTheTypedKey) {
  skipDemonstration();
  pass();
  memdrv::key('r');
  EXPECT_EQ(pass(), 'r');

  memdrv::key('r');
  sim.keyOverride = 'R';
  EXPECT_EQ(pass(), 'R');
  sim.keyOverride = -1;

  memdrv::wheel(-1);
  EXPECT_EQ(pass(), GrKey_PageDown);
  EXPECT_EQ(pass(), -1);  // the notch's UP event yields nothing
}

TEST_F(MainLoop, TwinsReturnGoesOnThroughDelayKeysOnly) {
  skipDemonstration();
  pass();
  sim.x0 = 1.5;
  sim.S1.v = 1;
  sim.S1.b = 0.9;
  sim.S1.frameShift = 0.25;
  sim.twinsReturn = 1;
  ToggleKeyBox(62);
  const int lit = boxLit[62];

  memdrv::key('W');
  const double t = sim.t;
  EXPECT_EQ(pass(), 'W');
  EXPECT_EQ(sim.twinsReturn, 1);
  EXPECT_EQ(boxLit[62], lit);
  // Distances of the red points stored for the controller, at the frame's t.
  EXPECT_NEAR(sim.distS1, (0.9 - 1) * 1.5 + (1 * t + 0.25), 1e-12);

  memdrv::key('r');
  EXPECT_EQ(pass(), 'r');
  EXPECT_EQ(sim.twinsReturn, 0);
  EXPECT_EQ(boxLit[62], 1 - lit);
}

TEST_F(MainLoop, CloseRequestEndsTheLoopEvenDuringTheDemonstration) {
  EXPECT_TRUE(mainLoopPass());  // the first pass arms the close box
  EXPECT_TRUE(mainLoopPass());
  memdrv::closeBox();
  EXPECT_FALSE(mainLoopPass());
  EXPECT_LT(sim.demoIndex, DEMO_STEPS);
  shutDown();  // main calls it again after the loop
}

}  // namespace
