// The wave shown by the animation: which slot and which travelling
// components the evaluator slots evalA..evalD read, and how many half-periods.
//
// Layer core/: the simulation record and what is computed from it; may
// include platform/, waves/ and core/.
#pragma once

// Selects slot for drawing with the given component mode; key is the key of
// the pass (a second press of the previous wave key toggles the slot between
// its built-in and drawn variants). Sets currentDrawnSlot, the evaluator
// slots and halfPeriods of sim. True when the slot changed variant: the
// caller then repaints the wave boxes, and prints the half-period read-out
// in every case.
bool selectSlot(int slot, int componentMode, int key);

// Brings halfPeriods down to the current slot's maximum (after the maxima
// were computed again).
void clampHalfPeriods();
