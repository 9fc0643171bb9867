// The reshaping operations of the wave editor's panel, written straight
// into the current slot's tables, the wave table and the editing state.
// Nothing here draws: the driver redraws after each one.
//
// Layer editor/: the wave editor's interaction and its buffers; may include
// platform/, waves/, core/, screen/ and editor/.
#pragma once

#include "editor/edit_state.h"
#include "waves/drawn_waves.h"

// "h" and "H": a curve's height times 0.99, or divided by it.
constexpr double HEIGHT_DOWN = 0.99;
constexpr double HEIGHT_UP = 1.0101010101010102;

// On a curve s[0..N]:
// Three-point mean of the inner samples, read from a copy in scratch; the
// ends s[0] and s[N] stay, so a step at the period's end survives.
void SmoothSamples(double* s, double* scratch, int N);
// The N distinct samples rotate by one toward lower indices (the curve moves
// one column right on the grid), s[N] follows s[0].
void RotateSamplesRight(double* s, int N);
// The other way (one column left).
void RotateSamplesLeft(double* s, int N);
void ScaleSamples(double* s, int N, double factor);
// dst[i] = src at t = factor * i for i = 0..dstLast, linear between
// neighbours; t is kept within 0..srcLast so nothing past src[srcLast] is read.
void ResampleSamples(const double* src, int srcLast, double factor, double* dst, int dstLast);

// The y (or x) table of slot s, nullptr when it does not exist.
double* YTable(int s);
double* XTable(int s);

// Grows a grid buffer or a drawn table to the grid of the current mode and
// ux, keeping its samples (a mode switch since the last editing may have
// widened the grid).
void EnsureGridCapacity(SampleBuffer& buffer);
void EnsureTableCapacity(int index);

// The copies of the panel; onX picks the x curve. Each returns false when it
// does nothing.
bool SmoothCurve(int s, bool onX);  // also counts the smoothing
bool RotateCurve(int s, bool onX, bool right);
bool ScaleCurve(int s, bool onX, double factor);
// The worked copies become the current curves (after a change of shape).
void RefreshWorkedCopies(int s, bool withX);
// "d" (step -1) and "D" (+1): both curves resampled from the worked copies
// to one sample less or more; refused at the minimum length (ux / 2) and at
// the grid's width.
bool ChangeLength(int s, int step, bool withX);
// "c": both curves back to their first shape and length; refused when the
// first length no longer fits the grid.
bool CancelChanges(int s, bool withX);
// The x curve made from the y curve, displacing the string as many points
// along as y does across.
void DuplicateYIntoX(int s);
