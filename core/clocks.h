// Clocks placed on the string, their labels, and the red-point distances.
#pragma once

// frame: 0 S0, 1 S1, 2 S2.
void drawClocks(int frame);
void drawRedPointDistances();
void toggleClockAtOrigin();  // 'k'
void toggleAllClocks();      // 'K'
void toggleClockLabels();    // 'h'
void toggleClockValues();    // 'u'
