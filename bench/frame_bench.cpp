// One full pass of the animation (draw the frame, copy it to the screen) in
// mode 4 of a 1920 x 1080 memory-driver screen with S0, S1 and S2 shown,
// beside the work no drawing can avoid: the same profile evaluations, one
// clear and one copy of the W x H frame.
#include <benchmark/benchmark.h>

#include "bench/bench_setup.h"
#include "core/kinematics.h"
#include "core/sim_state.h"
#include "core/wave_selection.h"
#include "screen/frame_draw.h"
#include "screen/modes.h"
#include "waves/wave_table.h"

namespace {

// The start-up wave over the whole width, the third system shown as 'T'
// shows it, both moving frames in motion.
void setUpFullScreenPass() {
  bench::startProgramAfresh();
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

void BM_FramePass_Mode4_1920x1080(benchmark::State& state) {
  setUpFullScreenPass();
  for (auto _ : state) {
    drawFrame();
    sim.t += 0.01;
    benchmark::ClobberMemory();
  }
  state.counters["displacements"] = static_cast<double>(bench::displacementsPerPass());
}
BENCHMARK(BM_FramePass_Mode4_1920x1080);

void BM_FrameUnavoidable_Mode4_1920x1080(benchmark::State& state) {
  setUpFullScreenPass();
  const long n = bench::displacementsPerPass();
  bench::FrameBuffers buffers(sim.W, sim.H);
  for (auto _ : state) {
    bench::unavoidableWork(n, buffers);
    sim.t += 0.01;
    benchmark::ClobberMemory();
  }
  state.counters["displacements"] = static_cast<double>(n);
}
BENCHMARK(BM_FrameUnavoidable_Mode4_1920x1080);

}  // namespace
