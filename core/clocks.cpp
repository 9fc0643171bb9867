#include "core/clocks.h"

#include <cmath>

#include "core/kinematics.h"
#include "core/sim_state.h"
#include "waves/wave_table.h"

namespace {

const MovingFrame* movingFrame(int frame) {
  if (frame == CLOCK_FRAME_S1) return &sim.S1;
  if (frame == CLOCK_FRAME_S2) return &sim.S2;
  return nullptr;
}

void sortClocks() {
  // Neighbour swaps until no pair is out of order: at most 400 entries, and
  // after a single insertion only one pass of moves is needed.
  bool swapped = true;
  while (swapped) {
    swapped = false;
    for (int i = 0; i + 1 < sim.nClocks; ++i) {
      if (sim.clockX[i] > sim.clockX[i + 1]) {
        const double x = sim.clockX[i];
        sim.clockX[i] = sim.clockX[i + 1];
        sim.clockX[i + 1] = x;
        swapped = true;
      }
    }
  }
}

}  // namespace

double redPointDistance(const MovingFrame& f) {
  return (f.b - 1) * sim.x0 + frameStart(f);
}

double clockPlace(int frame, int i) {
  const MovingFrame* f = movingFrame(frame);
  if (f == nullptr) return sim.clockX[i];
  return f->b * sim.clockX[i] + frameStart(*f);
}

double clockTime(int frame, int i) {
  const MovingFrame* f = movingFrame(frame);
  if (f == nullptr) return sim.t;
  const double c = sim.c;
  const double X = clockPlace(frame, i);
  return (sim.t - X * f->v / (c * c)) / f->b + (f->phasePlus + f->phaseMinus) / (2 * c);
}

int clockColumn(int frame, int i) {
  const double ux = sim.ux;
  const MovingFrame* f = movingFrame(frame);
  if (f == nullptr) return screenPixel(wrapX(roundAway(ux * sim.clockX[i]) + sim.xScroll));
  const double P = roundAway(ux * (frameStart(*f) + f->b * sim.x0));
  return screenPixel(wrapX(roundAway((sim.clockX[i] - sim.x0) * f->b * ux) + P + sim.xScroll));
}

void toggleClockAtOrigin() {
  const double x0 = sim.x0;
  const double ux = sim.ux;
  bool removed = false;
  // One pass in increasing index; after a removal the clock that moved into
  // the freed place is not examined again in this press.
  for (int i = 0; i < sim.nClocks; ++i) {
    if (std::trunc((sim.clockX[i] - x0) * ux) != 0) continue;
    for (int j = i; j + 1 < sim.nClocks; ++j) sim.clockX[j] = sim.clockX[j + 1];
    sim.nClocks -= 1;
    removed = true;
  }
  if (!removed && sim.nClocks < MAX_CLOCKS) {
    sim.clockX[sim.nClocks] = x0;
    sim.nClocks += 1;
  }
  sortClocks();
}

AllClocks toggleAllClocks() {
  AllClocks r;
  if (sim.nClocks != 0) {
    sim.nClocks = 0;
    r.removed = true;
    r.labelsShownAgain = sim.showClockLabels == 0;
    r.valuesShownAgain = sim.showClockValues == 0;
    sim.showClockLabels = 1;
    sim.showClockValues = 1;
    return r;
  }
  // A clock every quarter period from one end of the string to the other.
  // Counted in doubles so that an absurd half-period count cannot overflow.
  const double wanted = 2 * std::trunc(sim.halfPeriods) + 1;
  if (!(wanted >= 1)) return r;
  const int n = wanted > MAX_CLOCKS ? MAX_CLOCKS : static_cast<int>(wanted);
  const double p = waveTable.period[sim.slot];
  for (int i = 0; i < n; ++i) sim.clockX[i] = p * i * 0.25;
  sim.nClocks = n;
  r.placed = true;
  return r;
}

bool toggleClockLabels() {
  if (sim.nClocks == 0) return false;
  sim.showClockLabels = sim.showClockLabels ? 0 : 1;
  return true;
}

bool toggleClockValues() {
  if (sim.nClocks == 0) return false;
  sim.showClockValues = sim.showClockValues ? 0 : 1;
  return true;
}
