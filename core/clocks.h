// Clocks placed on the string, their labels, and the red-point distances.
//
// A clock sits at a position clockX[i] of the string in rest-frame length
// units; every visible string draws the same set, S1 and S2 carrying theirs
// along Lorentz-contracted. Each clock shows the local time that the wave
// carries at its place.
#pragma once

// Frames, as drawClocks and the helpers below number them.
constexpr int CLOCK_FRAME_S0 = 0;
constexpr int CLOCK_FRAME_S1 = 1;
constexpr int CLOCK_FRAME_S2 = 2;

// Draws the ticks and labels of every clock on one frame (0 S0, 1 S1, 2 S2)
// into the current context (the frame drawing's animation context).
void drawClocks(int frame);
// The values of the red-point distance lines, on the screen.
void drawRedPointDistances();
void toggleClockAtOrigin();  // 'k'
void toggleAllClocks();      // 'K'
void toggleClockLabels();    // 'h'
void toggleClockValues();    // 'u'

// The time that clock i shows on a frame now: t on S0; on a moving frame the
// local time (a + beta)/(2c) of the wave at the clock's place.
double clockTime(int frame, int i);
// The S0 position of clock i on a frame now: clockX[i] on S0, s + b*clockX[i]
// on a moving frame.
double clockPlace(int frame, int i);
// The screen column (wrapped into [0, W)) where clock i of a frame is drawn.
int clockColumn(int frame, int i);

// The distance label of S1 (frame 1) or S2 (frame 2), on the screen at its
// place of the current mode; and its erasure with 35 blanks.
void drawDistanceLabel(int frame);
void blankDistanceLabel(int frame);
