// Set-up shared by the frame and whole-program benchmarks: the real program
// started on a memory-driver screen, and the work no frame can avoid (the
// profile evaluations of the columns drawn, one clear and one copy of the
// W x H frame) to set a measured pass beside.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "app/main_loop.h"
#include "core/kinematics.h"
#include "core/sim_state.h"
#include "platform/memory_driver.h"

namespace bench {

constexpr int kScreenW = 1920, kScreenH = 1080;

// The program started afresh on a 1920 x 1080 memory screen (mode 4 fills
// it), so that no benchmark sees what another one left behind.
inline void startProgramAfresh() {
  memdrv::use(kScreenW, kScreenH);
  startUp();
}

// Columns each shown string draws this pass, plus one evaluation for each
// red point: the displacements a frame cannot do without.
inline long displacementsPerPass() {
  const auto columns = [](const FramePixels& p) {
    const double n = p.last - p.first + 1;
    return n > 0 ? static_cast<long>(n) : 0L;
  };
  long n = 0;
  if (sim.showS0) n += columns(s0Pixels()) + 1;
  if (sim.showMoving) {
    n += columns(movingPixels(sim.S1)) + 1;
    if (sim.s2Shown) n += columns(movingPixels(sim.S2)) + 1;
  }
  return n;
}

// Buffers for the unavoidable work of a W x H frame; made before timing.
struct FrameBuffers {
  std::vector<std::uint8_t> frame, screen;
  explicit FrameBuffers(int w, int h)
      : frame(static_cast<std::size_t>(w) * static_cast<std::size_t>(h)), screen(frame.size()) {}
};

// One pass of the unavoidable work: clear the frame, n displacements spread
// over the three frames at the current time, copy the frame to the screen.
inline void unavoidableWork(long n, FrameBuffers& b) {
  static const MovingFrame* const frames[3] = {nullptr, &sim.S1, &sim.S2};
  std::memset(b.frame.data(), 1, b.frame.size());
  const double t = sim.t;
  for (long i = 0; i < n; ++i) {
    const Displacement d = displacement(frames[i % 3], static_cast<double>(i) / sim.ux, t);
    benchmark::DoNotOptimize(d);
  }
  std::memcpy(b.screen.data(), b.frame.data(), b.frame.size());
  benchmark::DoNotOptimize(b.screen.data());
}

}  // namespace bench
