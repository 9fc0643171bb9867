#include "screen/clock_drawing.h"

#include <cmath>
#include <cstdio>

#include "core/clocks.h"
#include "core/kinematics.h"
#include "core/sim_state.h"
#include "platform/gr.h"
#include "screen/modes.h"
#include "screen/readouts.h"
#include "texts/texts.h"

namespace {

// The labels are written upward in the 8 x 8 font: its height is their
// horizontal extent, and this centres them on the tick.
constexpr int LABEL_SHIFT = 3;
constexpr int TIME_LABEL_ABOVE = 15;      // bottom of the time label above the rest line
constexpr int POSITION_LABEL_BELOW = 10;  // top of the position label below it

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

void drawDistanceValue(double value, int x, int y) {
  char text[NUMBER_BUFFER];
  std::snprintf(text, sizeof text, "%.2f        ", value);
  GrDrawString(text, DISTANCE_VALUE_CELLS, x, y, &smallText);
}

}  // namespace

void drawClocks(int frame) {
  const double y = std::trunc(frameRow(frame));
  const int row = screenPixel(y);
  const int tick = screenPixel(sim.tickHalf);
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
  GrDrawString(Text(s2 ? TextId::DistanceS2 : TextId::DistanceS1), DISTANCE_LABEL_CELLS,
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

void drawShownDistanceLabels() {
  if (sim.gmode == 0) return;
  drawDistanceLabel(CLOCK_FRAME_S1);
  if (sim.s2Shown) drawDistanceLabel(CLOCK_FRAME_S2);
}
