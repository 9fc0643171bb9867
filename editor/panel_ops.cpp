/*
 * Edits a slot's curves in place. Loops over plain sample arrays do the arithmetic; the slot-level
 * functions find the table, limit the last index to what the arrays hold and keep editState in
 * step. Smoothing, rotating and scaling change the table but not the worked copies, so
 * RefreshWorkedCopies must follow them. ChangeLength resamples from the worked copies, and
 * CancelChanges goes back to the initial ones. Growing a table or buffer replaces its array, so a
 * pointer fetched earlier has to be fetched again.
 */
#include "editor/panel_ops.h"

#include <cmath>

#include "core/sim_state.h"
#include "waves/wave_table.h"

namespace {

bool validSlot(int s) {
  return s >= 0 && s < DRAWN_SLOTS;
}

// The last index a buffer of `size` doubles can hold a curve up to, with its
// closing sample inside.
int lastFitting(int size, int N) {
  // An empty buffer (size 0) gives -1, so loops up to this index do nothing; size 10 with N = 12
  // gives 9.
  return N < size - 1 ? N : size - 1;
}

int tableLast(int index, int N) {
  return lastFitting(drawnStore.capacity[index], N);
}

double* curveOf(int s, bool onX) {
  return onX ? XTable(s) : YTable(s);
}

void copySamples(const double* from, double* to, int last) {
  for (int i = 0; i <= last; ++i) to[i] = from[i];
}

}  // namespace

void SmoothSamples(double* s, double* scratch, int N) {
  // The means need the old neighbours: 0 3 0 3 0 becomes 0 1 2 1 0, whereas working in place would
  // feed the new s[1] into s[2].
  for (int i = 0; i <= N; ++i) scratch[i] = s[i];
  if (N <= 1) return;
  for (int i = 1; i <= N - 1; ++i) s[i] = (scratch[i - 1] + scratch[i] + scratch[i + 1]) / 3;
}

void RotateSamplesRight(double* s, int N) {
  // Overwrites the closing sample first, so the shift carries s[0] round to s[N-1]; the last line
  // closes the curve again. With N = 3, 1 2 3 1 becomes 2 3 1 2.
  s[N] = s[0];
  for (int i = 1; i <= N; ++i) s[i - 1] = s[i];
  s[N] = s[0];
}

void RotateSamplesLeft(double* s, int N) {
  // Runs downward so that each sample is read before it is overwritten; s[N] then holds the old
  // s[N-1], which becomes s[0]: 1 2 3 1 turns into 3 1 2 3.
  for (int i = N; i >= 1; --i) s[i] = s[i - 1];
  s[0] = s[N];
}

void ScaleSamples(double* s, int N, double factor) {
  for (int i = 0; i <= N; ++i) s[i] = s[i] * factor;
}

void ResampleSamples(const double* src, int srcLast, double factor, double* dst, int dstLast) {
  if (srcLast < 1) {
    for (int i = 0; i <= dstLast; ++i) dst[i] = src[0];
    return;
  }
  for (int i = 0; i <= dstLast; ++i) {
    double t = factor * i;
    // Written as a negation so that NaN also becomes 0 before the cast to int.
    if (!(t > 0)) t = 0;
    if (t > srcLast) t = srcLast;
    int k = static_cast<int>(std::floor(t));
    // At t = srcLast the pair steps back by one, giving src[srcLast] with weight 1 and no read
    // beyond it.
    if (k > srcLast - 1) k = srcLast - 1;
    dst[i] = src[k] + (src[k + 1] - src[k]) * (t - k);
  }
}

double* YTable(int s) {
  if (!validSlot(s) || !drawnStore.present[s]) return nullptr;
  return drawnStore.drawnTable[s];
}

double* XTable(int s) {
  if (!validSlot(s) || !drawnStore.present[DRAWN_X_OFFSET + s]) return nullptr;
  return drawnStore.drawnTable[DRAWN_X_OFFSET + s];
}

void EnsureGridCapacity(SampleBuffer& buffer) {
  const int need = DrawnCapacity();
  if (buffer.size >= need) return;
  double* grown = new double[need]();
  for (int i = 0; i < buffer.size; ++i) grown[i] = buffer.data[i];
  delete[] buffer.data;
  buffer.data = grown;
  buffer.size = need;
}

void EnsureTableCapacity(int index) {
  if (index < 0 || index >= DRAWN_TABLES || drawnStore.drawnTable[index] == nullptr) return;
  const int need = DrawnCapacity();
  const int have = drawnStore.capacity[index];
  if (have >= need) return;
  double* grown = new double[need]();
  for (int i = 0; i < have; ++i) grown[i] = drawnStore.drawnTable[index][i];
  delete[] drawnStore.drawnTable[index];
  drawnStore.drawnTable[index] = grown;
  drawnStore.capacity[index] = need;
}

bool SmoothCurve(int s, bool onX) {
  EditState& e = editState;
  double* cur = curveOf(s, onX);
  SampleBuffer& scratch = onX ? e.xScratch : e.yScratch;
  if (cur == nullptr) return false;
  EnsureGridCapacity(scratch);
  const int table = onX ? DRAWN_X_OFFSET + s : s;
  // The smoothing needs N + 1 samples in both arrays, so the smaller of the two limits N.
  const int N = lastFitting(scratch.size, tableLast(table, e.lastSample));
  if (N < 1) return false;
  SmoothSamples(cur, scratch.data, N);
  ++(onX ? e.xSmoothCount : e.ySmoothCount);
  return true;
}

bool RotateCurve(int s, bool onX, bool right) {
  double* cur = curveOf(s, onX);
  if (cur == nullptr) return false;
  const int N = tableLast(onX ? DRAWN_X_OFFSET + s : s, editState.lastSample);
  if (N < 1) return false;
  if (right) {
    RotateSamplesRight(cur, N);
  } else {
    RotateSamplesLeft(cur, N);
  }
  return true;
}

bool ScaleCurve(int s, bool onX, double factor) {
  double* cur = curveOf(s, onX);
  if (cur == nullptr) return false;
  const int N = tableLast(onX ? DRAWN_X_OFFSET + s : s, editState.lastSample);
  if (N < 0) return false;
  ScaleSamples(cur, N, factor);
  return true;
}

void RefreshWorkedCopies(int s, bool withX) {
  EditState& e = editState;
  const double* y = YTable(s);
  if (y == nullptr) return;
  EnsureGridCapacity(e.yWorked);
  const int N = lastFitting(e.yWorked.size, tableLast(s, e.lastSample));
  copySamples(y, e.yWorked.data, N);
  const double* x = XTable(s);
  if (withX && x != nullptr) {
    EnsureGridCapacity(e.xWorked);
    copySamples(x, e.xWorked.data, lastFitting(e.xWorked.size, tableLast(DRAWN_X_OFFSET + s, N)));
  }
  e.workedLast = N;
  // From here on lengths are measured against this copy, so the accumulated factor starts again at
  // 1.
  e.lengthFactor = 1.0;
}

bool ChangeLength(int s, int step, bool withX) {
  EditState& e = editState;
  const int N = e.lastSample;
  const int gx = gridWidth();
  if (step < 0 && !(N > sim.ux / 2)) return false;
  if (step > 0 && !(N < gx)) return false;
  if (step == 0) return false;
  double* y = YTable(s);
  if (y == nullptr || e.yWorked.data == nullptr) return false;
  EnsureTableCapacity(s);
  y = YTable(s);
  const int next = N + (step < 0 ? -1 : 1);
  if (next < 1 || next > drawnStore.capacity[s] - 1) return false;
  const int workedLast = lastFitting(e.yWorked.size, e.workedLast);
  // The product telescopes to workedLast / next: from 100 columns, two steps down give 100/99 *
  // 99/98 = 100/98, so i = 98 reads the worked curve's end. Resampling from the same worked copy
  // keeps repeated steps from blurring the curve.
  e.lengthFactor = e.lengthFactor * N / next;
  ResampleSamples(e.yWorked.data, workedLast, e.lengthFactor, y, next);
  double* x = XTable(s);
  if (withX && x != nullptr && e.xWorked.data != nullptr) {
    EnsureTableCapacity(DRAWN_X_OFFSET + s);
    x = XTable(s);
    ResampleSamples(e.xWorked.data, lastFitting(e.xWorked.size, e.workedLast), e.lengthFactor, x,
                    next);
  }
  e.lastSample = next;
  SetDrawnLength(s, next);
  return true;
}

bool CancelChanges(int s, bool withX) {
  EditState& e = editState;
  const int first = e.initialLast;
  // The refusals come before the first write, so a false return leaves curves and counts as they
  // were.
  if (first > gridWidth() + 1 || first < 1) return false;
  if (e.yInitial.data == nullptr || e.yInitial.size < first + 1 || YTable(s) == nullptr)
    return false;
  EnsureTableCapacity(s);
  EnsureGridCapacity(e.yWorked);
  double* y = YTable(s);
  for (int i = 0; i <= first; ++i) y[i] = e.yWorked.data[i] = e.yInitial.data[i];
  double* x = XTable(s);
  if (withX && x != nullptr && e.xInitial.data != nullptr && e.xInitial.size >= first + 1) {
    EnsureTableCapacity(DRAWN_X_OFFSET + s);
    EnsureGridCapacity(e.xWorked);
    x = XTable(s);
    for (int i = 0; i <= first; ++i) x[i] = e.xWorked.data[i] = e.xInitial.data[i];
    e.xSmoothCount = 0;
  }
  e.workedLast = e.lastSample = first;
  e.lengthFactor = 1.0;
  SetDrawnLength(s, first);
  e.ySmoothCount = 0;
  return true;
}

void DuplicateYIntoX(int s) {
  EditState& e = editState;
  const double* y = YTable(s);
  if (y == nullptr || e.yInitial.data == nullptr || e.yWorked.data == nullptr) return;
  // Equal pixels need x * ux = y * uy: with uy = 50 and ux = 25, y = 1 becomes x = 2, both 50
  // pixels.
  const double r = static_cast<double>(sim.uy) / sim.ux;
  double* x = NewDrawnTable(DRAWN_X_OFFSET + s);
  ReplaceGridBuffer(e.xScratch);
  ReplaceBuffer(e.xInitial, e.initialLast + 2);
  ReplaceGridBuffer(e.xWorked);
  const int N = tableLast(DRAWN_X_OFFSET + s, tableLast(s, e.lastSample));
  for (int i = 0; i <= N; ++i) x[i] = y[i] * r;
  const int first = lastFitting(e.yInitial.size, e.initialLast);
  // The initial and worked copies are converted too, so cancelling and length changes work on the
  // new x curve.
  for (int i = 0; i <= first; ++i) e.xInitial.data[i] = e.yInitial.data[i] * r;
  const int worked = lastFitting(e.xWorked.size, lastFitting(e.yWorked.size, e.workedLast));
  for (int i = 0; i <= worked; ++i) e.xWorked.data[i] = e.yWorked.data[i] * r;
  SetDrawnCompanion(s);
  e.xSmoothCount = e.ySmoothCount;
}
