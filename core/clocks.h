// Clocks placed on the string and the red-point distances, as numbers (the
// screen draws them).
//
// A clock sits at a position clockX[i] of the string in rest-frame length
// units; every visible string draws the same set, S1 and S2 carrying theirs
// along Lorentz-contracted. Each clock shows the local time that the wave
// carries at its place.
//
// Layer core/: the simulation record and what is computed from it; may
// include platform/, waves/ and core/.
#pragma once

#include "core/sim_state.h"

// Frames, as the functions below and the clock drawing number them.
constexpr int CLOCK_FRAME_S0 = 0;
constexpr int CLOCK_FRAME_S1 = 1;
constexpr int CLOCK_FRAME_S2 = 2;

// 'k': a clock at the red unit x0, or none there if one was.
void toggleClockAtOrigin();
// What 'K' did: removed every clock (and showed the labels or values again
// that were hidden), or placed the predefined set.
struct AllClocks {
  bool removed = false;
  bool labelsShownAgain = false;
  bool valuesShownAgain = false;
  bool placed = false;
};
AllClocks toggleAllClocks();
// 'h' and 'u': act only while there are clocks; true when the flag changed.
bool toggleClockLabels();
bool toggleClockValues();

// The time that clock i shows on a frame now: t on S0; on a moving frame the
// local time (a + beta)/(2c) of the wave at the clock's place.
double clockTime(int frame, int i);
// The S0 position of clock i on a frame now: clockX[i] on S0, s + b*clockX[i]
// on a moving frame.
double clockPlace(int frame, int i);
// The screen column (wrapped into [0, W)) where clock i of a frame is drawn.
int clockColumn(int frame, int i);
// The red point's S0 position minus x0: (b - 1)*x0 + s.
double redPointDistance(const MovingFrame& f);
