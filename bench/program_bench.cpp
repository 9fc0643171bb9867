// The whole program as a user meets it on a 1920 x 1080 screen (memory
// driver): the picture the start-up demonstration leaves (S0, S1 and S2
// shown, both moving frames in motion), redrawn in each of the five modes
// beside its unavoidable work; the time from start-up to the first frame;
// and how many whole loop passes (draw, pace, poll, dispatch) run per second
// at dly 0 with 21 clocks on every string.
#include <benchmark/benchmark.h>

#include <chrono>

#include "app/dispatch.h"
#include "app/main_loop.h"
#include "bench/bench_setup.h"
#include "core/sim_state.h"
#include "platform/memory_driver.h"
#include "screen/frame_draw.h"
#include "waves/wave_table.h"

namespace {

constexpr int KEY_F1 = 315;

// The state the start-up demonstration ends in, taken once: replaying its
// 313 passes for every run of every benchmark would cost more than the runs.
const SimState& stateAfterDemonstration() {
  static SimState after;
  static bool taken = false;
  if (!taken) {
    bench::startProgramAfresh();
    while (sim.demoIndex < DEMO_STEPS) mainLoopPass();
    after = sim;
    taken = true;
  }
  return after;
}

// A fresh program put into that state, then switched to mode by its F-key as
// the user would (the switch keeps S2 shown). Returns false, with the reason
// given to state, when the picture is not the one measured.
bool enterMode(int mode, benchmark::State& state) {
  const SimState& after = stateAfterDemonstration();
  bench::startProgramAfresh();
  sim = after;
  int key = KEY_F1 + mode;
  dispatch(key);
  if (sim.gmode != mode || !sim.s2Shown || !sim.showS0 || !sim.showMoving) {
    state.SkipWithError("the demonstration's picture is not there after the mode switch");
    return false;
  }
  return true;
}

// One pass of the animation: the frame drawn and copied to the screen, without
// the clocks, so that the strings' own cost is set beside their evaluations.
void BM_ModePass(benchmark::State& state) {
  if (!enterMode(static_cast<int>(state.range(0)), state)) return;
  sim.nClocks = 0;
  for (auto _ : state) {
    drawFrame();
    sim.t += sim.dt;
    benchmark::ClobberMemory();
  }
  state.counters["W"] = sim.W;
  state.counters["H"] = sim.H;
  state.counters["displacements"] = static_cast<double>(bench::displacementsPerPass());
}
BENCHMARK(BM_ModePass)->DenseRange(0, 4);

void BM_ModeUnavoidable(benchmark::State& state) {
  if (!enterMode(static_cast<int>(state.range(0)), state)) return;
  const long n = bench::displacementsPerPass();
  bench::FrameBuffers buffers(sim.W, sim.H);
  for (auto _ : state) {
    bench::unavoidableWork(n, buffers);
    sim.t += sim.dt;
    benchmark::ClobberMemory();
  }
  state.counters["displacements"] = static_cast<double>(n);
}
BENCHMARK(BM_ModeUnavoidable)->DenseRange(0, 4);

// From nothing to the first frame on the screen: the layer selected, the
// start-up (mode fitting, wave table, both mode sets) and one loop pass.
// The memory driver's sleeps take no time, so this is the program's own work.
void BM_StartUpToFirstFrame(benchmark::State& state) {
  double totalMs = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    memdrv::use(bench::kScreenW, bench::kScreenH);
    startUp();
    mainLoopPass();
    benchmark::ClobberMemory();
    totalMs +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  // Milliseconds per start-up, beside the time column.
  state.counters["ms"] = benchmark::Counter(totalMs, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StartUpToFirstFrame)->UseRealTime();

// Whole loop passes at dly 0 in mode 4 with S0, S1, S2 and 21 clocks (the
// demonstration's picture with ten half-periods and 'K'), no input pending.
void BM_PassesDly0(benchmark::State& state) {
  if (!enterMode(4, state)) return;
  int key = 'K';
  if (sim.nClocks != 0) dispatch(key);  // 'K' removes the clocks there are
  while (sim.halfPeriods < 10 && sim.halfPeriods < waveTable.maxHalfPeriods[sim.slot]) {
    key = '+';
    dispatch(key);
  }
  key = 'K';
  dispatch(key);
  while (sim.dly > 0) {
    key = 'w';
    dispatch(key);
  }
  if (sim.nClocks != 21) {
    state.SkipWithError("21 clocks could not be set");
    return;
  }
  for (auto _ : state) {
    if (!mainLoopPass()) {
      state.SkipWithError("the loop ended");
      break;
    }
  }
  state.counters["passes_per_s"] =
      benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["clocks"] = sim.nClocks;
}
BENCHMARK(BM_PassesDly0)->UseRealTime();

}  // namespace
