#include "waves/wave_table.h"

#include <cmath>
#include <numbers>

#include "core/sim_state.h"
#include "editor/drawn_waves.h"
#include "screen/readouts.h"
#include "screen/wave_boxes.h"
#include "waves/profiles.h"

WaveTable waveTable;
int currentDrawnSlot = 0;

namespace {

constexpr double PI = std::numbers::pi;

constexpr WaveFn BUILT_IN[WAVE_SLOTS] = {
    profile0,    profile1,    profile2,    profile3,    profile4,    profile5,    profile6,
    profile7,    profile8,    profile9,    profile10,   profile11,   profile12,   profile13,
    profile14,   profile15,   profile16,   profile17,   profile18,   profile19,   profile20,
    profile21,   profile22,   profile23,   zeroProfile, companion10, companion11, companion12,
    companion13, companion14, companion15, companion16, companion17, companion18, companion19,
    companion20, companion21, companion22, companion23, DrawnX};

constexpr double DEFAULT_HALF_PERIODS[SELECTABLE_SLOTS] = {10, 2, 5, 2, 2, 2, 2, 2, 2, 2, 2, 2,
                                                           1,  1, 2, 2, 2, 1, 1, 2, 2, 2, 2, 2};

double maximumFor(double period, int W, int ux) {
  const double width = period * ux * 0.5;
  if (!(width > 0)) return 0;
  return std::trunc(W / width);
}

}  // namespace

double builtInPeriod(int slot) {
  const double c = sim.c;
  switch (slot) {
    case 0: return 2;
    case 1: return 2 * c;
    case 2: return 4;
    case 3: return 2 * c;
    case 4: return 2 * PI;
    case 5: return 0.8 * c;
    case 6: return 4 * PI;
    case 7: return 2 * PI;
    case 8: return 10;
    case 9: return 8;
    case 10: return 4 * PI;
    case 11: return 2 * c;
    case 12: return 4 * c;
    case 13: return 4 * c;
    case 14: return 2 * c;
    case 15: return 2 * c;
    case 16: return 2 * c;
    case 17: return 12;
    case 18: return 12;
    case 19: return 10;
    case 20: return 12;
    case 21: return 2 * c;
    case 22: return 10;
    case 23: return 2 * c;
    case 24: return 1;
    case 25: return PI;
    case 26: return 2 * PI;
    case 27: return 4 * c;
    case 28: return 4 * c;
    case 29: return 2 * c;
    case 30: return 2 * c;
    case 31: return 2 * c;
    case 32: return 12;
    case 33: return 12;
    case 34: return 10;
    case 35: return 12;
    case 36: return 10;
    case 37: return 10;
    case 38: return 10;
    case 39: return 10;
    default: return 0;
  }
}

void initWaveTable() {
  for (int s = 0; s < WAVE_SLOTS; ++s) {
    waveTable.function[s] = BUILT_IN[s];
    waveTable.period[s] = builtInPeriod(s);
  }
  for (int s = 0; s < SELECTABLE_SLOTS; ++s) {
    waveTable.companion[s] = s < 10 ? ZERO_SLOT : s + 15;
    waveTable.halfPeriodCount[s] = DEFAULT_HALF_PERIODS[s];
    waveTable.maxHalfPeriods[s] = 0;
    waveTable.builtInForm[s] = WaveForm{waveTable.function[s], waveTable.period[s],
                                        waveTable.companion[s], waveTable.halfPeriodCount[s],
                                        waveTable.maxHalfPeriods[s]};
    waveTable.drawnForm[s] = WaveForm{};
  }
}

bool showsBuiltIn(int slot) {
  return waveTable.function[slot] == waveTable.builtInForm[slot].function;
}

void selectSlot(int slot, int componentMode, int key) {
  WaveTable& w = waveTable;
  currentDrawnSlot = slot;
  if (key == sim.lastWaveKey && drawnStore.present[slot]) {
    WaveForm& builtIn = w.builtInForm[slot];
    WaveForm& drawn = w.drawnForm[slot];
    if (showsBuiltIn(slot)) {
      w.function[slot] = DrawnY;
      w.companion[slot] = drawn.companion;
      w.period[slot] = drawn.period;
      w.maxHalfPeriods[slot] = drawn.maxHalfPeriods;
      builtIn.halfPeriodCount = w.halfPeriodCount[slot];
      w.halfPeriodCount[slot] = drawn.halfPeriodCount;
    } else {
      w.function[slot] = builtIn.function;
      w.companion[slot] = builtIn.companion;
      w.period[slot] = builtIn.period;
      w.maxHalfPeriods[slot] = builtIn.maxHalfPeriods;
      drawn.halfPeriodCount = w.halfPeriodCount[slot];
      w.halfPeriodCount[slot] = builtIn.halfPeriodCount;
    }
    MeasureWaveSet(sim.setBase, sim.setBase + 11);
    DrawWaveBoxes(sim.setBase, sim.setBase + 11, sim.gmode != 0);
    currentDrawnSlot = slot;
  }
  sim.halfPeriods = w.halfPeriodCount[slot];
  const int companion = w.companion[slot];
  switch (componentMode) {
    case COMPONENT_RIGHT:
      sim.evalA = slot, sim.evalB = ZERO_SLOT, sim.evalC = companion, sim.evalD = ZERO_SLOT;
      break;
    case COMPONENT_LEFT:
      sim.evalA = ZERO_SLOT, sim.evalB = slot, sim.evalC = ZERO_SLOT, sim.evalD = companion;
      break;
    default:
      sim.evalA = slot, sim.evalB = slot, sim.evalC = companion, sim.evalD = companion;
      break;
  }
  if (sim.halfPeriods > w.maxHalfPeriods[slot]) sim.halfPeriods = w.maxHalfPeriods[slot];
  ShowHalfPeriods();
}

void recomputeMaxima(int W, int ux) {
  WaveTable& w = waveTable;
  for (int s = 0; s < SELECTABLE_SLOTS; ++s) {
    w.maxHalfPeriods[s] = maximumFor(w.period[s], W, ux);
    w.builtInForm[s].maxHalfPeriods = maximumFor(w.builtInForm[s].period, W, ux);
    if (drawnStore.present[s]) {
      w.drawnForm[s].maxHalfPeriods = maximumFor(w.drawnForm[s].period, W, ux);
    }
  }
  const double limit = w.maxHalfPeriods[sim.slot];
  if (sim.halfPeriods > limit) sim.halfPeriods = limit;
}

void rederiveForC() {
  WaveTable& w = waveTable;
  for (int s = SELECTABLE_SLOTS; s < WAVE_SLOTS; ++s) w.period[s] = builtInPeriod(s);
  for (int s = 0; s < SELECTABLE_SLOTS; ++s) {
    if (showsBuiltIn(s)) {
      w.period[s] = builtInPeriod(s);
      w.builtInForm[s] = WaveForm{w.function[s], w.period[s], w.companion[s],
                                  w.halfPeriodCount[s], w.maxHalfPeriods[s]};
    } else {
      // A slot showing its drawn wave keeps the drawn period its tables were
      // made for, and keeps its built-in profile as the other variant.
      w.builtInForm[s].period = builtInPeriod(s);
    }
  }
}
