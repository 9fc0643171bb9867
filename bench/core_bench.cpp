// Cost of one displacement evaluation (four profile calls through the wave
// table) for each selectable wave, beside a bare std::cos call: the frame
// drawing makes about four of these per column of each string.
#include <benchmark/benchmark.h>

#include <cmath>

#include "core/kinematics.h"
#include "core/sim_state.h"
#include "waves/wave_table.h"

namespace {

void prepare(int slot) {
  sim = SimState{};
  initWaveTable();
  deriveStepBoost();
  sim.slot = slot;
  currentDrawnSlot = slot;
  sim.evalA = sim.evalB = slot;
  sim.evalC = sim.evalD = waveTable.companion[slot];
  sim.t = 1.37;
  sim.x0 = 2;
  for (int i = 0; i < 60; ++i) stepVelocity(sim.S1, +1);
}

void BM_Displacement(benchmark::State& state) {
  prepare(static_cast<int>(state.range(0)));
  double X = 0;
  for (auto _ : state) {
    const Displacement d = displacement(&sim.S1, X, sim.t);
    benchmark::DoNotOptimize(d);
    X += 0.04;
    if (X > 40) X = 0;
  }
}
BENCHMARK(BM_Displacement)->DenseRange(0, 23);

void BM_Cos(benchmark::State& state) {
  double x = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(std::cos(x));
    x += 0.04;
    if (x > 40) x = 0;
  }
}
BENCHMARK(BM_Cos);

}  // namespace
