// The clocks on the screen: their ticks and labels on each string, and the
// red-point distance lines.
//
// Layer screen/: everything drawn on the screen and read from it; may include
// platform/, waves/, core/ and screen/.
#pragma once

// Draws the ticks and labels of every clock on one frame (0 S0, 1 S1, 2 S2)
// into the current context (the frame drawing's animation context).
void drawClocks(int frame);
// The values of the red-point distance lines, on the screen.
void drawRedPointDistances();
// The distance label of S1 (frame 1) or S2 (frame 2), on the screen at its
// place of the current mode; and its erasure with 35 blanks.
void drawDistanceLabel(int frame);
void blankDistanceLabel(int frame);
// After 'k' or 'K' placed clocks: the S1 label, and the S2 one while S2 is
// shown (nothing in mode 0).
void drawShownDistanceLabels();
