// One full pass of the animation (draw the frame, copy it to the screen) in
// mode 4 of a 1920 x 1080 memory-driver screen with S0, S1 and S2 shown,
// beside the work no drawing can avoid: the same profile evaluations, one
// clear and one copy of the W x H frame.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "core/frame_draw.h"
#include "core/kinematics.h"
#include "core/main_loop.h"
#include "core/sim_state.h"
#include "platform/memory_driver.h"
#include "screen/modes.h"
#include "waves/wave_table.h"

namespace {

// The start-up wave over the whole width, the third system shown as 'T'
// shows it, both moving frames in motion.
void setUpFullScreenPass() {
  static bool started = false;
  if (!started) {
    memdrv::use(1920, 1080);
    startUp();
    started = true;
  }
  sim.gmode = 4;
  SetGraphicsModeTwice(4);
  selectSlot(3, COMPONENT_BOTH, -1);
  sim.halfPeriods = waveTable.maxHalfPeriods[3];
  sim.s2Shown = 1;
  sim.yS0 = sim.H / 2;
  sim.yS1 = sim.H / 2 + sim.H / 4;
  sim.yS2 = sim.H / 2 - sim.H / 4;
  setFrameVelocity(sim.S1, 1.5);
  setFrameVelocity(sim.S2, -2.0);
  sim.t = 1.0;
}

// Columns drawn this pass for each string plus its red point.
long displacementsPerPass() {
  const auto columns = [](const FramePixels& p) {
    const double n = p.last - p.first + 1;
    return n > 0 ? static_cast<long>(n) : 0L;
  };
  return columns(s0Pixels()) + columns(movingPixels(sim.S1)) + columns(movingPixels(sim.S2)) + 3;
}

void BM_FramePass_Mode4_1920x1080(benchmark::State& state) {
  setUpFullScreenPass();
  for (auto _ : state) {
    drawFrame();
    sim.t += 0.01;
    benchmark::ClobberMemory();
  }
  state.counters["displacements"] = static_cast<double>(displacementsPerPass());
}
BENCHMARK(BM_FramePass_Mode4_1920x1080);

void BM_FrameUnavoidable_Mode4_1920x1080(benchmark::State& state) {
  setUpFullScreenPass();
  const long n = displacementsPerPass();
  const std::size_t bytes = static_cast<std::size_t>(sim.W) * static_cast<std::size_t>(sim.H);
  std::vector<std::uint8_t> frame(bytes), screen(bytes);
  const MovingFrame* frames[3] = {nullptr, &sim.S1, &sim.S2};
  for (auto _ : state) {
    std::memset(frame.data(), 1, bytes);
    const double t = sim.t;
    for (long i = 0; i < n; ++i) {
      const Displacement d = displacement(frames[i % 3], static_cast<double>(i) / sim.ux, t);
      benchmark::DoNotOptimize(d);
    }
    std::memcpy(screen.data(), frame.data(), bytes);
    benchmark::DoNotOptimize(screen.data());
    sim.t += 0.01;
    benchmark::ClobberMemory();
  }
  state.counters["displacements"] = static_cast<double>(n);
}
BENCHMARK(BM_FrameUnavoidable_Mode4_1920x1080);

}  // namespace
