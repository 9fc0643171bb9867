#include "waves/drawn_waves.h"

#include <cmath>
#include <initializer_list>

#include "waves/wave_scale.h"
#include "waves/wave_table.h"

DrawnWaveStore drawnStore;

namespace {

bool validTable(int index) {
  return index >= 0 && index < DRAWN_TABLES;
}
bool validSlot(int s) {
  return s >= 0 && s < DRAWN_SLOTS;
}

// Samples in a period P taken at `density` points per length unit; P is
// N / density up to rounding.
int samplesIn(double P, int density) {
  const double n = std::round(P * density);
  if (!(n >= 1)) return 1;
  if (n > 1e9) return 1000000000;
  return static_cast<int>(n);
}

// The table of `table` read periodically at x (length units), with the live
// period of currentDrawnSlot and the table's own density.
double evaluateDrawn(int table, double x) {
  if (!validTable(table)) return 0;
  const int s = currentDrawnSlot;
  double t = 0;
  const double p = validSlot(s) ? waveTable.period[s] : 0;
  if (p > 0 && std::isfinite(p)) {
    const double u = x - p * std::floor(x / p);
    const int density = drawnStore.sampleUx[table] > 0 ? drawnStore.sampleUx[table] : waveScale.ux;
    t = u * density;
  }
  return DrawnSampleAt(table, t);
}

void release(int index) {
  delete[] drawnStore.drawnTable[index];
  drawnStore.drawnTable[index] = nullptr;
  drawnStore.capacity[index] = 0;
  drawnStore.present[index] = false;
  drawnStore.sampleUx[index] = 0;
  drawnStore.lastSample[index] = 0;
}

}  // namespace

double DrawnSampleAt(int table, double t) {
  if (!validTable(table)) return 0;
  const double* samples = drawnStore.drawnTable[table];
  const int capacity = drawnStore.capacity[table];
  if (samples == nullptr || capacity < 2) return 0;
  // The closing sample s[N] must lie inside the table, whatever N says.
  int N = drawnStore.lastSample[table];
  if (N > capacity - 1) N = capacity - 1;
  if (N < 1) N = 1;
  if (!(t > 0)) t = 0;  // also NaN
  if (t > N) t = N;
  int i = static_cast<int>(t);
  if (i > N - 1) i = N - 1;
  return samples[i] + (t - i) * (samples[i + 1] - samples[i]);
}

double DrawnY(double x) {
  return evaluateDrawn(currentDrawnSlot, x);
}
double DrawnX(double x) {
  return evaluateDrawn(DRAWN_X_OFFSET + currentDrawnSlot, x);
}

void ClearDrawnWaves() {
  for (int i = 0; i < DRAWN_TABLES; ++i) drawnStore.present[i] = false;
}

int gridWidth() {
  if (waveScale.ux <= 0 || waveScale.W <= 0) return 0;
  const int gx = (waveScale.W / waveScale.ux - 1) * waveScale.ux;
  return gx > 0 ? gx : 0;
}

int DrawnCapacity() {
  return gridWidth() + 2;
}

double DrawnHalfPeriodLimit(double P) {
  const double width = P * waveScale.ux * 0.5;
  if (!(width > 0)) return 0;
  return std::trunc(waveScale.W / width);
}

double* NewDrawnTable(int index) {
  if (!validTable(index)) return nullptr;
  release(index);
  const int capacity = DrawnCapacity();
  drawnStore.drawnTable[index] = new double[capacity]();
  drawnStore.capacity[index] = capacity;
  drawnStore.present[index] = true;
  drawnStore.sampleUx[index] = waveScale.ux;
  return drawnStore.drawnTable[index];
}

void DropDrawnTable(int index) {
  if (validTable(index)) release(index);
}

void CopyDrawnTable(int from, int to) {
  if (!validTable(from) || !validTable(to) || from == to) return;
  const double* source = drawnStore.drawnTable[from];
  const int sourceCapacity = drawnStore.capacity[from];
  release(to);
  if (source == nullptr || sourceCapacity <= 0) return;
  // At least the grid's capacity, so that the editor may lengthen the copy.
  int capacity = DrawnCapacity();
  if (capacity < sourceCapacity) capacity = sourceCapacity;
  double* copy = new double[capacity]();
  for (int i = 0; i < sourceCapacity; ++i) copy[i] = source[i];
  drawnStore.drawnTable[to] = copy;
  drawnStore.capacity[to] = capacity;
  drawnStore.present[to] = true;
  drawnStore.sampleUx[to] = drawnStore.sampleUx[from];
  drawnStore.lastSample[to] = drawnStore.lastSample[from];
}

void InstallDrawnWave(int s, double P, bool withX) {
  if (!validSlot(s)) return;
  WaveTable& w = waveTable;
  WaveForm& drawn = w.drawnForm[s];
  w.period[s] = P;
  w.function[s] = DrawnY;
  currentDrawnSlot = s;
  drawn.function = DrawnY;
  drawn.period = P;
  drawn.halfPeriodCount = 2.0;
  // Whichever variant was shown, its count is what the built-in one keeps.
  w.builtInForm[s].halfPeriodCount = w.halfPeriodCount[s];
  w.halfPeriodCount[s] = 2.0;
  const double m = DrawnHalfPeriodLimit(P);
  w.maxHalfPeriods[s] = m;
  drawn.maxHalfPeriods = m;
  const int companion = withX ? DRAWN_X_SLOT : ZERO_SLOT;
  w.companion[s] = companion;
  drawn.companion = companion;

  for (int index : {s, DRAWN_X_OFFSET + s}) {
    if (index != s && !withX) continue;
    if (drawnStore.sampleUx[index] <= 0) drawnStore.sampleUx[index] = waveScale.ux;
    drawnStore.lastSample[index] = samplesIn(P, drawnStore.sampleUx[index]);
  }
}

void SetDrawnCompanion(int s) {
  if (!validSlot(s)) return;
  waveTable.companion[s] = DRAWN_X_SLOT;
  waveTable.drawnForm[s].companion = DRAWN_X_SLOT;
  // The x samples line up with the y samples column by column.
  const int x = DRAWN_X_OFFSET + s;
  drawnStore.sampleUx[x] = drawnStore.sampleUx[s] > 0 ? drawnStore.sampleUx[s] : waveScale.ux;
  drawnStore.lastSample[x] = drawnStore.lastSample[s];
}

void SetDrawnLength(int s, int N) {
  if (!validSlot(s)) return;
  WaveTable& w = waveTable;
  const double P = waveScale.ux > 0 ? static_cast<double>(N) / waveScale.ux : 0;
  w.period[s] = P;
  w.drawnForm[s].period = P;
  const double m = DrawnHalfPeriodLimit(P);
  w.maxHalfPeriods[s] = m;
  w.drawnForm[s].maxHalfPeriods = m;
  // The editor has just resampled both curves on the grid, at the current ux.
  for (int index : {s, DRAWN_X_OFFSET + s}) {
    drawnStore.sampleUx[index] = waveScale.ux;
    drawnStore.lastSample[index] = N;
  }
}
