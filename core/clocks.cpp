#include "core/clocks.h"

#include <cmath>
#include <cstdio>

#include "core/kinematics.h"
#include "core/sim_state.h"
#include "platform/gr.h"
#include "screen/key_boxes.h"
#include "screen/modes.h"
#include "screen/readouts.h"
#include "waves/wave_table.h"

namespace {

constexpr int BOX_CLOCK_VALUES = 48;  // 'u'
constexpr int BOX_CLOCK_LABELS = 51;  // 'h'

// The labels are written upward in the 8 x 8 font: its height is their
// horizontal extent, and this centres them on the tick.
constexpr int LABEL_SHIFT = 3;
constexpr int TIME_LABEL_ABOVE = 15;      // bottom of the time label above the rest line
constexpr int POSITION_LABEL_BELOW = 10;  // top of the position label below it

constexpr char S1_DISTANCE_LABEL[] = "S0 S1 red pts dist.=";
constexpr char S2_DISTANCE_LABEL[] = "S0 S2 red pts dist.=";
constexpr int DISTANCE_LABEL_CELLS = 20;
constexpr char DISTANCE_BLANK[] = "                                   ";  // 35 spaces
constexpr int DISTANCE_BLANK_CELLS = 35;
constexpr int DISTANCE_VALUE_CELLS = 8;

// Room for any double printed with a fixed number of decimals (the largest
// has 309 integer digits), so that formatting never truncates mid-number.
constexpr int NUMBER_BUFFER = 400;
// An upward label longer than the tallest animation area is clipped anyway;
// this bounds the cells drawn for absurdly large values.
constexpr int MAX_LABEL_CELLS = 40;

// A screen coordinate as the platform takes it: whole pixels, and a value
// that is not finite or far off screen lands off screen instead of being
// converted with undefined behaviour.
int toPixel(double v) {
  constexpr double FAR = 1.0e6;
  if (!(v >= -FAR)) return static_cast<int>(-FAR);
  if (!(v <= FAR)) return static_cast<int>(FAR);
  return static_cast<int>(v);
}

const MovingFrame* movingFrame(int frame) {
  if (frame == CLOCK_FRAME_S1) return &sim.S1;
  if (frame == CLOCK_FRAME_S2) return &sim.S2;
  return nullptr;
}

double frameRow(int frame) {
  if (frame == CLOCK_FRAME_S1) return sim.yS1;
  if (frame == CLOCK_FRAME_S2) return sim.yS2;
  return sim.yS0;
}

void drawLabel(const char* fmt, double value, int x, int y, const GrTextOption* opt) {
  char text[NUMBER_BUFFER];
  const int n = std::snprintf(text, sizeof text, fmt, value);
  if (n <= 0) return;
  const int cells = n < MAX_LABEL_CELLS ? n : MAX_LABEL_CELLS;
  GrDrawString(text, cells, x, y, opt);
}

// The red point's S0 position minus x0: (b - 1)*x0 + s.
double redPointDistance(const MovingFrame& f) {
  return (f.b - 1) * sim.x0 + frameStart(f);
}

void drawDistanceValue(double value, int x, int y) {
  char text[NUMBER_BUFFER];
  std::snprintf(text, sizeof text, "%.2f        ", value);
  GrDrawString(text, DISTANCE_VALUE_CELLS, x, y, &smallText);
}

// After 'k' or 'K' placed clocks: the S1 label, and the S2 one while S2 is shown.
void drawShownDistanceLabels() {
  if (sim.gmode == 0) return;
  drawDistanceLabel(CLOCK_FRAME_S1);
  if (sim.s2Shown) drawDistanceLabel(CLOCK_FRAME_S2);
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

void showAgain(int& flag, int box) {
  if (flag != 0) return;
  flag = 1;
  // The box shows the flag only where boxes are drawn; in mode 0 the next
  // mode switch lights it from the state.
  if (sim.gmode != 0) ToggleKeyBox(box);
}

}  // namespace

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
  if (f == nullptr) return toPixel(wrapX(roundAway(ux * sim.clockX[i]) + sim.xScroll));
  const double P = roundAway(ux * (frameStart(*f) + f->b * sim.x0));
  return toPixel(wrapX(roundAway((sim.clockX[i] - sim.x0) * f->b * ux) + P + sim.xScroll));
}

void drawClocks(int frame) {
  const double y = std::trunc(frameRow(frame));
  const int row = toPixel(y);
  const int tick = toPixel(sim.tickHalf);
  const int n = sim.nClocks < MAX_CLOCKS ? sim.nClocks : MAX_CLOCKS;
  for (int i = 0; i < n; ++i) {
    const int x = clockColumn(frame, i);
    GrVLine(x, row - tick, row + tick, clGrey);
    if (sim.showClockLabels) {
      drawLabel("%.4f", clockTime(frame, i), x - LABEL_SHIFT, row - TIME_LABEL_ABOVE, &upText);
    }
    if (sim.showClockValues) {
      drawLabel("%.2f", sim.clockX[i] - sim.unitOrigin, x - LABEL_SHIFT, row + POSITION_LABEL_BELOW,
                &upText2);
    }
  }
}

void drawDistanceLabel(int frame) {
  const bool s2 = frame == CLOCK_FRAME_S2;
  GrDrawString(s2 ? S2_DISTANCE_LABEL : S1_DISTANCE_LABEL, DISTANCE_LABEL_CELLS,
               s2 ? distancePlaces.s2LabelX : distancePlaces.s1LabelX, distancePlaces.y,
               &smallText);
}

void blankDistanceLabel(int frame) {
  const bool s2 = frame == CLOCK_FRAME_S2;
  GrDrawString(DISTANCE_BLANK, DISTANCE_BLANK_CELLS,
               s2 ? distancePlaces.s2LabelX : distancePlaces.s1LabelX, distancePlaces.y,
               &smallText);
}

void drawRedPointDistances() {
  drawDistanceValue(redPointDistance(sim.S1), distancePlaces.s1ValueX, distancePlaces.y);
  if (sim.s2Shown) {
    drawDistanceValue(redPointDistance(sim.S2), distancePlaces.s2ValueX, distancePlaces.y);
  }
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
  if (sim.gmode == 0) return;
  if (sim.nClocks != 0) {
    drawShownDistanceLabels();
  } else {
    blankDistanceLabel(CLOCK_FRAME_S1);
    blankDistanceLabel(CLOCK_FRAME_S2);
  }
}

void toggleAllClocks() {
  if (sim.nClocks != 0) {
    sim.nClocks = 0;
    showAgain(sim.showClockLabels, BOX_CLOCK_LABELS);
    showAgain(sim.showClockValues, BOX_CLOCK_VALUES);
    if (sim.gmode != 0) {
      blankDistanceLabel(CLOCK_FRAME_S1);
      if (sim.s2Shown) blankDistanceLabel(CLOCK_FRAME_S2);
    }
    return;
  }
  // A clock every quarter period from one end of the string to the other.
  // Counted in doubles so that an absurd half-period count cannot overflow.
  const double wanted = 2 * std::trunc(sim.halfPeriods) + 1;
  if (!(wanted >= 1)) return;
  const int n = wanted > MAX_CLOCKS ? MAX_CLOCKS : static_cast<int>(wanted);
  const double p = waveTable.period[sim.slot];
  for (int i = 0; i < n; ++i) sim.clockX[i] = p * i * 0.25;
  sim.nClocks = n;
  drawShownDistanceLabels();
}

void toggleClockLabels() {
  if (sim.nClocks == 0) return;
  sim.showClockLabels = sim.showClockLabels ? 0 : 1;
  if (sim.gmode != 0) ToggleKeyBox(BOX_CLOCK_LABELS);
}

void toggleClockValues() {
  if (sim.nClocks == 0) return;
  sim.showClockValues = sim.showClockValues ? 0 : 1;
  if (sim.gmode != 0) ToggleKeyBox(BOX_CLOCK_VALUES);
}
