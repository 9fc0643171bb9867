/*
 * Points the four evaluator slots at a wave and its companion, and caps the half-periods at the
 * slot's maximum.
 */
#include "core/wave_selection.h"

#include "core/sim_state.h"
#include "waves/wave_table.h"

bool selectSlot(int slot, int componentMode, int key) {
  WaveTable& w = waveTable;
  currentDrawnSlot = slot;
  // A variant toggles only when the key repeats the last one, and before the table reads below.
  const bool toggled = key == sim.lastWaveKey && toggleVariant(slot);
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
  return toggled;
}

void clampHalfPeriods() {
  // Reads sim.slot, which selectSlot leaves to its caller to set.
  const double limit = waveTable.maxHalfPeriods[sim.slot];
  if (sim.halfPeriods > limit) sim.halfPeriods = limit;
}
