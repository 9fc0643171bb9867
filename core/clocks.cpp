#include "core/clocks.h"

void drawClocks(int) {}
void drawRedPointDistances() {}
void toggleClockAtOrigin() {}
void toggleAllClocks() {}
void toggleClockLabels() {}
void toggleClockValues() {}
