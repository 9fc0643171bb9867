// The memory driver's guard against a test that waits for ever on the
// virtual clock: it stops a program left without input for 100,000,000 ms
// of virtual time, and never a run that is fed all along, however long.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>

#include "app/main_loop.h"
#include "core/sim_state.h"
#include "platform/gr.h"
#include "platform/memory_driver.h"

namespace {

constexpr std::int64_t GUARD_MS = 100'000'000;

// Runs the program fed with a key every 30,000,000 virtual ms until the clock
// is past untilMs: a soak of some 50 million passes in a few passes, the
// stretches between two keys handed over at once. Each key must still reach
// the dispatcher.
void runFedUntil(std::int64_t untilMs) {
  int n = 0;
  while (memdrv::now() <= untilMs) {
    memdrv::advance(30'000'000);
    const int key = n++ % 2 ? 'P' : 'p';
    memdrv::key(key);
    ASSERT_TRUE(mainLoopPass());
    ASSERT_EQ(lastDispatchedKey(), key) << "at " << memdrv::now() << " ms";
  }
}

class VirtualClockGuard : public ::testing::Test {
 protected:
  void SetUp() override {
    memdrv::use(640, 480);
    startUp();
    sim.demoIndex = DEMO_STEPS;  // the demonstration would take the keys
  }
};

TEST_F(VirtualClockGuard, AFedRunGoesOnFarPastTheGuard) {
  runFedUntil(4 * GUARD_MS);
  EXPECT_GT(memdrv::now(), 4 * GUARD_MS);
  // The program's own sleeps, far past the mark, with keys between them.
  for (int n = 0; n < 200; ++n) {
    if (n % 50 == 0) memdrv::key('p');
    ASSERT_TRUE(mainLoopPass());
  }
}

TEST_F(VirtualClockGuard, StillStopsAProgramThatWaitsForInputItNeverGets) {
  // After a long fed run the exit question waits for a key that never
  // comes. All but the last 10 s of its wait are handed over at once; the
  // program's own sleeps then reach the guard.
  EXPECT_DEATH(
      {
        runFedUntil(GUARD_MS + GUARD_MS / 2);
        memdrv::key(GrKey_Escape);
        memdrv::at(memdrv::now() + 100, [] {
          memdrv::advance(GUARD_MS - 10'000);
          std::fprintf(stderr, "waiting on\n");
        });
        mainLoopPass();
      },
      "waiting on.*without any input; is the test waiting for input it never gets");
}

TEST_F(VirtualClockGuard, CountsFromTheLastInputTheProgramTook) {
  // Just short of the guard since the last key: the run goes on; a key
  // queued but never polled counts as none.
  memdrv::key('p');
  ASSERT_TRUE(mainLoopPass());
  memdrv::advance(GUARD_MS - 1);
  memdrv::key('P');
  EXPECT_DEATH(memdrv::advance(2), "without any input");
}

}  // namespace
