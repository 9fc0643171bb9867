// Drawing frames allocates nothing: every allocation of the test binary goes
// through the counting operator new below while a frame loop runs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "core/frame_draw.h"
#include "core/kinematics.h"
#include "core/main_loop.h"
#include "core/sim_state.h"
#include "platform/memory_driver.h"
#include "waves/wave_table.h"

// The address sanitizer replaces the allocation functions itself; counting
// is left to the plain build there.
#if defined(__SANITIZE_ADDRESS__)
#define KORVELANDE_COUNT_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KORVELANDE_COUNT_ALLOCATIONS 0
#endif
#endif
#ifndef KORVELANDE_COUNT_ALLOCATIONS
#define KORVELANDE_COUNT_ALLOCATIONS 1
#endif

namespace {
bool countingAllocations = false;
long allocationsCounted = 0;
int* volatile probe = nullptr;  // keeps the probe allocation from being elided
}  // namespace

#if KORVELANDE_COUNT_ALLOCATIONS
void* operator new(std::size_t size) {
  if (countingAllocations) ++allocationsCounted;
  if (size == 0) size = 1;
  if (void* p = std::malloc(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  return ::operator new(size);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
#endif

namespace {

TEST(FrameAllocations, AThousandFramesAllocateNothing) {
  if (!KORVELANDE_COUNT_ALLOCATIONS) GTEST_SKIP() << "the sanitizer owns operator new";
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

  countingAllocations = true;
  for (int pass = 0; pass < 1000; ++pass) {
    drawFrame();
    sim.t += 0.01;
  }
  countingAllocations = false;
  EXPECT_EQ(allocationsCounted, 0);

  // The counter does count: one allocation while counting is seen.
  countingAllocations = true;
  probe = new int(7);
  countingAllocations = false;
  EXPECT_EQ(allocationsCounted, 1);
  delete probe;
}

}  // namespace
