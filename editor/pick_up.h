// Pick-up: the wave marked '*' becomes the starting curve of the editor,
// either continuing the editing it came from or sampled/copied afresh.
//
// Layer editor/: the wave editor's interaction and its buffers; may include
// platform/, waves/, core/, screen/ and editor/.
#pragma once

// Columns of the grid that a period P covers at the current ux:
// trunc(ux * P), immune to the last-bit error of a period that was itself
// computed as N / ux.
int ColumnsOfPeriod(double P);
// Period and companion of the marked variant (as recorded in its saved
// copy); 0 and the zero profile when nothing is marked.
double MarkedPeriod();
int MarkedCompanion();

// The tables and the editing state of the pick-up ("p": y only, "P": y and
// x), with the current slot shown as the drawn wave. No drawing.
void PickUpWave(bool withX);
// The whole step: panel picture, tables, lit boxes, panel state, grid.
void PickUp(bool withX);
