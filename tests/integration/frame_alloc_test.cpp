// Drawing frames allocates nothing: every allocation of the test binary goes
// through the counting operator new while a frame loop runs.
#include <gtest/gtest.h>

#include "app/main_loop.h"
#include "core/kinematics.h"
#include "core/sim_state.h"
#include "core/wave_selection.h"
#include "platform/memory_driver.h"
#include "screen/frame_draw.h"
#include "tests/support/alloc_counter.h"
#include "waves/wave_table.h"

namespace {

int* volatile probe = nullptr;  // keeps the probe allocation from being elided

TEST(FrameAllocations, AThousandFramesAllocateNothing) {
  if (!alloc_counter::active) GTEST_SKIP() << "the sanitizer owns operator new";
  memdrv::use(1024, 768);
  startUp();
  // Everything a frame can draw: three strings with both components and a
  // companion, clocks, labels, moving frames.
  selectSlot(10, COMPONENT_BOTH, -1);
  sim.s2Shown = 1;
  sim.yS2 = 98;
  setFrameVelocity(sim.S1, 1.5);
  setFrameVelocity(sim.S2, -2);
  sim.followS1 = 1;
  sim.nClocks = 3;
  sim.clockX[0] = 0;
  sim.clockX[1] = 1;
  sim.clockX[2] = 2;

  alloc_counter::counting = true;
  for (int pass = 0; pass < 1000; ++pass) {
    drawFrame();
    sim.t += 0.01;
  }
  alloc_counter::counting = false;
  EXPECT_EQ(alloc_counter::count, 0);

  // The counter does count: one allocation while counting is seen.
  alloc_counter::counting = true;
  probe = new int(7);
  alloc_counter::counting = false;
  EXPECT_EQ(alloc_counter::count, 1);
  delete probe;
}

}  // namespace
